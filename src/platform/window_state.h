// The window manager's program-wide state, shared by window.cpp, message.cpp,
// paint.cpp and button.cpp only.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/core.h"

namespace platform {

struct WindowClass {
    std::string name;  // as registered
    UINT style = 0;
    WNDPROC proc = nullptr;
    HBRUSH background = nullptr;
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT intervalMs = 0;
    std::uint64_t dueMs = 0;
};

struct WindowState {
    std::map<std::string, WindowClass> classes;  // by lower-case name
    std::map<std::uintptr_t, Window> windows;    // by handle value; never reused
    std::uintptr_t nextHandle = 0x100;
    HWND main = nullptr;
    POINT mainOrigin{};                          // outer top-left, screen pixels
    std::deque<MSG> queue;                       // posted messages and routed input, in order
    std::deque<InputEvent> input;                // input not yet routed to a window
    std::vector<Timer> timers;
    bool quitPosted = false;
    int quitCode = 0;
    bool endedFromOutside = false;               // the backend ended the run
    int cursorCounter = 0;
    HWND capture = nullptr;                      // gets all mouse input: a pressed button, or SetCapture's
    bool mainHoldsPresses = false;               // what the backend was last told (ExpectPresses)
    std::set<int> keysDown;                      // to drop a held key's repeats
    Canvas canvas;                               // the display scale and where the frame sits
    Surface frame;                               // the canvas, physical pixels
    // What was drawn (or moved) since the last present: frame pixels, physical,
    // rectangles that do not overlap.
    std::vector<RECT> damage;
    bool frameChanged = false;                   // the margins' colour changed: present, damage or not
};

WindowState& Windows();

HWND HandleFromValue(std::uintptr_t value);
std::uintptr_t ValueOf(HWND hwnd);

// The window's own client rectangle: (0, 0) to its size.
RECT ClientOf(const Window& w);
// Whether (x, y) lies in `r`, its right and bottom edges excluded.
bool Contains(const RECT& r, int x, int y);
// When `hwnd` holds the pointer, it lets go: no longer tracking, drawn up.
void ReleasePointer(HWND hwnd);

// Gives the frame its pixels for a canvas `width` x `height` physical pixels where
// the canvas now sits: the backend's own when it lends them, else the core's. Returns
// true when what the frame showed is still there (`keep`: the same size as before).
bool PlaceFrame(int width, int height, bool keep);

// Paint scheduling (paint.cpp).
// The frame changed inside `area` (frame pixels): it is presented with the rest of
// the damage once nothing is left to paint.
void AddDamage(const RECT& area);
HWND NextWindowToPaint();
void InvalidateWindow(Window& w, const RECT* rect, bool erase);  // the window and its children under rect
void MarkParentArea(const Window& child);                        // the area a child leaves, to be redrawn
// WM_ERASEBKGND's fill of the window's client area with `brush`, within the DC's
// clip, but for the children that will paint their whole rectangle over it.
void EraseBackground(HWND hwnd, HDC hdc, HBRUSH brush);
// After a WM_PAINT: what the procedure left unpainted (it never called BeginPaint)
// is validated, so that it is not asked again and again.
void ValidateUnpainted(HWND hwnd);

// The built-in "button" class (button.cpp).
LRESULT ButtonWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace platform
