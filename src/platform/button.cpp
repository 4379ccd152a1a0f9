// The built-in "button" class: push buttons, check boxes and radio buttons.
//
// Every style shares one press machine: a press captures the pointer and draws
// the button pushed in while the pointer stays inside; a release inside is a
// click. The styles differ only in what a click does to the check mark and in
// how they paint. Setting a check from code (BM_SETCHECK) never sends a command.
#include <algorithm>

#include "platform/window_state.h"

namespace platform {
namespace {

// The classic 3D palette, and the dark outline every button wears, so that its
// boundary stands out (at least 3:1) from whatever background it stands on: the
// grey face alone is 1.7:1 against a yellow board, the white highlight 1.1:1.
constexpr COLORREF kOutline = RGB(0, 0, 0);
constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kHighlight = RGB(255, 255, 255);
constexpr COLORREF kLight = RGB(223, 223, 223);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kDarkShadow = RGB(0, 0, 0);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kGrayText = RGB(128, 128, 128);

constexpr int kMarkSize = 13;  // check box square and radio circle

DWORD Kind(const Window& w) { return w.style & BS_TYPEMASK; }
bool IsCheckBox(const Window& w) { return Kind(w) == BS_CHECKBOX || Kind(w) == BS_AUTOCHECKBOX; }
bool IsRadio(const Window& w) { return Kind(w) == BS_RADIOBUTTON || Kind(w) == BS_AUTORADIOBUTTON; }

bool Inside(const Window& w, LPARAM lParam) {
    return Contains(ClientOf(w), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}

void Redraw(Window& w) { InvalidateWindow(w, nullptr, true); }

void SetCheck(Window& w, int check) {
    if (!IsCheckBox(w) && !IsRadio(w)) return;
    if (w.check == check) return;
    w.check = check;
    Redraw(w);
}

// The auto radio buttons of the group around `self`: a group runs from a control
// with WS_GROUP (or the first child) to the next control with WS_GROUP, in
// creation order, hidden controls included.
void CheckInGroup(Window& self) {
    Window* parent = FindWindow(self.parent);
    if (parent == nullptr) return;
    const auto& siblings = parent->children;
    const auto at = std::find(siblings.begin(), siblings.end(), self.handle);
    if (at == siblings.end()) return;
    auto first = at;
    while (first != siblings.begin()) {
        const Window* w = FindWindow(*first);
        if (w != nullptr && (w->style & WS_GROUP) != 0) break;
        --first;
    }
    for (auto it = first; it != siblings.end(); ++it) {
        Window* w = FindWindow(*it);
        if (w == nullptr) continue;
        if (it != first && (w->style & WS_GROUP) != 0) break;
        if (w != &self && Kind(*w) == BS_AUTORADIOBUTTON) SetCheck(*w, 0);
    }
    SetCheck(self, 1);
}

void Click(HWND hwnd) {
    Window* w = FindWindow(hwnd);
    if (w == nullptr || !w->enabled) return;
    if (Kind(*w) == BS_AUTOCHECKBOX) SetCheck(*w, w->check ? 0 : 1);
    if (Kind(*w) == BS_AUTORADIOBUTTON) CheckInGroup(*w);
    const WPARAM wParam = static_cast<WPARAM>((BN_CLICKED << 16) | (w->id & 0xFFFF));
    SendMessageA(w->parent, WM_COMMAND, wParam, reinterpret_cast<LPARAM>(hwnd));
}

// ---- Painting -----------------------------------------------------------------

// A two-line 3D edge `first` rings in from the edge of `r`: `outerTL` etc. are the
// colours of the four lines. Each ring is as thick as a logical pixel at the
// display scale, whatever the button's place.
void Edge(HDC hdc, const RECT& r, int first, COLORREF outerTL, COLORREF outerBR, COLORREF innerTL, COLORREF innerBR) {
    FillRing(hdc, r, first, outerTL, outerBR);
    FillRing(hdc, r, first + 1, innerTL, innerBR);
}

// The outline around the whole button, in every state.
void Outline(HDC hdc, const RECT& r) { FillRing(hdc, r, 0, kOutline, kOutline); }

// The caption at (x, y), greyed and embossed when the button is disabled.
void Caption(HDC hdc, const Window& w, int x, int y) {
    SetBkMode(hdc, TRANSPARENT);
    const int n = static_cast<int>(w.text.size());
    if (w.enabled) {
        SetTextColor(hdc, kText);
        TextOutA(hdc, x, y, w.text.c_str(), n);
    } else {
        SetTextColor(hdc, kHighlight);
        TextOutA(hdc, x + 1, y + 1, w.text.c_str(), n);
        SetTextColor(hdc, kGrayText);
        TextOutA(hdc, x, y, w.text.c_str(), n);
    }
}

SIZE Extent(HDC hdc, const std::string& text) {
    SIZE size{};
    GetTextExtentPoint32A(hdc, text.c_str(), static_cast<int>(text.size()), &size);
    if (size.cy == 0) {
        TEXTMETRICA tm{};
        GetTextMetricsA(hdc, &tm);
        size.cy = tm.tmHeight;
    }
    return size;
}

// Inside the outline, the classic raised edge; pushed in, a sunken one: the grey
// face and edge of every push button.
void PaintPushFrame(HDC hdc, const RECT& r, bool pressed) {
    FillColor(hdc, r, kFace);
    Outline(hdc, r);
    if (pressed) {
        Edge(hdc, r, 1, kShadow, kShadow, kFace, kFace);
    } else {
        Edge(hdc, r, 1, kHighlight, kDarkShadow, kLight, kShadow);
    }
}

void PaintPushButton(HDC hdc, const Window& w, const RECT& r) {
    PaintPushFrame(hdc, r, w.pressed);
    const SIZE size = Extent(hdc, w.text);
    const int shift = w.pressed ? 1 : 0;
    Caption(hdc, w, (r.right - size.cx) / 2 + shift, (r.bottom - size.cy) / 2 + shift);
}

void PaintCheckMark(HDC hdc, int left, int top, COLORREF color) {
    // A tick seven pixels wide, three thick, in the middle of the 13-pixel box.
    FillVee(hdc, left + 3, top + 5, 7, 3, 3, color);
}

// The mark sits inside the outline, a pixel clear of it; the caption keeps its place.
void PaintMarkButton(HDC hdc, const Window& w, const RECT& r) {
    FillColor(hdc, r, kFace);
    Outline(hdc, r);
    const int top = (r.bottom - kMarkSize) / 2;
    constexpr int kMarkLeft = 2;
    const RECT box{kMarkLeft, top, kMarkLeft + kMarkSize, top + kMarkSize};
    const COLORREF well = (w.pressed || !w.enabled) ? kFace : kHighlight;
    const COLORREF mark = w.enabled ? kText : kShadow;
    if (IsCheckBox(w)) {
        Edge(hdc, box, 0, kShadow, kHighlight, kDarkShadow, kLight);
        FillInsideRings(hdc, box, 2, well);
        if (w.check) PaintCheckMark(hdc, box.left, box.top, mark);
    } else {
        FillDisc(hdc, box, kShadow);
        FillDisc(hdc, RECT{box.left + 1, box.top + 1, box.right, box.bottom}, kHighlight);
        FillDisc(hdc, RECT{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, kDarkShadow);
        FillDisc(hdc, RECT{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2}, well);
        if (w.check) FillDisc(hdc, RECT{box.left + 4, box.top + 4, box.right - 4, box.bottom - 4}, mark);
    }
    const SIZE size = Extent(hdc, w.text);
    Caption(hdc, w, kMarkSize + 4, (r.bottom - size.cy) / 2);
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps{};
    const HDC hdc = BeginPaint(hwnd, &ps);
    Window* w = FindWindow(hwnd);
    if (w != nullptr && hdc != nullptr) {
        RECT r{};
        GetClientRect(hwnd, &r);
        const HGDIOBJ previous = SelectObject(hdc, w->font != nullptr ? w->font : DefaultButtonFont());
        if (Kind(*w) == BS_OWNERDRAW) {
            DRAWITEMSTRUCT item{};
            item.CtlType = ODT_BUTTON;
            item.CtlID = static_cast<UINT>(w->id);
            item.itemAction = ODA_DRAWENTIRE;
            item.itemState = (w->pressed ? ODS_SELECTED : 0) | (w->enabled ? 0 : ODS_DISABLED);
            item.hwndItem = hwnd;
            item.hDC = hdc;
            item.rcItem = r;
            SendMessageA(w->parent, WM_DRAWITEM, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&item));
        } else if (IsCheckBox(*w) || IsRadio(*w)) {
            PaintMarkButton(hdc, *w, r);
        } else {
            PaintPushButton(hdc, *w, r);
        }
        SelectObject(hdc, previous);
    }
    EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT ButtonWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWindow(hwnd);
    if (w == nullptr) return 0;
    auto& state = Windows();
    switch (msg) {
    case WM_LBUTTONDOWN:
        if (!w->enabled) return 0;
        w->tracking = true;
        w->pressed = true;
        state.capture = hwnd;
        Redraw(*w);
        return 0;
    case WM_MOUSEMOVE:
        if (w->tracking && w->pressed != Inside(*w, lParam)) {
            w->pressed = !w->pressed;
            Redraw(*w);
        }
        return 0;
    case WM_LBUTTONUP: {
        if (!w->tracking) return 0;
        const bool inside = Inside(*w, lParam);
        w->tracking = false;
        w->pressed = false;
        if (state.capture == hwnd) state.capture = nullptr;
        Redraw(*w);
        if (inside) Click(hwnd);  // may destroy the button: nothing of it is used after
        return 0;
    }
    case BM_SETCHECK: SetCheck(*w, wParam == BST_CHECKED ? 1 : 0); return 0;
    case BM_GETCHECK: return w->check;
    case WM_SETFONT:
        w->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(static_cast<std::uintptr_t>(lParam)) != 0) Redraw(*w);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(w->font);
    case WM_ERASEBKGND: return 1;  // the paint covers the whole button
    case WM_PAINT: Paint(hwnd); return 0;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace platform

BOOL DrawFrameControl(HDC hdc, RECT* rect, UINT type, UINT state) {
    if (hdc == nullptr || rect == nullptr || type != DFC_BUTTON || (state & DFCS_BUTTONPUSH) == 0) return FALSE;
    platform::PaintPushFrame(hdc, *rect, (state & DFCS_PUSHED) != 0);
    return TRUE;
}
