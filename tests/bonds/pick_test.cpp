// Taking numbers into the running total: below the target, exactly the target,
// past it, and the last story of a board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bonds/sumtales.h"
#include "shell/shell.h"
#include "support/expect.h"
#include "support/sumtales_session.h"

namespace {

using bonds_test::Board;
using bonds_test::PaintedTotal;
using bonds_test::Session;
using Cues = std::vector<std::string>;

const std::string kClick = "Sounds\\click.wav";
const std::string kFail = "Sounds\\fail.wav";
const std::string kTing = "Sounds\\ting.wav";
const std::string kYes = "Sounds\\yes.wav";
const std::string kSuccess1 = "Sounds\\success1.wav";

// The first live position holding `value`.
int FindValue(int value) {
    for (int i = 0; i < Board().numberCount; ++i) {
        if (Board().live[i] && Board().values[i] == value) return i;
    }
    ADD_FAILURE() << "no live " << value << " on the board";
    return 0;
}

TEST(SumtalesPickTest, BelowExactlyAndPastTheTarget) {
    Session session(42);
    session.Start(9);
    auto& p = session.program;

    // Below the target: taken, click, the button gone, the total shown.
    const int four = FindValue(4);
    std::size_t mark = p.CueMark();
    p.Click(200 + four);
    EXPECT_EQ(p.CuesSince(mark), Cues{kClick});
    EXPECT_FALSE(Board().live[four]);
    EXPECT_FALSE(p.Child(200 + four).has_value()) << "a taken number vanishes at once";
    EXPECT_EQ(Board().Remaining(), 72);
    EXPECT_EQ(Board().runningTotal, 4);
    EXPECT_EQ(PaintedTotal(p), " 4");

    // Exactly the target: ting alone (no click), the total back to " 0".
    const int five = FindValue(5);
    mark = p.CueMark();
    p.Click(200 + five);
    EXPECT_EQ(p.CuesSince(mark), Cues{kTing});
    EXPECT_FALSE(p.Child(200 + five).has_value());
    EXPECT_EQ(Board().Remaining(), 71);
    EXPECT_EQ(Board().runningTotal, 0);
    EXPECT_EQ(PaintedTotal(p), " 0");

    // Past the target: refused with fail, nothing changes, and again on a second click.
    const int six = FindValue(6);
    p.Click(200 + six);
    const int eight = FindValue(8);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        mark = p.CueMark();
        p.Click(200 + eight);
        EXPECT_EQ(p.CuesSince(mark), Cues{kFail});
        EXPECT_TRUE(Board().live[eight]);
        ASSERT_TRUE(p.Child(200 + eight).has_value());
        EXPECT_TRUE(p.Child(200 + eight)->visible);
        EXPECT_EQ(Board().Remaining(), 70);
        EXPECT_EQ(Board().runningTotal, 6);
        EXPECT_EQ(PaintedTotal(p), " 6");
    }
    EXPECT_EQ(shell::Shell().screen, shell::Screen::Board);
}

TEST(SumtalesPickTest, HeaderTotalsOfTwoDigits) {
    Session session(5);
    session.Start(20);
    auto& p = session.program;
    const int picks[] = {9, 8, 2};
    const char* totals[] = {" 9", "17", "19"};
    for (int k = 0; k < 3; ++k) {
        p.Click(200 + FindValue(picks[k]));
        EXPECT_EQ(PaintedTotal(p), totals[k]);
    }
    std::string target = "(no target painted)";
    for (const auto& run : p.TextRuns()) {
        if (run.x == 160 && run.y == 0) target = run.text;
    }
    EXPECT_EQ(target, "20");
}

// Plays a target-9 board up to its last number, then takes it.
void ExpectLastStoryFinishes(Session& session, bool bySwitch) {
    auto& p = session.program;
    if (bySwitch) {
        session.PlayBySwitch(1);
    } else {
        session.PlayByMouse(1);
    }
    ASSERT_EQ(Board().Remaining(), 1);
    int last = 0;
    while (!Board().live[last]) ++last;
    ASSERT_EQ(Board().runningTotal + Board().values[last], 9);

    const std::size_t mark = p.CueMark();
    if (bySwitch) {
        while (shell::Scanning().blinked != last) p.Advance(300);
        p.PressKey();
    } else {
        p.Click(200 + last);
    }
    const Cues cues = p.CuesSince(mark);
    ASSERT_EQ(cues.size(), 2u);
    EXPECT_EQ(cues[0], kTing);
    EXPECT_TRUE(cues[1] == kYes || cues[1] == kSuccess1) << cues[1];
    EXPECT_EQ(shell::Shell().screen, shell::Screen::Finished);
    EXPECT_GE(p.CursorCounter(), 0) << "the pointer is shown";

    // Only the ReturnButton is left, in the system font, and the board header is gone.
    const expect::Control returnButton[] = {
        {bonds::kReturnId, "RETURN TO CHOOSER", 208, 330, 210, 78, 0x50020000},
    };
    expect::ExpectControls("Sumtales Finished", p.Children(), returnButton);
    // The board is cleared: all the stories; the target after the line's measured end.
    const std::string line = "Well done! You have found all the stories for  ";
    const int lineEnd = bonds_test::FinishedLineEnd(p, line);
    EXPECT_GT(lineEnd, 625) << "past the end of the line, no longer over its last letter";
    EXPECT_LT(lineEnd + 30, 742) << "the target fits the canvas";
    const expect::Line lines[] = {
        {line.c_str(), 50, 100, -32},
        {" 9", lineEnd, 100, -32},
        {"Why not try again with another target?", 50, 200, -32},
        {shell::FeedbackLine(), 50, 445, -16},
        {shell::NoticeLine(), 50, 465, -16},
    };
    expect::ExpectLines("Sumtales Finished", p.TextRuns(), lines);

    // The switch and the ticks leave the Finished screen alone.
    const std::size_t after = p.CueMark();
    p.Advance(3000);
    p.PressKey();
    p.ClickAt(bonds_test::kBackgroundX, bonds_test::kBackgroundY);
    EXPECT_TRUE(p.CuesSince(after).empty());
    EXPECT_EQ(p.Children().size(), 1u);

    p.Click(bonds::kReturnId);
    EXPECT_TRUE(p.Ended());
    EXPECT_EQ(p.ExitCode(), 0);
}

TEST(SumtalesPickTest, LastStoryByMouse) {
    Session session(7);
    session.Start(9);
    ExpectLastStoryFinishes(session, false);
}

TEST(SumtalesPickTest, LastStoryBySwitch) {
    Session session(8);
    session.Start(9, true, 2);
    ExpectLastStoryFinishes(session, true);
}

// While scanning, a click on a number is a switch press: it takes the number that
// blinks, never the one under the pointer.
TEST(SumtalesPickTest, ClicksOnNumbersWhileScanningPickTheBlinkingOne) {
    Session session(3);
    session.Start(9, true, 2);
    auto& p = session.program;
    p.Advance(shell::kSettleMs + 600);  // hide, show, hide: number 0 blinks
    ASSERT_EQ(shell::Scanning().blinked, 0);
    ASSERT_FALSE(p.Child(200)->visible);
    const std::size_t mark = p.CueMark();
    p.Click(215);
    EXPECT_FALSE(Board().live[0]) << "the blinking number is taken";
    EXPECT_TRUE(Board().live[15]) << "the one under the pointer stays";
    EXPECT_EQ(shell::Scanning().lastPicked, 0);
    ASSERT_EQ(shell::Scanning().blinked, 1) << "the next number's turn begins with the take";
    ASSERT_FALSE(p.Child(201)->visible);
    p.Click(216);
    EXPECT_TRUE(Board().live[16]);
    EXPECT_EQ(shell::Scanning().lastPicked, 1) << "the number in turn is picked, not the one under the pointer";
    EXPECT_EQ(p.CuesSince(mark).size(), 2u);
}

// A sum given back leaves no number "picked last": the number in turn when the sum
// comes back - the one whose take gave it back - can be picked again at once, and
// in the rest of its turn.
TEST(SumtalesPickTest, ANumberGivenBackCanBePickedAtOnce) {
    for (const int laterMs : {0, 300, 900}) {
        SCOPED_TRACE("a press " + std::to_string(laterMs) + " ms after the sum came back");
        Session session(3);
        session.Start(9, true, 5);
        auto& p = session.program;
        // Number 0 is an 8 and no 1 is left: taking it gives the sum back.
        bonds::BondBoard& board = bonds::Sumtales().board;
        board.values[0] = 8;
        for (int i = 1; i < board.numberCount; ++i)
            if (board.values[i] == 1) board.values[i] = 2;
        p.Advance(shell::kSettleMs);
        ASSERT_EQ(shell::Scanning().blinked, 0);
        std::size_t mark = p.CueMark();
        p.PressKey();
        ASSERT_EQ(p.CuesSince(mark), (Cues{kClick, kFail})) << "given back";
        ASSERT_TRUE(Board().live[0]);
        p.Advance(laterMs);
        EXPECT_EQ(shell::Scanning().blinked, 0) << "its turn again";
        mark = p.CueMark();
        p.PressKey();
        EXPECT_EQ(p.CuesSince(mark), (Cues{kClick, kFail})) << "picked again, and given back again";
    }
}

// By the switch: a refused number is not picked by a second press while it still
// blinks; once another number has been picked it can be picked again.
TEST(SumtalesPickTest, SwitchIgnoresTheNumberPickedLast) {
    Session session(11);
    session.Start(9, true, 5);
    auto& p = session.program;
    auto advanceTo = [&](auto wanted) {
        for (int tick = 0; tick < 2000; ++tick) {
            p.Advance(300);
            const int b = shell::Scanning().blinked;
            if (b != shell::kNoSlot && Board().live[b] && wanted(b)) return b;
        }
        ADD_FAILURE() << "the scanner never offered the number wanted";
        return 0;
    };

    // The first blinking number is the first on the board.
    const int first = advanceTo([](int) { return true; });
    EXPECT_EQ(first, 0);
    p.PressKey();
    EXPECT_FALSE(Board().live[first]);
    const int total = Board().runningTotal;

    const int tooBig = advanceTo([&](int b) { return total + Board().values[b] > 9; });
    std::size_t mark = p.CueMark();
    p.PressKey();
    EXPECT_EQ(p.CuesSince(mark), Cues{kFail});
    mark = p.CueMark();
    p.PressKey();
    p.ClickAt(bonds_test::kBackgroundX, bonds_test::kBackgroundY);
    EXPECT_TRUE(p.CuesSince(mark).empty()) << "a press on the number picked last is ignored";
    EXPECT_EQ(shell::Scanning().blinked, tooBig);

    const int fits = advanceTo([&](int b) { return total + Board().values[b] <= 9; });
    p.PressKey();
    EXPECT_FALSE(Board().live[fits]);
    advanceTo([&](int b) { return b == tooBig; });
    mark = p.CueMark();
    p.PressKey();
    EXPECT_FALSE(p.CuesSince(mark).empty()) << "picked again once another number was picked";
}

}  // namespace
