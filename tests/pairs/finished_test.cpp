/*
 * Plays boards to the end with the mouse and checks the Finished screen: score, closing cue, texts
 * and the one button that ends the program. The score is read both from the shared pairs state and
 * from the drawn text, so the two must agree.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pairs/program.h"
#include "support/expect.h"
#include "support/pairs_play.h"

namespace {

using pairs_test::kPrograms;
using pairs_test::ProgramCase;

struct ScoreCase {
    const ProgramCase* program;
    int pairCount;
    // Counts every selection, right or wrong, so it can't be less than twice pairCount.
    int selections;
    const char* scoreText;
    // A score of 100 ends with its own sound; the lower scores here share another.
    const char* lastCue;
};

const ScoreCase kScoreCases[] = {
    {&kPrograms[0], 9, 18, "100", "Sounds\\yes.wav"},
    {&kPrograms[1], 9, 19, "94 ", "Sounds\\success1.wav"},
    {&kPrograms[2], 32, 100, "64 ", "Sounds\\success1.wav"},
    {&kPrograms[3], 9, 200, " 9 ", "Sounds\\success1.wav"},  // 1800 / 200
    {&kPrograms[0], 20, 41, "97 ", "Sounds\\success1.wav"},
};

TEST(PairsFinished, ScoreFromTheSelections) {
    for (const ScoreCase& c : kScoreCases) {
        SCOPED_TRACE(std::string(c.program->name) + ", " + std::to_string(c.pairCount) + " sums, " +
                     std::to_string(c.selections) + " selections");
        auto game = pairs_test::Start(*c.program);
        pairs_test::StartBoard(*game, *c.program, c.pairCount);
        std::size_t mark = game->CueMark();
        // The helper takes the number of selections beyond a perfect game. For 9 sums and 200
        // selections that is 200 - 18 = 182, and the value returned is the full 200.
        int made = pairs_test::PlayWithMouse(*game, c.selections - 2 * c.pairCount);
        ASSERT_EQ(made, c.selections);
        EXPECT_EQ(shell::Matching().clickCount, c.selections);
        EXPECT_EQ(shell::Shell().screen, shell::Screen::Finished);
        EXPECT_EQ(game->CuesSince(mark).back(), c.lastCue);
        EXPECT_EQ(std::string(pairs::Pairs().scoreText), c.scoreText);
        EXPECT_EQ(pairs_test::TextAt(*game, 250, 200), c.scoreText);
    }
}

TEST(PairsFinished, TextsAtTheirPlacesAndOneReturnButton) {
    // The score line expects 100 because the game below is played without extra selections.
    const expect::Line lines[] = {
        {"Well done! You answered all the sums", 50, 100, -32},
        {"100", 250, 200, -32},
        {"%", 300, 200, -32},
        {"and you scored", 50, 200, -32},
        {shell::FeedbackLine(), 50, 445, -16},
        {shell::NoticeLine(), 50, 465, -16},
    };
    for (const ProgramCase& program : kPrograms) {
        SCOPED_TRACE(program.name);
        auto game = pairs_test::Start(program);
        pairs_test::StartBoard(*game, program, 9);
        pairs_test::PlayWithMouse(*game);
        expect::ExpectLines(std::string(program.name) + " Finished", game->TextRuns(), lines);
        std::vector<harness::ChildInfo> children = game->Children();
        // Stops the test here on a wrong count, since the next checks index the first child.
        ASSERT_EQ(children.size(), 1u);
        EXPECT_EQ(children[0].id, program.returnId);
        EXPECT_EQ(children[0].text, "RETURN TO CHOOSER");
        // The harness clock is moved on before the button is pressed, as the other tests do on a
        // new screen.
        game->Advance(shell::kSettleMs);
        game->Click(program.returnId);
        EXPECT_TRUE(game->Ended());
        EXPECT_EQ(game->ExitCode(), 0);
    }
}

}  // namespace
