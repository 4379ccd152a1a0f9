// The frame around the button in turn.
#include "shell/highlight.h"

#include <algorithm>

namespace shell {
namespace {

constexpr const char* kFrameClass = "games-highlight";

// One frame stands at a time in a program: its look is kept here for its paint.
Highlight frameLook;

void FillBand(HDC hdc, const RECT& outer, int inset, int thickness, COLORREF colour) {
    const RECT r{outer.left + inset, outer.top + inset, outer.right - inset, outer.bottom - inset};
    const int t = thickness;
    const HBRUSH brush = CreateSolidBrush(colour);
    const RECT sides[] = {
        {r.left, r.top, r.right, r.top + t},
        {r.left, r.bottom - t, r.right, r.bottom},
        {r.left, r.top + t, r.left + t, r.bottom - t},
        {r.right - t, r.top + t, r.right, r.bottom - t},
    };
    for (const RECT& side : sides) FillRect(hdc, &side, brush);
    DeleteObject(brush);
}

// Only the ring is painted: inside it the button shows through.
void PaintFrame(HWND window) {
    PAINTSTRUCT ps{};
    HDC hdc = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    const int width = frameLook.width;
    if (frameLook.colour == HighlightColour::YellowBlack) {
        const int edge = std::max(1, width / 4);
        FillBand(hdc, client, 0, edge, FrameEdgeColour(frameLook.colour));
        FillBand(hdc, client, edge, width - 2 * edge, FrameBandColour(frameLook.colour));
        FillBand(hdc, client, width - edge, edge, FrameEdgeColour(frameLook.colour));
    } else {
        FillBand(hdc, client, 0, width, FrameEdgeColour(frameLook.colour));
    }
    EndPaint(window, &ps);
}

LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PaintFrame(window);
        return 0;
    }
    if (message == WM_ERASEBKGND) return 1;  // nothing under the ring is touched
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

COLORREF FrameEdgeColour(HighlightColour colour) {
    switch (colour) {
    case HighlightColour::Red: return RGB(255, 0, 0);
    case HighlightColour::Blue: return RGB(0, 0, 255);
    case HighlightColour::Black:
    case HighlightColour::YellowBlack: return RGB(0, 0, 0);
    }
    return RGB(0, 0, 0);
}

COLORREF FrameBandColour(HighlightColour colour) {
    return colour == HighlightColour::YellowBlack ? RGB(255, 255, 0) : FrameEdgeColour(colour);
}

RECT FrameRect(const RECT& button, int width, const RECT& client) {
    RECT r{button.left - width, button.top - width, button.right + width, button.bottom + width};
    const int w = r.right - r.left, h = r.bottom - r.top;
    r.left = std::clamp(r.left, client.left, std::max(client.left, client.right - w));
    r.top = std::clamp(r.top, client.top, std::max(client.top, client.bottom - h));
    r.right = std::min(r.left + w, client.right);
    r.bottom = std::min(r.top + h, client.bottom);
    return r;
}

HWND MakeFrame(HWND button, const Highlight& look) {
    const HWND parent = GetParent(button);
    if (parent == nullptr) return nullptr;
    WNDCLASSA wc{};
    wc.lpfnWndProc = FrameProc;
    wc.lpszClassName = kFrameClass;
    RegisterClassA(&wc);  // refused once registered: the class stays
    frameLook = look;
    frameLook.width = std::clamp(look.width, kMinFrameWidth, kMaxFrameWidth);
    // The button in its parent's client pixels: the parent's client area lies inside
    // its outer rectangle, a border wide on three sides and the caption on top.
    RECT onButton{}, outer{}, client{};
    GetWindowRect(button, &onButton);
    GetWindowRect(parent, &outer);
    GetClientRect(parent, &client);
    const int border = (outer.right - outer.left - client.right) / 2;
    const int left = outer.left + border;
    const int top = outer.bottom - border - client.bottom;
    const RECT inParent{onButton.left - left, onButton.top - top, onButton.right - left, onButton.bottom - top};
    const RECT r = FrameRect(inParent, frameLook.width, client);
    return CreateWindowExA(0, kFrameClass, "", WS_CHILD | WS_VISIBLE | WS_DISABLED, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, parent, nullptr, nullptr, nullptr);
}

}  // namespace shell
