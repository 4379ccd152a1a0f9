// The message queue, the loop's priorities, timers, and input routing.
//
// GetMessageA hands out, in this order: posted messages and input (in arrival
// order), the quit message, WM_PAINT for a window that needs painting (parents
// before children), then, once everything is painted and the frame is shown,
// a due WM_TIMER. Only when none of these is ready does it wait, on the backend,
// for the next input or the next timer deadline: nothing polls.
#include <algorithm>

#include "platform/backend.h"
#include "platform/gdi_state.h"
#include "platform/window_state.h"

namespace platform {
namespace {

MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = static_cast<DWORD>(CurrentBackend().NowMs());
    return msg;
}

// The visible, enabled child of the main window under a client point, topmost
// (last created) first; nullptr when the point is on the main window itself.
HWND ChildAt(const Window& main, int x, int y) {
    for (auto it = main.children.rbegin(); it != main.children.rend(); ++it) {
        const Window* c = FindWindow(*it);
        if (c != nullptr && c->visible && c->enabled && Contains(c->rect, x, y)) return *it;
    }
    return nullptr;
}

void PostMouse(HWND target, UINT message, int x, int y) {
    const Window* w = FindWindow(target);
    if (w == nullptr) return;
    const RECT r = ClientRectOnCanvas(*w);
    Windows().queue.push_back(MakeMessage(target, message, 0, MAKELPARAM(x - r.left, y - r.top)));
}

// A physical client-area point on the logical canvas: the one place where the
// display's pixels become the programs'. The canvas's coordinates run on into the
// margins: a point left of or above the canvas is negative, one right of or below
// it lies at or past the client area's width or height.
POINT OnCanvas(int x, int y) {
    const Canvas& canvas = CurrentCanvas();
    return POINT{ToLogical(x - canvas.offset.x), ToLogical(y - canvas.offset.y)};
}

// Whether a physical point lies in the window's client area, margins included.
bool InClientArea(int x, int y) {
    const Canvas& canvas = CurrentCanvas();
    return x >= 0 && y >= 0 && x < canvas.clientWidth && y < canvas.clientHeight;
}

// Who gets a press or release at a point of the client area: the window holding
// the capture wherever the point is; else the topmost child under it; else the
// main window, the margins included (their coordinates lie outside its client
// rectangle). Outside the client area: nobody.
HWND MouseTarget(const Window& main, const InputEvent& event, POINT at) {
    auto& state = Windows();
    if (state.capture != nullptr) return state.capture;
    if (!InClientArea(event.x, event.y)) return nullptr;
    if (Contains(main.rect, at.x, at.y)) {
        if (const HWND child = ChildAt(main, at.x, at.y)) return child;
    }
    return state.main;
}

// Alt, F10, and every key pressed or released while an Alt key is held are the
// system's keys (WM_SYSKEYDOWN / WM_SYSKEYUP): the desktop's Alt+Tab and Alt+F4
// are not a pupil's switch. `altHeld` counts an Alt key that the core saw go down
// as well as what the display says.
void PostKey(const InputEvent& event, bool down) {
    auto& state = Windows();
    const bool altHeld = event.alt || state.keysDown.count(static_cast<int>(VK_MENU)) != 0;
    const auto key = static_cast<WPARAM>(event.key);
    const bool system = altHeld || key == VK_MENU || key == VK_F10;
    const UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    const LPARAM flags = 1 | (altHeld ? LPARAM{1} << 29 : 0);  // repeat count 1; bit 29: Alt is down
    state.queue.push_back(MakeMessage(state.main, message, key, flags));
}

// Turns one backend event into the message(s) a Win32 program would receive.
void Route(const InputEvent& event) {
    auto& state = Windows();
    Window* main = FindWindow(state.main);
    if (main == nullptr) return;
    const POINT at = OnCanvas(event.x, event.y);
    switch (event.kind) {
    case InputKind::MouseDown:
        if (const HWND target = MouseTarget(*main, event, at)) PostMouse(target, WM_LBUTTONDOWN, at.x, at.y);
        break;
    case InputKind::MouseUp:
        // A button holding the capture gets the release wherever it is, and clicks
        // only when it is inside.
        if (const HWND target = MouseTarget(*main, event, at)) PostMouse(target, WM_LBUTTONUP, at.x, at.y);
        break;
    case InputKind::RightDown:
    case InputKind::RightUp:
        // The right button clicks nothing: it reaches the window under it (or the
        // capture's), which a two-switch player takes for the second switch.
        if (const HWND target = MouseTarget(*main, event, at))
            PostMouse(target, event.kind == InputKind::RightDown ? WM_RBUTTONDOWN : WM_RBUTTONUP, at.x, at.y);
        break;
    case InputKind::MouseMove:
        if (state.capture != nullptr) PostMouse(state.capture, WM_MOUSEMOVE, at.x, at.y);
        break;
    case InputKind::Resize: SetClientAreaSize(event.x, event.y); break;
    case InputKind::KeyDown:
        // Keys go to the main window; a key held down is one press, not a stream
        // of repeats.
        if (!state.keysDown.insert(event.key).second) return;
        PostKey(event, true);
        break;
    case InputKind::KeyUp:
        if (state.keysDown.count(event.key) == 0) return;
        PostKey(event, false);  // while the key still counts as held: Alt's own release is a system key
        state.keysDown.erase(event.key);
        break;
    case InputKind::Close: state.queue.push_back(MakeMessage(state.main, WM_CLOSE, 0, 0)); break;
    }
}

std::uint64_t NextTimerDeadline() {
    std::uint64_t next = kNoDeadline;
    for (const Timer& t : Windows().timers) next = std::min(next, t.dueMs);
    return next;
}

// The message of the due timer whose time came first, so that a look without
// removing sees the tick that removing takes. Removing moves the timer on to its
// next due time after now: however late the loop is, at most one tick per timer
// is pending.
bool NextDueTimer(MSG* msg, bool remove) {
    auto& timers = Windows().timers;
    const std::uint64_t now = CurrentBackend().NowMs();
    auto due = timers.end();
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        if (it->dueMs <= now && (due == timers.end() || it->dueMs < due->dueMs)) due = it;
    }
    if (due == timers.end()) return false;
    *msg = MakeMessage(due->hwnd, WM_TIMER, due->id, 0);
    if (remove) {
        while (due->dueMs <= now) due->dueMs += due->intervalMs;
    }
    return true;
}

// The main window's class brush as the display's 0x00RRGGBB: the margins' colour.
std::uint32_t MarginColor() {
    COLORREF color = RGB(255, 255, 255);
    if (const Window* main = FindWindow(Windows().main)) BrushColor(main->background, &color);
    return PixelOf(color);
}

void PresentIfChanged() {
    DoDeferredFill();
    auto& state = Windows();
    if (state.damage.empty() && !state.frameChanged) return;
    state.frameChanged = false;
    std::vector<FrameRect> changed;
    changed.reserve(state.damage.size());
    for (const RECT& r : state.damage) changed.push_back(FrameRect{r.left, r.top, r.right - r.left, r.bottom - r.top});
    state.damage.clear();
    const Canvas& canvas = state.canvas;
    FramePlacement placement;
    placement.x = canvas.offset.x;
    placement.y = canvas.offset.y;
    placement.clientWidth = canvas.clientWidth;
    placement.clientHeight = canvas.clientHeight;
    placement.margin = MarginColor();
    CurrentBackend().Present(state.frame, placement, changed);
}

bool WaitForInput(bool block);

// Routes waiting input, one event at a time, until one gives a message. Each press
// is hit-tested only once everything before it has been handled, so a click that
// follows one that enabled or created a button reaches that button.
bool NextRoutedInput(MSG* msg, bool remove) {
    auto& state = Windows();
    while (state.queue.empty() && !state.input.empty()) {
        const InputEvent event = state.input.front();
        state.input.pop_front();
        // Of sizes that came one after another only the latest is fitted and drawn.
        if (event.kind == InputKind::Resize && !state.input.empty() && state.input.front().kind == InputKind::Resize) {
            continue;
        }
        Route(event);
    }
    if (state.queue.empty()) return false;
    *msg = state.queue.front();
    if (remove) state.queue.pop_front();
    return true;
}

// The next message by the loop's priorities, without waiting. Returns false when
// nothing is ready.
bool NextReadyMessage(MSG* msg, bool remove) {
    auto& state = Windows();
    if (NextRoutedInput(msg, remove)) return true;
    // Input that arrived meanwhile goes before paint and timers.
    if (remove && WaitForInput(false) && NextRoutedInput(msg, remove)) return true;
    if (state.quitPosted || state.endedFromOutside) {
        *msg = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(state.quitCode), 0);
        return true;
    }
    if (HWND hwnd = NextWindowToPaint()) {
        *msg = MakeMessage(hwnd, WM_PAINT, 0, 0);
        return true;
    }
    PresentIfChanged();
    return NextDueTimer(msg, remove);
}

// Tells the backend whether the main window takes every press (it holds the
// capture), when that changed since it was last told.
void TellWhoTakesPresses() {
    auto& state = Windows();
    const bool main = state.main != nullptr && state.capture == state.main;
    if (main == state.mainHoldsPresses) return;
    state.mainHoldsPresses = main;
    CurrentBackend().ExpectPresses(main);
}

// Asks the backend for input; false when the run is ended from outside.
bool WaitForInput(bool block) {
    TellWhoTakesPresses();
    std::vector<InputEvent> events;
    const std::uint64_t deadline = block ? NextTimerDeadline() : CurrentBackend().NowMs();
    const bool goOn = CurrentBackend().Wait(deadline, events);
    auto& input = Windows().input;
    input.insert(input.end(), events.begin(), events.end());
    if (!goOn) Windows().endedFromOutside = true;
    return goOn;
}

}  // namespace
}  // namespace platform

using platform::FindWindow;
using platform::Window;
using platform::Windows;

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWindow(hwnd);
    if (w == nullptr || w->proc == nullptr) return 0;
    return w->proc(hwnd, msg, wParam, lParam);
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd != nullptr && FindWindow(hwnd) == nullptr) return FALSE;
    Windows().queue.push_back(platform::MakeMessage(hwnd, msg, wParam, lParam));
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    Windows().quitPosted = true;
    Windows().quitCode = exitCode;
}

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    (void)hwnd;
    (void)filterMin;
    (void)filterMax;
    if (msg == nullptr) return FALSE;
    for (;;) {
        if (platform::NextReadyMessage(msg, true)) {
            if (msg->message == WM_QUIT) {
                auto& state = Windows();
                state.quitPosted = false;
                return FALSE;
            }
            return TRUE;
        }
        platform::WaitForInput(true);
    }
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    (void)hwnd;
    (void)filterMin;
    (void)filterMax;
    if (msg == nullptr) return FALSE;
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    if (platform::NextReadyMessage(msg, remove)) {
        if (msg->message == WM_QUIT && remove) Windows().quitPosted = false;
        return TRUE;
    }
    platform::WaitForInput(false);
    return platform::NextReadyMessage(msg, remove) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
    return msg != nullptr && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) ? TRUE : FALSE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (msg == nullptr || msg->hwnd == nullptr) return 0;
    Window* w = FindWindow(msg->hwnd);
    if (w == nullptr || w->proc == nullptr) return 0;
    const LRESULT result = w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT) platform::ValidateUnpainted(msg->hwnd);
    return result;
}

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWindow(hwnd);
    if (w == nullptr) return 0;
    switch (msg) {
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_ERASEBKGND: {
        if (w->background == nullptr) return 0;
        platform::EraseBackground(hwnd, reinterpret_cast<HDC>(wParam), w->background);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETTEXT: w->text = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : ""; return TRUE;
    case WM_GETTEXT: return GetWindowTextA(hwnd, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: return 0;  // no menu to open: Alt+Tab and Alt+F4 belong to the desktop
    default: return 0;
    }
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    (void)proc;  // programs here take WM_TIMER messages
    if (hwnd == nullptr || FindWindow(hwnd) == nullptr) return 0;
    auto& timers = Windows().timers;
    const UINT interval = std::max<UINT>(elapseMs, 10);  // Win32's floor
    const std::uint64_t due = platform::CurrentBackend().NowMs() + interval;
    for (platform::Timer& t : timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t.intervalMs = interval;
            t.dueMs = due;
            return id;
        }
    }
    timers.push_back(platform::Timer{hwnd, id, interval, due});
    return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto& timers = Windows().timers;
    const auto before = timers.size();
    std::erase_if(timers, [&](const platform::Timer& t) { return t.hwnd == hwnd && t.id == id; });
    return timers.size() != before ? TRUE : FALSE;
}

// ---- The capture ---------------------------------------------------------------------
// The window holding the capture gets every press, release and move in the client
// area and its margins, whatever lies under the pointer, in its own client
// coordinates. A button takes it for the length of a press; a program may take it
// for as long as it likes (SetCapture) and give it back (ReleaseCapture).

namespace platform {
namespace {
// `held` loses the capture to `next`: a button drawn pushed in comes up without a click.
void LoseCapture(HWND held, HWND next) {
    auto& state = Windows();
    state.capture = next;
    Window* w = FindWindow(held);
    if (w == nullptr) return;
    const bool wasPressed = w->pressed;
    w->tracking = false;
    w->pressed = false;
    if (wasPressed) InvalidateWindow(*w, nullptr, true);
    SendMessageA(held, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(next));
}
}  // namespace
}  // namespace platform

HWND SetCapture(HWND hwnd) {
    const HWND previous = Windows().capture;
    if (FindWindow(hwnd) == nullptr || hwnd == previous) return previous;
    platform::LoseCapture(previous, hwnd);
    return previous;
}

BOOL ReleaseCapture() {
    const HWND held = Windows().capture;
    if (held != nullptr) platform::LoseCapture(held, nullptr);
    return TRUE;
}

HWND GetCapture() { return Windows().capture; }
