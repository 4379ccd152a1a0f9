// The SDL backend as a translator: keys, mouse, quit, window placement and frames.
// Runs on SDL's invisible "dummy" video driver, so it needs no display.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/backend/sdl.h"
#include "platform/core.h"

namespace {

using platform::InputEvent;
using platform::InputKind;

struct KeyCase {
    SDL_Keycode sdl;
    int virtualKey;
};

TEST(VirtualKeyFromSdl, MapsTheKeysAPupilMayPress) {
    const KeyCase cases[] = {
        {SDLK_a, 'A'},        {SDLK_m, 'M'},       {SDLK_z, 'Z'},       {SDLK_0, '0'},
        {SDLK_9, '9'},        {SDLK_SPACE, 0x20},  {SDLK_RETURN, 0x0D}, {SDLK_KP_ENTER, 0x0D},
        {SDLK_ESCAPE, 0x1B},  {SDLK_LEFT, 0x25},   {SDLK_UP, 0x26},     {SDLK_RIGHT, 0x27},
        {SDLK_DOWN, 0x28},    {SDLK_F1, 0x70},     {SDLK_F12, 0x7B},    {SDLK_LSHIFT, 0x10},
        {SDLK_RCTRL, 0x11},   {SDLK_TAB, 0x09},    {SDLK_KP_0, 0x60},   {SDLK_KP_9, 0x69},
        {SDLK_COMMA, 0xBC},   {SDLK_BACKSPACE, 0x08},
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
    void PushKey(Uint32 type, SDL_Keycode key, Uint8 repeat) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = WindowId();
        e.key.repeat = repeat;
        e.key.keysym.sym = key;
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

TEST_F(SdlBackendTest, OnlyTheLeftButtonIsHandedOnAndMovesAreMerged) {
    PushMotion(1, 1);
    PushMotion(5, 6);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 3, 3);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 11, 21);

    std::vector<InputEvent> events = Drain();

    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, InputKind::MouseMove);
    EXPECT_EQ(events[0].x, 5);
    EXPECT_EQ(events[0].y, 6);
    EXPECT_EQ(events[1].kind, InputKind::MouseDown);
    EXPECT_EQ(events[1].x, 10);
    EXPECT_EQ(events[1].y, 20);
    EXPECT_EQ(events[2].kind, InputKind::MouseUp);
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
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = WindowId();
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);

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

TEST_F(SdlBackendTest, PresentShowsTheFramePixels) {
    platform::Surface frame;
    frame.Resize(742, 493, 0x00FFFFFF);
    frame.pixels[20 * 742 + 10] = 0x00123456;

    backend_->Present(frame);

    SDL_Surface* shown = SDL_GetWindowSurface(backend_->Window());
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->format->BytesPerPixel, 4);
    auto pixel = [shown](int x, int y) {
        Uint8 r = 0, g = 0, b = 0;
        const auto* row = static_cast<const Uint8*>(shown->pixels) + y * shown->pitch;
        SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[x], shown->format, &r, &g, &b);
        return (static_cast<Uint32>(r) << 16) | (static_cast<Uint32>(g) << 8) | b;
    };
    EXPECT_EQ(pixel(10, 20), 0x00123456u);
    EXPECT_EQ(pixel(0, 0), 0x00FFFFFFu);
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

}  // namespace
