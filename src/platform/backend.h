// The one narrow interface between the window system core and what shows it.
//
// The core owns windows, messages, painting and sound decoding; a backend only
// tells the time, waits for input, shows finished frames, plays PCM and shows
// the pointer. Two backends exist: SDL (a real window) and headless (tests, tools).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace platform {

// Resize: the main window's client area is now `x` x `y` physical pixels.
// The right button's press and release come last, so that the kinds' numbers stay.
enum class InputKind { MouseDown, MouseUp, MouseMove, KeyDown, KeyUp, Close, Resize, RightDown, RightUp };

// Coordinates are physical client-area pixels of the main window, as the display
// has them: the core maps them onto the logical canvas. `key` is a virtual-key code;
// `alt` says an Alt key is held (as far as the display knows: the core also counts
// an Alt key it has seen go down).
struct InputEvent {
    InputKind kind = InputKind::MouseMove;
    int x = 0;
    int y = 0;
    int key = 0;
    bool alt = false;
};

constexpr std::uint64_t kNoDeadline = UINT64_MAX;

// Decoded sound, ready for the device: 44100 Hz, signed 16-bit, stereo interleaved.
struct Pcm {
    std::vector<std::int16_t> samples;
    int frames() const { return static_cast<int>(samples.size() / 2); }
};
constexpr int kAudioRate = 44100;
constexpr int kAudioChannels = 2;

// Where the frame (the canvas, at its physical size) lies in the window's client
// area, and the colour of the margins around it.
struct FramePlacement {
    int x = 0;  // the frame's top-left corner, client pixels
    int y = 0;
    int clientWidth = 0;  // the whole client area, physical pixels
    int clientHeight = 0;
    std::uint32_t margin = 0xFFFFFF;  // 0x00RRGGBB
};

// A rectangle of frame pixels (physical, relative to the frame's top-left corner).
struct FrameRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The frame at the client area's top-left corner, the client area its size: no margins.
inline FramePlacement AtCorner(const Surface& frame) {
    FramePlacement placement;
    placement.clientWidth = frame.width;
    placement.clientHeight = frame.height;
    return placement;
}

// The whole frame as the one changed rectangle.
inline std::vector<FrameRect> WholeFrame(const Surface& frame) { return {FrameRect{0, 0, frame.width, frame.height}}; }

class Backend {
public:
    virtual ~Backend() = default;

    // The display scale the main window should open at: 1 is one canvas pixel per
    // display pixel. The window's outer top-left corner is to be at screen (x, y),
    // its logical client area is `clientWidth` x `clientHeight`.
    virtual double DisplayScale(int x, int y, int clientWidth, int clientHeight) {
        (void)x;
        (void)y;
        (void)clientWidth;
        (void)clientHeight;
        return 1.0;
    }

    // The main window appears, its client area `clientWidth` x `clientHeight`
    // physical pixels. Returns false when there is nothing to show it on.
    virtual bool OpenWindow(const std::string& caption, int x, int y, int clientWidth, int clientHeight) = 0;
    virtual void SetCaption(const std::string& caption) = 0;

    // Milliseconds on the backend's own monotonic clock.
    virtual std::uint64_t NowMs() = 0;

    // Blocks until input is available or the clock reaches `deadlineMs`
    // (kNoDeadline: no deadline) and appends any input to `events`.
    // Returns false when the run is being ended from outside (the loop then quits).
    virtual bool Wait(std::uint64_t deadlineMs, std::vector<InputEvent>& events) = 0;

    // The frame changed inside `changed` (what was drawn since the last present):
    // show it where `placement` says, the margins around it in their colour. The
    // frame is always complete, so a backend may show more than `changed`: all of
    // it when the window is new, was resized or uncovered, or the placement or the
    // margin colour differs from the last present's.
    virtual void Present(const Surface& frame, const FramePlacement& placement,
                         const std::vector<FrameRect>& changed) = 0;

    // Memory the backend shows as it is, for a frame `width` x `height` placed as
    // `placement` says: the core then draws there and keeps no pixels of its own.
    // `*stride` is set to the pixels from one row to the next. nullptr (the default):
    // the core keeps the frame and Present copies from it. Good until the next call
    // or until the backend reports a resize.
    virtual std::uint32_t* FrameMemory(const FramePlacement& placement, int width, int height, int* stride) {
        (void)placement;
        (void)width;
        (void)height;
        (void)stride;
        return nullptr;
    }

    virtual void ShowPointer(bool visible) = 0;

    // The program hid or showed its main window again (ShowWindow): a launcher
    // leaves the screen while the game it started runs. A window hidden before its
    // first frame stays hidden until shown.
    virtual void ShowMainWindow(bool visible) { (void)visible; }

    // Stops whatever is playing and starts `pcm` (which may be empty: silence).
    virtual void PlayPcm(const Pcm& pcm) = 0;

    // Whether every press in the window is the program's own: its main window holds
    // the capture (SetCapture), as the games' frame and the Chooser do while a switch
    // plays. Such a press picks what blinks, wherever the pointer rests, so it comes
    // without the pointer moving first, and its cue plays at once: a backend that lets
    // its sound device sleep keeps it ready for longer meanwhile. Told before each wait.
    virtual void ExpectPresses(bool expect) { (void)expect; }

    virtual void ShowMessageBox(const std::string& text, const std::string& caption) = 0;
};

// The backend the core talks to. Set before a program starts.
Backend& CurrentBackend();
void SetBackend(Backend* backend);

}  // namespace platform
