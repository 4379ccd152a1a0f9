// The browser's rasteriser: faces read by stb_truetype, measured as FreeType
// measures them, so that a text is as wide and as high as on the desktop.
//
// The em is FreeType's at 72 dpi: a 16.16 scale of em * 64 over the units per
// em, the ascent and descent the hhea values scaled and rounded up to whole
// pixels (26.6 arithmetic, as FreeType rounds). Advances are the scaled advance
// widths rounded to whole pixels, as hinting rounds them. The glyphs are not
// hinted: their coverage differs from FreeType's by a little at the edges of
// stems; their place and extent do not. A synthesised style is not drawn (every
// face the games use has its bold and italic files).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/font_raster.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include "stb/stb_truetype.h"
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace platform::fonts {
namespace {

// FreeType's fixed-point helpers, rounding as it does.
std::int64_t DivFix(std::int64_t a, std::int64_t b) {
    const bool negative = (a < 0) != (b < 0);
    a = std::llabs(a);
    b = std::llabs(b);
    const std::int64_t q = b > 0 ? ((a << 16) + b / 2) / b : 0x7FFFFFFF;
    return negative ? -q : q;
}
std::int64_t MulFix(std::int64_t a, std::int64_t b) {
    const bool negative = (a < 0) != (b < 0);
    const std::int64_t c = (std::llabs(a) * std::llabs(b) + 0x8000) >> 16;
    return negative ? -c : c;
}
int Ceil26(std::int64_t x) { return static_cast<int>(((x + 63) & -64) / 64); }
int Round26(std::int64_t x) { return static_cast<int>(((x + 32) & -64) / 64); }

// Each font file read once, for the whole process.
struct FontFile {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    bool ok = false;
};

const FontFile& Loaded(const std::string& path) {
    static auto& files = *new std::map<std::string, std::unique_ptr<FontFile>>;
    auto it = files.find(path);
    if (it != files.end()) return *it->second;
    auto file = std::make_unique<FontFile>();
    if (FILE* in = std::fopen(path.c_str(), "rb")) {
        unsigned char chunk[65536];
        std::size_t n = 0;
        while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0)
            file->bytes.insert(file->bytes.end(), chunk, chunk + n);
        std::fclose(in);
        const int offset = file->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(file->bytes.data(), 0);
        file->ok = offset >= 0 && stbtt_InitFont(&file->info, file->bytes.data(), offset) != 0;
    }
    return *files.emplace(path, std::move(file)).first->second;
}

class StbFace : public RasterFace {
public:
    explicit StbFace(const FontFile& file) : file_(file) {
        const std::uint8_t* head = file.info.data + file.info.head;
        unitsPerEm_ = (head[18] << 8) | head[19];
        stbtt_GetFontVMetrics(&file.info, &ascender_, &descender_, nullptr);
    }

    bool SetSize(int em) override {
        if (em <= 0 || unitsPerEm_ <= 0) return false;
        em_ = em;
        yScale_ = DivFix(static_cast<std::int64_t>(em) * 64, unitsPerEm_);
        ascent_ = Ceil26(MulFix(ascender_, yScale_));
        descent_ = -Ceil26(MulFix(descender_, yScale_));
        return true;
    }
    int Ascent() const override { return ascent_; }
    int Descent() const override { return descent_; }

    bool Advance(unsigned ch, int& advance) override {
        int advanceWidth = 0;
        stbtt_GetCodepointHMetrics(&file_.info, static_cast<int>(ch), &advanceWidth, nullptr);
        advance = Round26(MulFix(advanceWidth, yScale_));
        return true;
    }

    bool Render(unsigned ch, GlyphImage& g) override {
        const float scale = static_cast<float>(em_) / static_cast<float>(unitsPerEm_);
        const int glyph = stbtt_FindGlyphIndex(&file_.info, static_cast<int>(ch));
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&file_.info, glyph, scale, scale, &x0, &y0, &x1, &y1);
        g.width = std::max(0, x1 - x0);
        g.height = std::max(0, y1 - y0);
        g.originX = -x0;
        g.originY = -y0;
        g.alpha.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height), 0);
        if (g.width > 0 && g.height > 0) {
            stbtt_MakeGlyphBitmap(&file_.info, g.alpha.data(), g.width, g.height, g.width, scale, scale, glyph);
        }
        return true;
    }

private:
    const FontFile& file_;
    int unitsPerEm_ = 0;
    int ascender_ = 0;
    int descender_ = 0;
    int em_ = 0;
    std::int64_t yScale_ = 0;
    int ascent_ = 0;
    int descent_ = 0;
};

class Stb : public Rasteriser {
public:
    const char* Name() const override { return "stb_truetype"; }
    bool Ready(std::string& why) override {
        why.clear();
        return true;
    }
    std::unique_ptr<RasterFace> Open(const std::string& path, int em, int, std::string& why) override {
        const FontFile& file = Loaded(path);
        if (!file.ok) {
            why = file.bytes.empty() ? "cannot read the file" : "not a TrueType font";
            return nullptr;
        }
        auto face = std::make_unique<StbFace>(file);
        if (!face->SetSize(em)) {
            why = "no such size";
            return nullptr;
        }
        return face;
    }
};

}  // namespace

Rasteriser& StbRasteriser() {
    static Stb& rasteriser = *new Stb;
    return rasteriser;
}

#ifdef GAMES_TEXT_WITH_STB
Rasteriser& TextRasteriser() { return StbRasteriser(); }
#endif

}  // namespace platform::fonts
