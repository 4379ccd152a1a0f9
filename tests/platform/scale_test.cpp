// The display scale: the 742 x 493 client area is a logical canvas, shown scaled
// to the window and centred, re-rendered at the physical resolution. Input comes
// in physical pixels and reaches what lies under it on the canvas; nothing the
// program sees changes with the scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core.h"
#include "test_app.h"

namespace {

using testapp::AddButton;
using testapp::Commands;
using testapp::Count;
using testapp::g_log;
using testapp::Script;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kFace = 0xC0C0C0;
constexpr std::uint32_t kLight = 0xDFDFDF;
constexpr std::uint32_t kShadow = 0x808080;

// Two push buttons side by side (they meet at x = 220) and a check box.
enum : int { kLeft = 1, kRight = 2, kCheck = 3 };
constexpr RECT kLeftRect{100, 100, 220, 140};
constexpr RECT kRightRect{220, 100, 340, 140};
constexpr RECT kCheckRect{100, 200, 240, 230};
// A text, and two one-pixel lines, all on the main window.
constexpr int kTextX = 300;
constexpr int kTextY = 300;
constexpr RECT kHorizontalLine{50, 400, 650, 401};
constexpr RECT kVerticalLine{60, 380, 61, 480};

// What the main window's paint measured, logical.
struct Measured {
    SIZE text{};
    int dpi = 0;
};
Measured g_measured;

void PaintScene(HWND hwnd) {
    PAINTSTRUCT ps{};
    const HDC hdc = BeginPaint(hwnd, &ps);
    LOGFONTA lf{};
    lf.lfHeight = -24;
    lstrcpyA(lf.lfFaceName, "Times New Roman");
    const HFONT font = CreateFontIndirectA(&lf);
    const HGDIOBJ previous = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    TextOutA(hdc, kTextX, kTextY, "Hello", 5);
    GetTextExtentPoint32A(hdc, "Hello", 5, &g_measured.text);
    g_measured.dpi = GetDeviceCaps(hdc, LOGPIXELSY);
    SelectObject(hdc, previous);
    DeleteObject(font);
    const auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    FillRect(hdc, &kHorizontalLine, black);
    FillRect(hdc, &kVerticalLine, black);
    EndPaint(hwnd, &ps);
}

std::unique_ptr<harness::Program> StartScene(double scale, COLORREF background = RGB(255, 255, 255)) {
    harness::Options options;
    options.scale = scale;
    return testapp::Start(Script()
                              .Create([](HWND hwnd) {
                                  AddButton(hwnd, "Left", BS_PUSHBUTTON, 100, 100, 120, 40, kLeft);
                                  AddButton(hwnd, "Right", BS_PUSHBUTTON, 220, 100, 120, 40, kRight);
                                  AddButton(hwnd, "Check", BS_AUTOCHECKBOX, 100, 200, 140, 30, kCheck);
                              })
                              .PaintWith(PaintScene)
                              .Background(background),
                          options);
}

int P(int logical) { return platform::ToPhysical(logical); }

// The physical pixels a logical rectangle covers on the canvas.
RECT Physical(const RECT& r) { return RECT{P(r.left), P(r.top), P(r.right), P(r.bottom)}; }

int LineWidth(double scale) { return std::max(1, static_cast<int>(std::floor(scale + 0.5))); }

// The WM_LBUTTONDOWN points the main window received, logical.
std::vector<POINT> MainPresses() {
    std::vector<POINT> points;
    for (const testapp::Record& r : g_log) {
        if (r.message == WM_LBUTTONDOWN && r.hwnd == testapp::g_main) {
            points.push_back(POINT{GET_X_LPARAM(r.lParam), GET_Y_LPARAM(r.lParam)});
        }
    }
    return points;
}

// One at 1 (where nothing may differ from an unscaled window), integer and not.
const double kScales[] = {1.0, 1.25, 1.5, 2.0, 3.0};

TEST(DisplayScale, APressAtAScaledPointReachesWhatLiesThereOnTheCanvas) {
    for (double scale : kScales) {
        SCOPED_TRACE(scale);
        auto p = StartScene(scale);
        // The first and last physical pixel of each button, and the seam where they meet.
        const RECT left = Physical(kLeftRect);
        const RECT right = Physical(kRightRect);
        p->ClickAtPhysical(left.left, left.top);
        p->ClickAtPhysical(left.right - 1, left.bottom - 1);
        p->ClickAtPhysical(right.left, right.bottom - 1);
        p->ClickAtPhysical(right.right - 1, right.top);
        EXPECT_EQ(Commands(), (std::vector<int>{kLeft, kLeft, kRight, kRight}));

        // Just outside the buttons the main window gets the press, at logical points.
        p->ClickAtPhysical(right.right, right.top);
        p->ClickAtPhysical(left.left - 1, left.top);
        p->ClickAtPhysical(P(500), P(350));
        p->ClickAtPhysical(P(501) - 1, P(351) - 1);  // the last physical pixel of logical (500, 350)
        const std::vector<POINT> presses = MainPresses();
        ASSERT_EQ(presses.size(), 4u);
        EXPECT_EQ(presses[0].x, 340);
        EXPECT_EQ(presses[1].x, 99);
        for (int i : {2, 3}) {
            EXPECT_EQ(presses[i].x, 500) << i;
            EXPECT_EQ(presses[i].y, 350) << i;
        }

        // The logical helpers still click by control and by canvas point.
        p->Click(kCheck);
        EXPECT_EQ(p->Child(kCheck)->check, 1);
        p->ClickAt(219, 120);
        p->ClickAt(220, 120);
        EXPECT_EQ(Commands(), (std::vector<int>{kLeft, kLeft, kRight, kRight, kCheck, kLeft, kRight}));
    }
}

struct ResizeCase {
    int width, height;  // the client area, physical
    double scale;
    int offsetX, offsetY;
};

// Wider, taller and both, from several starting scales.
const ResizeCase kResizes[] = {
    {1000, 493, 1.0, 129, 0}, {1484, 1086, 2.0, 0, 50},         {1920, 1080, 1080.0 / 493.0, 147, 0},
    {1113, 900, 1.5, 0, 80},  {400, 400, 400.0 / 742.0, 0, 67},
};

TEST(DisplayScale, PressesInTheMarginsReachTheMainWindowOffTheCanvasAndAReleaseThereClicksNothing) {
    for (const ResizeCase& c : kResizes) {
        SCOPED_TRACE(c.width);
        auto p = StartScene(1.25);
        p->ResizeClientArea(c.width, c.height);
        const POINT at = p->Canvas().offset;
        const int right = at.x + p->Frame().width;
        const int bottom = at.y + p->Frame().height;
        // Just off each edge of the canvas. The canvas's coordinates run on into the
        // margins, so each lands just off that edge of the client rectangle.
        const POINT margins[] = {
            {at.x - 1, at.y + 10}, {right, bottom - 1}, {at.x + 10, at.y - 1}, {right - 1, bottom}};
        std::vector<POINT> expected;
        for (const POINT& m : margins) {
            p->ClickAtPhysical(m.x, m.y);
            // No margin on that side: the point lies outside the window.
            if (m.x >= 0 && m.y >= 0 && m.x < c.width && m.y < c.height) {
                expected.push_back(POINT{platform::ToLogical(m.x - at.x), platform::ToLogical(m.y - at.y)});
            }
        }
        p->ClickAtPhysical(-5, -5);  // outside the window: nobody's
        p->ClickAtPhysical(c.width + 3, 10);
        const std::vector<POINT> presses = MainPresses();
        ASSERT_EQ(presses.size(), expected.size());
        ASSERT_FALSE(expected.empty());
        for (std::size_t i = 0; i < presses.size(); ++i) {
            EXPECT_EQ(presses[i].x, expected[i].x) << i;
            EXPECT_EQ(presses[i].y, expected[i].y) << i;
            const bool offCanvas = presses[i].x == -1 || presses[i].y == -1 || presses[i].x >= 742 ||
                                   presses[i].y >= 493;
            EXPECT_TRUE(offCanvas) << i << ": " << presses[i].x << ", " << presses[i].y;
        }
        EXPECT_EQ(Count(WM_LBUTTONUP), static_cast<int>(expected.size()));
        EXPECT_TRUE(Commands().empty());

        // Pressed on a button, released in a margin: the capture ends without a click.
        const POINT onLeft = p->PhysicalPoint(110, 110);
        p->MouseDownPhysical(onLeft.x, onLeft.y);
        p->MouseUpPhysical(margins[0].x, margins[0].y);
        EXPECT_TRUE(Commands().empty());
        p->ClickAt(230, 110);
        EXPECT_EQ(Commands(), std::vector<int>{kRight}) << "nothing holds the pointer any more";
    }
}

// Whether every pixel of the physical rectangle has this colour.
bool AllOf(const platform::Surface& s, const RECT& r, std::uint32_t color) {
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if (s.At(x, y) != color) return false;
        }
    }
    return true;
}

// The box around the pixels that are not white in the physical rectangle.
RECT InkBox(const platform::Surface& s, const RECT& within) {
    RECT box{within.right, within.bottom, within.left, within.top};
    for (int y = within.top; y < within.bottom; ++y) {
        for (int x = within.left; x < within.right; ++x) {
            if (s.At(x, y) == kWhite) continue;
            box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                       std::max<LONG>(box.bottom, y + 1)};
        }
    }
    return box;
}

TEST(DisplayScale, TheFrameIsRenderedAtThePhysicalSizeAndStaysSharp) {
    RECT inkAtOne{};
    for (double scale : kScales) {
        SCOPED_TRACE(scale);
        auto p = StartScene(scale);
        const platform::Surface& f = p->Frame();
        const int width = static_cast<int>(std::floor(742 * scale + 0.5));
        const int height = static_cast<int>(std::floor(493 * scale + 0.5));
        EXPECT_EQ(f.width, width);
        EXPECT_EQ(f.height, height);
        EXPECT_EQ(p->OpenedWidth(), width) << "the window opens at the scaled size";
        EXPECT_EQ(p->OpenedHeight(), height);

        // A button's outline and edges, each ring as thick as every other, and its face.
        const int t = LineWidth(scale);
        const RECT b = Physical(kLeftRect);
        const int midY = (b.top + b.bottom) / 2;
        EXPECT_EQ(f.At(b.left - 1, midY), kWhite);
        EXPECT_TRUE(AllOf(f, RECT{b.left, b.top, b.left + t, b.bottom}, kBlack)) << "outline left";
        EXPECT_TRUE(AllOf(f, RECT{b.left + t, b.top + t, b.left + 2 * t, b.bottom - 2 * t}, kWhite)) << "outer left";
        EXPECT_TRUE(AllOf(f, RECT{b.left + 2 * t, b.top + 2 * t, b.left + 3 * t, b.bottom - 3 * t}, kLight)) << "inner";
        EXPECT_EQ(f.At(b.left + 3 * t, midY), kFace);
        EXPECT_TRUE(AllOf(f, RECT{b.left, b.bottom - 2 * t, b.right, b.bottom}, kBlack)) << "outline and outer bottom";
        EXPECT_TRUE(AllOf(f, RECT{b.left + 2 * t, b.bottom - 3 * t, b.right - 2 * t, b.bottom - 2 * t}, kShadow))
            << "inner";
        EXPECT_TRUE(AllOf(f, RECT{b.right - 2 * t, b.top + t, b.right, b.bottom}, kBlack)) << "outline and outer right";
        // Where the two buttons meet, the right one's outline follows the left one's, then its white edge.
        EXPECT_EQ(f.At(P(220) - 1, midY), kBlack);
        EXPECT_EQ(f.At(P(220), midY), kBlack);
        EXPECT_EQ(f.At(P(220) + t, midY), kWhite);

        // One-pixel lines: the line colour or the background, nothing in between.
        const RECT line = Physical(kHorizontalLine);
        EXPECT_EQ(line.bottom - line.top, P(401) - P(400));
        EXPECT_TRUE(AllOf(f, line, kBlack));
        const RECT band{P(100), line.top - 3, P(600), line.bottom + 3};
        EXPECT_TRUE(AllOf(f, RECT{band.left, band.top, band.right, line.top}, kWhite));
        EXPECT_TRUE(AllOf(f, RECT{band.left, line.bottom, band.right, band.bottom}, kWhite));
        const RECT column = Physical(kVerticalLine);
        EXPECT_TRUE(AllOf(f, column, kBlack));
        EXPECT_TRUE(AllOf(f, RECT{column.left - 3, P(385), column.left, P(395)}, kWhite));
        EXPECT_TRUE(AllOf(f, RECT{column.right, P(385), column.right + 3, P(395)}, kWhite));

        // The text's ink lies in the scaled box of its logical extent, and is as
        // large as the scale makes it: drawn at the scaled size, not stretched.
        const SIZE extent = g_measured.text;
        const RECT box{P(kTextX), P(kTextY), P(kTextX + extent.cx), P(kTextY + extent.cy)};
        const RECT ink = InkBox(f, RECT{box.left - 20, box.top - 20, box.right + 20, box.bottom + 20});
        ASSERT_LT(ink.left, ink.right) << "the text is drawn";
        EXPECT_GE(ink.left, box.left - 1);
        EXPECT_GE(ink.top, box.top);
        EXPECT_LE(ink.right, box.right + 1);
        EXPECT_LE(ink.bottom, box.bottom);
        if (scale == 1.0) inkAtOne = ink;
        EXPECT_NEAR(ink.right - ink.left, scale * (inkAtOne.right - inkAtOne.left), 2 + scale);
        EXPECT_NEAR(ink.bottom - ink.top, scale * (inkAtOne.bottom - inkAtOne.top), 2 + scale);
        int partial = 0;  // antialiased edge pixels: a few at the scaled size, not a smear
        for (int y = ink.top; y < ink.bottom; ++y) {
            for (int x = ink.left; x < ink.right; ++x) partial += f.At(x, y) != kWhite && f.At(x, y) != kBlack;
        }
        EXPECT_LT(partial, (ink.right - ink.left) * (ink.bottom - ink.top) / 2);
    }
}

// The present after a paint names what that paint could draw into, at the frame's
// scale, and nothing else; a resize names the whole frame.
TEST(DisplayScale, APresentNamesThePaintedAreaInPhysicalPixels) {
    for (double scale : kScales) {
        SCOPED_TRACE(scale);
        auto p = StartScene(scale);
        const platform::Surface& f = p->Frame();
        ASSERT_EQ(p->LastPresentedChanges().size(), 1u);
        const platform::FrameRect first = p->LastPresentedChanges()[0];
        EXPECT_EQ(first.width * first.height, f.width * f.height) << "the first frame is all new";

        p->Click(kLeft);  // drawn pushed in and out again: the button's own area only
        const RECT button = Physical(kLeftRect);
        ASSERT_EQ(p->LastPresentedChanges().size(), 1u);
        const platform::FrameRect changed = p->LastPresentedChanges()[0];
        EXPECT_EQ(changed.x, button.left);
        EXPECT_EQ(changed.y, button.top);
        EXPECT_EQ(changed.width, button.right - button.left);
        EXPECT_EQ(changed.height, button.bottom - button.top);

        InvalidateRect(GetDlgItem(testapp::g_main, kRight), nullptr, TRUE);
        InvalidateRect(GetDlgItem(testapp::g_main, kCheck), nullptr, TRUE);
        p->Advance(0);
        ASSERT_EQ(p->LastPresentedChanges().size(), 2u) << "apart, they stay two rectangles";

        p->ResizeClientArea(f.width + 50, f.height);
        ASSERT_EQ(p->LastPresentedChanges().size(), 1u);
        const platform::FrameRect all = p->LastPresentedChanges()[0];
        EXPECT_EQ(all.x, 0);
        EXPECT_EQ(all.y, 0);
        EXPECT_EQ(all.width, f.width);
        EXPECT_EQ(all.height, f.height);
    }
}

TEST(DisplayScale, ResizingCentresTheCanvasWithMarginsInTheBackgroundColour) {
    constexpr COLORREF kYellow = RGB(255, 255, 0);
    constexpr std::uint32_t kYellowPixel = 0xFFFF00;
    for (const ResizeCase& c : kResizes) {
        SCOPED_TRACE(c.width);
        auto p = StartScene(1.0, kYellow);
        p->ResizeClientArea(c.width, c.height);
        const platform::Canvas& canvas = p->Canvas();
        EXPECT_DOUBLE_EQ(canvas.scale, c.scale);
        EXPECT_EQ(canvas.offset.x, c.offsetX);
        EXPECT_EQ(canvas.offset.y, c.offsetY);
        const platform::Surface& f = p->Frame();
        EXPECT_EQ(f.width, static_cast<int>(std::floor(742 * c.scale + 0.5)));
        EXPECT_EQ(f.height, static_cast<int>(std::floor(493 * c.scale + 0.5)));
        EXPECT_EQ(f.At(P(kLeftRect.right) - 1, P(kLeftRect.bottom) - 1), kBlack) << "re-rendered at the new scale";

        const platform::Surface shown = p->ShownClientArea();
        ASSERT_EQ(shown.width, c.width);
        ASSERT_EQ(shown.height, c.height);
        EXPECT_TRUE(AllOf(shown, RECT{0, 0, c.offsetX, c.height}, kYellowPixel)) << "left margin";
        EXPECT_TRUE(AllOf(shown, RECT{c.offsetX + f.width, 0, c.width, c.height}, kYellowPixel)) << "right margin";
        EXPECT_TRUE(AllOf(shown, RECT{0, 0, c.width, c.offsetY}, kYellowPixel)) << "top margin";
        EXPECT_TRUE(AllOf(shown, RECT{0, c.offsetY + f.height, c.width, c.height}, kYellowPixel)) << "bottom margin";
        const RECT line = Physical(kHorizontalLine);  // at least one pixel high at every scale
        EXPECT_EQ(shown.At(c.offsetX + line.left, c.offsetY + line.top), kBlack) << "the canvas, centred";

        // A size that keeps the scale only moves the canvas: shown again, not painted again.
        // (Wider when the height limits the scale, else taller.)
        const int paints = Count(WM_PAINT);
        const bool heightLimits = c.height / 493.0 <= c.width / 742.0;
        const int dx = heightLimits ? 100 : 0;
        const int dy = heightLimits ? 0 : 100;
        p->ResizeClientArea(c.width + dx, c.height + dy);
        EXPECT_DOUBLE_EQ(p->Canvas().scale, c.scale);
        EXPECT_EQ(p->Canvas().offset.x, c.offsetX + dx / 2);
        EXPECT_EQ(p->Canvas().offset.y, c.offsetY + dy / 2);
        EXPECT_EQ(Count(WM_PAINT), paints);
        EXPECT_EQ(p->ShownClientArea().At(c.offsetX + dx / 2 + line.left, c.offsetY + dy / 2 + line.top), kBlack);
    }
}

TEST(DisplayScale, WhatTheProgramSeesIsTheSameAtEveryScale) {
    std::vector<harness::ChildInfo> children;
    std::vector<platform::TextRun> runs;
    Measured measured{};
    for (double scale : kScales) {
        SCOPED_TRACE(scale);
        auto p = StartScene(scale);
        p->ResizeClientArea(1900, 1000);
        RECT client{};
        ASSERT_TRUE(GetClientRect(p->MainWindow(), &client));
        EXPECT_EQ(client.right, 742);
        EXPECT_EQ(client.bottom, 493);
        RECT child{};
        ASSERT_TRUE(GetClientRect(p->Child(kLeft)->hwnd, &child));
        EXPECT_EQ(child.right, 120);
        EXPECT_EQ(child.bottom, 40);
        if (scale == 1.0) {
            children = p->Children();
            runs = p->TextRuns();
            measured = g_measured;
            ASSERT_EQ(runs.size(), 1u);
            continue;
        }
        const auto now = p->Children();
        ASSERT_EQ(now.size(), children.size());
        for (std::size_t i = 0; i < now.size(); ++i) {
            EXPECT_EQ(now[i].rect.left, children[i].rect.left) << i;
            EXPECT_EQ(now[i].rect.top, children[i].rect.top) << i;
            EXPECT_EQ(now[i].rect.right, children[i].rect.right) << i;
            EXPECT_EQ(now[i].rect.bottom, children[i].rect.bottom) << i;
        }
        const auto again = p->TextRuns();
        ASSERT_EQ(again.size(), runs.size());
        EXPECT_EQ(again[0].text, runs[0].text);
        EXPECT_EQ(again[0].x, runs[0].x);
        EXPECT_EQ(again[0].y, runs[0].y);
        EXPECT_EQ(again[0].height, runs[0].height);
        EXPECT_EQ(g_measured.text.cx, measured.text.cx) << "text is measured in logical pixels";
        EXPECT_EQ(g_measured.text.cy, measured.text.cy);
        EXPECT_EQ(g_measured.dpi, measured.dpi);
    }
}

}  // namespace
