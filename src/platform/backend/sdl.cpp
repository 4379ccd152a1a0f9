// The SDL backend: one software-rendered window, its mouse and keys, one audio device.
#include "platform/backend/sdl.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "platform/backend/sdl_identity.h"
#include "platform/core.h"
#include "platform/handover.h"
#include "platform/report.h"

namespace platform {
namespace {

struct KeyEntry {
    SDL_Keycode sdl;
    int virtualKey;
};

// SDL keys that are neither letters, digits nor function keys.
constexpr KeyEntry kKeyTable[] = {
    {SDLK_BACKSPACE, 0x08},   {SDLK_TAB, 0x09},         {SDLK_CLEAR, 0x0C},        {SDLK_RETURN, 0x0D},
    {SDLK_KP_ENTER, 0x0D},    {SDLK_RETURN2, 0x0D},     {SDLK_LSHIFT, 0x10},       {SDLK_RSHIFT, 0x10},
    {SDLK_LCTRL, 0x11},       {SDLK_RCTRL, 0x11},       {SDLK_LALT, 0x12},         {SDLK_RALT, 0x12},
    {SDLK_PAUSE, 0x13},       {SDLK_CAPSLOCK, 0x14},    {SDLK_ESCAPE, 0x1B},       {SDLK_SPACE, 0x20},
    {SDLK_PAGEUP, 0x21},      {SDLK_PAGEDOWN, 0x22},    {SDLK_END, 0x23},          {SDLK_HOME, 0x24},
    {SDLK_LEFT, 0x25},        {SDLK_UP, 0x26},          {SDLK_RIGHT, 0x27},        {SDLK_DOWN, 0x28},
    {SDLK_SELECT, 0x29},      {SDLK_PRINTSCREEN, 0x2C}, {SDLK_INSERT, 0x2D},       {SDLK_DELETE, 0x2E},
    {SDLK_HELP, 0x2F},        {SDLK_LGUI, 0x5B},        {SDLK_RGUI, 0x5C},         {SDLK_APPLICATION, 0x5D},
    {SDLK_KP_0, 0x60},        {SDLK_KP_1, 0x61},        {SDLK_KP_2, 0x62},         {SDLK_KP_3, 0x63},
    {SDLK_KP_4, 0x64},        {SDLK_KP_5, 0x65},        {SDLK_KP_6, 0x66},         {SDLK_KP_7, 0x67},
    {SDLK_KP_8, 0x68},        {SDLK_KP_9, 0x69},        {SDLK_KP_MULTIPLY, 0x6A},  {SDLK_KP_PLUS, 0x6B},
    {SDLK_KP_MINUS, 0x6D},    {SDLK_KP_PERIOD, 0x6E},   {SDLK_KP_DIVIDE, 0x6F},    {SDLK_NUMLOCKCLEAR, 0x90},
    {SDLK_SCROLLLOCK, 0x91},  {SDLK_SEMICOLON, 0xBA},   {SDLK_EQUALS, 0xBB},       {SDLK_COMMA, 0xBC},
    {SDLK_MINUS, 0xBD},       {SDLK_PERIOD, 0xBE},      {SDLK_SLASH, 0xBF},        {SDLK_BACKQUOTE, 0xC0},
    {SDLK_LEFTBRACKET, 0xDB}, {SDLK_BACKSLASH, 0xDC},   {SDLK_RIGHTBRACKET, 0xDD}, {SDLK_QUOTE, 0xDE},
};

constexpr int kVirtualKeyF1 = 0x70;

// An X error is one request that failed, not the end of the program: said, then on.
int ReportXError(Display*, XErrorEvent* error) {
    Report("X error %d on request %d.%d (resource 0x%lx); carrying on", error->error_code, error->request_code,
           error->minor_code, static_cast<unsigned long>(error->resourceid));
    return 0;
}

}  // namespace

int VirtualKeyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return 'A' + (key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return '0' + (key - SDLK_0);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return kVirtualKeyF1 + (key - SDLK_F1);
    }
    const auto* entry = std::find_if(std::begin(kKeyTable), std::end(kKeyTable),
                                     [key](const KeyEntry& e) { return e.sdl == key; });
    return entry != std::end(kKeyTable) ? entry->virtualKey : kVirtualKeyOther;
}

bool ParseScale(const char* text, double* scale) {
    if (text == nullptr || text[0] == '\0') {
        return false;
    }
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value >= 0.5 && value <= kMaxScale)) {
        return false;
    }
    *scale = value;
    return true;
}

double ScaleForDpi(double dpi) {
    if (!(dpi > 0)) {
        return 1.0;
    }
    return std::max(1.0, std::floor(dpi / 96.0 * 4.0 + 1e-6) / 4.0);
}

SdlBackend::SdlBackend() { SDL_StopTextInput(); }

SdlBackend::~SdlBackend() {
    if (audioThread_.joinable()) {
        audioThread_.join();
    }
    if (audioDevice_ != 0) {
        SDL_CloseAudioDevice(audioDevice_);
    }
    if (audioSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (x11Surface_ != nullptr) SDL_FreeSurface(x11Surface_);
    if (window_ != nullptr) {
        SDL_DelEventWatch(&SdlBackend::WatchResize, this);
        x11_.Close();  // its shared memory goes before the window does
        SDL_DestroyWindow(window_);
    }
}

// ---- Window ------------------------------------------------------------------------

double SdlBackend::DisplayScale(int x, int y, int clientWidth, int clientHeight) {
    double scale = 1.0;
    const char* asked = std::getenv("GAMES_SCALE");
    if (ParseScale(asked, &scale)) {
        return scale;  // the teacher's choice, as it stands
    }
    if (asked != nullptr && asked[0] != '\0') {
        Report("GAMES_SCALE=\"%s\" is not a scale from 0.5 to 8; using the display's", asked);
    }
    SDL_Point corner{x + kFrameWidth, y + kFrameWidth + kCaptionHeight};
    const int display = std::max(0, SDL_GetPointDisplayIndex(&corner));
    float diagonal = 0, horizontal = 0, vertical = 0;
    if (SDL_GetDisplayDPI(display, &diagonal, &horizontal, &vertical) != 0) {
        return 1.0;
    }
    scale = ScaleForDpi(std::min(horizontal, vertical));
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) == 0) {
        const int frameWidth = 2 * kFrameWidth;
        const int frameHeight = 2 * kFrameWidth + kCaptionHeight;
        while (scale > 1.0 && (ScaleCoordinate(clientWidth, scale) + frameWidth > usable.w ||
                               ScaleCoordinate(clientHeight, scale) + frameHeight > usable.h)) {
            scale -= 0.25;
        }
    }
    return scale;
}

bool SdlBackend::OpenWindow(const std::string& caption, int x, int y, int clientWidth, int clientHeight) {
    if (window_ != nullptr) {
        return true;
    }
    // A software window: with acceleration SDL loads and drops OpenGL first (~100 ms).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Where a Win32 client area of an outer window at (x, y) would be.
    int left = x == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : x + kFrameWidth;
    int top = x == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : y + kFrameWidth + kCaptionHeight;
    // Hidden until its first frame is ready, as a Win32 window appears at ShowWindow.
    // The launcher may ask for the screen's work area or the whole screen.
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    // (Full screen once it is shown: asked for now, SDL would map the window at once.)
    const DisplayMode mode = CurrentHandover().display;
    if (mode == DisplayMode::Maximised) flags |= SDL_WINDOW_MAXIMIZED;
    fullscreen_ = mode == DisplayMode::Fullscreen;
    window_ = SDL_CreateWindow(caption.c_str(), left, top, clientWidth, clientHeight, flags);
    if (window_ == nullptr) {
        Report("%s: cannot create the window: %s", caption.c_str(), SDL_GetError());
        return false;
    }
    SetWindowIcon(window_, caption);
    CarryOnAfterXErrors();  // after SDL's video set its own handler, which ends the program
    x11Open_ = x11_.Open(window_);
    SDL_AddEventWatch(&SdlBackend::WatchResize, this);
    SDL_StopTextInput();
    return true;
}

void SdlBackend::SetCaption(const std::string& caption) {
    if (window_ != nullptr) {
        SDL_SetWindowTitle(window_, caption.c_str());
    }
}

namespace {

SDL_Rect ToSdl(const FrameRect& r, int dx, int dy) { return SDL_Rect{r.x + dx, r.y + dy, r.width, r.height}; }

// The parts of the window surface around the frame at `at`: up to four strips.
int MarginStrips(const SDL_Surface& target, const SDL_Rect& at, SDL_Rect strips[4]) {
    int count = 0;
    const int right = at.x + at.w;
    const int bottom = at.y + at.h;
    auto add = [&](int x, int y, int w, int h) {
        if (w > 0 && h > 0) strips[count++] = SDL_Rect{x, y, w, h};
    };
    add(0, 0, target.w, at.y);                    // above
    add(0, bottom, target.w, target.h - bottom);  // below
    add(0, at.y, at.x, at.h);                     // left
    add(right, at.y, target.w - right, at.h);     // right
    return count;
}

}  // namespace

// Called by SDL as it posts each event, SIZE_CHANGED among them at the moment the
// window surface stops being valid (also within SDL_SetWindowFullscreen): from then
// on nothing may ask SDL for the surface while the frame still lives in the old
// one, because asking frees it. The core places the frame again on the resize.
int SdlBackend::WatchResize(void* self, SDL_Event* event) {
    auto* backend = static_cast<SdlBackend*>(self);
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
        backend->window_ != nullptr && event->window.windowID == SDL_GetWindowID(backend->window_)) {
        backend->surfaceStale_ = true;
    }
    return 0;
}

SDL_Surface* SdlBackend::Target(int clientWidth, int clientHeight) {
    if (!x11Open_) {
        return SDL_GetWindowSurface(window_);
    }
    int pitch = 0;
    std::uint32_t* pixels = x11_.Pixels(clientWidth, clientHeight, &pitch);
    if (pixels == nullptr) {
        return nullptr;
    }
    if (x11Surface_ == nullptr || x11Surface_->pixels != pixels || x11Surface_->w != clientWidth ||
        x11Surface_->h != clientHeight || x11Surface_->pitch != pitch) {
        if (x11Surface_ != nullptr) SDL_FreeSurface(x11Surface_);
        x11Surface_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels, clientWidth, clientHeight, 32, pitch,
                                                         SDL_PIXELFORMAT_RGB888);
    }
    return x11Surface_;
}

void SdlBackend::ShowRects(const SDL_Rect* rects, int count) {
    if (x11Open_) {
        x11_.Show(rects, count);
    } else {
        SDL_UpdateWindowSurfaceRects(window_, rects, count);
    }
}

std::uint32_t* SdlBackend::FrameMemory(const FramePlacement& placement, int width, int height, int* stride) {
    if (window_ == nullptr) {
        return nullptr;
    }
    SDL_Surface* target = Target(placement.clientWidth, placement.clientHeight);
    surfaceStale_ = false;
    shownSurface_ = nullptr;  // the next frame fills it all
    if (target == nullptr || target->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(target) ||
        target->pitch % static_cast<int>(sizeof(std::uint32_t)) != 0 || placement.x < 0 || placement.y < 0 ||
        placement.x + width > target->w || placement.y + height > target->h) {
        return nullptr;
    }
    *stride = target->pitch / static_cast<int>(sizeof(std::uint32_t));
    return static_cast<std::uint32_t*>(target->pixels) + static_cast<std::ptrdiff_t>(placement.y) * *stride +
           placement.x;
}

void SdlBackend::Present(const Surface& frame, const FramePlacement& placement, const std::vector<FrameRect>& changed) {
    if (window_ == nullptr || frame.Empty()) {
        return;
    }
    if (!shown_ && !hidden_) {
        shown_ = true;
        SDL_ShowWindow(window_);
        if (fullscreen_) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    if (frame.lent != nullptr && surfaceStale_ && !x11Open_) {
        return;  // the frame lives in a surface SDL is to replace: the resize presents again
    }
    SDL_Surface* target = Target(placement.clientWidth, placement.clientHeight);
    if (target == nullptr) {
        return;
    }
    SDL_Rect at{placement.x, placement.y, frame.width, frame.height};
    // Drawn in the window surface itself, or else read from the core's frame where
    // it lies: either way no copy of it is kept here.
    const bool inPlace = frame.lent != nullptr && target->format->format == SDL_PIXELFORMAT_RGB888 &&
                         frame.Row(0) == static_cast<const std::uint32_t*>(target->pixels) +
                                             static_cast<std::ptrdiff_t>(at.y) * (target->pitch / 4) + at.x;
    // A view of the frame to copy from, when it is not drawn in the target itself.
    SDL_Surface* source = nullptr;
    if (!inPlace) {
        source = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint32_t*>(frame.Row(0)), frame.width, frame.height, 32,
            (frame.stride > 0 ? frame.stride : frame.width) * static_cast<int>(sizeof(std::uint32_t)),
            SDL_PIXELFORMAT_RGB888);
        if (source == nullptr) {
            return;
        }
    }
    // A new window surface (the first frame, a resize) holds nothing yet; a moved
    // frame or a new margin colour changes the margins too.
    const bool whole = target != shownSurface_ || target->w != shownWidth_ || target->h != shownHeight_ ||
                       placement.x != shownPlacement_.x || placement.y != shownPlacement_.y ||
                       placement.margin != shownPlacement_.margin;
    updated_.clear();
    marginsFilled_ = false;
    if (whole) {
        SDL_Rect strips[4];
        const int count = MarginStrips(*target, at, strips);
        if (count > 0) {
            const std::uint32_t m = placement.margin;
            SDL_FillRects(target, strips, count,
                          SDL_MapRGB(target->format, (m >> 16) & 0xFF, (m >> 8) & 0xFF, m & 0xFF));
            marginsFilled_ = true;
        }
        if (!inPlace) {
            SDL_Rect into = at;
            SDL_BlitSurface(source, nullptr, target, &into);
        }
        updated_.push_back(SDL_Rect{0, 0, target->w, target->h});
        ShowRects(updated_.data(), 1);
    } else {
        for (const FrameRect& r : changed) {
            SDL_Rect from{r.x, r.y, r.width, r.height};
            SDL_Rect into = ToSdl(r, at.x, at.y);
            if (inPlace) {
                SDL_Rect window{0, 0, target->w, target->h};
                SDL_IntersectRect(&into, &window, &into);
            } else {
                SDL_BlitSurface(source, &from, target, &into);  // clips `into` to the window
            }
            updated_.push_back(into);
        }
        if (!updated_.empty()) {
            ShowRects(updated_.data(), static_cast<int>(updated_.size()));
        }
    }
    if (source != nullptr) SDL_FreeSurface(source);
    if (audioAfterFirstFrame_ && shownSurface_ == nullptr) {
        audioAfterFirstFrame_ = false;
        StartAudio();
    }
    shownSurface_ = target;
    shownWidth_ = target->w;
    shownHeight_ = target->h;
    shownPlacement_ = placement;
}

bool SdlBackend::CarryOnAfterXErrors() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::string(driver) != "x11") return false;
    // SDL loads libX11 itself; its handler is set in that same library.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (x11 == nullptr) return false;
    using SetHandler = XErrorHandler (*)(XErrorHandler);
    const auto set = reinterpret_cast<SetHandler>(dlsym(x11, "XSetErrorHandler"));
    if (set != nullptr) set(&ReportXError);
    dlclose(x11);
    return set != nullptr;
}

void SdlBackend::ShowMainWindow(bool visible) {
    hidden_ = !visible;
    if (window_ == nullptr || !shown_) return;  // its first frame shows it
    if (visible) {
        if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0) return;
        SDL_ShowWindow(window_);
        // A window manager forgets a withdrawn window's state: it comes back as it
        // was hidden, maximised or covering the screen.
        if ((hiddenState_ & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP) {
            SDL_SetWindowFullscreen(window_, 0);
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else if ((hiddenState_ & SDL_WINDOW_MAXIMIZED) != 0) {
            SDL_MaximizeWindow(window_);
        }
        SDL_RaiseWindow(window_);
    } else {
        if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) == 0) return;
        hiddenState_ = SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN_DESKTOP);
        if (fullscreen_) hiddenState_ |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // What the window manager said of the frame it is about to destroy is taken
        // in while the frame still exists.
        SDL_PumpEvents();
        SDL_HideWindow(window_);
    }
}

void SdlBackend::ShowPointer(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void SdlBackend::ShowMessageBox(const std::string& text, const std::string& caption) {
    Report("%s: %s", caption.c_str(), text.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), window_);
}

// ---- Time and input ----------------------------------------------------------------

// Milliseconds on the clock the system's waits run on (poll's timeout, under SDL's
// wait), counted from the backend's start. SDL's own tick count reads a millisecond
// ahead for part of every second: a wait of n of its milliseconds could end before
// its deadline came, and the loop woke a second time to find its timer due.
std::uint64_t SdlBackend::NowMs() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_).count());
}

// A window made smaller keeps the memory of its largest frame for this long, so
// that growing again (a drag, maximising again) touches no new memory.
constexpr std::uint64_t kKeepLargerFrameMs = 2000;

bool SdlBackend::Wait(std::uint64_t deadlineMs, std::vector<InputEvent>& events) {
    CloseIdleAudio();
    const std::size_t before = events.size();
    while (!endFromOutside_) {
        // An open audio device closes while the program waits, once it has been quiet
        // long enough; the memory a smaller window no longer uses goes back likewise.
        const std::uint64_t trimAt = x11_.Holds() ? lastResizeMs_ + kKeepLargerFrameMs : kNoDeadline;
        if (trimAt != kNoDeadline && NowMs() >= trimAt) {
            x11_.LetGoOfUnused();
            continue;
        }
        const std::uint64_t closeAt = std::min(AudioCloseDeadline(), trimAt);
        const std::uint64_t until = std::min(deadlineMs, closeAt);
        SDL_Event event;
        int got = 0;
        if (until == kNoDeadline) {
            got = SDL_WaitEvent(&event);
        } else {
            std::uint64_t now = NowMs();
            if (now >= until) {
                got = SDL_PollEvent(&event);
            } else {
                std::uint64_t wait = std::min<std::uint64_t>(until - now, INT32_MAX);
                got = SDL_WaitEventTimeout(&event, static_cast<int>(wait));
            }
        }
        if (got == 0) {
            // The deadline came (SDL's wait, timed by its own ticks, may end a
            // little before it: then on to it), or SDL could not wait (then do
            // not spin without one).
            if (until == closeAt && NowMs() >= closeAt) {
                CloseIdleAudio();
                if (deadlineMs == kNoDeadline || NowMs() < deadlineMs) {
                    continue;
                }
            }
            if (deadlineMs == kNoDeadline) {
                SDL_Delay(10);
            } else if (NowMs() >= deadlineMs) {
                break;
            }
            continue;
        }
        Translate(event, events);
        while (SDL_PollEvent(&event) != 0) {
            Translate(event, events);
        }
        if (events.size() > before) {
            break;
        }
    }
    return !endFromOutside_;
}

void SdlBackend::Translate(const SDL_Event& event, std::vector<InputEvent>& events) {
    const Uint32 ours = window_ != nullptr ? SDL_GetWindowID(window_) : 0;
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.windowID == ours) {
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                AudioAhead();  // a click plays its cue on the release
            }
            InputKind kind = event.type == SDL_MOUSEBUTTONDOWN ? InputKind::MouseDown : InputKind::MouseUp;
            events.push_back({kind, event.button.x, event.button.y, 0});
        } else if (event.button.button == SDL_BUTTON_RIGHT && event.button.windowID == ours) {
            if (event.type == SDL_MOUSEBUTTONDOWN) AudioAhead();  // a second switch's pick
            InputKind kind = event.type == SDL_MOUSEBUTTONDOWN ? InputKind::RightDown : InputKind::RightUp;
            events.push_back({kind, event.button.x, event.button.y, 0});
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.windowID == ours) {
            AudioAhead();  // a pointer on its way to a button: its click may follow
            if (!events.empty() && events.back().kind == InputKind::MouseMove) {
                events.pop_back();  // only the latest position of a run of moves matters
            }
            events.push_back({InputKind::MouseMove, event.motion.x, event.motion.y, 0});
        }
        break;
    case SDL_KEYDOWN:
        if (event.key.repeat == 0) {  // a held switch is one press
            AudioAhead();
            events.push_back({InputKind::KeyDown, 0, 0, VirtualKeyFromSdl(event.key.keysym.sym),
                              (event.key.keysym.mod & KMOD_ALT) != 0});
        }
        break;
    case SDL_KEYUP:
        events.push_back(
            {InputKind::KeyUp, 0, 0, VirtualKeyFromSdl(event.key.keysym.sym), (event.key.keysym.mod & KMOD_ALT) != 0});
        break;
    case SDL_QUIT:
        // The first asks the program to close; a second one (the program did not
        // end) ends the run from outside.
        if (quitSeen_) {
            endFromOutside_ = true;
        } else {
            quitSeen_ = true;
            events.push_back({InputKind::Close, 0, 0, 0});
        }
        break;
    case SDL_WINDOWEVENT:
        if (event.window.windowID != ours) {
            break;
        }
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: events.push_back({InputKind::Close, 0, 0, 0}); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The core re-renders the canvas for the new size and presents it; of a
            // run of sizes only the latest matters.
            if (!events.empty() && events.back().kind == InputKind::Resize) {
                events.pop_back();
            }
            shownSurface_ = nullptr;  // SDL makes a new window surface: all of it again
            lastResizeMs_ = NowMs();
            events.push_back({InputKind::Resize, event.window.data1, event.window.data2, 0});
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
            // The window surface still holds the last frame: show it again. After a
            // resize the surface is gone (this fails) and the resized frame follows.
            if (shown_ && shownSurface_ != nullptr) {
                if (x11Open_) {
                    const SDL_Rect all{0, 0, shownWidth_, shownHeight_};
                    x11_.Show(&all, 1);
                } else {
                    SDL_UpdateWindowSurface(window_);
                }
            }
            break;
        default: break;
        }
        break;
    default: break;
    }
}

// ---- Audio -------------------------------------------------------------------------

void SdlBackend::StartAudio() {
    std::lock_guard<std::mutex> lock(audioMutex_);
    if (audioState_ != AudioState::NotStarted) {
        return;
    }
    StartOpeningLocked();
}

void SdlBackend::StartOpeningLocked() {
    if (audioThread_.joinable()) {
        audioThread_.join();  // the thread that opened the device before: long done
    }
    audioState_ = AudioState::Opening;
    audioThread_ = std::thread([this] { OpenAudioDevice(); });
}

bool SdlBackend::WaitForAudio() {
    if (audioThread_.joinable()) {
        audioThread_.join();
    }
    std::lock_guard<std::mutex> lock(audioMutex_);
    return audioState_ == AudioState::Open;
}

namespace {

// ALSA's library prints its own lines on stderr for every configuration step that
// fails on a machine without a sound card, eight of them for one failed open.
// SDL loads the library itself; loaded here first, it is the same library, and its
// error handler is silenced before SDL uses it. The program says in one line of its
// own why it plays no sound.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsaErrors() {
    static const bool quietened = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (alsa == nullptr) return false;  // no ALSA here: nothing of it can print
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        if (set == nullptr) return false;
        set(&IgnoreAlsaError);
        return true;  // the library stays loaded, for SDL, for the program's life
    }();
    (void)quietened;
}

}  // namespace

void SdlBackend::OpenAudioDevice() {
    SDL_AudioDeviceID device = 0;
    QuietAlsaErrors();
    const bool initialised = audioSubsystem_ || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!initialised) {
        Report("sound: no sound device (%s); the program goes on without sound", SDL_GetError());
    }
    if (initialised) {
        SDL_AudioSpec want{};
        want.freq = kAudioRate;
        want.format = AUDIO_S16SYS;
        want.channels = kAudioChannels;
        want.samples = 256;  // under 6 ms: a cue starts at once
        SDL_AudioSpec have{};
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device == 0) {
            Report("sound: no sound device (%s); the program goes on without sound", SDL_GetError());
        }
    }
    std::lock_guard<std::mutex> lock(audioMutex_);
    audioSubsystem_ = initialised;
    audioDevice_ = device;
    audioState_ = device != 0 ? AudioState::Open : AudioState::Unavailable;
    if (device != 0) {
        audioQuietFromMs_ = std::max(audioQuietFromMs_, NowMs());  // open from now, quiet or not
        SDL_PauseAudioDevice(device, 0);
        if (pending_) {
            QueuePcmLocked(pendingPcm_);
        }
    }
    pending_ = false;
    pendingPcm_.samples.clear();
    SDL_TLSCleanup();  // this thread is not SDL's own: free its error buffer here
}

// An open audio device keeps SDL's mixing thread waking every buffer, silence or
// not. After a second and a half without a cue the device is closed, so a program
// that waits for the pupil sleeps; the pointer moving in the window or a press
// (mouse or key) opens it again ahead of the cue a click may play, and a cue that
// comes first opens it itself.
constexpr std::uint64_t kAudioIdleCloseMs = 1500;
// While a switch plays, a press comes without the pointer moving first, and its cue
// would wait for the device to open (4 ms more than a click's, up to 10 ms more):
// the device stays open longer, through a few blinking turns. Its cost while open is
// SDL's mixing thread waking every period (bench/compare's "ready" measure).
constexpr std::uint64_t kAudioSwitchCloseMs = 10000;

std::uint64_t SdlBackend::AudioCloseDeadline() {
    std::lock_guard<std::mutex> lock(audioMutex_);
    const std::uint64_t grace = expectPresses_ ? kAudioSwitchCloseMs : kAudioIdleCloseMs;
    return audioState_ == AudioState::Open ? audioQuietFromMs_ + grace : kNoDeadline;
}

void SdlBackend::ExpectPresses(bool expect) {
    std::lock_guard<std::mutex> lock(audioMutex_);
    expectPresses_ = expect;
}

void SdlBackend::AudioAhead() {
    std::lock_guard<std::mutex> lock(audioMutex_);
    if (audioState_ == AudioState::NotStarted) {
        StartOpeningLocked();
    } else if (audioState_ == AudioState::Open) {
        audioQuietFromMs_ = std::max(audioQuietFromMs_, NowMs());
    }
}

void SdlBackend::CloseIdleAudio() {
    std::lock_guard<std::mutex> lock(audioMutex_);
    const std::uint64_t grace = expectPresses_ ? kAudioSwitchCloseMs : kAudioIdleCloseMs;
    if (audioState_ != AudioState::Open || NowMs() < audioQuietFromMs_ + grace) {
        return;
    }
    SDL_CloseAudioDevice(audioDevice_);
    audioDevice_ = 0;
    audioState_ = AudioState::NotStarted;
}

void SdlBackend::PlayPcm(const Pcm& pcm) {
    std::lock_guard<std::mutex> lock(audioMutex_);
    if (audioState_ == AudioState::NotStarted) {
        if (pcm.samples.empty()) {
            return;  // silence from a closed device: nothing to open it for
        }
        StartOpeningLocked();
    }
    switch (audioState_) {
    case AudioState::NotStarted:
    case AudioState::Opening:
        pendingPcm_ = pcm;
        pending_ = true;
        break;
    case AudioState::Open: QueuePcmLocked(pcm); break;
    case AudioState::Unavailable: break;  // no sound device: the program goes on in silence
    }
}

void SdlBackend::QueuePcmLocked(const Pcm& pcm) {
    audioQuietFromMs_ = NowMs() + static_cast<std::uint64_t>(pcm.frames()) * 1000 / kAudioRate;
    SDL_ClearQueuedAudio(audioDevice_);
    if (!pcm.samples.empty()) {
        SDL_QueueAudio(audioDevice_, pcm.samples.data(),
                       static_cast<Uint32>(pcm.samples.size() * sizeof(std::int16_t)));
    }
}

}  // namespace platform
