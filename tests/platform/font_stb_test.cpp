// The browser's rasteriser (stb_truetype) held against the desktop's (SDL_ttf) on
// the faces and sizes the games use: the metrics the layout depends on are the
// same, and each glyph lies in the same place with nearly the same coverage.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/font.h"
#include "platform/font_raster.h"

namespace {

using platform::fonts::GlyphImage;
using platform::fonts::RasterFace;

const std::string kLiberation = "/usr/share/fonts/truetype/liberation2/";
const char* const kFaces[] = {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationSans-Regular.ttf",
                              "LiberationSans-Bold.ttf", "LiberationSerif-Italic.ttf"};
// The ems the games' fonts open at, from the smallest button caption to the headings
// at display scale 2.
const int kEms[] = {9, 11, 12, 13, 14, 16, 18, 20, 24, 27, 32, 40, 53, 64, 80};

bool Installed(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

struct Pair {
    std::unique_ptr<RasterFace> sdl;
    std::unique_ptr<RasterFace> stb;
};

Pair Open(const std::string& path, int em) {
    std::string why;
    Pair p;
    EXPECT_TRUE(platform::fonts::SdlTtfRasteriser().Ready(why)) << why;
    p.sdl = platform::fonts::SdlTtfRasteriser().Open(path, em, 0, why);
    EXPECT_NE(p.sdl, nullptr) << why;
    p.stb = platform::fonts::StbRasteriser().Open(path, em, 0, why);
    EXPECT_NE(p.stb, nullptr) << why;
    return p;
}

// A glyph's total coverage and its centre of ink in pen coordinates (x right of
// the pen, y down from the baseline).
struct Ink {
    double sum = 0, x = 0, y = 0;
};
Ink InkOf(const GlyphImage& g) {
    Ink ink;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const double a = g.alpha[static_cast<std::size_t>(y) * g.width + x] / 255.0;
            ink.sum += a;
            ink.x += a * (x - g.originX + 0.5);
            ink.y += a * (y - g.originY + 0.5);
        }
    if (ink.sum > 0) {
        ink.x /= ink.sum;
        ink.y /= ink.sum;
    }
    return ink;
}

TEST(StbRasteriser, MetricsMatchSdlTtf) {
    for (const char* file : kFaces) {
        const std::string path = kLiberation + file;
        if (!Installed(path)) GTEST_SKIP() << path << " is not installed";
        for (int em : kEms) {
            SCOPED_TRACE(std::string(file) + " at " + std::to_string(em));
            Pair p = Open(path, em);
            ASSERT_TRUE(p.sdl && p.stb);
            EXPECT_EQ(p.stb->Ascent(), p.sdl->Ascent());
            EXPECT_EQ(p.stb->Descent(), p.sdl->Descent());
            int off = 0;
            for (unsigned ch = 32; ch < 256; ++ch) {
                if (ch >= 127 && ch < 160) continue;
                int a = 0, b = 0;
                ASSERT_TRUE(p.sdl->Advance(ch, a));
                ASSERT_TRUE(p.stb->Advance(ch, b));
                if (a != b) ++off;
                EXPECT_LE(std::abs(a - b), 0) << "advance of " << ch;
            }
            EXPECT_EQ(off, 0);
        }
    }
}

// Hinting snaps stems, edges and small marks to whole pixels, which moves a glyph's
// ink by up to a pixel and a half (two below 16 pixels) and changes how much of it
// one glyph has (a thin stem made a whole pixel), but hardly the ink of a text:
// over the whole character set the amounts agree within a tenth (a fifth at 9 pixels).
TEST(StbRasteriser, GlyphsLieWhereSdlTtfPutsThem) {
    for (const char* file : kFaces) {
        const std::string path = kLiberation + file;
        if (!Installed(path)) GTEST_SKIP() << path << " is not installed";
        for (int em : kEms) {
            Pair p = Open(path, em);
            ASSERT_TRUE(p.sdl && p.stb);
            double worstShift = 0, sdlInk = 0, stbInk = 0;
            for (unsigned ch = 33; ch < 256; ++ch) {
                if (ch >= 127 && ch < 161) continue;
                SCOPED_TRACE(std::string(file) + " at " + std::to_string(em) + ": " + std::to_string(ch));
                GlyphImage a, b;
                if (!p.sdl->Render(ch, a)) continue;  // nothing to draw (the soft hyphen)
                ASSERT_TRUE(p.stb->Render(ch, b));
                const Ink ia = InkOf(a), ib = InkOf(b);
                if (ia.sum == 0) {
                    EXPECT_EQ(ib.sum, 0);
                    continue;
                }
                const double shift = std::max(std::abs(ia.x - ib.x), std::abs(ia.y - ib.y));
                worstShift = std::max(worstShift, shift);
                sdlInk += ia.sum;
                stbInk += ib.sum;
                EXPECT_LE(shift, em >= 16 ? 1.5 : 2.0);
            }
            const double amount = std::abs(sdlInk - stbInk) / sdlInk;
            EXPECT_LE(amount, em >= 11 ? 0.1 : 0.2) << file << " at " << em;
            std::printf("%s at %d: centres within %.2f px, ink within %.1f %%\n", file, em, worstShift, amount * 100);
        }
    }
}

}  // namespace
