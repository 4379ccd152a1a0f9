// The Setup screen of Sumtales: its controls placed in dialog base units, its
// texts, its two radio groups and the start of the board.
#include <gtest/gtest.h>

#include <vector>

#include "bonds/sumtales.h"
#include "shell/shell.h"
#include "support/expect.h"
#include "support/sumtales_session.h"
#include "support/switch_setup.h"

namespace {

using bonds_test::Session;

// The controls with base units 8 and 16, in creation order: ID, caption, x, y,
// width, height, style, check, enabled, visible, font face and height (Tahoma at
// 24 points and 96 dots per inch; the others keep the system font).
// clang-format off
const expect::Control kControls[] = {
    { 0, "5",               8, 100,  80, 56, 0x50020009, 0, true, true, "Tahoma", -32},
    { 1, "6",              98, 100,  80, 56, 0x50000009, 0, true, true, "Tahoma", -32},
    { 2, "7",             188, 100,  80, 56, 0x50000009, 0, true, true, "Tahoma", -32},
    { 3, "8",             278, 100,  80, 56, 0x50000009, 0, true, true, "Tahoma", -32},
    { 4, "9",             368, 100,  80, 56, 0x50000009, 1, true, true, "Tahoma", -32},
    { 5, "10",            458, 100,  80, 56, 0x50000009, 0, true, true, "Tahoma", -32},
    { 6, "11",            548, 100,  80, 56, 0x50000009, 0, true, true, "Tahoma", -32},
    { 7, "12",            638, 100,  80, 56, 0x50000009, 0, true, true, "Tahoma", -32},
    { 8, "13",              8, 165,  80, 56, 0x50000009, 0, true, true, "Tahoma", -32},
    { 9, "14",             98, 165,  80, 56, 0x50000009, 0, true, true, "Tahoma", -32},
    {10, "15",            188, 165,  80, 56, 0x50000009, 0, true, true, "Tahoma", -32},
    {11, "16",            278, 165,  80, 56, 0x50000009, 0, true, true, "Tahoma", -32},
    {12, "17",            368, 165,  80, 56, 0x50000009, 0, true, true, "Tahoma", -32},
    {13, "18",            458, 165,  80, 56, 0x50000009, 0, true, true, "Tahoma", -32},
    {14, "19",            548, 165,  80, 56, 0x50000009, 0, true, true, "Tahoma", -32},
    {15, "20",            638, 165,  80, 56, 0x50000009, 0, true, true, "Tahoma", -32},
    {16, "Scanning On??", 288, 343, 136, 32, 0x50020003, 0, true, true},
    {21, "OK",            208, 437,  80, 40, 0x50020000, 0, true, true, "Tahoma", -32},
    {17, "2",             158, 393,  32, 28, 0x50020009, 0, false, true},
    {18, "3",             208, 393,  32, 28, 0x50000009, 0, false, true},
    {19, "4",             258, 393,  32, 28, 0x50000009, 0, false, true},
    {20, "5",             308, 393,  32, 28, 0x50000009, 1, false, true},
};
// clang-format on

TEST(SumtalesSetupTest, ControlsStandInDialogBaseUnits) {
    // No Start call follows, so the session stays on the Setup screen. The table follows creation
    // order, not ID order: OK (ID 21) stands before the blink buttons 17 to 20, and sorting the
    // rows by ID would break that.
    Session session;
    expect::ExpectControls("Sumtales Setup", session.program.Children(), kControls);
}

// In painting order: text, x, y, height, colour.
TEST(SumtalesSetupTest, PaintsItsTextsInBaseUnits) {
    Session session;
    const expect::Line lines[] = {
        {"        Sumtales", 0, 0, -72, 0x00FF00FF},
        {shell::GreetingLine(), 150, 73, -16, 0x00FF0000},
        {"Choose a target between 5 and 20 above, and then, on the next screen,", 100, 240, -16},
        {"try to find the numbers that add up to your target.", 140, 272, -16},
        {"Eg. If your target is 9, click 5 and 4 or 6 and 3 etc. to make the buttons vanish.", 60, 304, -16},
        {"Press OK when you are ready - ", 10, 448, -16},
        {"Switch access - click here to set scanning - ", 10, 352, -16},
        {"Number of blinks?", 10, 400, -16},
    };
    // Entries that give no fifth value leave the colour to the default of expect::Line; just the
    // title and the greeting name one.
    expect::ExpectLines("Sumtales Setup", session.program.TextRuns(), lines);
}

TEST(SumtalesSetupTest, StartGreetsAndTicksWithoutEffect) {
    Session session;
    // Mark 0 is the start of the cue log, so this takes in everything played since the program
    // began, with the greeting as its one sound.
    EXPECT_EQ(session.program.CuesSince(0), std::vector<std::string>{"Sounds\\success2.wav"});
    const auto before = session.program.Children();
    // Taken after the greeting, so that the check for silence below does not count it.
    const std::size_t mark = session.program.CueMark();
    // Ticks, a key press and a background click are the inputs that drive a scanned board. Here
    // scanning is off and no board exists yet, so none of them may play a cue, change the number
    // of controls or leave Setup.
    session.program.Advance(3000);
    session.program.PressKey();
    session.program.ClickAt(bonds_test::kBackgroundX, bonds_test::kBackgroundY);
    EXPECT_TRUE(session.program.CuesSince(mark).empty());
    EXPECT_EQ(session.program.Children().size(), before.size());
    EXPECT_EQ(shell::Shell().screen, shell::Screen::Setup);
}

// Nothing is clicked before OK, so the values below are the defaults. They agree with the two
// marked radio buttons in kControls: ID 4 is target 9 and ID 20 is five blinks.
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
    // An ASSERT, because the loop below indexes children up to 72 and must not run on a shorter
    // list.
    ASSERT_EQ(children.size(), 73u);
    // Position i stands in column i % 10 and row i / 10. The last one, i = 72, has ID 272, column
    // 2 and row 7, so its left edge is 30 + 140 = 170 and its top 40 + 385 = 425.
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

    // Holds just what differs between the header's texts; the position at the top, the height and
    // the colour are the same for all four and are checked as constants in the loop.
    struct Run {
        const char* text;
        int x;
    };
    // In painting order: both labels first, then both numbers. The numbers are padded to two
    // characters, so 9 is expected as " 9" and the empty total as " 0".
    const Run header[] = {{"Target = ", 50}, {"Total so far = ", 400}, {" 9", 160}, {" 0", 580}};
    const auto runs = session.program.TextRuns();
    // Stops the test when the counts differ, since the loop runs over runs but also reads
    // header[k].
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
    // This one mark stays in use until the cue count near the end, so a click added in between
    // changes the number expected there.
    std::size_t mark = p.CueMark();

    // The blink buttons start disabled because scanning is off. A click on one must neither sound
    // nor change the count of 5.
    p.Click(bonds::kFirstBlinkId);  // still disabled: nothing happens
    EXPECT_TRUE(p.CuesSince(mark).empty());
    EXPECT_EQ(shell::Scanning().blinkCount, 5);

    p.Click(bonds::kScanningId);
    EXPECT_TRUE(shell::Scanning().scanningOn);
    // The whole blink group, IDs 17 to 20, follows the scanning box together.
    for (int id = bonds::kFirstBlinkId; id <= bonds::kLastBlinkId; ++id) EXPECT_TRUE(p.Child(id)->enabled);

    p.Click(bonds::kFirstBlinkId);  // "2"
    EXPECT_EQ(shell::Scanning().blinkCount, 2);
    // The mark moves inside the blink group, from ID 20 to ID 17, while ID 4 in the target group
    // keeps its own. One group shared by all the radio buttons would clear the target's mark here.
    EXPECT_EQ(p.Child(17)->check, 1);
    EXPECT_EQ(p.Child(20)->check, 0);
    EXPECT_EQ(p.Child(4)->check, 1) << "the target mark stays";

    // A target button's ID is its target less 5, so ID 8 stands for 13 and the default 9 has ID 4.
    p.Click(8);  // target "13"
    EXPECT_EQ(bonds::Sumtales().target, 13);
    EXPECT_EQ(p.Child(8)->check, 1);
    EXPECT_EQ(p.Child(4)->check, 0);
    EXPECT_EQ(p.Child(17)->check, 1) << "the blink mark stays";

    p.Click(8);  // the same target again: same target, still a click
    EXPECT_EQ(bonds::Sumtales().target, 13);

    // Switching scanning off disables the group without resetting it: the count stays at 2, not
    // back at the default 5.
    p.Click(bonds::kScanningId);  // off again: the blink buttons grey, the count kept
    EXPECT_FALSE(shell::Scanning().scanningOn);
    for (int id = bonds::kFirstBlinkId; id <= bonds::kLastBlinkId; ++id) EXPECT_FALSE(p.Child(id)->enabled);
    EXPECT_EQ(shell::Scanning().blinkCount, 2);

    // Five clicks took effect: scanning on, blinks "2", target 13, target 13 again and scanning
    // off. The first click, on a disabled button, adds no cue.
    EXPECT_EQ(p.CuesSince(mark), std::vector<std::string>(5, "Sounds\\click.wav"));

    // Started after the cue check, so the sound of starting is not among the five. The choices
    // must carry over to the board, including a blink count that is kept although scanning is off.
    p.Click(bonds::kStartId);
    EXPECT_EQ(bonds::Sumtales().target, 13);
    EXPECT_EQ(bonds::Sumtales().board.numberCount, 98);
    EXPECT_FALSE(shell::Scanning().scanningOn);
    EXPECT_EQ(shell::Scanning().blinkCount, 2);
}

TEST(SumtalesSetupTest, ScanningHidesThePointerOnTheBoard) {
    Session session;
    // Read before Start and compared as a difference, so the test does not depend on the counter's
    // first value.
    const int before = session.program.CursorCounter();
    session.Start(12, true, 3);
    // Exactly one lower: the system counts hides and shows, so a second hide would need a second
    // show before the pointer came back.
    EXPECT_EQ(session.program.CursorCounter(), before - 1);
    EXPECT_EQ(shell::Scanning().blinkCount, 3);
}

}  // namespace

namespace {

// A switch user's Setup screen: the target handed over, exactly as the teacher's
// click leaves it; the StartButton is started by the switch.
TEST(SumtalesSetupBySwitch, TheHandedTargetIsChosenAndTheSwitchStarts) {
    // Reads the program's state when it is called, not when it is defined, so the text gives the
    // target as it stands at that moment.
    const auto target = [] { return "target " + std::to_string(bonds::Sumtales().target); };
    // clang-format off
    const switch_setup::Case cases[] = {
        // TargetButton 13 (ID 8); a press over TargetButton 5
        {"Sumtales", bonds::SumtalesWinMain, {{"GAMES_TARGET", "13"}}, {8}, bonds::kScanningId, bonds::kStartId,
         {20, 110}, target},
        {"Sumtales, the switch user's default", bonds::SumtalesWinMain, {}, {}, bonds::kScanningId, bonds::kStartId,
         {20, 110}, target},
    };
    // clang-format on
    for (const switch_setup::Case& c : cases) switch_setup::ExpectSetupBySwitch(c);
}

}  // namespace
