// GDI objects and device contexts: the handle table, selection, DC state and origins.
//
// Brushes and fonts made by the program are counted while alive; stock objects sit
// at fixed handles, are never counted and ignore DeleteObject. Handles are never
// reused within a run, so a stale one is simply unknown and rejected.
#include <algorithm>
#include <utility>

#include "platform/gdi_state.h"

namespace platform {
namespace {

// The notional screen: 1920 x 1080 pixels, as large in millimetres as 96 dpi makes them.
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kScreenWidthMm = 508;   // 1920 / 96 * 25.4
constexpr int kScreenHeightMm = 286;  // 1080 / 96 * 25.4, rounded

// The system font: a bold sans whose 13-pixel em (at 96 dpi) gives texts about as wide
// as the classic 8 x 16 dialog-unit system font.
constexpr int kSystemFontEm = 13;
// Eight points at 96 dpi come to 8 * 96 / 72 = 10.67 pixels, rounded to 11.
constexpr int kGuiFontEm = 11;  // an 8-point dialog font

// One row of the stock brush table: `index` is both the slot in the stock array and the offset of
// the handle from kStockBase. A row with `null` set makes a brush that reports no colour, so its
// `color` is never given out by BrushColor.
struct StockBrush {
    int index;
    COLORREF color;
    bool null;
};
constexpr StockBrush kStockBrushes[] = {
    {WHITE_BRUSH, 0xFFFFFF, false},          {LTGRAY_BRUSH, 0xC0C0C0, false}, {GRAY_BRUSH, 0x808080, false},
    {3 /* DKGRAY_BRUSH */, 0x404040, false}, {BLACK_BRUSH, 0x000000, false},  {NULL_BRUSH, 0, true},
};

// The handle is plain arithmetic on the index, which FindObject undoes by subtracting kStockBase.
// Nothing is checked here, so the index must already be in range.
HGDIOBJ StockHandle(int index) { return reinterpret_cast<HGDIOBJ>(kStockBase + static_cast<std::uintptr_t>(index)); }

// `em` is given in pixels at 96 dpi and scaled to the logical resolution: 13 becomes 26 at 192
// dpi. The height is stored negative because a LOGFONT reads a negative height as the em and a
// positive one as the whole cell.
GdiObject StockFont(const char* face, int em, LONG weight, int dpiY) {
    GdiObject font;
    font.kind = GdiKind::Font;
    font.stock = true;
    font.lf.lfHeight = -MulDiv(em, dpiY, 96);
    font.lf.lfWeight = weight;
    font.lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpyA(font.lf.lfFaceName, face);
    return font;
}

// Writes into the state it is given and must not call Gdi(), because it also runs while Gdi() is
// still constructing its static. Called again, it replaces the entries in place: stock handles
// held by device contexts stay good, and a font realised at the old height is forgotten.
void BuildStock(GdiState& s) {
    // Slots that nothing below fills stay invalid, and both GetStockObject and FindObject answer
    // nullptr for them.
    s.stockValid.fill(false);
    for (const StockBrush& b : kStockBrushes) {
        GdiObject brush;
        brush.kind = GdiKind::Brush;
        brush.stock = true;
        brush.color = b.color;
        brush.nullBrush = b.null;
        s.stock[b.index] = brush;
        s.stockValid[b.index] = true;
    }
    s.stock[SYSTEM_FONT] = StockFont("System", kSystemFontEm, FW_BOLD, s.dpiY);
    s.stockValid[SYSTEM_FONT] = true;
    s.stock[DEFAULT_GUI_FONT] = StockFont("MS Shell Dlg", kGuiFontEm, FW_NORMAL, s.dpiY);
    s.stockValid[DEFAULT_GUI_FONT] = true;
}

// The first handle is a parameter so that ResetGdi can carry the numbering on instead of starting
// it over.
GdiState Fresh(std::uintptr_t nextHandle) {
    GdiState s;
    s.nextHandle = nextHandle;
    BuildStock(s);
    return s;
}

// Objects and device contexts draw from this one counter, so a number given to one is never given
// to the other.
std::uintptr_t NewHandle() { return Gdi().nextHandle++; }

std::uintptr_t Value(const void* handle) { return reinterpret_cast<std::uintptr_t>(handle); }

HGDIOBJ AddObject(const GdiObject& object) {
    const std::uintptr_t id = NewHandle();
    Gdi().objects.emplace(id, object);
    return reinterpret_cast<HGDIOBJ>(id);
}

}  // namespace

GdiState& Gdi() {
    static GdiState state = Fresh(kFirstGdiHandle);
    return state;
}

DeviceContext* LookUpDc(HDC hdc) {
    auto& dcs = Gdi().dcs;
    auto it = dcs.find(Value(hdc));
    return it == dcs.end() ? nullptr : &it->second;
}

// Finishes any pending fill before the caller can change the state or draw, so that the fill comes
// first in order. LookUpDc is the same search without that step.
DeviceContext* FindDc(HDC hdc) {
    if (!Gdi().deferred.empty()) DoDeferredFill();
    return LookUpDc(hdc);
}

// Stock handles are told apart by their range alone and index the stock array; anything else is
// searched for among the program's objects. The pointer leads to the stored entry itself, which
// lets RealFontOf keep its result there.
GdiObject* FindObject(HGDIOBJ obj) {
    GdiState& s = Gdi();
    const std::uintptr_t v = Value(obj);
    if (v >= kStockBase && v < kStockBase + kStockCount) {
        const std::size_t index = v - kStockBase;
        return s.stockValid[index] ? &s.stock[index] : nullptr;
    }
    auto it = s.objects.find(v);
    return it == s.objects.end() ? nullptr : &it->second;
}

const fonts::RealFont& RealFontOf(const DeviceContext& dc) {
    GdiObject* font = FindObject(dc.state.font);
    // A handle that is unknown or names something other than a font falls back to the system font,
    // so the caller gets a usable font in either case.
    if (font == nullptr || font->kind != GdiKind::Font) font = FindObject(StockHandle(SYSTEM_FONT));
    // A font is realised at its first use, not when it is created. The result is kept in the
    // object, so each device context that selects the same font shares it.
    if (font->real == nullptr) font->real = &fonts::Realize(font->lf);
    return *font->real;
}

// Logical to canvas: x = 10 with a window origin of 4, a viewport origin of 20 and a context
// origin of 100 gives 10 - 4 + 20 + 100 = 126.
POINT ToCanvas(const DeviceContext& dc, int x, int y) {
    return POINT{x - dc.state.windowOrg.x + dc.state.viewportOrg.x + dc.origin.x,
                 y - dc.state.windowOrg.y + dc.state.viewportOrg.y + dc.origin.y};
}

RECT DrawableClip(const DeviceContext& dc) {
    const Surface& frame = Frame();
    RECT r{std::max<LONG>(ToPhysical(dc.clip.left), 0), std::max<LONG>(ToPhysical(dc.clip.top), 0),
           std::min<LONG>(ToPhysical(dc.clip.right), frame.width),
           std::min<LONG>(ToPhysical(dc.clip.bottom), frame.height)};
    // Cutting to the frame can turn the edges round: a clip from 700 to 800 on a frame 640 wide
    // gives left 700 and right 640. Every empty result becomes the same zero rectangle.
    if (r.left >= r.right || r.top >= r.bottom) r = RECT{0, 0, 0, 0};
    return r;
}

// ---- The core's side -------------------------------------------------------------

HDC OpenDC(HWND window, POINT origin, RECT clip, bool forPaint) {
    DoDeferredFill();
    DeviceContext dc;
    dc.window = window;
    dc.origin = origin;
    dc.clip = clip;
    // A new context starts with real stock handles, so the first SelectObject returns a previous
    // object that can be selected back.
    dc.state.font = StockHandle(SYSTEM_FONT);
    dc.state.brush = StockHandle(WHITE_BRUSH);
    const std::uintptr_t id = NewHandle();
    GdiState& s = Gdi();
    s.dcs.emplace(id, dc);
    // Only a paint context starts the window's text record afresh. The record is kept by window,
    // not by context, so it outlives CloseDC.
    if (forPaint && window != nullptr) s.runs[window].clear();
    return reinterpret_cast<HDC>(id);
}

RECT CloseDC(HDC hdc) {
    DoDeferredFill();
    auto& dcs = Gdi().dcs;
    auto it = dcs.find(Value(hdc));
    if (it == dcs.end()) return RECT{};
    // Must be worked out before the erase, which destroys the context it reads.
    const RECT drawable = DrawableClip(it->second);
    dcs.erase(it);
    return drawable;
}

const std::vector<TextRun>& LastPaintRuns(HWND window) {
    // Gives the returned reference something lasting to point at when the window has no record.
    static const std::vector<TextRun> kNone;
    auto& runs = Gdi().runs;
    auto it = runs.find(window);
    return it == runs.end() ? kNone : it->second;
}

int LiveGdiObjects() { return static_cast<int>(Gdi().objects.size()); }

bool DescribeFont(HFONT font, LOGFONTA* lf) {
    const GdiObject* object = FindObject(font);
    if (object == nullptr || object->kind != GdiKind::Font) return false;
    // `lf` may be null when the caller only wants to know whether the handle is a font.
    if (lf != nullptr) *lf = object->lf;
    return true;
}

HFONT DefaultButtonFont() { return StockHandle(SYSTEM_FONT); }

bool BrushColor(HBRUSH brush, COLORREF* color) {
    const GdiObject* object = FindObject(brush);
    // A null brush fails like an unknown handle, and `color` is left untouched.
    if (object == nullptr || object->kind != GdiKind::Brush || object->nullBrush) return false;
    if (color != nullptr) *color = object->color;
    return true;
}

// A resolution of zero or less falls back to 96. Fonts the program made keep the height they were
// given.
void SetLogicalDpi(int x, int y) {
    GdiState& s = Gdi();
    s.dpiX = x > 0 ? x : 96;
    s.dpiY = y > 0 ? y : 96;
    BuildStock(s);  // the stock fonts follow the resolution
}

void ResetGdi() {
    // The counter is read before the old state is overwritten and passed on to the new one, so a
    // handle from before the reset cannot match an object made after it.
    Gdi() = Fresh(Gdi().nextHandle);
    fonts::ResetFontMessages();
}

}  // namespace platform

using platform::DeviceContext;
using platform::FindDc;
using platform::FindObject;
using platform::Gdi;
using platform::GdiKind;
using platform::GdiObject;

// ---- GDI32: objects ----------------------------------------------------------------

HGDIOBJ GetStockObject(int which) {
    // The range test must come first, since `which` then indexes the array.
    if (which < 0 || which >= platform::kStockCount || !Gdi().stockValid[which]) return nullptr;
    return platform::StockHandle(which);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    GdiObject brush;
    brush.kind = GdiKind::Brush;
    brush.color = color & 0x00FFFFFF;
    return platform::AddObject(brush);
}

HFONT CreateFontIndirectA(const LOGFONTA* lf) {
    if (lf == nullptr) return nullptr;
    GdiObject font;
    font.kind = GdiKind::Font;
    font.lf = *lf;
    return platform::AddObject(font);
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
    DeviceContext* dc = FindDc(hdc);
    const GdiObject* object = FindObject(obj);
    if (dc == nullptr || object == nullptr) return nullptr;
    // Anything that is not a font goes to the brush slot. `slot` refers into the context, so the
    // old handle has to be copied out before it is overwritten.
    HGDIOBJ& slot = object->kind == GdiKind::Font ? dc->state.font : dc->state.brush;
    HGDIOBJ previous = slot;
    slot = obj;
    return previous;
}

BOOL DeleteObject(HGDIOBJ obj) {
    const GdiObject* object = FindObject(obj);
    if (object == nullptr) return FALSE;
    if (object->stock) return TRUE;
    // As on Win32, an object still selected into a device context stays.
    for (const auto& [id, dc] : Gdi().dcs) {
        if (dc.state.font == obj || dc.state.brush == obj) return FALSE;
    }
    Gdi().objects.erase(platform::Value(obj));
    return TRUE;
}

// ---- GDI32: device context state ------------------------------------------------------

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr) return 0xFFFFFFFF;  // CLR_INVALID
    // Masking to 24 bits keeps a colour set here from ever equalling the 0xFFFFFFFF that reports
    // failure.
    return std::exchange(dc->state.textColor, color & 0x00FFFFFF);
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr) return 0xFFFFFFFF;  // CLR_INVALID
    return std::exchange(dc->state.bkColor, color & 0x00FFFFFF);
}

int SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(dc->state.bkMode, mode);
}

int GetDeviceCaps(HDC hdc, int index) {
    // The context only has to exist; the answers are the same for each one.
    if (FindDc(hdc) == nullptr) return 0;
    switch (index) {
    case LOGPIXELSX: return Gdi().dpiX;
    case LOGPIXELSY: return Gdi().dpiY;
    case HORZRES: return platform::kScreenWidth;
    case VERTRES: return platform::kScreenHeight;
    case HORZSIZE: return platform::kScreenWidthMm;
    case VERTSIZE: return platform::kScreenHeightMm;
    default: return 0;
    }
}

int SaveDC(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr) return 0;
    // Only `state` is copied. The window, origin and clip lie outside it and are not affected by
    // saving or restoring.
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || saved == 0) return FALSE;
    const int levels = static_cast<int>(dc->saved.size());
    // With three states saved, -1 gives 3 - 1 + 1 = 3, the latest, and -3 gives 1, the oldest; -4
    // gives 0 and is refused below.
    const int level = saved < 0 ? levels + saved + 1 : saved;  // -1: the latest
    if (level < 1 || level > levels) return FALSE;
    dc->state = dc->saved[static_cast<std::size_t>(level - 1)];
    // The restored level goes too, along with those saved after it: restoring level 2 of 3 leaves
    // one. The copy above must come first, as this destroys its source.
    dc->saved.resize(static_cast<std::size_t>(level - 1));
    return TRUE;
}

int SetGraphicsMode(HDC hdc, int mode) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || (mode != GM_COMPATIBLE && mode != GM_ADVANCED)) return 0;
    return std::exchange(dc->state.graphicsMode, mode);
}

int GetGraphicsMode(HDC hdc) {
    const DeviceContext* dc = FindDc(hdc);
    return dc == nullptr ? 0 : dc->state.graphicsMode;
}

// Only the identity world transform exists here: resetting to it always works (in
// the advanced mode, as on Win32); any other change is refused.
BOOL ModifyWorldTransform(HDC hdc, const XFORM*, DWORD mode) {
    const DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || dc->state.graphicsMode != GM_ADVANCED) return FALSE;
    return mode == MWT_IDENTITY ? TRUE : FALSE;
}

namespace {
// The viewport and window origins: one setter and one getter for either.
using Origin = POINT platform::DcState::*;

// `origin` is a pointer to member that picks which of the two points to change. `previous` may be
// null here, whereas GetOrigin refuses a null `out`.
BOOL SetOrigin(HDC hdc, Origin origin, int x, int y, POINT* previous) {
    DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr) return FALSE;
    if (previous != nullptr) *previous = dc->state.*origin;
    dc->state.*origin = POINT{x, y};
    return TRUE;
}

BOOL GetOrigin(HDC hdc, Origin origin, POINT* out) {
    const DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || out == nullptr) return FALSE;
    *out = dc->state.*origin;
    return TRUE;
}
}  // namespace

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous) {
    return SetOrigin(hdc, &platform::DcState::viewportOrg, x, y, previous);
}
BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* previous) {
    return SetOrigin(hdc, &platform::DcState::windowOrg, x, y, previous);
}
BOOL GetViewportOrgEx(HDC hdc, POINT* origin) { return GetOrigin(hdc, &platform::DcState::viewportOrg, origin); }
BOOL GetWindowOrgEx(HDC hdc, POINT* origin) { return GetOrigin(hdc, &platform::DcState::windowOrg, origin); }

// Device to logical: logical = device - viewport origin + window origin.
BOOL DPtoLP(HDC hdc, POINT* points, int count) {
    const DeviceContext* dc = FindDc(hdc);
    // A null array is accepted only with a count of zero, which succeeds and does nothing.
    if (dc == nullptr || count < 0 || (points == nullptr && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i) {
        // Undoes the two origins of ToCanvas but not the context's own: with a window origin of 4
        // and a viewport origin of 20, device 26 becomes 26 + 4 - 20 = 10.
        points[i].x += dc->state.windowOrg.x - dc->state.viewportOrg.x;
        points[i].y += dc->state.windowOrg.y - dc->state.viewportOrg.y;
    }
    return TRUE;
}
