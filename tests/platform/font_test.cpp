// The font mapper and the text rasteriser: sizes, metrics, extents and pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core.h"
#include "platform/font.h"
#include "platform/report.h"
#include "platform/winapi.h"

namespace {

using platform::DefaultButtonFont;

// Draws text through the GDI calls into an in-memory frame and checks the result from two sides,
// the metrics reported and the pixels left behind. White is both the colour the frame is cleared
// to and the one Ink() skips, so whatever differs from it counts as drawn. Tests that look at
// several drawings in turn clear the frame in between, while the DC and its settings stay.
constexpr std::uint32_t kWhite = 0xFFFFFF;
// An arbitrary handle with no window created for it here; it ties the DCs to the runs that
// LastPaintRuns is asked for.
const HWND kWindow = reinterpret_cast<HWND>(std::uintptr_t{0x4343});

struct Box {
    // The starting values lose to the first pixel found: one at (12, 20) gives left 12, top 20,
    // right 13, bottom 21. With no pixel right stays -1, which is what empty() tests, and height()
    // has no meaning.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right and bottom excluded
    bool empty() const { return right < 0; }
    int height() const { return bottom - top; }
};

// A fresh platform, a 400 x 150 white frame and a DC over it.
class FontTest : public ::testing::Test {
protected:
    // The reset comes first, so the frame and the DC belong to the fresh platform. The DC's
    // rectangle matches the frame's 400 x 150.
    void SetUp() override {
        platform::ResetPlatform();
        Clear();
        hdc = platform::OpenDC(kWindow, POINT{0, 0}, RECT{0, 0, 400, 150}, true);
    }
    void TearDown() override {
        // A GDI object must not be deleted while a DC holds it, so a stock font takes the place of
        // the last one before the loop.
        if (selected != nullptr) SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        for (HFONT f : made) DeleteObject(f);
        platform::CloseDC(hdc);
    }

    static void Clear() { platform::Frame().Resize(400, 150, kWhite); }
    static std::uint32_t At(int x, int y) { return platform::Frame().At(x, y); }

    // Makes a font and selects it (released by the fixture).
    HFONT Use(const char* face, LONG height, LONG weight = 0) {
        // A negative height asks for an em, a positive one for a cell. The face name must fit
        // lfFaceName, 32 characters with the terminator, as lstrcpyA does not check.
        LOGFONTA lf{};
        lf.lfHeight = height;
        lf.lfWeight = weight;
        lf.lfCharSet = DEFAULT_CHARSET;
        lstrcpyA(lf.lfFaceName, face);
        HFONT font = CreateFontIndirectA(&lf);
        // A test may call this many times: the next SelectObject takes the earlier font out of the
        // DC, and the list keeps its handle until TearDown.
        made.push_back(font);
        SelectObject(hdc, font);
        selected = font;
        return font;
    }
    TEXTMETRICA Metrics() {
        TEXTMETRICA tm{};
        EXPECT_EQ(GetTextMetricsA(hdc, &tm), TRUE);
        return tm;
    }
    SIZE Extent(const std::string& text) {
        SIZE size{};
        EXPECT_EQ(GetTextExtentPoint32A(hdc, text.c_str(), static_cast<int>(text.size()), &size), TRUE);
        return size;
    }
    void Draw(int x, int y, const std::string& text) {
        TextOutA(hdc, x, y, text.c_str(), static_cast<int>(text.size()));
    }
    // The pixels that are not white.
    static Box Ink() {
        // Scans the whole frame. An opaque text's background box counts as ink too, so tests that
        // measure the letters themselves set TRANSPARENT first.
        Box b;
        const platform::Surface& f = platform::Frame();
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                if (f.At(x, y) != kWhite) {
                    b.left = std::min(b.left, x);
                    b.top = std::min(b.top, y);
                    b.right = std::max(b.right, x + 1);
                    b.bottom = std::max(b.bottom, y + 1);
                }
        return b;
    }

    HDC hdc = nullptr;
    HFONT selected = nullptr;
    std::vector<HFONT> made;
};

struct SizeCase {
    const char* face;
    LONG weight;
    int em;         // pixels: LOGFONT height -em
    double capLow;  // the capital H's height as a share of the em
    double capHigh;
};
// Weight 0 leaves the choice to the font mapper, and the tests expect it to come out as normal.
const SizeCase kSizes[] = {
    {"Times New Roman", 0, 32, 0.62, 0.70},   {"Times New Roman", 0, 61, 0.62, 0.70},
    {"Times New Roman", 700, 24, 0.62, 0.72}, {"Tahoma", 400, 16, 0.64, 0.75},
    {"Tahoma", 400, 21, 0.64, 0.75},          {"System", 700, 13, 0.64, 0.78},
};

TEST_F(FontTest, NegativeHeightIsTheEmInPixels) {
    for (const SizeCase& c : kSizes) {
        SCOPED_TRACE(std::string(c.face) + " -" + std::to_string(c.em));
        Clear();
        Use(c.face, -c.em, c.weight);
        const TEXTMETRICA tm = Metrics();
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        // Internal leading is the part of the cell beyond the em, so taking it off must give back
        // the size asked for, whatever the face's ascent and descent.
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, c.em);
        EXPECT_EQ(tm.tmWeight, c.weight >= 600 ? FW_BOLD : FW_NORMAL);

        SetBkMode(hdc, TRANSPARENT);
        Draw(10, 10, "H");
        const Box h = Ink();
        ASSERT_FALSE(h.empty());
        // For Times New Roman at 32 the bounds are 19.84 and 22.4, so the H must be 20 to 22
        // pixels high.
        EXPECT_GE(h.height(), c.capLow * c.em);
        EXPECT_LE(h.height(), c.capHigh * c.em);
        // The capital stands on the baseline, tmAscent below the top of the text.
        EXPECT_NEAR(h.bottom, 10 + tm.tmAscent, 1);
        EXPECT_GE(h.left, 10);
    }
}

TEST_F(FontTest, PositiveHeightIsTheCell) {
    struct Case {
        const char* face;
        LONG height;  // 0: the default cell
        int cell;
    };
    // Height 0 names no size, and the mapper is expected to choose a cell of 16.
    const Case cases[] = {{"Times New Roman", 36, 36}, {"Tahoma", 20, 20}, {"Times New Roman", 0, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height));
        Use(c.face, c.height);
        const TEXTMETRICA tm = Metrics();
        // The cell may come out one pixel short but not larger: asking for 36 allows 35 or 36, so
        // text laid out for the cell still fits.
        EXPECT_LE(tm.tmHeight, c.cell);
        EXPECT_GE(tm.tmHeight, c.cell - 1);
        // Some leading must remain, which shows that the height was taken as the cell and not as
        // the em.
        EXPECT_GT(tm.tmInternalLeading, 0);
    }
}

TEST_F(FontTest, MetricsAgreeWithExtents) {
    for (const SizeCase& c : kSizes) {
        SCOPED_TRACE(std::string(c.face) + " -" + std::to_string(c.em));
        Use(c.face, -c.em, c.weight);
        const TEXTMETRICA tm = Metrics();
        EXPECT_EQ(tm.tmAveCharWidth, Extent("x").cx);
        EXPECT_GE(tm.tmMaxCharWidth, Extent("W").cx);
        EXPECT_GE(tm.tmMaxCharWidth, Extent("M").cx);
        // The empty string is measured as well: its width is the empty sum, 0, but its height is
        // still a full line.
        for (const std::string text : {"Buenos Aires", "7 x 8 = 56", "Wellington, New Zealand", ""}) {
            const SIZE whole = Extent(text);
            int sum = 0;
            for (char ch : text) sum += Extent(std::string(1, ch)).cx;
            EXPECT_EQ(whole.cx, sum) << '"' << text << '"';
            EXPECT_EQ(whole.cy, tm.tmHeight) << '"' << text << '"';
        }
    }
    // A missing result, or a null text with a count above zero, must be refused by returning
    // FALSE.
    EXPECT_EQ(GetTextExtentPoint32A(hdc, "abc", 3, nullptr), FALSE);
    SIZE size{};
    EXPECT_EQ(GetTextExtentPoint32A(hdc, nullptr, 2, &size), FALSE);
}

// Glyphs are set by their advances: a word looks exactly like its letters drawn one by
// one at the running sum of their widths (no kerning, no overhang counted).
TEST_F(FontTest, GlyphsArePlacedByTheirAdvances) {
    Use("Times New Roman", -32);
    // With opaque text each letter's box could paint over the overhang of the letter before it,
    // and the two pictures would differ.
    SetBkMode(hdc, TRANSPARENT);
    // AV, VA and Wa are pairs that kerning would pull together, so a rasteriser that kerned would
    // fail here.
    const std::string word = "AVATAR Wave";
    Draw(10, 20, word);
    // A copy, since the frame is cleared and drawn again before the comparison.
    const std::vector<std::uint32_t> whole = platform::Frame().pixels;
    Clear();
    int x = 10;
    for (char ch : word) {
        Draw(x, 20, std::string(1, ch));
        x += Extent(std::string(1, ch)).cx;
    }
    EXPECT_TRUE(whole == platform::Frame().pixels);
    EXPECT_EQ(x - 10, Extent(word).cx);
}

TEST_F(FontTest, OpaqueTextSitsOnABoxOfTheBackgroundColour) {
    // The background mode is left alone: a new DC is opaque, which is what this test needs.
    Use("Times New Roman", -24);
    // RGB() keeps red in the low byte, while a frame pixel is 0xRRGGBB, so the yellow below reads
    // back as 0xFFFF00 and this blue as 0x0000FF.
    SetTextColor(hdc, RGB(0, 0, 255));
    SetBkColor(hdc, RGB(255, 255, 0));
    Draw(20, 30, "Oslo");
    const SIZE size = Extent("Oslo");
    const Box all = Ink();
    EXPECT_EQ(all.left, 20);
    EXPECT_EQ(all.top, 30);
    EXPECT_EQ(all.right, 20 + size.cx);
    EXPECT_EQ(all.bottom, 30 + size.cy);
    EXPECT_EQ(At(20, 30), 0xFFFF00u) << "the box's corner is the background colour";
    // The box ends before 20 + cx and 30 + cy, so its last pixel is one less on both axes.
    EXPECT_EQ(At(19 + size.cx, 29 + size.cy), 0xFFFF00u);
    bool fullInk = false;
    for (int y = all.top; y < all.bottom; ++y)
        for (int x = all.left; x < all.right; ++x) {
            const std::uint32_t p = At(x, y);
            fullInk = fullInk || p == 0x0000FFu;
            // Every pixel lies between the background (yellow) and the text colour (blue).
            const int r = static_cast<int>((p >> 16) & 0xFF), g = static_cast<int>((p >> 8) & 0xFF);
            const int b = static_cast<int>(p & 0xFF);
            // Yellow has r = g = 255 and b = 0, blue the reverse. A pixel covered by a share a has
            // r = g = 255(1 - a) and b = 255a, so r + b stays 255; at half coverage that is about
            // 127 and 128. The tolerance of 1 is for rounding.
            EXPECT_EQ(r, g) << x << "," << y;
            EXPECT_NEAR(r + b, 255, 1) << x << "," << y;
        }
    EXPECT_TRUE(fullInk) << "the strokes are in the text colour";
}

TEST_F(FontTest, TransparentTextDrawsNoBox) {
    Use("Times New Roman", -24);
    SetTextColor(hdc, RGB(255, 0, 0));
    // The background colour is set although it must not show: a yellow pixel further down would
    // betray a box.
    SetBkColor(hdc, RGB(255, 255, 0));
    SetBkMode(hdc, TRANSPARENT);
    Draw(20, 30, "Oslo");
    const Box ink = Ink();
    ASSERT_FALSE(ink.empty());
    EXPECT_GT(ink.left, 20) << "O has a left side bearing";
    EXPECT_GT(ink.top, 30) << "the capital is lower than the ascent";
    EXPECT_EQ(At(20, 30), kWhite);
    bool red = false;
    for (int y = ink.top; y < ink.bottom; ++y)
        for (int x = ink.left; x < ink.right; ++x) {
            EXPECT_NE(At(x, y), 0xFFFF00u) << x << "," << y;
            red = red || At(x, y) == 0xFF0000u;
        }
    EXPECT_TRUE(red);
}

TEST_F(FontTest, TextIsClippedToTheDc) {
    // The clip rectangle is narrower than the frame, and its right edge, 30, is excluded, so
    // column 29 is the last that may be painted.
    HDC clipped = platform::OpenDC(kWindow, POINT{0, 0}, RECT{0, 0, 30, 150}, false);
    LOGFONTA lf{};
    lf.lfHeight = -40;
    lstrcpyA(lf.lfFaceName, "Times New Roman");
    HFONT font = CreateFontIndirectA(&lf);
    SelectObject(clipped, font);
    TextOutA(clipped, 10, 10, "Madrid", 6);
    // A start far to the left of the frame puts letters at negative x, which must be cut off as
    // well.
    TextOutA(clipped, -200, 60, "Madrid", 6);
    // Closing the DC before deleting the font means that no DC still holds it.
    platform::CloseDC(clipped);
    DeleteObject(font);
    const Box ink = Ink();
    ASSERT_FALSE(ink.empty());
    EXPECT_LE(ink.right, 30);
}

TEST_F(FontTest, LatinOneBytesAreCharacters) {
    Use("Times New Roman", -40);
    SetBkMode(hdc, TRANSPARENT);
    Draw(10, 10, "A");
    const Box a = Ink();
    Clear();
    // The byte 0xC5 must be taken as one Latin-1 character. The ring raises the top, while the
    // baseline and the advance stay those of the plain A.
    Draw(10, 10, "\xC5");  // A with a ring
    const Box ring = Ink();
    ASSERT_FALSE(ring.empty());
    EXPECT_LT(ring.top, a.top);
    EXPECT_EQ(ring.bottom, a.bottom);
    EXPECT_EQ(Extent("\xC5").cx, Extent("A").cx);
}

TEST_F(FontTest, WindowsFacesMapToInstalledFamilies) {
    struct Case {
        const char* face;
        bool bold;
        const char* family;
        const char* fileHas;
    };
    const Case cases[] = {
        {"Times New Roman", false, "Liberation Serif", "LiberationSerif-Regular"},
        {"times new roman", true, "Liberation Serif", "LiberationSerif-Bold"},
        {"Tahoma", false, "Liberation Sans", "LiberationSans-Regular"},
        {"System", true, "Liberation Sans", "LiberationSans-Bold"},
        {"DejaVu Serif", false, "DejaVu Serif", "DejaVuSerif"},
        {"", false, "Liberation Sans", "LiberationSans-Regular"},
    };
    for (const Case& c : cases) {
        // Names match without regard to case, an installed family maps to itself, and an empty
        // name gets the sans without counting as a fallback. Bold must come from a real bold file,
        // hence synthBold is false. The test needs the Liberation and DejaVu fonts installed.
        const platform::fonts::FaceFile& file = platform::fonts::ResolveFace(c.face, c.bold, false);
        EXPECT_EQ(file.family, c.family) << '"' << c.face << '"';
        EXPECT_NE(file.path.find(c.fileHas), std::string::npos) << '"' << c.face << "\": " << file.path;
        EXPECT_FALSE(file.fellBack) << '"' << c.face << '"';
        EXPECT_FALSE(file.synthBold) << '"' << c.face << '"';
    }
}

TEST_F(FontTest, AnUnknownFaceFallsBackToTheSansWithOneMessagePerRun) {
    // The prefix stops at the parenthesis, so the test does not depend on what the message puts
    // after it.
    const std::string said = "font: no installed face for \"Comic Nowhere\"; using Liberation Sans (";
    auto countSaid = [&](const std::vector<std::string>& reports) {
        return std::count_if(reports.begin(), reports.end(),
                             [&](const std::string& line) { return line.starts_with(said); });
    };
    Use("Comic Nowhere", -20);
    SetBkMode(hdc, TRANSPARENT);
    Draw(10, 10, "Lima");
    // Another size of the same missing face must not repeat the message.
    Use("Comic Nowhere", -30);
    Draw(10, 50, "Lima");
    Use("", -20);
    Draw(10, 90, "Lima");
    std::vector<std::string> reports = platform::Reports();
    EXPECT_EQ(countSaid(reports), 1) << testing::PrintToString(reports);
    EXPECT_TRUE(std::none_of(reports.begin(), reports.end(),
                             [](const std::string& line) { return line.find("\"\"") != std::string::npos; }))
        << "an empty face asks for the default: " << testing::PrintToString(reports);
    EXPECT_FALSE(Ink().empty()) << "the stand-in face draws";

    // The next run says it again.
    TearDown();
    // The fixture's TearDown has just deleted these fonts and will run again when the test ends,
    // so the old handles must be forgotten or they would be deleted twice.
    made.clear();
    selected = nullptr;
    SetUp();
    Use("Comic Nowhere", -20);
    Draw(10, 10, "Lima");
    reports = platform::Reports();
    EXPECT_EQ(countSaid(reports), 1) << testing::PrintToString(reports);
}

TEST_F(FontTest, WithoutFontFilesTextIsMeasuredButNotDrawn) {
    platform::fonts::SimulateNoFontFiles();
    SetBkColor(hdc, RGB(255, 255, 0));
    Use("Times New Roman", -32);
    Draw(10, 10, "Rome");
    Use("Tahoma", -16);
    Draw(10, 60, "Rome");
    const std::vector<std::string> reports = platform::Reports();
    const TEXTMETRICA tm = Metrics();
    // The font still selected is the Tahoma at -16, so the em must be 16 even with no file to read
    // it from.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 16);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    // Four letters at an em of 16 must measure between 16 and 64 pixels, so on average wider than
    // a quarter of an em and narrower than a whole one.
    EXPECT_GT(Extent("Rome").cx, 4 * 4);
    EXPECT_LT(Extent("Rome").cx, 4 * 16);
    const std::string said = "font: no font file found for \"Times New Roman\"";
    ASSERT_EQ(reports.size(), 1u) << "said once: " << testing::PrintToString(reports);
    EXPECT_TRUE(reports[0].starts_with(said)) << reports[0];
    // The opaque boxes are still painted, the letters are not.
    const Box ink = Ink();
    EXPECT_EQ(ink.left, 10);
    EXPECT_EQ(ink.top, 10);
    int letters = 0;
    // White is the cleared frame and yellow the boxes; a pixel of another colour would be part of
    // a letter.
    for (std::uint32_t p : platform::Frame().pixels) letters += p != kWhite && p != 0xFFFF00u ? 1 : 0;
    EXPECT_EQ(letters, 0);
    // Both Draw calls leave a run for the window, even though no glyph was painted.
    EXPECT_EQ(platform::LastPaintRuns(kWindow).size(), 2u);
}

// The default button font stands in for the 8 x 16 dialog-unit system font: a bold sans
// whose letters average about 8 pixels.
// A window resized back and forth (maximised and back, to scale 1 and back) finds
// the faces of its sizes made; one resized through many sizes keeps those of the
// latest three scales other than 1 only.
TEST_F(FontTest, TheFacesOfTheLatestThreeScalesAreKept) {
    LOGFONTA lf{};
    lf.lfHeight = -16;
    lstrcpyA(lf.lfFaceName, "Tahoma");
    const platform::fonts::RealFont& real = platform::fonts::Realize(lf);
    const RECT all{0, 0, 400, 150};
    auto drawAt = [&](double scale) {
        platform::fonts::DrawText(platform::Frame(), all, scale, 10, 10, real, "A", 1, RGB(0, 0, 0));
    };
    // An 'A' drawn at this scale is marked rendered, which tells a face that was kept from one
    // that AtScale has just made afresh.
    auto madeAt = [&](double scale) { return platform::fonts::AtScale(real, scale).glyphs['A'].rendered; };
    drawAt(2.25);
    drawAt(1.0);
    EXPECT_TRUE(madeAt(2.25)) << "kept over scale 1";
    drawAt(1.5);
    drawAt(2.0);
    // Scale 1 takes no place among the three, so 2.25, 1.5 and 2.0 are held at this point.
    EXPECT_TRUE(madeAt(2.25)) << "one of the latest three";
    drawAt(3.5);
    drawAt(1.75);
    // The third new scale fills the last place: 3.5, 1.75 and 2.5 are now held, and 2.25 has to
    // go.
    drawAt(2.5);
    EXPECT_FALSE(madeAt(2.25)) << "let go after three others";
}

TEST_F(FontTest, TheDefaultButtonFontIsABoldSansOfSystemWidth) {
    LOGFONTA lf{};
    ASSERT_TRUE(platform::DescribeFont(DefaultButtonFont(), &lf));
    EXPECT_STREQ(lf.lfFaceName, "System");
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    SelectObject(hdc, DefaultButtonFont());
    const TEXTMETRICA tm = Metrics();
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_GE(tm.tmHeight, 14);
    EXPECT_LE(tm.tmHeight, 16);
    const double perLetter = Extent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz").cx / 52.0;
    // Over 52 letters this allows a total width of 390 to 442 pixels.
    EXPECT_NEAR(perLetter, 8.0, 0.5);
}

}  // namespace
