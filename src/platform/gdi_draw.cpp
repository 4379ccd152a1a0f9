// GDI drawing: area fills, discs and text, each clipped to its DC and the frame.
// Everything comes in logical canvas pixels and is drawn at the display scale:
// edges are mapped one by one (ToPhysical), text is rasterised at the scaled size.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/gdi_state.h"

namespace platform {
namespace {

// A rectangle in the frame's physical pixels, clipped to the DC.
RECT Clipped(const DeviceContext& dc, const RECT& physical) {
    const RECT clip = DrawableClip(dc);
    RECT r{std::max(physical.left, clip.left), std::max(physical.top, clip.top), std::min(physical.right, clip.right),
           std::min(physical.bottom, clip.bottom)};
    // A box that misses the clip comes out inverted, for example left 50 and right 40. It becomes
    // all zeros here, so callers can loop over it or compare its edges and find nothing to draw.
    if (r.left >= r.right || r.top >= r.bottom) r = RECT{0, 0, 0, 0};
    return r;
}

// A rectangle of logical coordinates in the frame's physical pixels, unclipped:
// each edge is scaled on its own, so rectangles that meet still meet. Below scale
// 1 what is not empty stays at least one pixel wide and high, so no line vanishes.
RECT PhysicalArea(const DeviceContext& dc, const RECT& logical) {
    const POINT a = ToCanvas(dc, logical.left, logical.top);
    const POINT b = ToCanvas(dc, logical.right, logical.bottom);
    // min and max put the corners in order, so a rectangle given from right to left covers the
    // same area.
    RECT r{ToPhysical(std::min(a.x, b.x)), ToPhysical(std::min(a.y, b.y)), ToPhysical(std::max(a.x, b.x)),
           ToPhysical(std::max(a.y, b.y))};
    // If edges 4 and 5 both land on pixel 2, the result is 2 to 3. A rectangle already empty on
    // the canvas has equal edges before scaling too, and stays empty.
    if (r.right == r.left && a.x != b.x) ++r.right;
    if (r.bottom == r.top && a.y != b.y) ++r.bottom;
    return r;
}

// A rectangle of logical coordinates (right and bottom excluded) in frame pixels, clipped.
RECT FrameArea(const DeviceContext& dc, const RECT& logical) { return Clipped(dc, PhysicalArea(dc, logical)); }

// How many physical pixels a one-pixel logical line is: round(scale), at least one.
int LineWidth() { return std::max(1, ScaleCoordinate(1, CurrentCanvas().scale)); }

// The inside of `rect` less `rings` line widths on every side, physical pixels.
RECT InsideRings(const DeviceContext& dc, const RECT& rect, int rings) {
    RECT r = PhysicalArea(dc, rect);
    // The inset is a whole number of line widths, so each ring starts exactly where the one
    // outside it ends: at line width 2, ring 0 takes pixels 0 to 2 and ring 1 takes 2 to 4. Too
    // many rings for the rectangle give an inverted one, which Clipped turns into an empty one for
    // FillInsideRings.
    const int inset = rings * LineWidth();
    return RECT{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
}

// Writes straight into the rows with no bounds check, so `r` must already lie within the frame and
// have left <= right. Callers get that from Clipped or FrameArea, whose all-zero rectangle for
// "nothing" runs no row at all.
void FillFrame(const RECT& r, COLORREF color) {
    Surface& frame = Frame();
    const std::uint32_t pixel = PixelOf(color);
    for (int y = r.top; y < r.bottom; ++y) {
        std::uint32_t* row = frame.Row(y);
        std::fill(row + r.left, row + r.right, pixel);
    }
}

// Shared edges count as inside, so a fill of exactly the same area covers an earlier one.
bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Hands `area` to `piece` but for the rectangles `holes` (which may overlap), as
// rectangles band by band from top to bottom, left to right; all frame pixels.
template <typename Piece>
void ForEachPieceAround(const RECT& area, const std::vector<RECT>& holes, Piece&& piece) {
    std::vector<RECT> inside;
    for (const RECT& h : holes) {
        // Holes are cut to the area first, so that no edge collected below lies outside it.
        const RECT r{std::max(h.left, area.left), std::max(h.top, area.top), std::min(h.right, area.right),
                     std::min(h.bottom, area.bottom)};
        if (r.left < r.right && r.top < r.bottom) inside.push_back(r);
    }
    // An empty area ends here too, since no hole can overlap it, and is passed on as it is:
    // `piece` has to cope with an empty rectangle.
    if (inside.empty()) {
        piece(area);
        return;
    }
    // The top and bottom of each hole cut the area into bands, so that within one band a hole is
    // there over the full height or not at all. An area from 0 to 100 with a hole from 20 to 60
    // gives the bands 0-20, 20-60 and 60-100.
    std::vector<LONG> edges{area.top, area.bottom};
    for (const RECT& h : inside) {
        edges.push_back(h.top);
        edges.push_back(h.bottom);
    }
    std::sort(edges.begin(), edges.end());
    // Equal edges would make bands of no height.
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::sort(inside.begin(), inside.end(), [](const RECT& a, const RECT& b) { return a.left < b.left; });
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const LONG top = edges[i];
        const LONG bottom = edges[i + 1];
        LONG x = area.left;
        for (const RECT& h : inside) {
            if (h.top > top || h.bottom < bottom) continue;  // not in this band
            // `x` is how far the band is dealt with. In a band from 0 to 100 with holes 10-40 and
            // 30-60, the pieces are 0-10 and 60-100. This single sweep relies on the holes being
            // sorted by their left edge.
            if (h.left > x) piece(RECT{x, top, h.left, bottom});
            // max matters when one hole lies within another: after 10-60, a hole 20-30 must not
            // pull `x` back to 30.
            x = std::max(x, h.right);
        }
        if (x < area.right) piece(RECT{x, top, area.right, bottom});
    }
}

}  // namespace

void SetRepaintedAfter(HDC hdc, const std::vector<RECT>& clientRects) {
    DeviceContext* dc = LookUpDc(hdc);
    if (dc == nullptr) return;
    // The new list replaces the old one. The areas are worked out with the DC's origin and clip as
    // they are now and kept in frame pixels, so later changes to the DC do not move them.
    dc->repaintedAfter.clear();
    for (const RECT& r : clientRects) {
        const RECT area = FrameArea(*dc, r);
        if (area.left < area.right && area.top < area.bottom) dc->repaintedAfter.push_back(area);
    }
}

void DeferFill(HDC hdc, const RECT& rect, HBRUSH brush) {
    const DeviceContext* dc = LookUpDc(hdc);
    const GdiObject* object = FindObject(brush);
    // Leaving here keeps a fill that was already waiting. LookUpDc is used above because FindDc
    // would draw that fill at once.
    if (dc == nullptr || object == nullptr || object->kind != GdiKind::Brush || object->nullBrush) return;
    GdiState& s = Gdi();
    // The list has one DC and one colour for all its rectangles, so a fill that differs in either
    // must draw the waiting ones first, before the colour is overwritten below. Fills of the same
    // DC and colour pile up.
    if (!s.deferred.empty() && (s.deferredDc != hdc || s.deferredColor != object->color)) DoDeferredFill();
    const RECT area = FrameArea(*dc, rect);
    if (area.left >= area.right || area.top >= area.bottom) return;
    s.deferredDc = hdc;
    s.deferredColor = object->color;
    ForEachPieceAround(area, dc->repaintedAfter, [&s](const RECT& piece) { s.deferred.push_back(piece); });
}

void DoDeferredFill() {
    GdiState& s = Gdi();
    if (s.deferred.empty()) return;
    std::vector<RECT> areas;
    // The list is emptied before anything is drawn, so the state already says that nothing is
    // waiting. deferredDc and deferredColor keep their old values, which mean nothing while the
    // list is empty.
    areas.swap(s.deferred);
    for (const RECT& r : areas) FillFrame(r, s.deferredColor);
}

void FillColor(HDC hdc, const RECT& rect, COLORREF color) {
    // FindDc draws a waiting erase first, so this colour lands on top of it. Unlike FillRect, this
    // fill does not leave out the repaintedAfter areas.
    const DeviceContext* dc = FindDc(hdc);
    if (dc != nullptr) FillFrame(FrameArea(*dc, rect), color);
}

void FillRing(HDC hdc, const RECT& rect, int ring, COLORREF topLeft, COLORREF bottomRight) {
    const DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr) return;
    const RECT r = InsideRings(*dc, rect, ring);
    const int t = LineWidth();
    // Top and left stop one line width short, so the top right and bottom left corners take the
    // bottomRight colour. With a 10 x 10 area and line width 1, the top strip runs from x 0 to 9
    // and the bottom one from 0 to 10. Each strip is clipped by itself: clipping the whole ring
    // first would draw its sides along the clip's border.
    FillFrame(Clipped(*dc, RECT{r.left, r.top, r.right - t, r.top + t}), topLeft);
    FillFrame(Clipped(*dc, RECT{r.left, r.top, r.left + t, r.bottom - t}), topLeft);
    FillFrame(Clipped(*dc, RECT{r.left, r.bottom - t, r.right, r.bottom}), bottomRight);
    FillFrame(Clipped(*dc, RECT{r.right - t, r.top, r.right, r.bottom}), bottomRight);
}

void FillInsideRings(HDC hdc, const RECT& rect, int rings, COLORREF color) {
    const DeviceContext* dc = FindDc(hdc);
    if (dc != nullptr) FillFrame(Clipped(*dc, InsideRings(*dc, rect, rings)), color);
}

void FillVee(HDC hdc, int left, int top, int width, int depth, int thickness, COLORREF color) {
    const DeviceContext* dc = FindDc(hdc);
    // The slope below divides by width - 1.
    if (dc == nullptr || width < 2) return;
    const double scale = CurrentCanvas().scale;
    const POINT a = ToCanvas(*dc, left, top);
    const int x0 = ToPhysical(a.x);
    const int x1 = ToPhysical(a.x + width);
    const int y0 = ToPhysical(a.y);
    const int height = std::max(1, ScaleCoordinate(thickness, scale));
    // Drop per logical pixel away from the centre, so that the centres of the outer columns end at
    // `top`.
    const double slope = depth / ((width - 1) / 2.0);
    // Column by physical column, so the stroke is even at any scale; at scale 1 the
    // centres of the columns fall on whole logical pixels.
    for (int x = x0; x < x1; ++x) {
        const double u = (x + 0.5 - x0) / scale;
        // For width 7 and depth 3 the slope is 1: at scale 1 the first column has u = 0.5 and drop
        // 0, the middle one u = 3.5 and drop 3. A negative depth turns the vee over.
        const double drop = depth - std::abs(u - width / 2.0) * slope;
        // At larger scales the outermost columns can have a drop just below 0. floor rounds those
        // the same way as the rest, where a bare cast would pull them towards 0.
        const int y = y0 + static_cast<int>(std::floor(drop * scale + 0.5));
        FillFrame(Clipped(*dc, RECT{x, y, x + 1, y + height}), color);
    }
}

// An ellipse filling `bounds`, its edge antialiased by 4 x 4 samples per pixel.
void FillDisc(HDC hdc, const RECT& bounds, COLORREF color) {
    const DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr) return;
    const RECT whole = PhysicalArea(*dc, bounds);
    const RECT area = Clipped(*dc, whole);
    // Centre and radii come from the unclipped box, so a disc that is partly clipped keeps its
    // shape.
    const double cx = (whole.left + whole.right) / 2.0;
    const double cy = (whole.top + whole.bottom) / 2.0;
    const double rx = (whole.right - whole.left) / 2.0;
    const double ry = (whole.bottom - whole.top) / 2.0;
    // Both radii are divisors below.
    if (rx <= 0 || ry <= 0) return;
    constexpr int kSamples = 4;
    Surface& frame = Frame();
    const std::uint32_t pixel = PixelOf(color);
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel, evenly about its
                // centre.
                const double dy = (y + (sy + 0.5) / kSamples - cy) / ry;
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double dx = (x + (sx + 0.5) / kSamples - cx) / rx;
                    if (dx * dx + dy * dy <= 1.0) ++inside;
                }
            }
            if (inside == 0) continue;
            std::uint32_t& p = frame.Row(y)[x];
            // The coverage goes along as a fraction: 8 of 16 for a pixel half inside the edge.
            p = BlendPixel(p, pixel, inside, kSamples * kSamples);
        }
    }
}

}  // namespace platform

using platform::DeviceContext;
using platform::FindDc;
using platform::GdiKind;

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    const DeviceContext* dc = platform::LookUpDc(hdc);
    const platform::GdiObject* object = platform::FindObject(brush);
    if (dc == nullptr || rect == nullptr || object == nullptr || object->kind != GdiKind::Brush) {
        // A waiting erase is drawn even when this call fails, as FindDc would have done; LookUpDc
        // above left it alone.
        platform::DoDeferredFill();
        return 0;
    }
    const RECT area = platform::FrameArea(*dc, *rect);
    platform::GdiState& s = platform::Gdi();
    // An erase kept back that this fill covers whole would only be filled over.
    if (!object->nullBrush && s.deferredDc == hdc &&
        std::all_of(s.deferred.begin(), s.deferred.end(), [&](const RECT& r) { return platform::Inside(r, area); })) {
        // Only a fill by the same DC may drop the erase, and only if each waiting piece lies
        // within it. With an empty list the test holds as well and this changes nothing.
        s.deferred.clear();
    }
    // What was not dropped has to be drawn now, before the new fill goes over it. A null brush
    // gets this far too: it draws nothing itself and still counts as success.
    platform::DoDeferredFill();
    if (!object->nullBrush) {
        platform::ForEachPieceAround(area, dc->repaintedAfter,
                                     [color = object->color](const RECT& piece) { platform::FillFrame(piece, color); });
    }
    return 1;
}

BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* tm) {
    const DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || tm == nullptr) return FALSE;
    const platform::fonts::RealFont& real = platform::RealFontOf(*dc);
    platform::fonts::SizedFont& font = *real.sized;
    *tm = TEXTMETRICA{};
    // Sizes are those of the unscaled font, in the same logical pixels that TextOutA adds to `y`
    // for its background box.
    tm->tmAscent = font.ascent;
    tm->tmDescent = font.descent;
    tm->tmHeight = font.ascent + font.descent;
    // Held at 0 for a font whose ascent and descent add up to less than its em.
    tm->tmInternalLeading = std::max(0, tm->tmHeight - font.em);
    tm->tmExternalLeading = 0;
    tm->tmAveCharWidth = platform::fonts::Advance(font, 'x');
    tm->tmMaxCharWidth = platform::fonts::MaxAdvance(font);
    tm->tmWeight = real.bold ? FW_BOLD : FW_NORMAL;
    tm->tmDigitizedAspectX = platform::Gdi().dpiX;
    tm->tmDigitizedAspectY = platform::Gdi().dpiY;
    tm->tmFirstChar = 32;
    tm->tmLastChar = 255;
    tm->tmDefaultChar = '?';
    tm->tmBreakChar = ' ';
    tm->tmItalic = real.italic ? 1 : 0;
    tm->tmUnderlined = real.underline ? 1 : 0;
    tm->tmStruckOut = real.strikeOut ? 1 : 0;
    tm->tmPitchAndFamily = 0x07;  // variable pitch, outline, TrueType
    tm->tmCharSet = 0;
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, SIZE* size) {
    const DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || size == nullptr || length < 0 || (text == nullptr && length > 0)) return FALSE;
    platform::fonts::SizedFont& font = *platform::RealFontOf(*dc).sized;
    // The same width and height as the opaque box in TextOutA, so a program that measures first
    // knows what will be covered.
    size->cx = platform::fonts::TextWidth(font, text, length);
    size->cy = font.ascent + font.descent;
    return TRUE;
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length) {
    const DeviceContext* dc = FindDc(hdc);
    if (dc == nullptr || length < 0 || (text == nullptr && length > 0)) return FALSE;
    const platform::fonts::RealFont& real = platform::RealFontOf(*dc);
    const platform::DcState& st = dc->state;

    // The run is recorded before the clip is looked at, so text that is empty or wholly clipped is
    // in the list as well. Position and colours are kept as the program gave them.
    if (dc->window != nullptr) {
        platform::TextRun run;
        run.window = dc->window;
        // A null text is allowed with length 0, but assign must not be given a null pointer. The
        // length rules, so the text needs no terminator.
        run.text.assign(text == nullptr ? "" : text, static_cast<std::size_t>(length));
        run.x = x;
        run.y = y;
        run.textColor = st.textColor;
        run.bkColor = st.bkColor;
        run.opaque = st.bkMode == OPAQUE;
        LOGFONTA lf{};
        platform::DescribeFont(st.font, &lf);
        // strnlen, because a name that fills the whole array has no terminator.
        run.face.assign(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
        run.height = lf.lfHeight;
        platform::Gdi().runs[dc->window].push_back(std::move(run));
    }

    const RECT clip = platform::DrawableClip(*dc);
    // Having nothing to draw is still success.
    if (clip.left >= clip.right || length == 0) return TRUE;
    platform::fonts::SizedFont& font = *real.sized;
    if (st.bkMode == OPAQUE) {
        const RECT box{x, y, x + platform::fonts::TextWidth(font, text, length), y + font.ascent + font.descent};
        // The background goes down before the glyphs, which would otherwise be painted over.
        platform::FillFrame(platform::FrameArea(*dc, box), st.bkColor);
    }
    // Still logical canvas pixels, which is why the scale is passed along with them.
    const POINT at = platform::ToCanvas(*dc, x, y);
    platform::fonts::DrawText(platform::Frame(), clip, platform::CurrentCanvas().scale, at.x, at.y, real, text, length,
                              st.textColor);
    return TRUE;
}
