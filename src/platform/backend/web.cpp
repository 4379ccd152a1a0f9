// The browser backend: the page's canvas, its pointer, touch and keys, Web Audio
// and an in-page dialog, through the small JavaScript library web/games_library.js.
//
// The program runs on the page's main thread; its blocking wait is an ASYNCIFY
// sleep that the next input event or the deadline ends. Input arrives in a queue
// the page fills (pointer, touch as a left press, keys as virtual-key codes), in
// physical canvas pixels: the canvas is the client area, sized to the page at the
// device's pixel ratio, so the core scales the game to fill it and stays sharp.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/core.h"
#include "platform/report.h"
#include "platform/runtime.h"

extern "C" {
// web/games_library.js
void games_open_canvas(const char* caption, volatile int* queued);
void games_set_caption(const char* caption);
int games_wait(double ms);                      // 1 when input is queued
int games_take_events(int* out, int capacity);  // five ints an event
void games_present(const std::uint32_t* pixels, int frameWidth, int frameHeight, int x, int y, int margin, int whole,
                   const int* rects, int count);
void games_show_pointer(int visible);
void games_play(const std::int16_t* samples, int frames, const char* name);
void games_message_box(const char* text, const char* caption);
void games_program_ended(int code);
void games_sync_settings();
}

namespace platform {
namespace {

class WebBackend : public Backend {
public:
    bool OpenWindow(const std::string& caption, int, int, int, int) override {
        games_open_canvas(caption.c_str(), &queued_);
        return true;
    }
    void SetCaption(const std::string& caption) override { games_set_caption(caption.c_str()); }
    std::uint64_t NowMs() override { return static_cast<std::uint64_t>(emscripten_get_now()); }

    bool Wait(std::uint64_t deadlineMs, std::vector<InputEvent>& events) override {
        for (;;) {
            if (Take(events)) return true;
            const std::uint64_t now = NowMs();
            if (deadlineMs != kNoDeadline && now >= deadlineMs) return true;
            games_sync_settings();  // the Chooser may have saved its preferences
            const double ms = deadlineMs == kNoDeadline ? -1.0 : static_cast<double>(deadlineMs - now);
            games_wait(ms);
        }
    }

    void Present(const Surface& frame, const FramePlacement& placement,
                 const std::vector<FrameRect>& changed) override {
        if (frame.Empty()) return;
        const bool whole = !shown_ || placement.x != shown_placement_.x || placement.y != shown_placement_.y ||
                           placement.clientWidth != shown_placement_.clientWidth ||
                           placement.clientHeight != shown_placement_.clientHeight ||
                           placement.margin != shown_placement_.margin;
        // The canvas takes bytes R, G, B, A: the frame is converted into a copy of
        // its own, only where it changed, and the page puts those rectangles from it.
        if (whole || canvasFrame_.size() != static_cast<std::size_t>(frame.width) * frame.height) {
            canvasFrame_.assign(static_cast<std::size_t>(frame.width) * frame.height, 0);
            Convert(frame, FrameRect{0, 0, frame.width, frame.height});
        }
        rects_.clear();
        for (const FrameRect& r : changed) {
            const int left = std::max(0, r.x), top = std::max(0, r.y);
            const int right = std::min(frame.width, r.x + r.width), bottom = std::min(frame.height, r.y + r.height);
            if (right <= left || bottom <= top) continue;
            const FrameRect clipped{left, top, right - left, bottom - top};
            if (!whole) Convert(frame, clipped);
            rects_.insert(rects_.end(), {clipped.x, clipped.y, clipped.width, clipped.height});
        }
        games_present(canvasFrame_.data(), frame.width, frame.height, placement.x, placement.y,
                      static_cast<int>(placement.margin), whole ? 1 : 0, rects_.data(),
                      static_cast<int>(rects_.size() / 4));
        shown_ = true;
        shown_placement_ = placement;
    }

    void ShowPointer(bool visible) override { games_show_pointer(visible ? 1 : 0); }

    void PlayPcm(const Pcm& pcm) override {
        const std::vector<CueRecord>& log = CueLog();
        const std::string name = log.empty() ? std::string() : log.back().name;
        games_play(pcm.samples.data(), pcm.frames(), name.c_str());
    }

    void ShowMessageBox(const std::string& text, const std::string& caption) override {
        Report("%s: %s", caption.c_str(), text.c_str());
        games_message_box(text.c_str(), caption.c_str());
    }

private:
    // 0x00RRGGBB words to the bytes R, G, B, A (little-endian words 0xAABBGGRR).
    void Convert(const Surface& frame, const FrameRect& r) {
        for (int row = r.y; row < r.y + r.height; ++row) {
            const std::uint32_t* from = frame.Row(row) + r.x;
            std::uint32_t* to = canvasFrame_.data() + static_cast<std::size_t>(row) * frame.width + r.x;
            for (int col = 0; col < r.width; ++col) {
                const std::uint32_t p = from[col];
                to[col] = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
            }
        }
    }

    bool Take(std::vector<InputEvent>& events) {
        // The page counts its queued events here, so a look for input (the core's,
        // before each message) crosses into JavaScript only when there is some.
        if (queued_ == 0) return false;
        int buffer[5 * 64];
        const int count = games_take_events(buffer, 64);
        for (int i = 0; i < count; ++i) {
            const int* e = &buffer[5 * i];
            events.push_back(InputEvent{static_cast<InputKind>(e[0]), e[1], e[2], e[3], e[4] != 0});
        }
        return count > 0;
    }

    volatile int queued_ = 0;  // the page's queue length, kept by web/games_library.js
    bool shown_ = false;
    FramePlacement shown_placement_;
    std::vector<int> rects_;
    std::vector<std::uint32_t> canvasFrame_;  // the frame in the canvas's byte order
};

}  // namespace

int RunProgram(WinMainFunction winMain, int, char**) {
    static char instanceTag = 0;
    static char commandLine[1] = "";
    ResetPlatform();
    static WebBackend backend;
    SetBackend(&backend);
    const int result = winMain(reinterpret_cast<HINSTANCE>(&instanceTag), nullptr, commandLine, SW_SHOWNORMAL);
    ResetPlatform();
    SetBackend(nullptr);
    games_program_ended(result);
    return result;
}

}  // namespace platform
