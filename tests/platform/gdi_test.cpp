// GDI objects, device contexts, fills, origins and the text record.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/core.h"
#include "platform/winapi.h"

namespace {

using platform::DefaultButtonFont;

// Frame pixels are 0xRRGGBB, while a COLORREF keeps red in its low byte. White reads the same in
// both orders, so it can be compared with either.
constexpr std::uint32_t kWhite = 0xFFFFFF;
// No window is created for this handle. It serves as the target given to OpenDC and as the key
// under which LastPaintRuns files the text.
const HWND kWindow = reinterpret_cast<HWND>(std::uintptr_t{0x4242});

// A fresh platform, a 200 x 120 white frame and a DC over all of it.
class GdiTest : public ::testing::Test {
protected:
    // The platform is reset before the frame is sized and the DC opened, so neither is lost to the
    // reset. The final true opens the DC as a paint, which also starts the text record of kWindow
    // afresh.
    void SetUp() override {
        platform::ResetPlatform();
        platform::Frame().Resize(200, 120, kWhite);
        hdc = platform::OpenDC(kWindow, POINT{0, 0}, RECT{0, 0, 200, 120}, true);
    }
    // A test may have closed this DC already through ResetGdi, so CloseDC has to accept a handle
    // that is no longer open.
    void TearDown() override { platform::CloseDC(hdc); }

    static std::uint32_t At(int x, int y) { return platform::Frame().At(x, y); }
    // Pixels inside `r` (frame pixels) that are not white.
    static int Painted(const RECT& r) {
        // Right and bottom are exclusive, as in FillRect. The rectangle is not clipped here, so
        // callers pass one that lies inside the frame.
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += At(x, y) != kWhite ? 1 : 0;
        return n;
    }
    // The size repeats the one in SetUp; a test that gave the frame another size would need its
    // own rectangle.
    static int PaintedAnywhere() { return Painted(RECT{0, 0, 200, 120}); }

    HDC hdc = nullptr;
};

TEST_F(GdiTest, StockObjectsAreFixedUncountedAndSurviveDeleteObject) {
    // The tests compare against this starting count rather than zero, so they do not depend on
    // whether stock objects are part of it.
    const int live = platform::LiveGdiObjects();
    for (int which : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, SYSTEM_FONT, DEFAULT_GUI_FONT}) {
        HGDIOBJ obj = GetStockObject(which);
        ASSERT_NE(obj, nullptr) << "stock object " << which;
        EXPECT_EQ(GetStockObject(which), obj) << "stock object " << which;
        // Deleting a stock object reports success but does nothing: the next lookup still gives
        // the same handle and the count at the end is unchanged.
        EXPECT_EQ(DeleteObject(obj), TRUE) << "stock object " << which;
        EXPECT_EQ(GetStockObject(which), obj) << "stock object " << which << " after DeleteObject";
    }
    EXPECT_EQ(platform::LiveGdiObjects(), live);
    // An index that stands for no supported object gives null, not some default object.
    EXPECT_EQ(GetStockObject(12), nullptr);
    EXPECT_EQ(GetStockObject(-1), nullptr);
    EXPECT_EQ(DefaultButtonFont(), GetStockObject(SYSTEM_FONT));
}

TEST_F(GdiTest, MadeObjectsAreCountedUntilDeletedOnce) {
    const int live = platform::LiveGdiObjects();
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    LOGFONTA lf{};
    lf.lfHeight = -20;
    lstrcpyA(lf.lfFaceName, "Times New Roman");
    HFONT font = CreateFontIndirectA(&lf);
    ASSERT_NE(brush, nullptr);
    ASSERT_NE(font, nullptr);
    EXPECT_NE(brush, font);
    // One brush and one font were made, so the count is exactly two higher. Filling in the
    // LOGFONTA makes no object by itself.
    EXPECT_EQ(platform::LiveGdiObjects(), live + 2);

    EXPECT_EQ(DeleteObject(brush), TRUE);
    EXPECT_EQ(DeleteObject(font), TRUE);
    EXPECT_EQ(platform::LiveGdiObjects(), live);
    // A second delete must fail without lowering the count again, otherwise the count would end at
    // live - 2 and hide a real leak elsewhere.
    EXPECT_EQ(DeleteObject(brush), FALSE) << "double delete";
    EXPECT_EQ(DeleteObject(font), FALSE) << "double delete";
    EXPECT_EQ(platform::LiveGdiObjects(), live);

    // Stale handles are rejected everywhere, and the next object gets a new handle.
    EXPECT_EQ(SelectObject(hdc, font), nullptr);
    EXPECT_FALSE(platform::DescribeFont(font, &lf));
    RECT all{0, 0, 200, 120};
    // A deleted brush makes FillRect return 0 and leaves the frame white, so a stale handle does
    // not fall back to some other brush.
    EXPECT_EQ(FillRect(hdc, &all, brush), 0);
    EXPECT_EQ(PaintedAnywhere(), 0);
    HBRUSH again = CreateSolidBrush(RGB(1, 2, 3));
    // The colour is the same as before but the handle differs, so an old copy of the first handle
    // does not come to name the new brush.
    EXPECT_NE(again, brush);
    EXPECT_EQ(DeleteObject(again), TRUE);
    EXPECT_EQ(DeleteObject(nullptr), FALSE);
    EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
}

TEST_F(GdiTest, SelectObjectReturnsThePreviousObjectOfItsKind) {
    LOGFONTA lf{};
    lf.lfHeight = -16;
    HFONT font = CreateFontIndirectA(&lf);
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    // A fresh DC holds the default button font and the white brush. Each call returns what it
    // replaced among objects of its own kind, so selecting the font does not disturb the brush
    // that the next line gets back.
    EXPECT_EQ(SelectObject(hdc, font), DefaultButtonFont());
    EXPECT_EQ(SelectObject(hdc, brush), GetStockObject(WHITE_BRUSH));
    // Putting stock objects back also frees the made ones: DeleteObject refuses an object that is
    // still selected.
    EXPECT_EQ(SelectObject(hdc, GetStockObject(SYSTEM_FONT)), font);
    EXPECT_EQ(SelectObject(hdc, GetStockObject(BLACK_BRUSH)), brush);
    EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(std::uintptr_t{77}), font), nullptr) << "unknown DC";
    DeleteObject(font);
    DeleteObject(brush);
}

TEST_F(GdiTest, AnObjectSelectedIntoADcIsNotDeleted) {
    LOGFONTA lf{};
    lf.lfHeight = -16;
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ previous = SelectObject(hdc, font);
    // The refusal has no side effect. The font can still be described, and it is not deleted later
    // by itself: once it is deselected, the caller has to call DeleteObject again.
    EXPECT_EQ(DeleteObject(font), FALSE);
    EXPECT_TRUE(platform::DescribeFont(font, &lf));
    SelectObject(hdc, previous);
    EXPECT_EQ(DeleteObject(font), TRUE);
}

TEST_F(GdiTest, FillRectFillsLeftAndTopButNotRightAndBottom) {
    HBRUSH brush = CreateSolidBrush(RGB(0x10, 0x20, 0x30));
    // Columns 10 to 29 and rows 20 to 24 are filled, which is 20 * 5 = 100 pixels. The four probes
    // below sit on either side of the bottom right corner and at the top left one.
    RECT r{10, 20, 30, 25};
    EXPECT_NE(FillRect(hdc, &r, brush), 0);
    // RGB(0x10, 0x20, 0x30) is the COLORREF 0x302010, so the fill has to swap red and blue to
    // store 0x102030.
    EXPECT_EQ(At(10, 20), 0x102030u);
    EXPECT_EQ(At(29, 24), 0x102030u);
    EXPECT_EQ(At(30, 24), kWhite);
    EXPECT_EQ(At(29, 25), kWhite);
    EXPECT_EQ(Painted(RECT{0, 0, 200, 120}), 20 * 5);
    DeleteObject(brush);

    RECT all{0, 0, 200, 120};
    // Resizing to the same size also repaints everything white, which wipes the 100 pixels from
    // above before the next count.
    platform::Frame().Resize(200, 120, kWhite);
    // The return value tells drawing nothing from failing: the null brush succeeds with a nonzero
    // result, the font handle gives 0.
    EXPECT_NE(FillRect(hdc, &all, GetStockObject(NULL_BRUSH)), 0);
    EXPECT_EQ(PaintedAnywhere(), 0) << "the null brush draws nothing";
    EXPECT_EQ(FillRect(hdc, &all, GetStockObject(SYSTEM_FONT)), 0) << "a font is no brush";
}

TEST_F(GdiTest, DrawingStaysInsideTheClipAndTheFrame) {
    HDC clipped = platform::OpenDC(kWindow, POINT{0, 0}, RECT{10, 10, 50, 40}, false);
    RECT huge{-1000, -1000, 1000, 1000};
    FillRect(clipped, &huge, GetStockObject(BLACK_BRUSH));
    // The clip spans 50 - 10 = 40 columns and 40 - 10 = 30 rows, so 1200 pixels are painted
    // however large the rectangle is.
    EXPECT_EQ(PaintedAnywhere(), 40 * 30);
    EXPECT_EQ(Painted(RECT{10, 10, 50, 40}), 40 * 30);
    platform::FillColor(clipped, huge, RGB(255, 0, 0));
    platform::FillDisc(clipped, huge, RGB(0, 255, 0));
    SelectObject(clipped, GetStockObject(DEFAULT_GUI_FONT));
    // The text starts left of both the frame and the clip. Only leaks are looked for, not whether
    // any glyph shows inside the clip.
    TextOutA(clipped, -30, 5, "clipped text", 12);
    // Whatever is painted in the frame minus what is painted inside the clip leaves the pixels
    // that escaped it, and there must be none.
    EXPECT_EQ(PaintedAnywhere() - Painted(RECT{10, 10, 50, 40}), 0);
    platform::CloseDC(clipped);

    // A clip reaching past the frame: no pixel outside the frame is touched (no crash).
    HDC wide = platform::OpenDC(kWindow, POINT{150, 100}, RECT{-50, -50, 400, 400}, false);
    // Logical (0, 0) is frame pixel (150, 100), so the rectangle still covers the whole frame.
    // That pixel (0, 0) gets painted shows that the clip is given in frame pixels: measured from
    // the DC's origin it would begin at (100, 50).
    FillRect(wide, &huge, GetStockObject(GRAY_BRUSH));
    EXPECT_EQ(At(199, 119), 0x808080u);
    EXPECT_EQ(At(0, 0), 0x808080u);
    platform::CloseDC(wide);
}

TEST_F(GdiTest, TheScreenDcDrawsNothingButAnswersQuestions) {
    // A null window stands for the screen. Drawing on it succeeds without touching the frame, so
    // code that only wants to measure text can use such a DC.
    HDC screen = platform::OpenDC(nullptr, POINT{0, 0}, RECT{}, false);
    RECT all{0, 0, 200, 120};
    FillRect(screen, &all, GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(TextOutA(screen, 0, 0, "Hello", 5), TRUE);
    EXPECT_EQ(PaintedAnywhere(), 0);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    TEXTMETRICA tm{};
    EXPECT_EQ(GetTextMetricsA(screen, &tm), TRUE);
    EXPECT_GT(tm.tmHeight, 0);
    platform::CloseDC(screen);
    // The same query gave 96 a moment ago; once the DC is closed its handle answers 0, like an
    // unknown index does.
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 0) << "closed DC";
}

TEST_F(GdiTest, DeviceCapsDescribeA96DpiScreenUnlessSet) {
    struct Case {
        int index;
        int expected;
    };
    // The millimetre sizes follow from the pixels at 96 dpi: 1920 * 25.4 / 96 = 508 and 1080 *
    // 25.4 / 96 = 285.75, rounded to 286. An unknown index gives 0.
    const Case cases[] = {{LOGPIXELSX, 96}, {LOGPIXELSY, 96}, {HORZRES, 1920}, {VERTRES, 1080},
                          {HORZSIZE, 508},  {VERTSIZE, 286},  {12345, 0}};
    for (const Case& c : cases) EXPECT_EQ(GetDeviceCaps(hdc, c.index), c.expected) << "index " << c.index;
    // The physical size gives the same 96 dpi.
    EXPECT_NEAR(25.4 * GetDeviceCaps(hdc, HORZRES) / GetDeviceCaps(hdc, HORZSIZE), 96.0, 0.5);
    // The rounded height gives 25.4 * 1080 / 286 = 95.9 rather than 96, which is why a tolerance
    // is needed.
    EXPECT_NEAR(25.4 * GetDeviceCaps(hdc, VERTRES) / GetDeviceCaps(hdc, VERTSIZE), 96.0, 0.5);

    // The new resolution applies to a DC that is already open, not just to those opened
    // afterwards.
    platform::SetLogicalDpi(120, 120);
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSX), 120);
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSY), 120);
    LOGFONTA lf{};
    ASSERT_TRUE(platform::DescribeFont(DefaultButtonFont(), &lf));
    // 13 * 120 / 96 = 16.25, which becomes 16. The minus sign marks a character height rather than
    // a cell height.
    EXPECT_EQ(lf.lfHeight, -16) << "the system font grows with the resolution (13 px at 96 dpi)";
    platform::ResetGdi();
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSY), 0) << "a reset closes every DC";
}

TEST_F(GdiTest, OriginsMoveDrawingAndDPtoLPUndoesThem) {
    struct Case {
        // The DC origin is in frame pixels, and the other two are what the viewport and window
        // calls set. A logical point lands at logical - window + viewport + dcOrigin, so in the
        // last case x is 5 - 3 + 10 + 30 = 42 and y is 6 - 4 + 20 + 40 = 62.
        POINT dcOrigin, viewport, window;
        POINT expected;  // where logical (5, 6) lands in the frame
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, {0, 0}, {5, 6}},
        {{0, 0}, {10, 20}, {0, 0}, {15, 26}},
        {{0, 0}, {0, 0}, {3, 4}, {2, 2}},
        {{30, 40}, {10, 20}, {3, 4}, {42, 62}},
    };
    for (const Case& c : cases) {
        // The frame is wiped for each case, because the count below expects exactly one painted
        // pixel.
        platform::Frame().Resize(200, 120, kWhite);
        HDC dc = platform::OpenDC(kWindow, c.dcOrigin, RECT{0, 0, 200, 120}, false);
        POINT previous{-1, -1};
        EXPECT_EQ(SetViewportOrgEx(dc, c.viewport.x, c.viewport.y, &previous), TRUE);
        // The previous viewport origin is 0 even when the DC origin is 30: the DC's own offset is
        // not reported as part of the viewport.
        EXPECT_EQ(previous.x, 0);
        EXPECT_EQ(SetWindowOrgEx(dc, c.window.x, c.window.y, nullptr), TRUE);
        // With right and bottom exclusive this covers the single logical pixel (5, 6).
        RECT one{5, 6, 6, 7};
        FillRect(dc, &one, GetStockObject(BLACK_BRUSH));
        EXPECT_EQ(At(c.expected.x, c.expected.y), 0u)
            << "viewport " << c.viewport.x << "," << c.viewport.y << " window " << c.window.x << "," << c.window.y;
        EXPECT_EQ(PaintedAnywhere(), 1);

        POINT got{};
        GetViewportOrgEx(dc, &got);
        EXPECT_EQ(got.x, c.viewport.x);
        EXPECT_EQ(got.y, c.viewport.y);
        GetWindowOrgEx(dc, &got);
        EXPECT_EQ(got.x, c.window.x);
        EXPECT_EQ(got.y, c.window.y);

        // Device point (client pixels) back to logical.
        POINT p[2] = {{c.expected.x - c.dcOrigin.x, c.expected.y - c.dcOrigin.y}, {0, 0}};
        // The inverse is device - viewport + window, with device points measured from the DC
        // origin. In the last case 42 - 30 = 12, then 12 - 10 + 3 = 5. The second point, (0, 0),
        // becomes 3 - 10 = -7, which shows that the whole array is converted and not just its
        // first entry.
        EXPECT_EQ(DPtoLP(dc, p, 2), TRUE);
        EXPECT_EQ(p[0].x, 5);
        EXPECT_EQ(p[0].y, 6);
        EXPECT_EQ(p[1].x, c.window.x - c.viewport.x);
        platform::CloseDC(dc);
    }
}

TEST_F(GdiTest, RestoreDcBringsBackTheWholeStateOfALevel) {
    const LOGFONTA lf{};
    HFONT font = CreateFontIndirectA(&lf);
    HBRUSH brush = CreateSolidBrush(RGB(5, 5, 5));
    // The system font is what a fresh DC already holds, so this call reads the current font
    // without changing it.
    const HGDIOBJ defaultFont = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(SaveDC(hdc), 1);

    // Changes each part of the state that the test checks after restoring. The value v goes into
    // the colours and origins, so the levels can be told apart.
    auto change = [&](int v) {
        SelectObject(hdc, font);
        SelectObject(hdc, brush);
        SetTextColor(hdc, RGB(v, 0, 0));
        SetBkColor(hdc, RGB(0, v, 0));
        SetBkMode(hdc, TRANSPARENT);
        SetGraphicsMode(hdc, GM_ADVANCED);
        SetViewportOrgEx(hdc, v, v, nullptr);
        SetWindowOrgEx(hdc, -v, -v, nullptr);
    };
    // The saved levels are now the untouched state as 1, this change as 2 and the change with 9 as
    // 3.
    change(7);
    EXPECT_EQ(SaveDC(hdc), 2);
    change(9);
    EXPECT_EQ(SaveDC(hdc), 3);

    // With three levels saved, 1 to 3 and -1 to -3 are valid. The refused calls must leave the
    // stack alone, or the -1 that follows would not find level 3.
    EXPECT_EQ(RestoreDC(hdc, 4), FALSE) << "no such level";
    EXPECT_EQ(RestoreDC(hdc, 0), FALSE);
    EXPECT_EQ(RestoreDC(hdc, -4), FALSE);
    EXPECT_EQ(RestoreDC(hdc, -1), TRUE);  // level 3: the state of change(9)
    POINT o{};
    GetViewportOrgEx(hdc, &o);
    EXPECT_EQ(o.x, 9);
    // A positive number names a level by position, so this restores level 1 and drops level 2
    // along with it.
    EXPECT_EQ(RestoreDC(hdc, 1), TRUE);  // past level 2, back to the start

    EXPECT_EQ(SelectObject(hdc, GetStockObject(SYSTEM_FONT)), defaultFont);
    EXPECT_EQ(SelectObject(hdc, GetStockObject(WHITE_BRUSH)), GetStockObject(WHITE_BRUSH));
    // The setters return the old value, so they serve as getters here; what they set no longer
    // matters to the test.
    EXPECT_EQ(SetTextColor(hdc, 0), RGB(0, 0, 0));
    EXPECT_EQ(SetBkColor(hdc, 0), RGB(255, 255, 255));
    EXPECT_EQ(SetBkMode(hdc, OPAQUE), OPAQUE);
    EXPECT_EQ(GetGraphicsMode(hdc), GM_COMPATIBLE);
    GetViewportOrgEx(hdc, &o);
    EXPECT_EQ(o.x, 0);
    GetWindowOrgEx(hdc, &o);
    EXPECT_EQ(o.y, 0);
    EXPECT_EQ(RestoreDC(hdc, -1), FALSE) << "every level was used up";
    // These deletes succeed only because the restored DC no longer holds the font or the brush.
    EXPECT_EQ(DeleteObject(font), TRUE);
    EXPECT_EQ(DeleteObject(brush), TRUE);
}

TEST_F(GdiTest, OnlyTheIdentityWorldTransformInTheAdvancedMode) {
    EXPECT_EQ(GetGraphicsMode(hdc), GM_COMPATIBLE);
    EXPECT_EQ(ModifyWorldTransform(hdc, nullptr, MWT_IDENTITY), FALSE) << "compatible mode";
    EXPECT_EQ(SetGraphicsMode(hdc, GM_ADVANCED), GM_COMPATIBLE);
    EXPECT_EQ(ModifyWorldTransform(hdc, nullptr, MWT_IDENTITY), TRUE);
    const XFORM scale{2, 0, 0, 2, 0, 0};
    // The advanced mode alone is not enough: a real scaling by 2 is refused, and only resetting to
    // the identity is accepted.
    EXPECT_EQ(ModifyWorldTransform(hdc, &scale, 2 /* MWT_LEFTMULTIPLY */), FALSE);
    // An unknown mode returns 0 and changes nothing, as the getter on the next line confirms.
    EXPECT_EQ(SetGraphicsMode(hdc, 99), 0);
    EXPECT_EQ(GetGraphicsMode(hdc), GM_ADVANCED);
}

TEST_F(GdiTest, SettersReturnThePreviousValueAndRejectNonsense) {
    EXPECT_EQ(SetTextColor(hdc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(hdc, RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(SetBkColor(hdc, RGB(7, 8, 9)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkMode(hdc, TRANSPARENT), OPAQUE);
    // The refused value 7 must not be stored: the next call still returns TRANSPARENT as the
    // previous mode.
    EXPECT_EQ(SetBkMode(hdc, 7), 0);
    EXPECT_EQ(SetBkMode(hdc, OPAQUE), TRANSPARENT);
    const HDC unknown = reinterpret_cast<HDC>(std::uintptr_t{0x99});
    EXPECT_EQ(SetBkMode(unknown, OPAQUE), 0);
    EXPECT_EQ(SaveDC(unknown), 0);
    EXPECT_EQ(SetViewportOrgEx(unknown, 1, 1, nullptr), FALSE);
    EXPECT_EQ(TextOutA(unknown, 0, 0, "x", 1), FALSE);
    // Null text with a nonzero length and a negative length are both refused, although the DC
    // itself is valid.
    EXPECT_EQ(TextOutA(hdc, 0, 0, nullptr, 3), FALSE);
    EXPECT_EQ(TextOutA(hdc, 0, 0, "x", -1), FALSE);
}

TEST_F(GdiTest, FillDiscIsARoundAntialiasedDisc) {
    // The bounds are 20 pixels wide and high, so the disc has radius 10 and its centre falls at
    // (30, 30).
    platform::FillDisc(hdc, RECT{20, 20, 40, 40}, RGB(0, 0, 0));
    EXPECT_EQ(At(30, 30), 0u) << "centre";
    EXPECT_EQ(At(21, 30), 0u) << "left edge, middle";
    EXPECT_EQ(At(20, 20), kWhite) << "corner of the bounds";
    EXPECT_EQ(At(39, 39), kWhite) << "corner of the bounds";
    EXPECT_EQ(At(40, 30), kWhite) << "outside the bounds";
    int partial = 0;
    for (int y = 20; y < 40; ++y)
        for (int x = 20; x < 40; ++x) partial += At(x, y) != 0 && At(x, y) != kWhite ? 1 : 0;
    EXPECT_GT(partial, 10) << "an antialiased rim";
    const int area = Painted(RECT{20, 20, 40, 40});
    // The exact area is about 314. A rim pixel counts as a whole one however lightly it is
    // covered, which pushes the count up, and the tolerance of 40 makes room for that.
    EXPECT_NEAR(area, 3.14159 * 100, 40);
}

TEST_F(GdiTest, TextOutIsRecordedForTheWindowEvenWhenNothingShows) {
    LOGFONTA lf{};
    lf.lfHeight = -24;
    lstrcpyA(lf.lfFaceName, "Times New Roman");
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ previous = SelectObject(hdc, font);
    SetTextColor(hdc, RGB(0, 0, 255));
    SetBkColor(hdc, RGB(255, 255, 0));
    TextOutA(hdc, 12, 34, "Paris", 5);
    SetBkMode(hdc, TRANSPARENT);
    TextOutA(hdc, 500, 500, "away", 4);  // outside the frame
    // The font is deselected and deleted before the record is read, so each run has to keep the
    // face and height itself rather than the font's handle.
    SelectObject(hdc, previous);
    DeleteObject(font);

    const auto& runs = platform::LastPaintRuns(kWindow);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].window, kWindow);
    EXPECT_EQ(runs[0].text, "Paris");
    EXPECT_EQ(runs[0].x, 12);
    EXPECT_EQ(runs[0].y, 34);
    EXPECT_EQ(runs[0].textColor, RGB(0, 0, 255));
    EXPECT_EQ(runs[0].bkColor, RGB(255, 255, 0));
    EXPECT_TRUE(runs[0].opaque);
    EXPECT_EQ(runs[0].face, "Times New Roman");
    EXPECT_EQ(runs[0].height, -24);
    EXPECT_EQ(runs[1].text, "away");
    EXPECT_FALSE(runs[1].opaque);

    // A DC that is no paint adds to the record; a new paint starts it afresh.
    HDC more = platform::OpenDC(kWindow, POINT{0, 0}, RECT{0, 0, 200, 120}, false);
    TextOutA(more, 0, 0, "more", 4);
    platform::CloseDC(more);
    // The two runs of the paint plus this one make three; closing a DC does not clear the record.
    EXPECT_EQ(platform::LastPaintRuns(kWindow).size(), 3u);
    HDC paint = platform::OpenDC(kWindow, POINT{0, 0}, RECT{0, 0, 200, 120}, true);
    // Opening the paint is enough to empty the record, before any text is drawn.
    EXPECT_TRUE(platform::LastPaintRuns(kWindow).empty());
    platform::CloseDC(paint);
    EXPECT_TRUE(platform::LastPaintRuns(reinterpret_cast<HWND>(std::uintptr_t{0x777})).empty());
}

}  // namespace
