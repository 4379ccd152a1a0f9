// The font makers and the paint pattern's clean-up.
#include <gtest/gtest.h>

#include "shell/test_game.h"

namespace shelltest {
namespace {

// One row of the table below: a resolution, a size in tenths of a point, and the lfHeight that
// must come out.
struct PointFontCase {
    int dpi;
    int tenths;
    // Negative, which in a LOGFONT means the character height and not the cell height. For 280
    // tenths at 120 dpi, 280 * 120 / 72 is 466 after truncation, and 46.6 rounds to 47, so -47.
    LONG height;
};

// The heights of painted texts: -(tenths * dpi / 72, truncated, / 10, rounded).
constexpr PointFontCase kPointFontCases[] = {
    {96, 240, -32},  {96, 180, -24},  {96, 120, -16},  {96, 280, -37},  {96, 460, -61},
    {120, 240, -40}, {120, 180, -30}, {120, 120, -20}, {120, 280, -47}, {120, 460, -77},
};

TEST_F(ShellTest, MakePointFontHeights) {
    for (const PointFontCase& c : kPointFontCases) {
        harness::Options options;
        options.dpi = c.dpi;
        // The resolution is fixed when the program is built, so each case needs its own. The font
        // and the DC are given back before it goes out of scope at the end of the pass.
        harness::Program program(TestWinMain, options);
        HDC hdc = GetDC(program.MainWindow());
        HFONT font = shell::MakePointFont(hdc, "Times New Roman", c.tenths, 0, 0, true);
        LOGFONTA lf{};
        // Stops here on failure, since the checks below would otherwise read the zeroed lf.
        ASSERT_TRUE(platform::DescribeFont(font, &lf));
        EXPECT_EQ(lf.lfHeight, c.height) << c.tenths << " tenths at " << c.dpi << " dpi";
        EXPECT_EQ(lf.lfWidth, 0);
        EXPECT_EQ(lf.lfWeight, 0);
        EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
        EXPECT_STREQ(lf.lfFaceName, "Times New Roman");
        DeleteObject(font);
        ReleaseDC(program.MainWindow(), hdc);
    }
}

TEST_F(ShellTest, MakePointFontAttributeBits) {
    harness::Program program(TestWinMain);
    HDC hdc = GetDC(program.MainWindow());
    HFONT font = shell::MakePointFont(
        hdc, "Times New Roman", 240, 0,
        shell::kFontBold | shell::kFontItalic | shell::kFontUnderline | shell::kFontStrikeOut, true);
    LOGFONTA lf{};
    ASSERT_TRUE(platform::DescribeFont(font, &lf));
    // 700 is FW_BOLD. Without the bold bit the weight stays 0, as the heights test checks.
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfStrikeOut, 1);
    DeleteObject(font);
    ReleaseDC(program.MainWindow(), hdc);
}

TEST_F(ShellTest, MakePointFontLeavesTheDeviceContextAsItWas) {
    harness::Program program(TestWinMain);
    HDC hdc = GetDC(program.MainWindow());
    // Origins other than zero, so that a call that merely reset them to 0 would be noticed.
    SetViewportOrgEx(hdc, 7, 9, nullptr);
    SetWindowOrgEx(hdc, 3, 4, nullptr);
    const int modeBefore = GetGraphicsMode(hdc);
    // SelectObject returns the font it replaces. Selecting a stock font and then putting the old
    // one back is how the test learns which font the DC holds.
    HGDIOBJ fontBefore = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    SelectObject(hdc, fontBefore);
    // Counted just before the call, so the difference afterwards comes from MakePointFont alone.
    const int liveBefore = program.LiveGdiObjects();

    HFONT font = shell::MakePointFont(hdc, "Times New Roman", 240, 100, 0, true);

    POINT viewport{};
    POINT origin{};
    GetViewportOrgEx(hdc, &viewport);
    GetWindowOrgEx(hdc, &origin);
    EXPECT_EQ(viewport.x, 7);
    EXPECT_EQ(viewport.y, 9);
    EXPECT_EQ(origin.x, 3);
    EXPECT_EQ(origin.y, 4);
    EXPECT_EQ(GetGraphicsMode(hdc), modeBefore);
    // Selecting fontBefore again returns whatever was selected until now, so getting the same
    // handle back proves that the new font was not left in the DC. It can therefore be deleted
    // below.
    EXPECT_EQ(SelectObject(hdc, fontBefore), fontBefore) << "the DC's font changed";
    // A width asked for makes the font twice and keeps only the second.
    EXPECT_EQ(program.LiveGdiObjects(), liveBefore + 1);
    LOGFONTA lf{};
    ASSERT_TRUE(platform::DescribeFont(font, &lf));
    EXPECT_GT(lf.lfWidth, 0);
    DeleteObject(font);
    ReleaseDC(program.MainWindow(), hdc);
}

// The height is size * dpi / divisor, rounded to nearest and negated: 42 * 96 / 75 = 53.76 gives
// -54, and 17 * 120 / 96 = 21.25 gives -21. With the divisor 72 the size is in points; a larger
// divisor makes the font smaller.
struct ButtonFontCase {
    int dpi;
    int size;
    int divisor;
    LONG height;
};

constexpr ButtonFontCase kButtonFontCases[] = {
    {96, 17, 96, -17}, {96, 28, 96, -28}, {96, 42, 72, -56},  {96, 42, 75, -54},
    {96, 17, 73, -22}, {96, 24, 72, -32}, {120, 17, 96, -21}, {120, 24, 72, -40},
};

TEST_F(ShellTest, ButtonFontHeights) {
    for (const ButtonFontCase& c : kButtonFontCases) {
        harness::Options options;
        options.dpi = c.dpi;
        harness::Program program(TestWinMain, options);
        // No device context is passed, yet the result depends on the resolution: size 17 over 96
        // gives 17 at 96 dpi and 21 at 120. The program with that dpi must be running first.
        HFONT font = shell::ButtonFont(c.size, c.divisor);
        LOGFONTA lf{};
        ASSERT_TRUE(platform::DescribeFont(font, &lf));
        EXPECT_EQ(lf.lfHeight, c.height) << "size " << c.size << " over " << c.divisor << " at " << c.dpi << " dpi";
        EXPECT_EQ(lf.lfWeight, 400);
        EXPECT_STREQ(lf.lfFaceName, "Tahoma");
        DeleteObject(font);
    }
}

// Repaints of every screen make and delete their fonts and brushes each time.
TEST_F(ShellTest, RepaintsLeaveNoGdiObjectsBehind) {
    harness::Program program(TestWinMain);
    auto repaintMany = [&](const char* screen) {
        // Counted anew for each screen, as the screens differ in the controls they hold. One
        // object lost per paint would show up as 1000 more.
        const int live = program.LiveGdiObjects();
        for (int i = 0; i < 1000; ++i) {
            InvalidateRect(program.MainWindow(), nullptr, TRUE);
            // Must stay inside the loop. Windows merges invalid areas and sends WM_PAINT when the
            // queue is otherwise empty, so 1000 invalidations followed by one pump would give a
            // single paint.
            program.PumpUntilIdle();
        }
        EXPECT_EQ(program.LiveGdiObjects(), live) << "after 1000 repaints of the " << screen << " screen";
    };
    repaintMany("Setup");
    program.Click(kStart);
    program.Advance(shell::kSettleMs);
    program.Click(kPrompt0);  // a prompt chosen: the header shows a text
    repaintMany("Board");
    // Prompt 0 is still chosen from before the repaints, so this answer completes the first pair.
    program.Click(kAnswer0);
    program.Click(kPrompt0 + 1);
    program.Click(kAnswer0 + 1);
    program.Click(kPrompt0 + 2);
    program.Click(kAnswer0 + 2);
    // Without this stop, a game that did not finish would have its Board repainted again under the
    // name Finished.
    ASSERT_EQ(shell::Shell().screen, shell::Screen::Finished);
    repaintMany("Finished");
}

}  // namespace
}  // namespace shelltest
