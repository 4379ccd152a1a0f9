// The fonts: LOGFONTs opened by the build's rasteriser, measured and drawn the GDI way.
//
// LOGFONT height -h is an em of h pixels, so the face opens at size h. A positive
// height is the cell (ascent + descent): the largest size whose cell fits it.
// Glyphs are placed by their advances (a rasteriser's own string layout would kern
// and count overhang, GDI does neither) and blended one by one in the text colour.
#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/core.h"
#include "platform/font.h"
#include "platform/report.h"

namespace platform::fonts {
namespace {

constexpr int kDefaultCell = 16;  // LOGFONT height 0
constexpr int kMaxPixels = 1000;  // beyond this a height is taken as this

using SizedFonts = std::map<std::string, std::unique_ptr<SizedFont>>;  // by "path|size|style"

// The faces of one display scale, each real font's among them.
struct ScaledFaces {
    double scale = 0.0;
    SizedFonts faces;
    std::map<const RealFont*, SizedFont*> of;
};

// How many scales keep their faces: a window that goes back and forth between
// sizes (maximised and back, full screen and back) finds its faces made, and one
// dragged through many sizes does not pile them up.
constexpr std::size_t kKeptScales = 3;

struct FontCache {
    bool rasteriserTried = false;
    bool rasteriserReady = false;
    SizedFonts sized;                                       // logical sizes, for the whole process
    std::map<std::string, std::unique_ptr<RealFont>> real;  // by the LOGFONT's key
    // The faces opened at the latest few display scales other than 1, the latest first.
    std::list<ScaledFaces> scaled;
};

// Never destroyed: opened faces stay valid until the process ends, whatever runs at exit.
FontCache& Cache() {
    static FontCache& cache = *new FontCache;
    return cache;
}

// Messages already given in this run.
struct FontMessages {
    std::set<std::string> unknownFaces;  // lower case
    bool noFontFile = false;
    bool simulateNoFiles = false;
};

FontMessages& Messages() {
    static FontMessages messages;
    return messages;
}

bool RasteriserReady() {
    FontCache& c = Cache();
    if (!c.rasteriserTried) {
        c.rasteriserTried = true;
        std::string why;
        c.rasteriserReady = TextRasteriser().Ready(why);
        if (!c.rasteriserReady) {
            Report("font: cannot start %s: %s; text will not be drawn", TextRasteriser().Name(), why.c_str());
        }
    }
    return c.rasteriserReady;
}

int Cell(const RasterFace& face) { return face.Ascent() + face.Descent(); }

// A stand-in when no font file can be opened: sensible extents, no pixels.
std::unique_ptr<SizedFont> Estimate(int em) {
    auto font = std::make_unique<SizedFont>();
    font->em = em;
    font->ascent = (em * 9 + 5) / 10;
    font->descent = (em * 2 + 5) / 10;
    font->advance.fill(std::max(1, (em + 1) / 2));
    font->maxAdvance = em;
    return font;
}

// The size whose cell (ascent + descent) is the largest that fits `cell`.
int SizeForCell(const std::string& path, int style, int cell) {
    std::string why;
    std::unique_ptr<RasterFace> probe = TextRasteriser().Open(path, cell, style, why);
    if (probe == nullptr) return std::max(1, cell * 7 / 8);
    int size = std::max(1, cell * cell / std::max(1, Cell(*probe)));
    probe->SetSize(size);
    while (size > 1 && Cell(*probe) > cell) probe->SetSize(--size);
    while (size < kMaxPixels) {
        probe->SetSize(size + 1);
        if (Cell(*probe) > cell) break;
        ++size;
    }
    return size;
}

SizedFont* OpenSized(SizedFonts& sized, const FaceFile& face, int style, int size) {
    const std::string key = face.path + "|" + std::to_string(size) + "|" + std::to_string(style);
    auto it = sized.find(key);
    if (it != sized.end()) return it->second.get();

    std::unique_ptr<RasterFace> raster;
    if (!face.path.empty() && RasteriserReady()) {
        std::string why;
        raster = TextRasteriser().Open(face.path, size, style, why);
        if (raster == nullptr) {
            Report("font: cannot open font %s (%s): %s; its text will not be drawn", face.family.c_str(),
                   face.path.c_str(), why.c_str());
        }
    }
    std::unique_ptr<SizedFont> font;
    if (raster == nullptr) {
        font = Estimate(size);
    } else {
        font = std::make_unique<SizedFont>();
        font->em = size;
        font->ascent = raster->Ascent();
        font->descent = raster->Descent();
        font->advance.fill(-1);
        font->raster = std::move(raster);
    }
    return sized.emplace(key, std::move(font)).first->second.get();
}

std::string FaceName(const LOGFONTA& lf) { return std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)); }

void Say(const RealFont& font, const std::string& face) {
    FontMessages& said = Messages();
    if (font.face.path.empty()) {
        if (!said.noFontFile) {
            said.noFontFile = true;
            Report(
                "font: no font file found for \"%s\" (fontconfig knows no Liberation, DejaVu or other sans "
                "face; are fonts-liberation2 and fonts-dejavu-core installed?); text will not be drawn",
                face.c_str());
        }
        return;
    }
    if (font.face.fellBack && said.unknownFaces.insert(LowerCase(face)).second) {
        Report("font: no installed face for \"%s\"; using %s (%s)", face.c_str(), font.face.family.c_str(),
               font.face.path.c_str());
    }
}

// A glyph's image cut to its ink: a rasteriser's image is the whole cell, and
// its empty rows and columns would be walked at every draw for nothing.
void TrimToInk(GlyphImage& g) {
    int top = g.height, bottom = 0, left = g.width, right = 0;
    for (int y = 0; y < g.height; ++y) {
        const std::uint8_t* row = &g.alpha[static_cast<std::size_t>(y) * g.width];
        for (int x = 0; x < g.width; ++x) {
            if (row[x] == 0) continue;
            top = std::min(top, y);
            bottom = y + 1;
            left = std::min(left, x);
            right = std::max(right, x + 1);
        }
    }
    if (top >= bottom) {
        g.width = g.height = 0;
        g.alpha.clear();
        return;
    }
    if (top == 0 && left == 0 && bottom == g.height && right == g.width) return;
    std::vector<std::uint8_t> ink(static_cast<std::size_t>(right - left) * static_cast<std::size_t>(bottom - top));
    for (int y = top; y < bottom; ++y) {
        std::memcpy(&ink[static_cast<std::size_t>(y - top) * (right - left)],
                    &g.alpha[static_cast<std::size_t>(y) * g.width + left], static_cast<std::size_t>(right - left));
    }
    g.alpha = std::move(ink);
    g.originX -= left;
    g.originY -= top;
    g.width = right - left;
    g.height = bottom - top;
}

const GlyphImage& Rendered(SizedFont& font, unsigned char ch) {
    GlyphImage& g = font.glyphs[ch];
    if (g.rendered || font.raster == nullptr) return g;
    g.rendered = true;
    if (!font.raster->Render(ch, g)) {
        g = GlyphImage{};
        g.rendered = true;
    }
    TrimToInk(g);
    return g;
}

// BlendPixel(dst, src, coverage, 255) for a coverage of 1 to 254, red and blue
// side by side in one word: x / 255 is (x + 1 + (x >> 8)) >> 8 for every x here.
inline std::uint32_t BlendPartial(std::uint32_t dst, std::uint32_t srcRedBlue, std::uint32_t srcGreen,
                                  std::uint32_t coverage) {
    const std::uint32_t rest = 255 - coverage;
    std::uint32_t rb = srcRedBlue * coverage + (dst & 0xFF00FFu) * rest + 0x007F007Fu;
    rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    std::uint32_t g = ((srcGreen * coverage + ((dst >> 8) & 0xFFu) * rest + 0x7Fu));
    g = (g + 1 + (g >> 8)) >> 8;
    return rb | (g << 8);
}

void FillRows(Surface& surface, const RECT& clip, int left, int right, int top, int rows, std::uint32_t ink) {
    const int x0 = std::max(left, static_cast<int>(clip.left));
    const int x1 = std::min(right, static_cast<int>(clip.right));
    if (x0 >= x1) return;
    for (int y = std::max(top, static_cast<int>(clip.top)); y < std::min(top + rows, static_cast<int>(clip.bottom));
         ++y) {
        std::uint32_t* row = surface.Row(y);
        std::fill(row + x0, row + x1, ink);
    }
}

}  // namespace

const RealFont& Realize(const LOGFONTA& lf) {
    const std::string face = FaceName(lf);
    const bool bold = lf.lfWeight >= 600;
    const bool italic = lf.lfItalic != 0;
    const bool noFiles = Messages().simulateNoFiles;
    const std::string key = (noFiles ? "|none|" : "") + LowerCase(face) + "|" + std::to_string(lf.lfHeight) + "|" +
                            (bold ? "b" : "") + (italic ? "i" : "") + (lf.lfUnderline ? "u" : "") +
                            (lf.lfStrikeOut ? "s" : "");
    auto& real = Cache().real;
    auto it = real.find(key);
    if (it == real.end()) {
        auto font = std::make_unique<RealFont>();
        font->face = noFiles ? FaceFile{} : ResolveFace(face, bold, italic);
        font->bold = bold;
        font->italic = italic;
        font->underline = lf.lfUnderline != 0;
        font->strikeOut = lf.lfStrikeOut != 0;
        const int style = (font->face.synthBold ? kSynthBold : 0) | (font->face.synthItalic ? kSynthItalic : 0);
        font->style = style;
        const long height = lf.lfHeight;
        int size = 0;
        if (height < 0) {
            size = static_cast<int>(std::min<long>(-height, kMaxPixels));
        } else {
            const int cell = height == 0 ? kDefaultCell : static_cast<int>(std::min<long>(height, kMaxPixels));
            size = font->face.path.empty() || !RasteriserReady() ? std::max(1, cell * 7 / 8)
                                                                 : SizeForCell(font->face.path, style, cell);
        }
        font->sized = OpenSized(Cache().sized, font->face, style, size);
        it = real.emplace(key, std::move(font)).first;
    }
    Say(*it->second, face);
    return *it->second;
}

SizedFont& AtScale(const RealFont& font, double scale) {
    if (scale == 1.0) return *font.sized;
    std::list<ScaledFaces>& kept = Cache().scaled;
    auto at = std::find_if(kept.begin(), kept.end(), [scale](const ScaledFaces& f) { return f.scale == scale; });
    if (at == kept.end()) {
        kept.emplace_front().scale = scale;
        if (kept.size() > kKeptScales) {
            kept.pop_back();
            // The glyphs of a large scale lie scattered through the heap: give the
            // pages they leave free back to the system, so memory follows the window down.
#ifdef __GLIBC__
            malloc_trim(0);
#endif
        }
    } else if (at != kept.begin()) {
        kept.splice(kept.begin(), kept, at);
    }
    ScaledFaces& faces = kept.front();
    SizedFont*& scaled = faces.of[&font];
    if (scaled == nullptr) {
        const int em = std::clamp(ScaleCoordinate(font.sized->em, scale), 1, kMaxPixels);
        scaled = OpenSized(faces.faces, font.face, font.style, em);
    }
    return *scaled;
}

int Advance(SizedFont& font, unsigned char ch) {
    int& advance = font.advance[ch];
    if (advance < 0) {
        if (font.raster == nullptr || !font.raster->Advance(ch, advance)) advance = 0;
    }
    return advance;
}

int TextWidth(SizedFont& font, const char* text, int length) {
    int width = 0;
    for (int i = 0; i < length; ++i) width += Advance(font, static_cast<unsigned char>(text[i]));
    return width;
}

int MaxAdvance(SizedFont& font) {
    if (font.maxAdvance < 0) {
        font.maxAdvance = 0;
        for (int ch = 32; ch < 256; ++ch) {
            if (ch >= 127 && ch < 160) continue;
            font.maxAdvance = std::max(font.maxAdvance, Advance(font, static_cast<unsigned char>(ch)));
        }
    }
    return font.maxAdvance;
}

void DrawText(Surface& surface, const RECT& clip, double scale, int x, int y, const RealFont& real, const char* text,
              int length, COLORREF color) {
    SizedFont& logical = *real.sized;
    SizedFont& font = AtScale(real, scale);
    if (font.raster == nullptr || clip.left >= clip.right || clip.top >= clip.bottom) return;
    const std::uint32_t ink = PixelOf(color);
    const std::uint32_t inkRedBlue = ink & 0xFF00FFu;
    const std::uint32_t inkGreen = (ink >> 8) & 0xFFu;
    const int baseline = ScaleCoordinate(y + logical.ascent, scale);
    int pen = x;  // logical
    for (int i = 0; i < length; ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        const GlyphImage& g = Rendered(font, ch);
        const int left = ScaleCoordinate(pen, scale) - g.originX;
        const int top = baseline - g.originY;
        const int y0 = std::max(top, static_cast<int>(clip.top));
        const int y1 = std::min(top + g.height, static_cast<int>(clip.bottom));
        const int x0 = std::max(left, static_cast<int>(clip.left));
        const int x1 = std::min(left + g.width, static_cast<int>(clip.right));
        for (int py = y0; py < y1; ++py) {
            const std::uint8_t* coverage = &g.alpha[static_cast<std::size_t>(py - top) * g.width];
            std::uint32_t* row = surface.Row(py);
            for (int px = x0; px < x1; ++px) {
                const std::uint32_t c = coverage[px - left];
                if (c == 0) continue;
                row[px] = c == 255 ? ink : BlendPartial(row[px], inkRedBlue, inkGreen, c);
            }
        }
        pen += Advance(logical, ch);
    }
    if (real.underline || real.strikeOut) {
        const int thickness = std::max(1, (font.em + 7) / 14);
        const int left = ScaleCoordinate(x, scale);
        const int right = ScaleCoordinate(pen, scale);
        if (real.underline) {
            FillRows(surface, clip, left, right, baseline + std::max(1, font.descent / 3), thickness, ink);
        }
        if (real.strikeOut) {
            FillRows(surface, clip, left, right, baseline - font.em / 4 - thickness / 2, thickness, ink);
        }
    }
}

bool CanDrawText(std::string& why) {
    const FaceFile& face = Messages().simulateNoFiles ? FaceFile{} : ResolveFace("", false, false);
    if (face.path.empty()) {
        why = "no font is installed (install the packages fonts-liberation2 and fonts-dejavu-core)";
        return false;
    }
    std::string reason;
    if (!TextRasteriser().Ready(reason)) {
        why = "fonts cannot be opened: " + reason;
        return false;
    }
    if (TextRasteriser().Open(face.path, 12, 0, reason) == nullptr) {
        why = "the font " + face.path +
              " cannot be opened (reinstall the packages fonts-liberation2 and "
              "fonts-dejavu-core): " +
              reason;
        return false;
    }
    return true;
}

void ResetFontMessages() { Messages() = FontMessages{}; }

void SimulateNoFontFiles() { Messages().simulateNoFiles = true; }

}  // namespace platform::fonts
