// The SDL backend as a translator: keys, mouse, quit, window placement, frames and
// the display scale.
// Runs on SDL's invisible "dummy" video driver, so it needs no display.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl.h"
#include "platform/core.h"
#include "platform/report.h"

namespace {

using platform::InputEvent;
using platform::InputKind;

struct KeyCase {
    SDL_Keycode sdl;
    int virtualKey;
};

TEST(VirtualKeyFromSdl, MapsTheKeysAPupilMayPress) {
    const KeyCase cases[] = {
        {SDLK_a, 'A'},       {SDLK_m, 'M'},          {SDLK_z, 'Z'},         {SDLK_0, '0'},       {SDLK_9, '9'},
        {SDLK_SPACE, 0x20},  {SDLK_RETURN, 0x0D},    {SDLK_KP_ENTER, 0x0D}, {SDLK_ESCAPE, 0x1B}, {SDLK_LEFT, 0x25},
        {SDLK_UP, 0x26},     {SDLK_RIGHT, 0x27},     {SDLK_DOWN, 0x28},     {SDLK_F1, 0x70},     {SDLK_F12, 0x7B},
        {SDLK_LSHIFT, 0x10}, {SDLK_RCTRL, 0x11},     {SDLK_TAB, 0x09},      {SDLK_KP_0, 0x60},   {SDLK_KP_9, 0x69},
        {SDLK_COMMA, 0xBC},  {SDLK_BACKSPACE, 0x08},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(platform::VirtualKeyFromSdl(c.sdl), c.virtualKey) << SDL_GetKeyName(c.sdl);
    }
}

TEST(VirtualKeyFromSdl, EveryOtherKeyStillCountsAsAKey) {
    for (SDL_Keycode key : {SDLK_UNKNOWN, SDLK_AUDIOPLAY, SDLK_F13, SDLK_MENU}) {
        EXPECT_NE(platform::VirtualKeyFromSdl(key), 0) << key;
    }
}

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        backend_ = std::make_unique<platform::SdlBackend>();
        ASSERT_TRUE(backend_->OpenWindow("Test", 25, 30, 742, 493));
        Drain();
    }
    void TearDown() override {
        backend_.reset();
        SDL_Quit();
    }
    std::vector<InputEvent> Drain() {
        std::vector<InputEvent> events;
        backend_->Wait(backend_->NowMs(), events);
        return events;
    }
    Uint32 WindowId() { return SDL_GetWindowID(backend_->Window()); }
    void PushKey(Uint32 type, SDL_Keycode key, Uint8 repeat, Uint16 modifiers = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = WindowId();
        e.key.repeat = repeat;
        e.key.keysym.sym = key;
        e.key.keysym.mod = modifiers;
        SDL_PushEvent(&e);
    }
    void PushButton(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = WindowId();
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void PushMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = WindowId();
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    void PushQuit() {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    }
    void PushWindowEvent(Uint8 event, int data1 = 0, int data2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = WindowId();
        e.window.event = event;
        e.window.data1 = data1;
        e.window.data2 = data2;
        SDL_PushEvent(&e);
    }
    // What the window shows at a client-area pixel, 0x00RRGGBB.
    Uint32 ShownPixel(int x, int y) {
        SDL_Surface* shown = SDL_GetWindowSurface(backend_->Window());
        if (shown == nullptr || shown->format->BytesPerPixel != 4) {
            ADD_FAILURE() << "the window has no 32-bit surface";
            return 0;
        }
        Uint8 r = 0, g = 0, b = 0;
        const auto* row = static_cast<const Uint8*>(shown->pixels) + y * shown->pitch;
        SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[x], shown->format, &r, &g, &b);
        return (static_cast<Uint32>(r) << 16) | (static_cast<Uint32>(g) << 8) | b;
    }

    std::unique_ptr<platform::SdlBackend> backend_;
};

TEST_F(SdlBackendTest, ClientAreaLandsWhereTheClassicFrameWouldPutIt) {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(backend_->Window(), &x, &y);
    SDL_GetWindowSize(backend_->Window(), &w, &h);
    EXPECT_EQ(x, 25 + platform::kFrameWidth);
    EXPECT_EQ(y, 30 + platform::kFrameWidth + platform::kCaptionHeight);
    EXPECT_EQ(w, 742);
    EXPECT_EQ(h, 493);
}

TEST_F(SdlBackendTest, HeldKeyIsOnePress) {
    PushKey(SDL_KEYDOWN, SDLK_SPACE, 0);
    PushKey(SDL_KEYDOWN, SDLK_SPACE, 1);
    PushKey(SDL_KEYDOWN, SDLK_SPACE, 1);
    PushKey(SDL_KEYUP, SDLK_SPACE, 0);

    std::vector<InputEvent> events = Drain();

    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, InputKind::KeyDown);
    EXPECT_EQ(events[0].key, 0x20);
    EXPECT_EQ(events[1].kind, InputKind::KeyUp);
}

TEST_F(SdlBackendTest, AKeyPressedWithEitherAltSaysSo) {
    PushKey(SDL_KEYDOWN, SDLK_F4, 0, KMOD_LALT);
    PushKey(SDL_KEYUP, SDLK_TAB, 0, KMOD_RALT | KMOD_NUM);
    PushKey(SDL_KEYDOWN, SDLK_SPACE, 0, KMOD_LCTRL | KMOD_LSHIFT | KMOD_NUM);

    std::vector<InputEvent> events = Drain();

    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(events[0].alt);
    EXPECT_EQ(events[0].key, 0x73);
    EXPECT_TRUE(events[1].alt);
    EXPECT_EQ(events[1].kind, InputKind::KeyUp);
    EXPECT_FALSE(events[2].alt);
}

TEST_F(SdlBackendTest, TheLeftAndRightButtonsAreHandedOnAndMovesAreMerged) {
    PushMotion(1, 1);
    PushMotion(5, 6);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 3, 3);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 11, 21);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 30, 40);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 31, 41);

    std::vector<InputEvent> events = Drain();

    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].kind, InputKind::MouseMove);
    EXPECT_EQ(events[0].x, 5);
    EXPECT_EQ(events[0].y, 6);
    EXPECT_EQ(events[1].kind, InputKind::MouseDown);
    EXPECT_EQ(events[1].x, 10);
    EXPECT_EQ(events[1].y, 20);
    EXPECT_EQ(events[2].kind, InputKind::MouseUp);
    EXPECT_EQ(events[3].kind, InputKind::RightDown);
    EXPECT_EQ(events[3].x, 30);
    EXPECT_EQ(events[3].y, 40);
    EXPECT_EQ(events[4].kind, InputKind::RightUp);
}

TEST_F(SdlBackendTest, QuitAsksToCloseOnceThenEndsTheRun) {
    PushQuit();
    std::vector<InputEvent> events;
    EXPECT_TRUE(backend_->Wait(backend_->NowMs(), events));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, InputKind::Close);

    PushQuit();
    events.clear();
    EXPECT_FALSE(backend_->Wait(backend_->NowMs(), events));
}

TEST_F(SdlBackendTest, WindowCloseButtonAsksToClose) {
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);

    std::vector<InputEvent> events;
    EXPECT_TRUE(backend_->Wait(backend_->NowMs(), events));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, InputKind::Close);
}

TEST_F(SdlBackendTest, WaitReturnsAtTheDeadlineWithoutInput) {
    std::vector<InputEvent> events;
    EXPECT_TRUE(backend_->Wait(backend_->NowMs() + 5, events));
    EXPECT_TRUE(events.empty());
}

// The loop's deadlines are in NowMs's milliseconds and the system sleeps in its
// monotonic clock's: the two must keep step, or a wait ends before its deadline
// and the loop wakes again. Read densely for over a second (SDL's tick count, for
// one, gains a millisecond at each new second and stands still 2 ms later on).
TEST_F(SdlBackendTest, ItsMillisecondsKeepStepWithTheSystemClock) {
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    const Clock::time_point begin = Clock::now();
    std::uint64_t value = backend_->NowMs();
    Clock::time_point valueSeenBy = Clock::now();  // the first reading of `value` came before this
    Clock::time_point lastBefore = valueSeenBy;
    while (Clock::now() - begin < std::chrono::milliseconds(1100)) {
        const Clock::time_point before = Clock::now();
        const std::uint64_t now = backend_->NowMs();
        const Clock::time_point after = Clock::now();
        ASSERT_GE(now, value);
        if (now == value) {
            // One value lasts a millisecond at most.
            ASSERT_LT(ms(before - valueSeenBy), 1.0) << "NowMs stood still at " << now;
        } else {
            // It moves on by the milliseconds that passed, not more.
            ASSERT_LE(static_cast<double>(now - value), ms(after - lastBefore) + 1.0)
                << "NowMs jumped from " << value << " to " << now;
            value = now;
            valueSeenBy = after;
        }
        lastBefore = before;
    }
}

TEST_F(SdlBackendTest, PresentShowsTheFramePixels) {
    platform::Surface frame;
    frame.Resize(742, 493, 0x00FFFFFF);
    frame.pixels[20 * 742 + 10] = 0x00123456;

    backend_->Present(frame, platform::AtCorner(frame), platform::WholeFrame(frame));

    EXPECT_EQ(ShownPixel(10, 20), 0x00123456u);
    EXPECT_EQ(ShownPixel(0, 0), 0x00FFFFFFu);
}

// ---- The display scale -----------------------------------------------------------------

TEST_F(SdlBackendTest, TheWindowIsResizableAndANewSizeIsToldOnceAsTheLatest) {
    EXPECT_NE(SDL_GetWindowFlags(backend_->Window()) & SDL_WINDOW_RESIZABLE, 0u);
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 700);
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1920, 1080);
    std::vector<InputEvent> events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, InputKind::Resize);
    EXPECT_EQ(events[0].x, 1920);
    EXPECT_EQ(events[0].y, 1080);
}

TEST_F(SdlBackendTest, PresentFillsTheMarginsAndPutsTheFrameAtItsPlace) {
    platform::Surface frame;
    frame.Resize(600, 400, 0x123456);
    platform::FramePlacement at;
    at.x = 71;
    at.y = 46;
    at.clientWidth = 742;
    at.clientHeight = 493;
    at.margin = 0xFFFF00;
    backend_->Present(frame, at, platform::WholeFrame(frame));

    EXPECT_EQ(ShownPixel(70, 200), 0xFFFF00u);
    EXPECT_EQ(ShownPixel(71, 46), 0x123456u);
    EXPECT_EQ(ShownPixel(670, 445), 0x123456u);
    EXPECT_EQ(ShownPixel(671, 445), 0xFFFF00u);
    EXPECT_EQ(ShownPixel(300, 45), 0xFFFF00u);
    EXPECT_EQ(ShownPixel(300, 446), 0xFFFF00u);
}

// ---- Presenting only what changed ----------------------------------------------------

// A 600 x 400 frame centred in the 742 x 493 window, its margins yellow; the first
// present shows all of it.
class SdlDamageTest : public SdlBackendTest {
protected:
    void SetUp() override {
        SdlBackendTest::SetUp();
        frame_.Resize(600, 400, 0x123456);
        at_.x = 71;
        at_.y = 46;
        at_.clientWidth = 742;
        at_.clientHeight = 493;
        at_.margin = 0xFFFF00;
        Present(platform::WholeFrame(frame_));
    }
    void Present(const std::vector<platform::FrameRect>& changed) { backend_->Present(frame_, at_, changed); }
    // Draws into the frame behind the backend's back: shown only if presented.
    void Scribble(int x, int y, std::uint32_t pixel) { frame_.pixels[y * frame_.width + x] = pixel; }
    // Draws straight on the window surface: stays until the backend paints there.
    void ScribbleOnWindow(int x, int y, Uint32 rgb) {
        SDL_Surface* shown = SDL_GetWindowSurface(backend_->Window());
        SDL_Rect dot{x, y, 1, 1};
        SDL_FillRect(shown, &dot, SDL_MapRGB(shown->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    }
    std::size_t UpdatedPixels() const {
        std::size_t pixels = 0;
        for (const SDL_Rect& r : backend_->LastUpdated()) pixels += static_cast<std::size_t>(r.w) * r.h;
        return pixels;
    }

    platform::Surface frame_;
    platform::FramePlacement at_;
};

TEST_F(SdlDamageTest, OnlyTheChangedRectanglesAreCopiedAndShown) {
    EXPECT_TRUE(backend_->LastFilledMargins()) << "the first frame fills the margins";
    EXPECT_EQ(UpdatedPixels(), 742u * 493u) << "the first frame shows the whole window";

    Scribble(10, 10, 0xAA0000);    // inside the rectangle presented below
    Scribble(300, 300, 0x00BB00);  // outside it: not presented
    Present({{5, 5, 20, 10}});

    EXPECT_EQ(ShownPixel(71 + 10, 46 + 10), 0xAA0000u);
    EXPECT_EQ(ShownPixel(71 + 300, 46 + 300), 0x123456u) << "a pixel outside the damage was copied";
    EXPECT_FALSE(backend_->LastFilledMargins());
    ASSERT_EQ(backend_->LastUpdated().size(), 1u);
    const SDL_Rect shown = backend_->LastUpdated()[0];
    EXPECT_EQ(shown.x, 76);
    EXPECT_EQ(shown.y, 51);
    EXPECT_EQ(UpdatedPixels(), 200u) << "the bytes shown follow the change, not the window";
}

TEST_F(SdlDamageTest, TheMarginsAreFilledOnlyWhenTheirColourOrTheFramesPlaceChanges) {
    ScribbleOnWindow(5, 5, 0x0000FF);  // in the top margin
    Present({{0, 0, 10, 10}});
    EXPECT_EQ(ShownPixel(5, 5), 0x0000FFu) << "the margins were filled again for an unchanged window";

    at_.margin = 0x808080;  // the next screen's colour
    Present({{0, 0, 10, 10}});
    EXPECT_TRUE(backend_->LastFilledMargins());
    EXPECT_EQ(ShownPixel(5, 5), 0x808080u);
    EXPECT_EQ(ShownPixel(741, 492), 0x808080u);

    ScribbleOnWindow(71 + 300, 46 + 300, 0x0000FF);  // in the frame's area
    at_.x = 70;                                      // the frame moved: all of it again
    Present({{0, 0, 10, 10}});
    EXPECT_EQ(ShownPixel(70 + 300, 46 + 300), 0x123456u);
    EXPECT_EQ(ShownPixel(670, 200), 0x808080u) << "the column the frame left is margin now";
}

TEST_F(SdlDamageTest, AResizePresentsEverythingAgain) {
    ScribbleOnWindow(71 + 300, 46 + 300, 0x0000FF);
    SDL_SetWindowSize(backend_->Window(), 800, 500);
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 500);
    Drain();
    at_.x = 100;
    at_.y = 50;
    at_.clientWidth = 800;
    at_.clientHeight = 500;
    Present({{0, 0, 10, 10}});

    EXPECT_TRUE(backend_->LastFilledMargins());
    EXPECT_EQ(UpdatedPixels(), 800u * 500u);
    EXPECT_EQ(ShownPixel(100 + 300, 50 + 300), 0x123456u);
    EXPECT_EQ(ShownPixel(799, 499), 0xFFFF00u);
}

// The frame drawn in the window's own pixels: presenting copies nothing, fills
// only the margins around it, and shows what was drawn there.
TEST_F(SdlDamageTest, AFrameLentTheWindowsPixelsIsShownWhereItWasDrawn) {
    int stride = 0;
    std::uint32_t* memory = backend_->FrameMemory(at_, 600, 400, &stride);
    ASSERT_NE(memory, nullptr) << "the dummy driver's window surface is 32-bit RGB";
    platform::Surface lent;
    lent.Lend(memory, 600, 400, stride);
    for (int y = 0; y < 400; ++y) std::fill(lent.Row(y), lent.Row(y) + 600, 0x00ABCDEFu);
    backend_->Present(lent, at_, platform::WholeFrame(lent));
    EXPECT_TRUE(backend_->LastFilledMargins()) << "new window memory: margins and all";
    EXPECT_EQ(ShownPixel(71, 46), 0xABCDEFu);
    EXPECT_EQ(ShownPixel(670, 445), 0xABCDEFu);
    EXPECT_EQ(ShownPixel(70, 46), 0xFFFF00u);

    lent.Row(10)[10] = 0x00AA0000u;
    backend_->Present(lent, at_, {{10, 10, 1, 1}});
    EXPECT_EQ(ShownPixel(81, 56), 0xAA0000u);
    EXPECT_EQ(UpdatedPixels(), 1u);
}

TEST(SdlScale, TheScaleComesFromTheTeacherOrFromTheDisplay) {
    struct TextCase {
        const char* text;
        bool valid;
        double scale;
    };
    const TextCase texts[] = {{"2", true, 2.0},  {"1.5", true, 1.5}, {"0.5", true, 0.5}, {"8", true, 8.0},
                              {"0.4", false, 0}, {"9", false, 0},    {"", false, 0},     {"2x", false, 0},
                              {"big", false, 0}, {"nan", false, 0}};
    for (const TextCase& c : texts) {
        double scale = -1;
        EXPECT_EQ(platform::ParseScale(c.text, &scale), c.valid) << c.text;
        if (c.valid) {
            EXPECT_DOUBLE_EQ(scale, c.scale) << c.text;
        }
    }
    struct DpiCase {
        double dpi;
        double scale;
    };
    const DpiCase dpis[] = {{0, 1.0},    {72, 1.0},  {96, 1.0},  {110, 1.0},
                            {120, 1.25}, {144, 1.5}, {192, 2.0}, {288, 3.0}};
    for (const DpiCase& c : dpis) EXPECT_DOUBLE_EQ(platform::ScaleForDpi(c.dpi), c.scale) << c.dpi;
}

// Stopping a cue on a device that is closed (at start-up, after a quiet while)
// opens nothing: only a cue wakes the device.
TEST_F(SdlBackendTest, SilenceDoesNotOpenAClosedAudioDeviceButACueDoes) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    backend_->PlayPcm(platform::Pcm{});
    EXPECT_FALSE(backend_->WaitForAudio());

    platform::Pcm pcm;
    pcm.samples.assign(200, 100);
    backend_->PlayPcm(pcm);
    EXPECT_TRUE(backend_->WaitForAudio());
}

TEST_F(SdlBackendTest, NoAudioDevicePlaysNothingAndNeverFails) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-driver");
    platform::Pcm pcm;
    pcm.samples.assign(200, 100);
    backend_->PlayPcm(pcm);  // starts opening the device; the cue waits for it

    EXPECT_FALSE(backend_->WaitForAudio());
    backend_->PlayPcm(pcm);  // silently nothing
    EXPECT_FALSE(backend_->WaitForAudio());
}

// The device closes after 1.5 s without a cue, but not while every press is the
// program's (a switch plays): then a press's cue finds it open.
TEST_F(SdlBackendTest, WhileEveryPressIsTheProgramsTheAudioDeviceStaysOpenLonger) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    platform::Pcm pcm;
    pcm.samples.assign(200, 100);  // a cue of 100 frames: quiet from 2 ms on
    backend_->ExpectPresses(true);
    backend_->PlayPcm(pcm);
    ASSERT_TRUE(backend_->WaitForAudio());
    std::vector<InputEvent> events;
    backend_->Wait(backend_->NowMs() + 1700, events);
    EXPECT_TRUE(backend_->WaitForAudio()) << "still open after 1.7 s of quiet";

    backend_->ExpectPresses(false);
    backend_->Wait(backend_->NowMs(), events);
    EXPECT_FALSE(backend_->WaitForAudio()) << "closed: quiet for longer than 1.5 s";
}

// A machine without a sound card: ALSA's library fails every step of its
// configuration, and left alone prints a line on stderr for each. The program
// says once, in a line of its own, that it goes on without sound.
TEST_F(SdlBackendTest, NoSoundCardIsOneLineOfOursAndSilence) {
    const std::filesystem::path config = std::filesystem::path(::testing::TempDir()) / "no-card-asound.conf";
    std::ofstream(config) << "# no card, no PCM: not even a default one\n";
    setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "alsa");
    platform::ResetReports();
    platform::Pcm pcm;
    pcm.samples.assign(200, 100);

    ::testing::internal::CaptureStderr();
    backend_->PlayPcm(pcm);
    const bool open = backend_->WaitForAudio();
    backend_->PlayPcm(pcm);  // no second try, no second line
    const std::string printed = ::testing::internal::GetCapturedStderr();
    unsetenv("ALSA_CONFIG_PATH");

    EXPECT_FALSE(open);
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    const std::vector<std::string> reports = platform::Reports();
    ASSERT_EQ(reports.size(), 1U) << printed;
    EXPECT_EQ(reports[0].rfind("sound: no sound device (", 0), 0U) << reports[0];
    EXPECT_EQ(printed, reports[0] + "\n");
}

// A request on a window that no longer exists (as when a window manager has
// destroyed the frame around a hidden window) is an X error, which Xlib's own
// handler (and SDL's after it) answers by ending the program. It needs a real X
// server: the real-window suite runs it with GAMES_TEST_X11_DISPLAY set.
TEST(SdlX11, AnXErrorIsReportedAndTheProgramCarriesOn) {
    const char* display = std::getenv("GAMES_TEST_X11_DISPLAY");
    if (display == nullptr || display[0] == '\0') GTEST_SKIP() << "needs an X server (GAMES_TEST_X11_DISPLAY)";
    setenv("DISPLAY", display, 1);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    platform::ResetReports();
    {
        platform::SdlBackend backend;
        ASSERT_TRUE(backend.OpenWindow("X error", 25, 30, 742, 493));
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(backend.Window(), &info)) << SDL_GetError();
        ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
        void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(x11, nullptr);
        using Unmap = int (*)(Display*, ::Window);
        using Sync = int (*)(Display*, int);
        const auto unmap = reinterpret_cast<Unmap>(dlsym(x11, "XUnmapWindow"));
        const auto sync = reinterpret_cast<Sync>(dlsym(x11, "XSync"));
        ASSERT_TRUE(unmap != nullptr && sync != nullptr);
        const ::Window gone = info.info.x11.window + 0x10000;  // no window of ours, nor anyone's
        unmap(info.info.x11.display, gone);
        sync(info.info.x11.display, 0);  // the error arrives: the process is still here
        dlclose(x11);
    }
    SDL_Quit();
    bool told = false;
    for (const std::string& line : platform::Reports()) told = told || line.rfind("X error 3 on request 10.", 0) == 0;
    EXPECT_TRUE(told) << "a BadWindow on X_UnmapWindow is reported";
}

}  // namespace
