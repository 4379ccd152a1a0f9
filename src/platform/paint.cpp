// Update regions and painting: what is invalid gets WM_PAINT once nothing else
// is queued; BeginPaint erases (when asked) and validates; children paint after,
// on top of, their parent.
//
// An update region is kept as one bounding rectangle: the programs invalidate
// whole windows or single buttons, so nothing finer is needed.
#include <algorithm>

#include "platform/backend.h"
#include "platform/gdi_state.h"
#include "platform/window_state.h"

namespace platform {
namespace {

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Intersect(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

RECT Union(const RECT& a, const RECT& b) {
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Whether the window and every parent are shown: only such windows are painted.
bool OnScreen(const Window& w) {
    for (const Window* p = &w; p != nullptr; p = FindWindow(p->parent)) {
        if (!p->visible) return false;
    }
    return true;
}

void AddToUpdate(Window& w, const RECT& area, bool erase) {
    const RECT clipped = Intersect(area, ClientOf(w));
    if (IsEmpty(clipped)) return;
    w.update = w.dirty ? Union(w.update, clipped) : clipped;
    w.dirty = true;
    w.erase = w.erase || erase;
}

HWND FirstDirty(HWND hwnd) {
    Window* w = FindWindow(hwnd);
    if (w == nullptr || !w->visible) return nullptr;
    if (w->dirty) return hwnd;
    for (HWND child : w->children) {
        if (HWND found = FirstDirty(child)) return found;
    }
    return nullptr;
}

}  // namespace

void InvalidateWindow(Window& w, const RECT* rect, bool erase) {
    const RECT area = rect != nullptr ? *rect : ClientOf(w);
    AddToUpdate(w, area, erase);
    // Windows here do not clip their children: what the parent repaints under a
    // child is covered again by the child's own paint.
    for (HWND child : w.children) {
        Window* c = FindWindow(child);
        if (c == nullptr) continue;
        const RECT inChild{area.left - c->rect.left, area.top - c->rect.top, area.right - c->rect.left,
                           area.bottom - c->rect.top};
        if (!IsEmpty(Intersect(inChild, ClientOf(*c)))) InvalidateWindow(*c, &inChild, erase);
    }
}

// Many small rectangles cost more to send one by one than their bounding box.
constexpr std::size_t kMaxDamageRects = 16;

void AddDamage(const RECT& area) {
    if (IsEmpty(area)) return;
    auto& damage = Windows().damage;
    // An overlapping rectangle joins the new one, so that no pixel is sent twice.
    RECT merged = area;
    for (std::size_t i = 0; i < damage.size();) {
        if (IsEmpty(Intersect(damage[i], merged))) {
            ++i;
            continue;
        }
        merged = Union(damage[i], merged);
        damage.erase(damage.begin() + static_cast<std::ptrdiff_t>(i));
        i = 0;  // the union may now overlap one passed over
    }
    damage.push_back(merged);
    if (damage.size() > kMaxDamageRects) {
        RECT all{};
        for (const RECT& r : damage) all = Union(all, r);
        damage.assign(1, all);
    }
}

void MarkParentArea(const Window& child) {
    if (Window* parent = FindWindow(child.parent)) InvalidateWindow(*parent, &child.rect, true);
}

HWND NextWindowToPaint() { return FirstDirty(Windows().main); }

namespace {

// Whether a child covers every pixel of its rectangle when it paints: the built-in
// buttons do (each style first fills its face; an owner-drawn one is drawn whole by
// its owner, and erases nothing under it itself).
bool PaintsWholeRect(const Window& w) { return w.visible && w.proc == ButtonWindowProc; }

// What of `area` (client pixels) the window's children repaint whole after it,
// in this same round: those that paint their whole rectangle and are to paint.
std::vector<RECT> RepaintedByChildren(const Window& w, const RECT& area) {
    std::vector<RECT> repainted;
    for (HWND child : w.children) {
        const Window* c = FindWindow(child);
        if (c == nullptr || !PaintsWholeRect(*c) || !c->dirty) continue;
        const RECT update{c->rect.left + c->update.left, c->rect.top + c->update.top, c->rect.left + c->update.right,
                          c->rect.top + c->update.bottom};
        const RECT covered = Intersect(update, area);
        if (!IsEmpty(covered)) repainted.push_back(covered);
    }
    return repainted;
}

}  // namespace

void EraseBackground(HWND hwnd, HDC hdc, HBRUSH brush) {
    Window* w = FindWindow(hwnd);
    const DeviceContext* dc = FindDc(hdc);
    if (w == nullptr || dc == nullptr) return;
    // What is to be erased: the client area within the DC's clip, in client pixels.
    const RECT clip{dc->clip.left - dc->origin.x, dc->clip.top - dc->origin.y, dc->clip.right - dc->origin.x,
                    dc->clip.bottom - dc->origin.y};
    const RECT area = Intersect(ClientOf(*w), clip);
    if (IsEmpty(area)) return;
    // A paint's DC leaves alone what the children repaint after it.
    DeferFill(hdc, area, brush);
}

void ValidateUnpainted(HWND hwnd) {
    if (Window* w = FindWindow(hwnd); w != nullptr && w->dirty) ValidateRect(hwnd, nullptr);
}

}  // namespace platform

using platform::FindWindow;
using platform::Window;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    Window* w = FindWindow(hwnd != nullptr ? hwnd : platform::MainWindow());
    if (w == nullptr) return FALSE;
    platform::InvalidateWindow(*w, rect, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = FindWindow(hwnd);
    if (w == nullptr) return FALSE;
    // The region is one bounding rectangle, so validating any part of it
    // validates it all; the programs only ever validate whole windows.
    if (rect == nullptr || !platform::IsEmpty(platform::Intersect(w->update, *rect))) {
        w->dirty = false;
        w->erase = false;
        w->update = RECT{};
    }
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Window* w = FindWindow(hwnd);
    if (w == nullptr || ps == nullptr) return nullptr;
    *ps = PAINTSTRUCT{};
    const RECT update = w->dirty ? w->update : RECT{};
    const bool erase = w->dirty && w->erase;
    w->dirty = false;
    w->erase = false;
    w->update = RECT{};

    const RECT onCanvas = platform::ClientRectOnCanvas(*w);
    RECT clip = RECT{onCanvas.left + update.left, onCanvas.top + update.top, onCanvas.left + update.right,
                     onCanvas.top + update.bottom};
    clip = platform::Intersect(clip, onCanvas);
    if (!platform::OnScreen(*w)) clip = RECT{};
    const HDC hdc = platform::OpenDC(hwnd, POINT{onCanvas.left, onCanvas.top}, clip, true);
    // A child that paints its whole rectangle repaints its update region in this
    // same round, after this window: the erase and the brush fills of this paint
    // leave those pixels to it, so that each is filled once.
    platform::SetRepaintedAfter(hdc, platform::RepaintedByChildren(*w, update));
    ps->hdc = hdc;
    ps->rcPaint = update;
    ps->fErase = TRUE;
    if (erase) {
        ps->fErase = SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) == 0 ? TRUE : FALSE;
    }
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    (void)hwnd;
    if (ps == nullptr || ps->hdc == nullptr) return FALSE;
    platform::AddDamage(platform::CloseDC(ps->hdc));
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    Window* w = FindWindow(hwnd);
    if (w == nullptr) return FALSE;
    if (w->dirty && platform::OnScreen(*w)) {
        SendMessageA(hwnd, WM_PAINT, 0, 0);
        platform::ValidateUnpainted(hwnd);
    }
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    if (hwnd == nullptr) return platform::OpenDC(nullptr, POINT{0, 0}, RECT{}, false);
    Window* w = FindWindow(hwnd);
    if (w == nullptr) return nullptr;
    const RECT onCanvas = platform::ClientRectOnCanvas(*w);
    const RECT clip = platform::OnScreen(*w) ? onCanvas : RECT{};
    return platform::OpenDC(hwnd, POINT{onCanvas.left, onCanvas.top}, clip, false);
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    if (hdc == nullptr) return 0;
    const RECT drawable = platform::CloseDC(hdc);
    if (hwnd != nullptr) platform::AddDamage(drawable);
    return 1;
}
