// GDI's program-wide state, shared by gdi.cpp and gdi_draw.cpp only.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/core.h"
#include "platform/font.h"

namespace platform {

enum class GdiKind { Brush, Font };

struct GdiObject {
    GdiKind kind = GdiKind::Brush;
    bool stock = false;
    bool nullBrush = false;                 // draws nothing
    COLORREF color = 0;                     // brush
    LOGFONTA lf{};                          // font
    const fonts::RealFont* real = nullptr;  // font, once mapped
};

// Everything SaveDC keeps.
struct DcState {
    HFONT font = nullptr;
    HBRUSH brush = nullptr;
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int graphicsMode = GM_COMPATIBLE;
    POINT viewportOrg{};
    POINT windowOrg{};
};

// A DC's origin and clip are logical canvas pixels like everything a program
// sees; only the drawing itself maps them to the frame's physical pixels.
struct DeviceContext {
    HWND window = nullptr;
    POINT origin{};  // the window's client (0, 0) on the canvas
    RECT clip{};     // canvas pixels
    // A paint's DC: the frame pixels (within the clip) that children repaint whole
    // after this paint, in the same round. Brush fills leave them alone: the child
    // fills each of them once. Empty for every other DC.
    std::vector<RECT> repaintedAfter;
    DcState state;
    std::vector<DcState> saved;  // SaveDC levels 1..n
};

// Stock objects live at fixed handles kStockBase + index and are never counted.
constexpr std::uintptr_t kStockBase = 0x100;
constexpr int kStockCount = 18;
constexpr std::uintptr_t kFirstGdiHandle = 0x10000;

struct GdiState {
    std::uintptr_t nextHandle = kFirstGdiHandle;  // objects and DCs alike; never reused
    std::unordered_map<std::uintptr_t, GdiObject> objects;
    std::array<GdiObject, kStockCount> stock{};
    std::array<bool, kStockCount> stockValid{};
    std::unordered_map<std::uintptr_t, DeviceContext> dcs;
    std::map<HWND, std::vector<TextRun>> runs;  // by window: since its last paint began
    // A background erase kept back (DeferFill): its DC, frame rectangles and colour.
    HDC deferredDc = nullptr;
    std::vector<RECT> deferred;
    COLORREF deferredColor = 0;
    int dpiX = 96;
    int dpiY = 96;
};

GdiState& Gdi();

DeviceContext* FindDc(HDC hdc);    // nullptr: not an open DC; does a deferred fill
DeviceContext* LookUpDc(HDC hdc);  // the same, leaving a deferred fill waiting

// A window's background erase, kept back until the next drawing of any DC: a paint
// that begins by filling all of it (a board's paint fills its whole update region)
// then fills each pixel once. FillRect of the same DC over all of it drops it;
// anything else (FindDc, a DC opened or closed, a present) does it first.
void DeferFill(HDC hdc, const RECT& rect, HBRUSH brush);
void DoDeferredFill();
// Tells a paint's DC which rectangles of its window's client area (client
// pixels) its children repaint whole after it.
void SetRepaintedAfter(HDC hdc, const std::vector<RECT>& clientRects);
GdiObject* FindObject(HGDIOBJ obj);                          // nullptr: not a live or stock object
const fonts::RealFont& RealFontOf(const DeviceContext& dc);  // the selected font, mapped

// Logical coordinates of `dc` to canvas pixels (still logical: ToPhysical maps them on).
POINT ToCanvas(const DeviceContext& dc, int x, int y);
// The DC's clip in the frame's physical pixels, within the frame; empty when
// nothing may be drawn.
RECT DrawableClip(const DeviceContext& dc);

}  // namespace platform
