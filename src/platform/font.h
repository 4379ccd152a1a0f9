// The font mapper and text rasteriser behind the GDI calls (gdi*.cpp only).
//
// A LOGFONT is mapped by its Windows face name to an installed family (our own
// table, then fontconfig for the file), opened at its pixel size by the build's
// rasteriser (font_raster.h) and measured the way GDI measures: a text is as wide as the sum of its glyphs'
// advances and as high as ascent + descent. Opened faces and rendered glyphs are
// cached for the whole process, so fonts made anew for every paint cost nothing
// after the first.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/font_raster.h"
#include "platform/surface.h"
#include "platform/winapi.h"

namespace platform::fonts {

// Where a Windows face name leads on this machine.
struct FaceFile {
    std::string family;        // the installed family ("" when no font file was found)
    std::string path;          // its file
    bool fellBack = false;     // the face is unknown here: the default sans stands in
    bool synthBold = false;    // no bold file: emboldened by the rasteriser
    bool synthItalic = false;  // no italic file: slanted by the rasteriser
};

// One rendered character: coverage (0..255), the pen origin `originX` columns
// from the left and the baseline `originY` rows from the top.
struct GlyphImage {
    bool rendered = false;
    int width = 0;
    int height = 0;
    int originX = 0;
    int originY = 0;
    std::vector<std::uint8_t> alpha;
};

// One face at one pixel size and style.
struct SizedFont {
    std::unique_ptr<RasterFace> raster;  // nullptr: no font file; metrics are estimates, nothing is drawn
    int em = 0;                          // pixels
    int ascent = 0;
    int descent = 0;
    std::array<int, 256> advance{};  // -1: not measured yet
    std::array<GlyphImage, 256> glyphs;
    int maxAdvance = -1;  // -1: not measured yet
};

// What a LOGFONT becomes.
struct RealFont {
    SizedFont* sized = nullptr;  // at its logical size: what every measurement uses
    int style = 0;               // kSynthBold, kSynthItalic
    FaceFile face;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

// The face table and fontconfig lookup (font_map.cpp); cached per (face, bold, italic).
const FaceFile& ResolveFace(const std::string& windowsFace, bool bold, bool italic);

// Maps and opens a LOGFONT (cached). Says once per run and face when a face is
// unknown here, and once per run when no font file exists at all.
const RealFont& Realize(const LOGFONTA& lf);

int Advance(SizedFont& font, unsigned char ch);
int TextWidth(SizedFont& font, const char* text, int length);
int MaxAdvance(SizedFont& font);

// The face of `font` opened at `scale` times its em (at least one pixel): what
// its text is drawn with at that display scale. Scale 1 is the font's own size;
// other sizes are cached for the latest three scales only, so that resizing a
// window back and forth finds its faces made and resizing it again and again
// does not pile them up.
SizedFont& AtScale(const RealFont& font, double scale);

// Draws `text` with its cell's top-left corner at canvas pixel (x, y), logical,
// into `surface`, which holds the canvas at `scale`; every pixel inside `clip`
// (the surface's pixels, already within it). Glyphs are rasterised at the scaled
// size and each is placed where its logical pen position scales to, so the text
// keeps its logical extent at every scale.
void DrawText(Surface& surface, const RECT& clip, double scale, int x, int y, const RealFont& font, const char* text,
              int length, COLORREF color);

// Whether text can be drawn at all: false, with the reason and the packages that
// bring fonts in `why`, when no font file can be found or opened. A window
// without text is no use to a pupil: the start-up refuses to open one.
bool CanDrawText(std::string& why);

// Forget which messages were already given (a new run gives them again) and end
// any simulation below.
void ResetFontMessages();

// For tests: act as if no font file were installed, until the next reset.
void SimulateNoFontFiles();

}  // namespace platform::fonts
