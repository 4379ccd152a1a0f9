// Every country, state and capital of both tables that can be drawn fits its board
// button unclipped, on every board size and at display scales 1 and 2: measured
// with the window system's own text metrics and rasteriser.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "capitals/tables.h"
#include "capitals_play.h"

namespace capitalstest {
namespace {

// Where a caption is drawn to see its ink: the band between the two halves of every
// board (the prompts end by y = 240, the answers start at y = 280), on white.
constexpr RECT kScratch{0, 241, 742, 279};
constexpr int kScratchX = 260;
constexpr int kScratchY = 242;
constexpr std::uint32_t kWhite = 0x00FFFFFF;

struct TableCase {
    const char* name;
    harness::WinMainFunction winMain;
    bool needsContinent;
    const capitals::CapitalRow* table;
    int rows;
};

const TableCase kTables[] = {
    {"Dazedizu", capitals::DazedizuWinMain, true, capitals::WorldCapitalsTable, capitals::kWorldRowCount},
    {"Fiftystar", capitals::FiftystarWinMain, false, capitals::StateCapitalsTable, capitals::kStateRowCount},
};

int Physical(int v, double scale) { return static_cast<int>(std::floor(v * scale + 0.5)); }

struct Ink {
    SIZE extent{};  // GetTextExtentPoint32A, logical
    RECT box{};     // the pixels drawn, physical, relative to the text's physical origin
    bool any = false;
};

// The caption in `button`'s own font: its extent, and the pixels the window system
// draws for it where nothing clips it (the scratch band of the main window).
Ink MeasureCaption(harness::Program& program, HWND button, const std::string& text, double scale) {
    Ink ink;
    HDC hdc = GetDC(program.MainWindow());
    const HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(hdc, &kScratch, white);
    DeleteObject(white);
    const auto font = reinterpret_cast<HGDIOBJ>(SendMessageA(button, WM_GETFONT, 0, 0));
    const HGDIOBJ previous = SelectObject(hdc, font);
    GetTextExtentPoint32A(hdc, text.c_str(), static_cast<int>(text.size()), &ink.extent);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(0, 0, 0));
    TextOutA(hdc, kScratchX, kScratchY, text.c_str(), static_cast<int>(text.size()));
    SelectObject(hdc, previous);
    ReleaseDC(program.MainWindow(), hdc);

    const platform::Surface& frame = program.Frame();
    const int originX = Physical(kScratchX, scale);
    const int originY = Physical(kScratchY, scale);
    ink.box = RECT{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
    for (int y = Physical(kScratch.top, scale); y < Physical(kScratch.bottom, scale); ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (frame.At(x, y) == kWhite) continue;
            ink.any = true;
            ink.box.left = std::min<LONG>(ink.box.left, x - originX);
            ink.box.top = std::min<LONG>(ink.box.top, y - originY);
            ink.box.right = std::max<LONG>(ink.box.right, x - originX + 1);
            ink.box.bottom = std::max<LONG>(ink.box.bottom, y - originY + 1);
        }
    }
    return ink;
}

// What is cut off when the button shows `text` (empty: nothing). The button centres
// its caption's extent; the window system clips what it draws to the button.
std::string Clipping(const harness::ChildInfo& button, const Ink& ink, double scale) {
    const int width = button.rect.right - button.rect.left;
    const int height = button.rect.bottom - button.rect.top;
    std::string fault;
    if (ink.extent.cx > width || ink.extent.cy > height) {
        fault += "extent " + std::to_string(ink.extent.cx) + " x " + std::to_string(ink.extent.cy) +
                 " in a button of " + std::to_string(width) + " x " + std::to_string(height) + "; ";
    }
    const int x = Physical(button.rect.left + (width - ink.extent.cx) / 2, scale);
    const int y = Physical(button.rect.top + (height - ink.extent.cy) / 2, scale);
    if (x + ink.box.left < Physical(button.rect.left, scale) ||
        x + ink.box.right > Physical(button.rect.right, scale) || y + ink.box.top < Physical(button.rect.top, scale) ||
        y + ink.box.bottom > Physical(button.rect.bottom, scale)) {
        fault += "ink runs past the button";
    }
    return fault;
}

TEST(CaptionFitTest, EveryRowFitsItsButtonOnEveryBoardAtScalesOneAndTwo) {
    for (const TableCase& t : kTables) {
        for (int pairCount : {12, 16, 20}) {
            for (double scale : {1.0, 2.0}) {
                harness::Options options;
                options.scale = scale;
                harness::Program program(t.winMain, options);
                program.Click(CountIdFor(pairCount));
                if (t.needsContinent) program.Click(kEuropeBox);
                program.Click(kStart);
                ASSERT_EQ(shell::Shell().screen, shell::Screen::Board) << t.name;
                ASSERT_EQ(program.Canvas().scale, scale) << t.name;
                const auto prompt = program.Child(200);
                const auto answer = program.Child(300);
                ASSERT_TRUE(prompt.has_value() && answer.has_value()) << t.name;
                for (int r = 0; r < t.rows; ++r) {
                    const capitals::CapitalRow& row = t.table[r];
                    if (row.entryCode == capitals::kNoEntry) continue;  // never on a button
                    const struct {
                        const harness::ChildInfo& button;
                        const char* text;
                    } shown[] = {{*prompt, row.capital}, {*answer, row.place}};
                    for (const auto& s : shown) {
                        const std::string where = std::string(t.name) + " row " + std::to_string(r) + " \"" + s.text +
                                                  "\", " + std::to_string(pairCount) + " pairs, scale " +
                                                  std::to_string(static_cast<int>(scale));
                        const Ink ink = MeasureCaption(program, s.button.hwnd, s.text, scale);
                        ASSERT_TRUE(ink.any) << where << ": nothing drawn";
                        EXPECT_EQ(Clipping(s.button, ink, scale), "") << where;
                    }
                }
            }
        }
    }
}

// The measure sees a clipped caption: one wider than the button is refused.
TEST(CaptionFitTest, ACaptionWiderThanItsButtonIsSeen) {
    harness::Program program(capitals::FiftystarWinMain);
    program.Click(kCount20);
    program.Click(kStart);
    const auto prompt = program.Child(200);
    ASSERT_TRUE(prompt.has_value());
    const Ink fits = MeasureCaption(program, prompt->hwnd, "Salt Lake City", 1.0);
    EXPECT_EQ(Clipping(*prompt, fits, 1.0), "");
    const Ink wide = MeasureCaption(program, prompt->hwnd, "Salt Lake City, Utah", 1.0);
    EXPECT_NE(Clipping(*prompt, wide, 1.0), "");
}

}  // namespace
}  // namespace capitalstest
