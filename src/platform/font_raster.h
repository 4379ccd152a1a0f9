// The text rasteriser behind the font code (font.cpp): one face file opened at a
// pixel size, its GDI-style metrics and its glyphs' coverage.
//
// Two implementations exist: SDL_ttf (FreeType, hinted), which the desktop draws
// with, and stb_truetype, which needs no library and draws in the browser. Each
// build draws with one of them (TextRasteriser); both can be built natively, so
// that the second can be held against the first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::fonts {

struct GlyphImage;

// Style bits for a face that has no file of its own for the style asked.
constexpr int kSynthBold = 1;
constexpr int kSynthItalic = 2;

// One face file at one pixel size (em pixels, the point size at 72 dpi).
class RasterFace {
public:
    virtual ~RasterFace() = default;

    // Opens the same face at another em (used to find the size whose cell fits).
    virtual bool SetSize(int em) = 0;
    // Whole pixels above the baseline and below it (both positive), rounded up.
    virtual int Ascent() const = 0;
    virtual int Descent() const = 0;
    // The pen's advance for a character (Latin-1 code), whole pixels; false when
    // the face cannot tell.
    virtual bool Advance(unsigned ch, int& advance) = 0;
    // The character's coverage: origin and size as GlyphImage says (its
    // `rendered` is left to the caller). False when it cannot be drawn.
    virtual bool Render(unsigned ch, GlyphImage& out) = 0;
};

class Rasteriser {
public:
    virtual ~Rasteriser() = default;

    virtual const char* Name() const = 0;
    // Gets ready to open faces (once; later calls answer the same). False, with
    // the reason in `why`, when no face can be opened at all.
    virtual bool Ready(std::string& why) = 0;
    // The face in the file at `path`, at `em` pixels, with the synthesised styles
    // of `style`. nullptr, with the reason in `why`, when it cannot be opened.
    virtual std::unique_ptr<RasterFace> Open(const std::string& path, int em, int style, std::string& why) = 0;
};

Rasteriser& SdlTtfRasteriser();  // font_sdl.cpp
Rasteriser& StbRasteriser();     // font_stb.cpp
// The rasteriser this build draws text with.
Rasteriser& TextRasteriser();

}  // namespace platform::fonts
