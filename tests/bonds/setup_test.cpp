// The Setup screen of Sumtales: its controls placed in dialog base units, its
// texts, its two radio groups and the start of the board.
#include <gtest/gtest.h>

#include <vector>

#include "bonds/sumtales.h"
#include "bonds/sumtales_session.h"
#include "shell/shell.h"

namespace {

using bonds_test::Session;

struct Expected {
    int id;
    const char* caption;
    RECT rect;
    DWORD style;
};

// The controls with base units 8 and 16, in creation order.
// clang-format off
const Expected kControls[] = {
    { 0, "5",  {  8, 100,  88, 156}, 0x50020009},
    { 1, "6",  { 98, 100, 178, 156}, 0x50000009},
    { 2, "7",  {188, 100, 268, 156}, 0x50000009},
    { 3, "8",  {278, 100, 358, 156}, 0x50000009},
    { 4, "9",  {368, 100, 448, 156}, 0x50000009},
    { 5, "10", {458, 100, 538, 156}, 0x50000009},
    { 6, "11", {548, 100, 628, 156}, 0x50000009},
    { 7, "12", {638, 100, 718, 156}, 0x50000009},
    { 8, "13", {  8, 165,  88, 221}, 0x50000009},
    { 9, "14", { 98, 165, 178, 221}, 0x50000009},
    {10, "15", {188, 165, 268, 221}, 0x50000009},
    {11, "16", {278, 165, 358, 221}, 0x50000009},
    {12, "17", {368, 165, 448, 221}, 0x50000009},
    {13, "18", {458, 165, 538, 221}, 0x50000009},
    {14, "19", {548, 165, 628, 221}, 0x50000009},
    {15, "20", {638, 165, 718, 221}, 0x50000009},
    {16, "Scanning On??", {288, 343, 424, 375}, 0x50020003},
    {21, "OK", {208, 437, 288, 477}, 0x50020000},
    {17, "2",  {158, 393, 190, 421}, 0x50020009},
    {18, "3",  {208, 393, 240, 421}, 0x50000009},
    {19, "4",  {258, 393, 290, 421}, 0x50000009},
    {20, "5",  {308, 393, 340, 421}, 0x50000009},
};
// clang-format on

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(SumtalesSetupTest, ControlsStandInDialogBaseUnits) {
    Session session;
    const std::vector<harness::ChildInfo> children = session.program.Children();
    ASSERT_EQ(children.size(), std::size(kControls));
    for (std::size_t k = 0; k < children.size(); ++k) {
        const harness::ChildInfo& c = children[k];
        const Expected& e = kControls[k];
        SCOPED_TRACE(std::string("control ") + e.caption + " (ID " + std::to_string(e.id) + ")");
        EXPECT_EQ(c.id, e.id);
        EXPECT_EQ(c.className, "button");
        EXPECT_EQ(c.text, e.caption);
        EXPECT_TRUE(SameRect(c.rect, e.rect)) << "at " << c.rect.left << "," << c.rect.top << " to " << c.rect.right
                                              << "," << c.rect.bottom;
        EXPECT_EQ(c.style & ~WS_DISABLED, e.style);
        EXPECT_TRUE(c.visible);
        const bool blinkRadio = e.id >= bonds::kFirstBlinkId && e.id <= bonds::kLastBlinkId;
        EXPECT_EQ(c.enabled, !blinkRadio);
        EXPECT_EQ(c.check, e.id == 4 || e.id == 20 ? 1 : 0);
        const bool tahoma = e.id <= bonds::kLastTargetId || e.id == bonds::kStartId;
        if (tahoma) {
            EXPECT_EQ(c.fontFace, "Tahoma");
            EXPECT_EQ(c.fontHeight, -32);  // 24 points at 96 dots per inch
        } else {
            EXPECT_EQ(c.fontFace, "") << "keeps the system font";
        }
    }
}

TEST(SumtalesSetupTest, PaintsItsTextsInBaseUnits) {
    Session session;
    struct Line {
        const char* text;
        int x, y;
        COLORREF color;
        int height;
    };
    const Line lines[] = {
        {"        Sumtales", 0, 0, 0x00FF00FF, -72},
        {shell::GreetingLine(), 150, 73, 0x00FF0000, -16},
        {"Choose a target between 5 and 20 above, and then, on the next screen,", 100, 240, 0, -16},
        {"try to find the numbers that add up to your target.", 140, 272, 0, -16},
        {"Eg. If your target is 9, click 5 and 4 or 6 and 3 etc. to make the buttons vanish.", 60, 304, 0, -16},
        {"Switch access - click here to set scanning - ", 10, 352, 0, -16},
        {"Number of blinks?", 10, 400, 0, -16},
        {"Press OK when you are ready - ", 10, 448, 0, -16},
    };
    const auto runs = session.program.TextRuns();
    for (const Line& line : lines) {
        SCOPED_TRACE(line.text);
        bool found = false;
        for (const auto& run : runs) {
            if (run.text != line.text) continue;
            found = true;
            EXPECT_EQ(run.x, line.x);
            EXPECT_EQ(run.y, line.y);
            EXPECT_EQ(run.textColor, line.color);
            EXPECT_EQ(run.face, "Times New Roman");
            EXPECT_EQ(run.height, line.height);
        }
        EXPECT_TRUE(found) << "not painted";
    }
    EXPECT_EQ(runs.size(), std::size(lines));
}

TEST(SumtalesSetupTest, StartGreetsAndTicksWithoutEffect) {
    Session session;
    EXPECT_EQ(session.program.CuesSince(0), std::vector<std::string>{"Sounds\\success2.wav"});
    const auto before = session.program.Children();
    const std::size_t mark = session.program.CueMark();
    session.program.Advance(3000);
    session.program.PressKey();
    session.program.ClickAt(bonds_test::kBackgroundX, bonds_test::kBackgroundY);
    EXPECT_TRUE(session.program.CuesSince(mark).empty());
    EXPECT_EQ(session.program.Children().size(), before.size());
    EXPECT_EQ(shell::Shell().screen, shell::Screen::Setup);
}

TEST(SumtalesSetupTest, OkAtOnceStartsTargetNineWithScanningOffAndFiveBlinks) {
    Session session;
    const std::size_t mark = session.program.CueMark();
    session.program.Click(bonds::kStartId);
    EXPECT_EQ(session.program.CuesSince(mark), std::vector<std::string>{"Sounds\\success1.wav"});
    EXPECT_EQ(shell::Shell().screen, shell::Screen::Board);
    EXPECT_EQ(bonds::Sumtales().target, 9);
    EXPECT_FALSE(shell::Scanning().scanningOn);
    EXPECT_EQ(shell::Scanning().blinkCount, 5);
    EXPECT_EQ(bonds::Sumtales().board.numberCount, 73);
    EXPECT_GE(session.program.CursorCounter(), 0) << "the pointer stays shown";

    // Only the 73 number buttons are left, in position order, in eight rows 55 apart.
    const auto children = session.program.Children();
    ASSERT_EQ(children.size(), 73u);
    for (int i = 0; i < 73; ++i) {
        const harness::ChildInfo& c = children[static_cast<std::size_t>(i)];
        EXPECT_EQ(c.id, 200 + i);
        EXPECT_EQ(c.text, std::to_string(bonds::Sumtales().board.values[i]));
        EXPECT_EQ(c.style, 0x50000000u);
        EXPECT_EQ(c.rect.left, 30 + 70 * (i % 10));
        EXPECT_EQ(c.rect.top, 40 + 55 * (i / 10));
        EXPECT_EQ(c.rect.right - c.rect.left, 60);
        EXPECT_EQ(c.rect.bottom - c.rect.top, 50);
        EXPECT_EQ(c.fontFace, "Tahoma");
        EXPECT_EQ(c.fontHeight, -32);
    }

    struct Run {
        const char* text;
        int x;
    };
    const Run header[] = {{"Target = ", 50}, {"Total so far = ", 400}, {" 9", 160}, {" 0", 580}};
    const auto runs = session.program.TextRuns();
    ASSERT_EQ(runs.size(), std::size(header));
    for (std::size_t k = 0; k < runs.size(); ++k) {
        EXPECT_EQ(runs[k].text, header[k].text);
        EXPECT_EQ(runs[k].x, header[k].x);
        EXPECT_EQ(runs[k].y, 0);
        EXPECT_EQ(runs[k].height, -32);
        EXPECT_EQ(runs[k].textColor, 0u);
    }
}

TEST(SumtalesSetupTest, TargetAndBlinkGroupsAreIndependent) {
    Session session;
    auto& p = session.program;
    std::size_t mark = p.CueMark();

    p.Click(bonds::kFirstBlinkId);  // still disabled: nothing happens
    EXPECT_TRUE(p.CuesSince(mark).empty());
    EXPECT_EQ(shell::Scanning().blinkCount, 5);

    p.Click(bonds::kScanningId);
    EXPECT_TRUE(shell::Scanning().scanningOn);
    for (int id = bonds::kFirstBlinkId; id <= bonds::kLastBlinkId; ++id) EXPECT_TRUE(p.Child(id)->enabled);

    p.Click(bonds::kFirstBlinkId);  // "2"
    EXPECT_EQ(shell::Scanning().blinkCount, 2);
    EXPECT_EQ(p.Child(17)->check, 1);
    EXPECT_EQ(p.Child(20)->check, 0);
    EXPECT_EQ(p.Child(4)->check, 1) << "the target mark stays";

    p.Click(8);  // target "13"
    EXPECT_EQ(bonds::Sumtales().target, 13);
    EXPECT_EQ(p.Child(8)->check, 1);
    EXPECT_EQ(p.Child(4)->check, 0);
    EXPECT_EQ(p.Child(17)->check, 1) << "the blink mark stays";

    p.Click(8);  // the same target again: same target, still a click
    EXPECT_EQ(bonds::Sumtales().target, 13);

    p.Click(bonds::kScanningId);  // off again: the blink buttons grey, the count kept
    EXPECT_FALSE(shell::Scanning().scanningOn);
    for (int id = bonds::kFirstBlinkId; id <= bonds::kLastBlinkId; ++id) EXPECT_FALSE(p.Child(id)->enabled);
    EXPECT_EQ(shell::Scanning().blinkCount, 2);

    EXPECT_EQ(p.CuesSince(mark), std::vector<std::string>(5, "Sounds\\click.wav"));

    p.Click(bonds::kStartId);
    EXPECT_EQ(bonds::Sumtales().target, 13);
    EXPECT_EQ(bonds::Sumtales().board.numberCount, 98);
    EXPECT_FALSE(shell::Scanning().scanningOn);
    EXPECT_EQ(shell::Scanning().blinkCount, 2);
}

TEST(SumtalesSetupTest, ScanningHidesThePointerOnTheBoard) {
    Session session;
    const int before = session.program.CursorCounter();
    session.Start(12, true, 3);
    EXPECT_EQ(session.program.CursorCounter(), before - 1);
    EXPECT_EQ(shell::Scanning().blinkCount, 3);
}

}  // namespace
