// The MatchBoard's actions, their cues and the Board header.
#include <gtest/gtest.h>

#include "shell/test_game.h"

namespace shelltest {
namespace {

using Cues = std::vector<std::string>;

// Shared start for the board tests. Start brings up the test game on a board that takes clicks,
// and Header reads back what the paint drew, so a test can compare cues, buttons, header texts and
// the Matching() state after the same click.
class BoardTest : public ShellTest {
protected:
    // The caller owns the running program. Destroying it at the end of a test or loop pass lets
    // the next one begin with a new Program.
    std::unique_ptr<harness::Program> Start() {
        auto program = std::make_unique<harness::Program>(TestWinMain);
        program->Click(kStart);
        program->Advance(shell::kSettleMs);  // from now on the board takes mouse presses
        return program;
    }
    // The texts of the header (the Board paint), in drawing order.
    static std::vector<std::string> Header(const harness::Program& program) {
        // The labels and the chosen texts are separate runs, so a column with nothing chosen adds
        // its label alone and the list gets shorter instead of holding an empty string.
        std::vector<std::string> texts;
        for (const auto& run : program.TextRuns()) texts.push_back(run.text);
        return texts;
    }
};

TEST_F(BoardTest, APromptAndItsOwnAnswerFindThePair) {
    auto program = Start();
    // Taken after Start, so the cue of the start itself stays out of the lists below. CuesSince
    // does not use up the cues: the second check lists the first click again.
    const auto mark = program->CueMark();
    program->Click(kPrompt0);
    EXPECT_EQ(program->CuesSince(mark), Cues{shell::kCueClick});
    EXPECT_EQ(Header(*program), (std::vector<std::string>{"Question = ", "P0", "Answer = "}));
    program->Click(kAnswer0);
    EXPECT_EQ(program->CuesSince(mark), (Cues{shell::kCueClick, shell::kCueClick, shell::kCueTing}));
    EXPECT_FALSE(program->Child(kPrompt0).has_value());
    EXPECT_FALSE(program->Child(kAnswer0).has_value());
    // Remaining counts buttons, not pairs: three pairs make 6, and one pair found leaves 4.
    EXPECT_EQ(shell::Matching().Remaining(), 4);
    EXPECT_EQ(shell::Matching()[shell::Column::Prompts].chosen, std::nullopt);
    EXPECT_EQ(shell::Matching()[shell::Column::Answers].chosen, std::nullopt);
    EXPECT_EQ(Header(*program), (std::vector<std::string>{"Question = ", "Answer = "})) << "labels only";
}

TEST_F(BoardTest, AMismatchKeepsBothChoices) {
    auto program = Start();
    program->Click(kAnswer0);
    // The mark comes after the answer's click, so the list holds just what the second choice
    // caused.
    const auto mark = program->CueMark();
    program->Click(kPrompt0 + 1);
    EXPECT_EQ(program->CuesSince(mark), (Cues{shell::kCueClick, shell::kCueFail}));
    EXPECT_EQ(Header(*program), (std::vector<std::string>{"Question = ", "P1", "Answer = ", "A0"}));
    EXPECT_TRUE(program->Child(kPrompt0 + 1).has_value());
    EXPECT_EQ(shell::Matching().Remaining(), 6);
    // Choosing the right prompt next finds the pair with the answer still chosen.
    program->Click(kPrompt0);
    EXPECT_EQ(program->CuesSince(mark).back(), shell::kCueTing);
    EXPECT_FALSE(program->Child(kAnswer0).has_value());
    EXPECT_FALSE(program->Child(kPrompt0).has_value());
    EXPECT_TRUE(program->Child(kPrompt0 + 1).has_value());
    // Answer 0, prompt 1 and prompt 0 make 3: the choice that failed counts too, while the click
    // on the StartButton does not.
    EXPECT_EQ(shell::Matching().clickCount, 3);
}

// A comparison needs a choice in both columns. With no answer chosen, the second prompt just takes
// the place of the first, and neither the fail nor the ting cue follows.
TEST_F(BoardTest, TwoPromptsInARowReplaceEachOtherWithoutFail) {
    auto program = Start();
    const auto mark = program->CueMark();
    program->Click(kPrompt0);
    program->Click(kPrompt0 + 1);
    EXPECT_EQ(program->CuesSince(mark), (Cues{shell::kCueClick, shell::kCueClick}));
    EXPECT_EQ(Header(*program), (std::vector<std::string>{"Question = ", "P1", "Answer = "}));
    // The choice is kept as the index within its column, not as the button's ID: kPrompt0 + 1
    // gives 1.
    EXPECT_EQ(*shell::Matching()[shell::Column::Prompts].chosen, 1);
}

TEST_F(BoardTest, TheHeaderIsPaintedInItsColoursOnYellow) {
    auto program = Start();
    // Prompt 2 and answer 1 do not match, so both stay chosen and the header has all four runs to
    // check.
    program->Click(kPrompt0 + 2);
    program->Click(kAnswer0 + 1);
    struct Run {
        const char* text;
        int x;
        COLORREF color;
    };
    // A COLORREF is 0x00BBGGRR, so 0x00FF0000 is blue for the question and 0x000000FF is red for
    // the answer. The background 0x0000FFFF below is yellow in the same byte order.
    const Run expected[] = {{"Question = ", 10, 0x00FF0000},
                            {"P2", 150, 0x00FF0000},
                            {"Answer = ", 500, 0x000000FF},
                            {"A1", 640, 0x000000FF}};
    const auto runs = program->TextRuns();
    // This has to stop the test on a mismatch: the loop runs to runs.size() and would read past
    // the end of expected if more runs were painted.
    ASSERT_EQ(runs.size(), std::size(expected));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, expected[i].text);
        EXPECT_EQ(runs[i].x, expected[i].x) << expected[i].text;
        EXPECT_EQ(runs[i].y, 0) << expected[i].text;
        EXPECT_EQ(runs[i].textColor, expected[i].color) << expected[i].text;
        EXPECT_EQ(runs[i].bkColor, 0x0000FFFFu) << expected[i].text;
        EXPECT_TRUE(runs[i].opaque);
        EXPECT_EQ(runs[i].height, -32) << expected[i].text;
    }
    EXPECT_EQ(program->Frame().At(700, 250), 0x00FFFF00u) << "the client area is yellow (0xRRGGBB)";
}

// Match keys decide, not indexes: prompts 0 and 2 both have the result 5.
TEST_F(BoardTest, MatchingIsByValue) {
    // Set before Start, because the click on the StartButton is what fills the board. Prompt 0
    // pairs with answer 2 (5 and 5) although their indexes differ.
    config.promptKeys = {5, 7, 5};
    config.answerKeys = {7, 5, 5};
    auto program = Start();
    program->Click(kPrompt0);
    program->Click(kAnswer0 + 2);
    EXPECT_FALSE(program->Child(kPrompt0).has_value());
    EXPECT_FALSE(program->Child(kAnswer0 + 2).has_value());
    program->Click(kPrompt0 + 2);
    program->Click(kAnswer0 + 1);
    EXPECT_FALSE(program->Child(kPrompt0 + 2).has_value());
    // Prompt 1 and answer 0, both with the key 7, are the two buttons left.
    EXPECT_EQ(shell::Matching().Remaining(), 2);
}

// One way to play the game to its end, with the cue that must close it. The name goes into the
// failure messages, as all cases run in one test.
struct FinishCase {
    const char* name;
    int extraChoices;  // wrong prompts chosen before the game
    const char* lastCue;
};

TEST_F(BoardTest, TheLastPairEndsWithYesOnlyForAPerfectGame) {
    const FinishCase cases[] = {{"perfect", 0, shell::kCueYes}, {"one extra choice", 1, shell::kCueSuccess1}};
    for (const FinishCase& c : cases) {
        auto program = Start();
        // The extra prompt is replaced by the next one without a fail cue, yet it counts as a
        // choice: 7 clicks for three pairs instead of 6, which is enough to lose the yes cue.
        for (int i = 0; i < c.extraChoices; ++i) program->Click(kPrompt0 + 1);
        program->Click(kPrompt0);
        program->Click(kAnswer0);
        program->Click(kPrompt0 + 1);
        program->Click(kAnswer0 + 1);
        program->Click(kPrompt0 + 2);
        const auto mark = program->CueMark();
        program->Click(kAnswer0 + 2);
        EXPECT_EQ(program->CuesSince(mark), (Cues{shell::kCueClick, shell::kCueTing, c.lastCue})) << c.name;
        EXPECT_EQ(shell::Shell().screen, shell::Screen::Finished) << c.name;
    }
}

// 100 exchanges of two slots, a drawn before b, each draw % pairCount. The order
// for seed 7 was worked out apart from the program, from the generator's first
// 200 draws.
TEST_F(BoardTest, ShuffleSlotsMakesTwoHundredDraws) {
    shell::ResetShell();
    shell::Matching().pairCount = 20;
    // The shuffle exchanges what is already in the slots, so they must first hold each index once.
    // The expected order is again a permutation of 0 to 19.
    for (int s = 0; s < 20; ++s) shell::Matching().slotOrder[s] = s;
    shell::SeedRandom(7);
    shell::ShuffleSlots();
    // Two draws for each of the 100 exchanges, even when both name the same slot. A skipped or
    // added draw would change this count and the order below.
    EXPECT_EQ(shell::Generator().draws, 200u);
    const int expected[20] = {9, 12, 17, 19, 10, 0, 13, 7, 2, 18, 6, 11, 5, 16, 3, 4, 8, 1, 14, 15};
    for (int s = 0; s < 20; ++s) EXPECT_EQ(shell::Matching().slotOrder[s], expected[s]) << "slot " << s;
}

}  // namespace
}  // namespace shelltest
