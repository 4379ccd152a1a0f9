// Whole games of Sumtales, from Setup to Finished, by mouse and by switch; the dead
// end of a sum that the numbers left cannot complete; how the screens look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bonds/sumtales.h"
#include "shell/shell.h"
#include "support/expect.h"
#include "support/sumtales_session.h"

namespace {

using bonds_test::Board;
using bonds_test::Session;

// Shared end check for play by mouse and by switch. An ASSERT here returns only from this helper,
// so it guards children[0] but does not stop the test that called it.
void ExpectFinishedWithOneReturnButton(harness::Program& p) {
    EXPECT_EQ(shell::Shell().screen, shell::Screen::Finished);
    EXPECT_EQ(Board().Remaining(), 0);
    EXPECT_EQ(Board().runningTotal, 0);
    const auto children = p.Children();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0].text, "RETURN TO CHOOSER");
    EXPECT_GE(p.CursorCounter(), 0) << "the pointer is shown at the end";
    EXPECT_TRUE(p.ShowsText("Well done! You have found all the stories for  "));
}

TEST(SumtalesGameTest, EveryTargetByMouse) {
    for (int target = 5; target <= 20; ++target) {
        SCOPED_TRACE("target " + std::to_string(target));
        Session session(100u + static_cast<unsigned>(target));
        session.Start(target);
        // Counted after Start, with the board already up; the game that follows, through its
        // repaints and the change to Finished, has to come back to this number.
        const int gdiObjects = session.program.LiveGdiObjects();
        session.PlayByMouse();
        // A fatal failure inside PlayByMouse leaves only that function, so it is looked up here
        // before a half-played board is checked as a finished one.
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        ExpectFinishedWithOneReturnButton(session.program);
        EXPECT_EQ(session.program.LiveGdiObjects(), gdiObjects) << "every paint releases the fonts it made";
        session.program.Advance(shell::kSettleMs);
        session.program.Click(bonds::kReturnId);
        EXPECT_TRUE(session.program.Ended());
        EXPECT_EQ(session.program.ExitCode(), 0);
    }
}

TEST(SumtalesGameTest, SeveralTargetsBySwitch) {
    const struct {
        int target;
        int blinks;
    } games[] = {{5, 2}, {9, 2}, {12, 3}, {20, 2}};
    for (const auto& game : games) {
        SCOPED_TRACE("target " + std::to_string(game.target));
        Session session(200u + static_cast<unsigned>(game.target));
        // Read before Start, which hides the pointer in switch mode. The counter moves with each
        // show and hide, so ending on the same value means the calls balanced, not just that the
        // pointer is visible.
        const int cursorBefore = session.program.CursorCounter();
        session.Start(game.target, true, game.blinks);
        EXPECT_LT(session.program.CursorCounter(), 0) << "the pointer is hidden while scanning";
        session.PlayBySwitch();
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        ExpectFinishedWithOneReturnButton(session.program);
        EXPECT_EQ(session.program.CursorCounter(), cursorBefore);
        session.program.CloseWindow();
        EXPECT_TRUE(session.program.Ended());
        EXPECT_EQ(session.program.ExitCode(), 0);
    }
}

// The live positions holding `value`, in board order.
std::vector<int> LiveWith(int value) {
    // The result is a snapshot: clicks change what is live, so fetch the list again once numbers
    // have gone. Adding 200 to a position gives its button id.
    std::vector<int> positions;
    for (int i = 0; i < Board().numberCount; ++i) {
        if (Board().live[i] && Board().values[i] == value) positions.push_back(i);
    }
    return positions;
}

// A sum the numbers left cannot complete comes back onto the board, and numbers
// that make no story end the board. A target-5 board holds fifteen 1s and ten
// each of 2, 3 and 4: once the 1s are used up, a 4 (or 2 + 2) can never be
// completed, and after the ten stories of 2 + 3 only 4s are left.
TEST(SumtalesGameTest, NoDeadEndAndNoBoardThatCannotBeFinished) {
    Session session(9);
    session.Start(5);
    auto& p = session.program;
    // The list is built once, before the first click, so taking numbers does not disturb the loop.
    // Fifteen 1s make three full stories of 5, which is why the running total is back at 0.
    for (int i : LiveWith(1)) p.Click(200 + i);
    ASSERT_EQ(Board().Remaining(), 45 - 15);
    ASSERT_EQ(Board().runningTotal, 0);

    struct GiveBack {
        const char* what;
        std::vector<int> values;  // taken in this order; the last one is the dead end
    };
    // The first 2 is no dead end, since a 3 could still complete it; only the second, at 4, needs
    // a missing 1.
    const GiveBack cases[] = {{"a 4 with no 1 left", {4}}, {"2 + 2 with no 1 left", {2, 2}}};
    for (const GiveBack& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> taken;
        for (int value : c.values) {
            for (int i : LiveWith(value)) {
                // Nothing is clicked yet, so LiveWith(2) returns the same list for both 2s;
                // skipping positions already chosen makes the second 2 a different button.
                if (std::find(taken.begin(), taken.end(), i) != taken.end()) continue;
                taken.push_back(i);
                break;
            }
        }
        ASSERT_EQ(taken.size(), c.values.size());
        std::vector<harness::ChildInfo> before;
        for (int i : taken) before.push_back(*p.Child(200 + i));
        const std::size_t mark = p.CueMark();
        for (int i : taken) p.Click(200 + i);
        // One click sound for each number, the last included, then the fail sound: {2, 2} gives
        // click, click, fail.
        std::vector<std::string> cues(c.values.size(), "Sounds\\click.wav");
        cues.push_back("Sounds\\fail.wav");
        EXPECT_EQ(p.CuesSince(mark), cues);
        EXPECT_EQ(Board().runningTotal, 0);
        EXPECT_EQ(bonds_test::PaintedTotal(p), " 0");
        EXPECT_EQ(Board().Remaining(), 30);
        for (const harness::ChildInfo& was : before) {
            const auto now = p.Child(was.id);
            ASSERT_TRUE(now.has_value()) << "number " << was.id - 200 << " is back";
            EXPECT_TRUE(Board().live[was.id - 200]);
            EXPECT_TRUE(now->visible);
            EXPECT_EQ(now->text, was.text);
            EXPECT_EQ(now->rect.left, was.rect.left);
            EXPECT_EQ(now->rect.top, was.rect.top);
            EXPECT_EQ(now->rect.bottom, was.rect.bottom);
            EXPECT_EQ(now->fontFace, was.fontFace);
        }
    }

    const std::vector<int> twos = LiveWith(2);
    const std::vector<int> threes = LiveWith(3);
    ASSERT_EQ(twos.size(), 10u);
    ASSERT_EQ(threes.size(), 10u);
    // Nine pairs take 18 of the 30 numbers and leave one 2, one 3 and the ten 4s. A story is still
    // there, so the board must not end yet.
    for (std::size_t k = 0; k < 9; ++k) {
        p.Click(200 + twos[k]);
        p.Click(200 + threes[k]);
    }
    ASSERT_EQ(shell::Shell().screen, shell::Screen::Board);
    const std::size_t mark = p.CueMark();
    p.Click(200 + twos[9]);
    p.Click(200 + threes[9]);
    EXPECT_EQ(Board().Remaining(), 10) << "the ten 4s are left";
    EXPECT_EQ(shell::Shell().screen, shell::Screen::Finished) << "no story can be made of 4s";
    const std::vector<std::string> cues = p.CuesSince(mark);
    ASSERT_EQ(cues.size(), 3u);
    EXPECT_TRUE(cues[2] == "Sounds\\yes.wav" || cues[2] == "Sounds\\success1.wav") << cues[2];
    const auto children = p.Children();
    ASSERT_EQ(children.size(), 1u) << "the 4s left the board with the Board screen";
    EXPECT_EQ(children[0].text, "RETURN TO CHOOSER");
    // Numbers are left: the closing screen says what was done, not "all the stories".
    // Three stories of five 1s, then ten of 2 + 3.
    const std::string line = "Well done! You found 13 stories for ";
    // The target is painted as a run of its own, so its x is taken from the measured end of the
    // sentence, whose width changes with the number of stories.
    const expect::Line lines[] = {
        {line.c_str(), 50, 100, -32},
        {" 5", bonds_test::FinishedLineEnd(p, line), 100, -32},
        {"Why not try again with another target?", 50, 200, -32},
        {shell::FeedbackLine(), 50, 445, -16},
        {shell::NoticeLine(), 50, 465, -16},
    };
    expect::ExpectLines("Sumtales Finished, numbers left", p.TextRuns(), lines);
    EXPECT_FALSE(p.ShowsText("Well done! You have found all the stories for  "));
    p.Advance(shell::kSettleMs);
    p.Click(bonds::kReturnId);
    EXPECT_TRUE(p.Ended());
    EXPECT_EQ(p.ExitCode(), 0);
}

// One story found, and the numbers left make no other: "1 story", in the singular.
TEST(SumtalesGameTest, OneStoryFoundIsOneStory) {
    Session session(9);
    session.Start(5);
    auto& p = session.program;
    bonds::BondBoard& board = bonds::Sumtales().board;
    // The dealt board is overwritten through the reference with one 1 and forty-four 4s. Positions
    // 0 and 1 then make 1 + 4 = 5, and the 43 numbers left are all 4s, from which no 5 can be
    // made.
    for (int i = 0; i < board.numberCount; ++i) board.values[i] = 4;
    board.values[0] = 1;
    p.Click(200);
    p.Click(201);
    ASSERT_EQ(shell::Shell().screen, shell::Screen::Finished);
    EXPECT_TRUE(p.ShowsText("Well done! You found 1 story for "));
}

// True when every pixel of the rectangle is white.
bool AllWhite(const platform::Surface& frame, int left, int top, int right, int bottom) {
    // right and bottom are exclusive, so a button's place plus its size can be passed as it is. An
    // empty rectangle counts as white.
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (frame.At(x, y) != 0x00FFFFFFu) return false;
        }
    }
    return true;
}

// The three screens as pixels. With GAMES_PNG_DIR set, they are also saved there
// as sumtales_setup.png, sumtales_board.png and sumtales_finished.png.
TEST(SumtalesGameTest, ScreensAsPixels) {
    const char* dir = std::getenv("GAMES_PNG_DIR");
    auto save = [dir](const harness::Program& p, const char* name) {
        if (dir != nullptr) {
            EXPECT_TRUE(p.SavePng(std::string(dir) + "/" + name));
        }
    };
    Session session(31);
    auto& p = session.program;
    EXPECT_FALSE(AllWhite(p.Frame(), 0, 0, 400, 90)) << "the heading is drawn";
    EXPECT_FALSE(AllWhite(p.Frame(), 8, 100, 88, 156)) << "the first target button is drawn";
    save(p, "sumtales_setup.png");

    session.Start(9);
    // Stops with 40 numbers left, so the frame shows taken and standing numbers together.
    session.PlayByMouse(40);
    EXPECT_FALSE(AllWhite(p.Frame(), 0, 0, 700, 35)) << "the header is drawn";
    for (const harness::ChildInfo& c : p.Children()) {
        EXPECT_FALSE(AllWhite(p.Frame(), c.rect.left, c.rect.top, c.rect.right, c.rect.bottom))
            << "number button " << c.id << " is drawn";
        // The button must belong to a live number. The range is tested first, because i comes from
        // the id of whatever child window stands there.
        const int i = c.id - 200;
        ASSERT_TRUE(i >= 0 && i < Board().numberCount && Board().live[i]) << "button " << c.id << " left standing";
    }
    int taken = 0;
    for (int i = 0; i < Board().numberCount; ++i) {
        if (Board().live[i]) continue;
        // A taken number has no button to ask for its rectangle, so the place is worked out from
        // the layout for target 9.
        const shell::Place place = bonds::NumberButtonPlace(9, i);
        EXPECT_TRUE(AllWhite(p.Frame(), place.x, place.y, place.x + place.width, place.y + place.height))
            << "taken number " << i << " still drawn";
        ++taken;
    }
    // Proves that the white checks really ran, on 33 positions.
    EXPECT_EQ(taken, 73 - 40);
    save(p, "sumtales_board.png");

    session.PlayByMouse();
    ASSERT_EQ(shell::Shell().screen, shell::Screen::Finished);
    EXPECT_TRUE(AllWhite(p.Frame(), 0, 0, 742, 95)) << "the board header is gone";
    // A strip the closing screen leaves blank, just above its button; on the target 9 board it
    // cuts through rows of number buttons.
    EXPECT_TRUE(AllWhite(p.Frame(), 0, 250, 742, 325)) << "no board button is left";
    EXPECT_FALSE(AllWhite(p.Frame(), 208, 330, 418, 408)) << "the ReturnButton is drawn";
    save(p, "sumtales_finished.png");
}

}  // namespace
