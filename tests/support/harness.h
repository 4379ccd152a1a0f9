// Starts a program in the headless backend and drives it the way a pupil would.
//
// The program runs its own WinMain and message loop on a second thread, but the two
// threads never run at once: every call below hands the program the input, lets it
// run until it waits for more (its queue empty, nothing to paint), and only then
// returns. So a test reads the program's state between two steps, deterministically.
// Every Program starts from a freshly reset platform: nothing leaks between tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/core.h"
#include "platform/runtime.h"
#include "platform/winapi.h"

namespace harness {

using platform::WinMainFunction;

struct Options {
    int dpi = 96;                       // LOGPIXELSX / LOGPIXELSY
    double scale = 1.0;                 // the display scale the main window opens at
    std::function<void()> beforeStart;  // runs after the platform reset, before WinMain
};

// A child window as the pupil sees it.
struct ChildInfo {
    HWND hwnd = nullptr;
    int id = 0;
    std::string className;
    std::string text;
    RECT rect{};  // in the main window's client pixels
    DWORD style = 0;
    bool visible = false;
    bool enabled = false;
    int check = 0;
    std::string fontFace;  // empty: the default button font
    int fontHeight = 0;    // the LOGFONT height (0: default font)
};

class Program {
public:
    explicit Program(WinMainFunction winMain, Options options = {});
    ~Program();  // ends the program if it still runs
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // ---- Input: each call runs the program until it is idle again ----
    // Press and release on the centre of a visible child, found by control ID / caption.
    // A missing or hidden child fails the current test and does nothing.
    void Click(int id);
    void ClickCaption(const std::string& caption);
    // Press and release at a client point (whatever is there gets it). Points are
    // logical (canvas) pixels at every display scale: the harness hands the program
    // the physical pixel that lies in the middle of that logical one (below scale 1,
    // where some logical pixels have none, the nearest).
    void ClickAt(int x, int y);
    void MouseDown(int x, int y);
    void MouseUp(int x, int y);
    // The same with raw physical client-area pixels, as a display hands them over.
    void ClickAtPhysical(int x, int y);
    void MouseDownPhysical(int x, int y);
    void MouseUpPhysical(int x, int y);
    // A right-button press and release at a logical client point.
    void RightClickAt(int x, int y);
    // The window's client area becomes `width` x `height` physical pixels.
    void ResizeClientArea(int width, int height);
    void PressKey(int virtualKey = VK_SPACE);  // down then up
    void KeyDown(int virtualKey);
    void KeyUp(int virtualKey);
    void CloseWindow();  // the title-bar close
    // Moves the clock on by `ms`, stopping at every timer deadline on the way so
    // that each due WM_TIMER is delivered and handled in order.
    void Advance(int ms);
    void PumpUntilIdle();

    // ---- What the program shows ----
    HWND MainWindow() const;
    std::vector<ChildInfo> Children() const;       // live children, creation order
    std::optional<ChildInfo> Child(int id) const;  // a live child by control ID
    std::optional<ChildInfo> ChildByCaption(const std::string& caption) const;
    std::vector<platform::TextRun> TextRuns() const;  // the main window's last paint
    bool ShowsText(const std::string& text) const;    // a run of the last paint with this text
    const platform::Surface& Frame() const;           // the canvas's pixels, at its physical size
    bool SavePng(const std::string& path) const;
    // The display scale, where the canvas sits and how large the client area is.
    const platform::Canvas& Canvas() const;
    // The physical client-area pixel in the middle of a logical canvas pixel.
    POINT PhysicalPoint(int x, int y) const;
    // What the window last showed: the whole client area, margins included.
    platform::Surface ShownClientArea() const;
    // The frame rectangles (physical) the last present said had changed.
    const std::vector<platform::FrameRect>& LastPresentedChanges() const;
    // Whether the backend was last told that every press is the program's (its main
    // window holds the capture), before the program's last wait.
    bool ExpectingPresses() const;
    int OpenedWidth() const;  // the client area the window opened with, physical pixels
    int OpenedHeight() const;

    // ---- What was heard ----
    std::size_t CueMark() const;                                 // a mark to pass to CuesSince
    std::vector<std::string> CuesSince(std::size_t mark) const;  // names, in order
    std::vector<platform::CueRecord> CueRecordsSince(std::size_t mark) const;

    // ---- Bookkeeping ----
    int LiveGdiObjects() const;
    int CursorCounter() const;
    bool Ended() const;
    int ExitCode() const;         // valid once Ended()
    std::uint64_t NowMs() const;  // the virtual clock
    // How long the idle program sleeps before a timer wakes it; -1: until input comes.
    std::int64_t SleepsForMs() const;

private:
    // Clicks the centre of `child`; false (and nothing done) when it is missing or hidden.
    bool ClickCentreOf(const std::optional<ChildInfo>& child);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace harness
