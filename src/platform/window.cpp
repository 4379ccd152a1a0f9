// Window classes, the window table, and the attributes of a window.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/backend.h"
#include "platform/font.h"
#include "platform/gdi_state.h"
#include "platform/handover.h"
#include "platform/report.h"
#include "platform/window_state.h"

namespace platform {

namespace {
// The one instance of the window system's state: classes, the window table, the main window,
// capture, timers, canvas and frame. The functions below read and change it directly or through
// Windows().
WindowState g_windows;

// The "button" class goes straight into the table, under the lower-case key that RegisterClassA
// and CreateWindowExA also use. A program that registers "button", in any letter case, after this
// is refused as a duplicate.
void RegisterButtonClass() {
    WindowClass button;
    button.name = "button";
    button.proc = ButtonWindowProc;
    g_windows.classes["button"] = button;
}

// The frame's side for a canvas side of `logical` pixels at `scale`: never empty.
int FrameLength(int logical, double scale) { return std::max(1, ScaleCoordinate(logical, scale)); }
}  // namespace

WindowState& Windows() { return g_windows; }

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char above 127 can be.
std::string LowerCase(const std::string& text) {
    std::string out = text;
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// A handle is a counter value dressed as a pointer, never an address. It must only be looked up in
// the table, not dereferenced.
HWND HandleFromValue(std::uintptr_t value) { return reinterpret_cast<HWND>(value); }
std::uintptr_t ValueOf(HWND hwnd) { return reinterpret_cast<std::uintptr_t>(hwnd); }

// Every lookup by handle goes through here. A window marked destroyed counts as gone even while
// its entry is still in the table, so code that has sent a message must look its window up again
// before using it.
Window* FindWindow(HWND hwnd) {
    auto it = g_windows.windows.find(ValueOf(hwnd));
    if (it == g_windows.windows.end() || it->second.destroyed) return nullptr;
    return &it->second;
}

HWND MainWindow() { return g_windows.main; }
Surface& Frame() { return g_windows.frame; }

// Client coordinates start at 0, 0 whatever the window's place in its parent. A child at 10, 20 to
// 110, 50 gives 0, 0, 100, 30.
RECT ClientOf(const Window& w) { return RECT{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top}; }

// The right and bottom edges are outside, so two rectangles that share an edge never both claim a
// pixel.
bool Contains(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Does nothing unless this window holds the capture, so disabling or hiding one window cannot end
// a press that is under way in another.
void ReleasePointer(HWND hwnd) {
    Window* w = FindWindow(hwnd);
    if (w == nullptr || g_windows.capture != hwnd) return;
    g_windows.capture = nullptr;
    w->tracking = false;
    w->pressed = false;
}

// Adds up the offsets of the window and its ancestors, stopping before the main window, whose
// client area is the canvas itself. A child at 10, 20 inside a child at 100, 50 starts at 110, 70.
// The result is in logical pixels.
RECT ClientRectOnCanvas(const Window& w) {
    RECT r = ClientOf(w);
    for (const Window* p = &w; p != nullptr && p->parent != nullptr; p = FindWindow(p->parent)) {
        r.left += p->rect.left;
        r.right += p->rect.left;
        r.top += p->rect.top;
        r.bottom += p->rect.top;
    }
    return r;
}

int CursorCounter() { return g_windows.cursorCounter; }

// ---- The canvas ------------------------------------------------------------------

const Canvas& CurrentCanvas() { return g_windows.canvas; }

int ToPhysical(int logical) { return ScaleCoordinate(logical, g_windows.canvas.scale); }

// The inverse of ToPhysical: the last logical pixel whose scaled start is not beyond `physical`.
// At scale 1.5 logical pixels 0, 1 and 2 start at 0, 2 and 3. Physical 1 is first guessed as 1,
// but that starts at 2, so the first loop steps back to 0.
int ToLogical(int physical) {
    const double scale = g_windows.canvas.scale;
    if (scale == 1.0) return physical;
    // A first guess from the inverse, then exact against the rounding of ToPhysical.
    int v = static_cast<int>(std::floor((physical + 0.5) / scale));
    while (ScaleCoordinate(v, scale) > physical) --v;
    while (ScaleCoordinate(v + 1, scale) <= physical) ++v;
    return v;
}

// Finds the pixels for a frame of this size, preferring memory the backend lends. Returns true
// only when the old picture still stands: `keep` was asked for and the frame's pixels are our own.
// On false the contents cannot be relied on and the caller must have everything painted. The
// placement is read from the canvas, so its offset and client size must be set before the call.
bool PlaceFrame(int width, int height, bool keep) {
    auto& state = g_windows;
    FramePlacement placement;
    placement.x = state.canvas.offset.x;
    placement.y = state.canvas.offset.y;
    placement.clientWidth = state.canvas.clientWidth;
    placement.clientHeight = state.canvas.clientHeight;
    int stride = 0;
    if (std::uint32_t* memory = CurrentBackend().FrameMemory(placement, width, height, &stride)) {
        state.frame.Lend(memory, width, height, stride);
        return false;
    }
    if (keep && state.frame.lent == nullptr) return true;
    state.frame.Resize(width, height);
    return false;
}

// Fits the canvas into a new client area, given in physical pixels, keeping its proportions. The
// logical size never changes, so programs see no resize. A canvas of 800 by 600 in a client area
// of 1000 by 600 has a fit of min(1.25, 1) = 1; if the limits allow that scale, the frame is 800
// by 600 at offset 100, 0.
void SetClientAreaSize(int width, int height) {
    DoDeferredFill();  // into the frame as it is, before it moves
    auto& state = g_windows;
    Window* main = FindWindow(state.main);
    if (main == nullptr || width <= 0 || height <= 0) return;  // minimised: nothing is shown
    const int logicalWidth = main->rect.right - main->rect.left;
    const int logicalHeight = main->rect.bottom - main->rect.top;
    const double fit = std::min(static_cast<double>(width) / logicalWidth, static_cast<double>(height) / logicalHeight);
    // When the lower limit applies, the frame can be larger than the client area, and the offset
    // below then turns negative.
    const double scale = std::clamp(fit, kMinScale, kMaxScale);
    const int frameWidth = FrameLength(logicalWidth, scale);
    const int frameHeight = FrameLength(logicalHeight, scale);
    Canvas& canvas = state.canvas;
    canvas.clientWidth = width;
    canvas.clientHeight = height;
    canvas.offset = POINT{(width - frameWidth) / 2, (height - frameHeight) / 2};
    // Compared before canvas.scale is overwritten, and with the scale as well as the size: two
    // close scales can round to the same frame size yet place the edges inside it differently.
    const bool sameFrame = scale == canvas.scale && frameWidth == state.frame.width &&
                           frameHeight == state.frame.height;
    canvas.scale = scale;
    if (!PlaceFrame(frameWidth, frameHeight, sameFrame)) {
        InvalidateWindow(*main, nullptr, true);  // everything again, at the new scale or in new memory
    }
    // Replaces earlier damage rather than adding to it, since those rectangles belonged to the old
    // frame. This one is in physical frame pixels.
    state.damage.assign(1, RECT{0, 0, state.frame.width, state.frame.height});  // all of it, where it now sits
}

// ---- Run control -----------------------------------------------------------------

void ResetWindows() {
    // Assigning a fresh state drops the windows, the timers and the class table with its "button"
    // entry, which is why that class is registered again at once.
    g_windows = WindowState{};
    RegisterButtonClass();
}

void ResetPlatform() {
    ResetWindows();
    ResetGdi();
    ResetSound();
    ResetReports();
    ResetHandover();
    ResetIcons();
}

}  // namespace platform

using platform::FindWindow;
using platform::Window;
using platform::Windows;

// Returns 0 on refusal. Otherwise the value grows with the table: with only "button" present, the
// first class a program adds gets 0xC002. Windows are created by class name, not by this value.
WORD RegisterClassA(const WNDCLASSA* wc) {
    if (wc == nullptr || wc->lpszClassName == nullptr || wc->lpfnWndProc == nullptr) return 0;
    const std::string key = platform::LowerCase(wc->lpszClassName);
    auto& classes = Windows().classes;
    if (key.empty() || classes.count(key) != 0) return 0;  // already registered: refused, as on Win32
    platform::WindowClass cls;
    // The name keeps the spelling it was registered with; only the table key is lower case.
    cls.name = wc->lpszClassName;
    cls.style = wc->style;
    cls.proc = wc->lpfnWndProc;
    cls.background = wc->hbrBackground;
    classes[key] = cls;
    return static_cast<WORD>(0xC000 + classes.size());
}

// The class brush is the class's: every window of the class erases with the new
// one from now on, and the main window's margins take its colour at once.
ULONG_PTR GetClassLongPtrA(HWND hwnd, int index) {
    // Reads the window's own copy of the class brush, which SetClassLongPtrA keeps in step. An
    // index other than the background brush gives 0.
    const Window* w = FindWindow(hwnd);
    if (w == nullptr || index != GCLP_HBRBACKGROUND) return 0;
    return reinterpret_cast<ULONG_PTR>(w->background);
}

ULONG_PTR SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    const Window* w = FindWindow(hwnd);
    if (w == nullptr || index != GCLP_HBRBACKGROUND) return 0;
    auto& state = Windows();
    // The window holds the class name as registered, so it has to be lowered again to match the
    // table key.
    const std::string key = platform::LowerCase(w->className);
    platform::WindowClass& cls = state.classes[key];
    const auto previous = reinterpret_cast<ULONG_PTR>(cls.background);
    cls.background = reinterpret_cast<HBRUSH>(value);
    // Each window copied the brush when it was created, so changing the class entry alone would
    // reach only windows made later.
    for (auto& [handle, other] : state.windows) {
        if (platform::LowerCase(other.className) == key) other.background = cls.background;
    }
    state.frameChanged = true;  // shown again, margins and all
    return previous;
}

// Makes either the single main window or a child of an existing window. The window enters the
// table before WM_CREATE is sent, so its procedure can already use the handle, for example to
// create children. Null is returned for an unknown class, a bad parent, a second main window, a
// main window that cannot be shown, or a WM_CREATE that fails.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    (void)exStyle;
    auto& state = Windows();
    if (className == nullptr) return nullptr;
    auto cls = state.classes.find(platform::LowerCase(className));
    if (cls == state.classes.end()) {
        platform::Report("CreateWindowExA: no window class \"%s\" is registered", className);
        return nullptr;
    }
    const bool child = (style & WS_CHILD) != 0;
    if (child && FindWindow(parent) == nullptr) {
        platform::Report("CreateWindowExA: child window \"%s\" has no valid parent", windowName ? windowName : "");
        return nullptr;
    }
    if (!child && state.main != nullptr) {
        platform::Report("CreateWindowExA: cannot make \"%s\" a second main window: this platform has one per program",
                         windowName ? windowName : "");
        return nullptr;
    }

    const HWND hwnd = platform::HandleFromValue(state.nextHandle++);
    Window& w = state.windows[platform::ValueOf(hwnd)];
    w.handle = hwnd;
    w.className = cls->second.name;
    w.proc = cls->second.proc;
    w.background = cls->second.background;
    w.style = style;
    w.text = windowName ? windowName : "";
    w.enabled = (style & WS_DISABLED) == 0;
    if (child) {
        w.parent = parent;
        // For a child the menu argument carries the control ID that GetDlgItem searches for.
        w.id = static_cast<int>(reinterpret_cast<std::uintptr_t>(menu));
        w.rect = RECT{x, y, x + width, y + height};
        w.visible = (style & WS_VISIBLE) != 0;
        // Appending keeps the children in creation order, which GetDlgItem, EnumChildWindows and
        // DestroyWindow depend on.
        FindWindow(parent)->children.push_back(hwnd);
    } else {
        // A program passes the outer size, frame and caption included. The main window's rect
        // keeps only the client size, starting at 0, 0; its place on the screen is kept apart in
        // mainOrigin.
        const int clientWidth = platform::OuterToClientWidth(width);
        const int clientHeight = platform::OuterToClientHeight(height);
        w.rect = RECT{0, 0, clientWidth, clientHeight};
        w.visible = false;  // until ShowWindow
        state.main = hwnd;
        state.mainOrigin = POINT{x == CW_USEDEFAULT ? 25 : x, y == CW_USEDEFAULT ? 30 : y};
        // The window opens at the display's scale, its client area the canvas's physical size.
        auto& backend = platform::CurrentBackend();
        // With a client area of 800 by 600 and a display scale of 1.5, if within the limits, the
        // physical size is 1200 by 900, while the program goes on working in 800 by 600.
        const double scale = std::clamp(
            backend.DisplayScale(state.mainOrigin.x, state.mainOrigin.y, clientWidth, clientHeight),
            platform::kMinScale, platform::kMaxScale);
        const int physicalWidth = platform::FrameLength(clientWidth, scale);
        const int physicalHeight = platform::FrameLength(clientHeight, scale);
        // The client area is exactly the frame's size at first, so there are no margins and the
        // offset is 0, 0. SetClientAreaSize changes this later.
        state.canvas = platform::Canvas{scale, POINT{0, 0}, physicalWidth, physicalHeight};
        // A main window that cannot be shown is not made: the program is told by a
        // null handle, after the user has been told why.
        bool opened = false;
        if (std::string why; !platform::fonts::CanDrawText(why)) {
            backend.ShowMessageBox(w.text + " cannot show its text: " + why + ".", w.text);
        } else if (!backend.OpenWindow(w.text, state.mainOrigin.x, state.mainOrigin.y, physicalWidth, physicalHeight)) {
            platform::Report("%s: cannot open the main window: no display", w.text.c_str());
        } else {
            opened = true;
        }
        // Both the main handle and the table entry are taken back, or a later attempt would be
        // refused as a second main window.
        if (!opened) {
            state.main = nullptr;
            state.windows.erase(platform::ValueOf(hwnd));
            return nullptr;
        }
        // Only after the window has opened, since the backend may lend that window's own pixels.
        platform::PlaceFrame(physicalWidth, physicalHeight, false);
    }

    CREATESTRUCTA cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    // The procedure can refuse the window by returning -1. It can also destroy it, so `w` is not
    // used from here on and the handle is looked up afresh.
    if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // A main window starts hidden, so this applies to it only if its WM_CREATE handler has already
    // shown it; normally ShowWindow does the invalidating.
    if (Window* created = FindWindow(hwnd); created != nullptr && created->visible) {
        platform::InvalidateWindow(*created, nullptr, true);
    }
    return FindWindow(hwnd) ? hwnd : nullptr;
}

// Order matters: WM_DESTROY reaches the window while its children still exist, then the children
// go, then WM_NCDESTROY is its last message. Each message may run code that destroys this same
// window, so it is looked up after every step; if it is gone, the nested call has finished the
// work and the answer is TRUE.
BOOL DestroyWindow(HWND hwnd) {
    Window* w = FindWindow(hwnd);
    if (w == nullptr) return FALSE;
    auto& state = Windows();
    // Done first, while the window still has its place and its parent, so that the area it covered
    // is painted again.
    if (w->visible && w->parent != nullptr) platform::MarkParentArea(*w);
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    // Children go too, last created first.
    if ((w = FindWindow(hwnd)) == nullptr) return TRUE;
    // A copy, because each child removes itself from its parent's list as it is destroyed.
    const std::vector<HWND> children = w->children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) DestroyWindow(*it);
    if ((w = FindWindow(hwnd)) == nullptr) return TRUE;
    SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    if ((w = FindWindow(hwnd)) == nullptr) return TRUE;
    w->destroyed = true;
    if (Window* parent = FindWindow(w->parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
    }
    // Its timers and capture go with it, so neither is left naming a window that no longer exists.
    std::erase_if(state.timers, [hwnd](const platform::Timer& t) { return t.hwnd == hwnd; });
    if (state.capture == hwnd) state.capture = nullptr;
    state.windows.erase(platform::ValueOf(hwnd));
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return FindWindow(hwnd) != nullptr; }

// Visible means that the window and every ancestor are shown: a child with its own flag set still
// gives FALSE while the main window is hidden.
BOOL IsWindowVisible(HWND hwnd) {
    for (Window* w = FindWindow(hwnd); w != nullptr; w = FindWindow(w->parent)) {
        if (!w->visible) return FALSE;
        if (w->parent == nullptr) return TRUE;
    }
    return FALSE;
}

// Looks at the window's own flag only; a disabled parent does not count.
BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = FindWindow(hwnd);
    return w != nullptr && w->enabled;
}

// Searches direct children only. If several share an ID, the one created first is found.
HWND GetDlgItem(HWND parent, int id) {
    Window* p = FindWindow(parent);
    if (p == nullptr) return nullptr;
    for (HWND child : p->children) {
        if (Window* c = FindWindow(child); c != nullptr && c->id == id) return child;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = FindWindow(hwnd);
    return w != nullptr ? w->id : 0;
}

HWND GetParent(HWND hwnd) {
    Window* w = FindWindow(hwnd);
    return w != nullptr ? w->parent : nullptr;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    Window* p = FindWindow(parent);
    if (p == nullptr || proc == nullptr) return FALSE;
    // A snapshot, in creation order: the callback may destroy what it is given.
    const std::vector<HWND> children = p->children;
    for (HWND child : children) {
        // An earlier callback may have destroyed this one. A callback that returns FALSE ends the
        // walk, but the result is still TRUE.
        if (FindWindow(child) == nullptr) continue;
        if (!proc(child, lParam)) break;
    }
    return TRUE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = FindWindow(hwnd);
    if (w == nullptr) return FALSE;
    // As on Win32, the result tells whether the window was disabled before the call, not whether
    // the call worked.
    const BOOL wasDisabled = w->enabled ? FALSE : TRUE;
    const bool now = enable != FALSE;
    if (w->enabled != now) {
        w->enabled = now;
        // A window disabled in the middle of a press lets go of the pointer, so it does not stay
        // drawn as pressed.
        if (!now) platform::ReleasePointer(hwnd);
        SendMessageA(hwnd, WM_ENABLE, now ? TRUE : FALSE, 0);
        // The WM_ENABLE handler may have destroyed the window, hence the new lookup before
        // repainting.
        if (Window* again = FindWindow(hwnd)) platform::InvalidateWindow(*again, nullptr, true);
    }
    return wasDisabled;
}

// Every command but SW_HIDE simply shows the window. The result is the earlier visibility, so
// FALSE is also the normal answer when a hidden window is first shown.
BOOL ShowWindow(HWND hwnd, int cmd) {
    Window* w = FindWindow(hwnd);
    if (w == nullptr) return FALSE;
    const BOOL wasVisible = w->visible ? TRUE : FALSE;
    const bool show = cmd != SW_HIDE;
    if (w->visible == show) return wasVisible;
    w->visible = show;
    if (w->parent == nullptr) platform::CurrentBackend().ShowMainWindow(show);
    if (show) {
        platform::InvalidateWindow(*w, nullptr, true);
    } else {
        platform::ReleasePointer(hwnd);
        // A hidden child cannot paint over itself, so its parent has to repaint the area.
        if (w->parent != nullptr) platform::MarkParentArea(*w);
    }
    return wasVisible;
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
    Window* w = FindWindow(hwnd);
    if (w == nullptr) return FALSE;
    w->text = text ? text : "";
    if (w->parent == nullptr) platform::CurrentBackend().SetCaption(w->text);
    platform::InvalidateWindow(*w, nullptr, true);
    return TRUE;
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
    Window* w = FindWindow(hwnd);
    if (w == nullptr || buffer == nullptr || size <= 0) return 0;
    // One place is kept for the terminator. "Hello" with a size of 4 gives "Hel" and returns 3.
    const int n = std::min(static_cast<int>(w->text.size()), size - 1);
    std::memcpy(buffer, w->text.data(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    Window* w = FindWindow(hwnd);
    if (w == nullptr || rect == nullptr) return FALSE;
    *rect = platform::ClientOf(*w);
    return TRUE;
}

// Answers in logical pixels, as if the window had the layer's fixed frame and caption, whatever
// scale it is shown at. The main window's rect starts at 0, 0, so its right and bottom are the
// client width and height.
BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    Window* w = FindWindow(hwnd);
    if (w == nullptr || rect == nullptr) return FALSE;
    const POINT origin = Windows().mainOrigin;
    if (w->parent == nullptr) {
        *rect = RECT{origin.x, origin.y, origin.x + w->rect.right + 2 * platform::kFrameWidth,
                     origin.y + w->rect.bottom + 2 * platform::kFrameWidth + platform::kCaptionHeight};
        return TRUE;
    }
    const RECT onCanvas = platform::ClientRectOnCanvas(*w);
    // The canvas starts inside the left frame and below the top frame and caption, so a child's
    // canvas position is moved by that much from the window's origin.
    const int dx = origin.x + platform::kFrameWidth;
    const int dy = origin.y + platform::kFrameWidth + platform::kCaptionHeight;
    *rect = RECT{onCanvas.left + dx, onCanvas.top + dy, onCanvas.right + dx, onCanvas.bottom + dy};
    return TRUE;
}

// Calls are counted, and the pointer shows while the count is 0 or more. From 0, two hides give
// -2, and two shows are needed to bring it back. The backend is told only when the count crosses
// between -1 and 0.
int ShowCursor(BOOL show) {
    auto& state = Windows();
    const bool wasVisible = state.cursorCounter >= 0;
    state.cursorCounter += show ? 1 : -1;
    const bool visible = state.cursorCounter >= 0;
    if (visible != wasVisible) platform::CurrentBackend().ShowPointer(visible);
    return state.cursorCounter;
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    (void)owner;
    (void)type;
    // The owner and the type are ignored, and the answer is IDOK whatever buttons were asked for.
    platform::CurrentBackend().ShowMessageBox(text ? text : "", caption ? caption : "");
    return IDOK;
}

// Packed as on Win32: the low word is the horizontal unit, 8, and the high word the vertical one,
// 16.
LONG GetDialogBaseUnits() { return (16 << 16) | 8; }

// A fixed value that is not null, so a program's check for failure passes. It points at nothing
// and must not be dereferenced.
HICON LoadIconA(HINSTANCE, LPCSTR) { return reinterpret_cast<HICON>(static_cast<std::uintptr_t>(1)); }
HCURSOR LoadCursorA(HINSTANCE, LPCSTR) { return reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(1)); }
