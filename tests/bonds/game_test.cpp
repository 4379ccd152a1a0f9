// Whole games of Sumtales, from Setup to Finished, by mouse and by switch; the dead
// end of a sum that the numbers left cannot complete; how the screens look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "bonds/sumtales.h"
#include "support/sumtales_session.h"
#include "shell/shell.h"

namespace {

using bonds_test::Board;
using bonds_test::Session;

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
        const int gdiObjects = session.program.LiveGdiObjects();
        session.PlayByMouse();
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        ExpectFinishedWithOneReturnButton(session.program);
        EXPECT_EQ(session.program.LiveGdiObjects(), gdiObjects) << "every paint releases the fonts it made";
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

// Numbers taken into an unfinished sum stay taken: take every 1 of a target-5
// board (three stories of five ones), then a 4. No 1 is left to complete it, so
// every other number is refused and the board can never be finished; only
// closing the window ends the game, with exit code 0 as always.
TEST(SumtalesGameTest, DeadEndEndsOnlyByClosingTheWindow) {
    Session session(9);
    session.Start(5);
    auto& p = session.program;
    int ones = 0;
    for (int i = 0; i < Board().numberCount; ++i) {
        if (Board().values[i] == 1) {
            p.Click(200 + i);
            ++ones;
        }
    }
    ASSERT_EQ(ones, 15);
    EXPECT_EQ(Board().runningTotal, 0);
    int four = 0;
    while (Board().values[four] != 4) ++four;
    p.Click(200 + four);
    ASSERT_EQ(Board().runningTotal, 4);
    EXPECT_FALSE(bonds_test::StorySplitter(5).CanFinish(bonds_test::LiveCounts(Board()), 4));

    const int remaining = Board().Remaining();
    EXPECT_EQ(remaining, 45 - 16);
    for (int i = 0; i < Board().numberCount; ++i) {
        if (!Board().live[i]) continue;
        const std::size_t mark = p.CueMark();
        p.Click(200 + i);
        EXPECT_EQ(p.CuesSince(mark), std::vector<std::string>{"Sounds\\fail.wav"}) << "number " << i;
    }
    EXPECT_EQ(Board().Remaining(), remaining);
    EXPECT_EQ(shell::Shell().screen, shell::Screen::Board);
    EXPECT_FALSE(p.Child(bonds::kReturnId).has_value());

    p.CloseWindow();
    EXPECT_TRUE(p.Ended());
    EXPECT_EQ(p.ExitCode(), 0);
}

// True when every pixel of the rectangle is white.
bool AllWhite(const platform::Surface& frame, int left, int top, int right, int bottom) {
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
    session.PlayByMouse(40);
    EXPECT_FALSE(AllWhite(p.Frame(), 0, 0, 700, 35)) << "the header is drawn";
    for (const harness::ChildInfo& c : p.Children()) {
        EXPECT_FALSE(AllWhite(p.Frame(), c.rect.left, c.rect.top, c.rect.right, c.rect.bottom))
            << "number button " << c.id << " is drawn";
        const int i = c.id - 200;
        ASSERT_TRUE(i >= 0 && i < Board().numberCount && Board().live[i]) << "button " << c.id << " left standing";
    }
    int taken = 0;
    for (int i = 0; i < Board().numberCount; ++i) {
        if (Board().live[i]) continue;
        const shell::Place place = bonds::NumberButtonPlace(9, i);
        EXPECT_TRUE(AllWhite(p.Frame(), place.x, place.y, place.x + place.width, place.y + place.height))
            << "taken number " << i << " still drawn";
        ++taken;
    }
    EXPECT_EQ(taken, 73 - 40);
    save(p, "sumtales_board.png");

    session.PlayByMouse();
    ASSERT_EQ(shell::Shell().screen, shell::Screen::Finished);
    EXPECT_TRUE(AllWhite(p.Frame(), 0, 0, 742, 95)) << "the board header is gone";
    EXPECT_TRUE(AllWhite(p.Frame(), 0, 250, 742, 325)) << "no board button is left";
    EXPECT_FALSE(AllWhite(p.Frame(), 208, 330, 418, 408)) << "the ReturnButton is drawn";
    save(p, "sumtales_finished.png");
}

}  // namespace
