// Whole games: every program, every count, by mouse and by switch, from Setup to
// the end, with the score read off the Finished screen.
#include <string>

#include <gtest/gtest.h>

#include "support/pairs_play.h"
#include "support/play_by_switch.h"

namespace {

using pairs_test::kCounts;
using pairs_test::kPrograms;
using pairs_test::ProgramCase;

enum class Play { Mouse, Switch };

// What the Finished screen says after `selections` selections on `pairCount` sums.
void ExpectFinished(harness::Program& game, const ProgramCase& program, int pairCount, int selections) {
    // A failed ASSERT leaves just this helper; the calling test goes on with its own checks.
    ASSERT_TRUE(game.Child(program.returnId)) << "the RETURN TO CHOOSER button";
    EXPECT_TRUE(game.ShowsText("Well done! You answered all the sums"));
    const std::string shown = pairs_test::TextAt(game, 250, 200);
    // Also guards the conversion below, because std::stoi throws on a text without digits.
    ASSERT_EQ(shown.size(), 3u) << "\"" << shown << "\"";
    // std::stoi skips the leading space and stops at the trailing one, so " 9 " reads as 9. The
    // integer division rounds down as the game does: 9 sums in 19 selections give 1800 / 19 = 94.
    EXPECT_EQ(std::stoi(shown), pairCount * 200 / selections) << selections << " selections";
    EXPECT_EQ(pairs_test::TextAt(game, 300, 200), "%");
}

// Plays one game from Setup to the exit. A wrongEvery of 0 means no mistakes, and the closing cue
// is chosen by that. The seed goes into the trace, so a failing board can be played again.
void PlayWholeGame(const ProgramCase& program, int pairCount, Play play, int wrongEvery, unsigned seed) {
    SCOPED_TRACE(std::string(program.name) + ", " + std::to_string(pairCount) + " sums, " +
                 (play == Play::Mouse ? "mouse" : "switch") + ", seed " + std::to_string(seed));
    auto game = pairs_test::Start(program, seed);
    if (play == Play::Switch) {
        // Scanning and its speed are options of the Setup screen, so they are chosen before
        // StartBoard leaves it.
        game->Click(program.scanningId);
        game->Click(program.firstBlinkId);  // "2" blinks, to keep the test short
    }
    pairs_test::StartBoard(*game, program, pairCount);
    ASSERT_EQ(shell::Shell().screen, shell::Screen::Board);
    // Taken after the Setup presses, so the cues that follow come from the board.
    std::size_t mark = game->CueMark();
    const int selections = play == Play::Mouse ? pairs_test::PlayWithMouse(*game, 0, wrongEvery)
                                               : pairs_test::PlayWithSwitch(*game, wrongEvery);
    ASSERT_EQ(shell::Shell().screen, shell::Screen::Finished);
    // The game's own count must agree with the number of selections the helper made.
    EXPECT_EQ(shell::Matching().clickCount, selections);
    EXPECT_EQ(game->CuesSince(mark).back(), wrongEvery == 0 ? "Sounds\\yes.wav" : "Sounds\\success1.wav");
    ExpectFinished(*game, program, pairCount, selections);
    if (play == Play::Switch) {
        // A counter of 0 means that hiding and showing the pointer have balanced out.
        EXPECT_EQ(game->CursorCounter(), 0) << "the pointer shows again";
    }
    if (play == Play::Switch) {
        shelltest::LeaveBySwitch(*game, program.returnId);
    } else {
        game->Advance(shell::kSettleMs);
        game->Click(program.returnId);
    }
    EXPECT_TRUE(game->Ended());
    EXPECT_EQ(game->ExitCode(), 0);
}

TEST(PairsWholeGame, EveryProgramAndCountWithTheMouse) {
    // The seed rises with each game, so no two games here share one. Adding a game in the middle
    // changes the boards of those after it.
    unsigned seed = 11;
    for (const ProgramCase& program : kPrograms) {
        for (int count : kCounts) {
            PlayWholeGame(program, count, Play::Mouse, 0, seed++);
            PlayWholeGame(program, count, Play::Mouse, 3, seed++);
        }
    }
}

TEST(PairsWholeGame, EveryProgramAndCountWithTheSwitch) {
    unsigned seed = 101;
    for (const ProgramCase& program : kPrograms) {
        for (int count : kCounts) {
            // One game for each count keeps the slower switch runs few. The 9-sum games have no
            // mistakes and the others do, so both closing cues are still reached.
            PlayWholeGame(program, count, Play::Switch, count == 9 ? 0 : 4, seed++);
        }
    }
}

}  // namespace
