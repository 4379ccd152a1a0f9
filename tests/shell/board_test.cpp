// The MatchBoard's actions, their cues and the Board header.
#include <gtest/gtest.h>

#include "shell/test_game.h"

namespace shelltest {
namespace {

constexpr int kStart = 17;
using Cues = std::vector<std::string>;

class BoardTest : public ShellTest {
protected:
    std::unique_ptr<harness::Program> Start() {
        auto program = std::make_unique<harness::Program>(TestWinMain);
        program->Click(kStart);
        return program;
    }
    // The texts of the header (the Board paint), in drawing order.
    static std::vector<std::string> Header(const harness::Program& program) {
        std::vector<std::string> texts;
        for (const auto& run : program.TextRuns()) texts.push_back(run.text);
        return texts;
    }
};

TEST_F(BoardTest, APromptAndItsOwnAnswerFindThePair) {
    auto program = Start();
    const auto mark = program->CueMark();
    program->Click(200);
    EXPECT_EQ(program->CuesSince(mark), Cues{shell::kCueClick});
    EXPECT_EQ(Header(*program), (std::vector<std::string>{"Question = ", "P0", "Answer = "}));
    program->Click(300);
    EXPECT_EQ(program->CuesSince(mark), (Cues{shell::kCueClick, shell::kCueClick, shell::kCueTing}));
    EXPECT_FALSE(program->Child(200).has_value());
    EXPECT_FALSE(program->Child(300).has_value());
    EXPECT_EQ(shell::Matching().Remaining(), 4);
    EXPECT_EQ(shell::Matching()[shell::Column::Prompts].chosen, std::nullopt);
    EXPECT_EQ(shell::Matching()[shell::Column::Answers].chosen, std::nullopt);
    EXPECT_EQ(Header(*program), (std::vector<std::string>{"Question = ", "Answer = "})) << "labels only";
}

TEST_F(BoardTest, AMismatchKeepsBothChoices) {
    auto program = Start();
    program->Click(300);
    const auto mark = program->CueMark();
    program->Click(201);
    EXPECT_EQ(program->CuesSince(mark), (Cues{shell::kCueClick, shell::kCueFail}));
    EXPECT_EQ(Header(*program), (std::vector<std::string>{"Question = ", "P1", "Answer = ", "A0"}));
    EXPECT_TRUE(program->Child(201).has_value());
    EXPECT_EQ(shell::Matching().Remaining(), 6);
    // Choosing the right prompt next finds the pair with the answer still chosen.
    program->Click(200);
    EXPECT_EQ(program->CuesSince(mark).back(), shell::kCueTing);
    EXPECT_FALSE(program->Child(300).has_value());
    EXPECT_FALSE(program->Child(200).has_value());
    EXPECT_TRUE(program->Child(201).has_value());
    EXPECT_EQ(shell::Matching().clickCount, 3);
}

TEST_F(BoardTest, TwoPromptsInARowReplaceEachOtherWithoutFail) {
    auto program = Start();
    const auto mark = program->CueMark();
    program->Click(200);
    program->Click(201);
    EXPECT_EQ(program->CuesSince(mark), (Cues{shell::kCueClick, shell::kCueClick}));
    EXPECT_EQ(Header(*program), (std::vector<std::string>{"Question = ", "P1", "Answer = "}));
    EXPECT_EQ(*shell::Matching()[shell::Column::Prompts].chosen, 1);
}

TEST_F(BoardTest, TheHeaderIsPaintedInItsColoursOnYellow) {
    auto program = Start();
    program->Click(202);
    program->Click(301);
    struct Run {
        const char* text;
        int x;
        COLORREF color;
    };
    const Run expected[] = {
        {"Question = ", 10, 0x00FF0000}, {"P2", 150, 0x00FF0000}, {"Answer = ", 500, 0x000000FF}, {"A1", 640, 0x000000FF}};
    const auto runs = program->TextRuns();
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
    config.promptKeys = {5, 7, 5};
    config.answerKeys = {7, 5, 5};
    auto program = Start();
    program->Click(200);
    program->Click(302);
    EXPECT_FALSE(program->Child(200).has_value());
    EXPECT_FALSE(program->Child(302).has_value());
    program->Click(202);
    program->Click(301);
    EXPECT_FALSE(program->Child(202).has_value());
    EXPECT_EQ(shell::Matching().Remaining(), 2);
}

struct FinishCase {
    const char* name;
    int extraChoices;  // wrong prompts chosen before the game
    const char* lastCue;
};

TEST_F(BoardTest, TheLastPairEndsWithYesOnlyForAPerfectGame) {
    const FinishCase cases[] = {{"perfect", 0, shell::kCueYes}, {"one extra choice", 1, shell::kCueSuccess1}};
    for (const FinishCase& c : cases) {
        auto program = Start();
        for (int i = 0; i < c.extraChoices; ++i) program->Click(201);
        program->Click(200);
        program->Click(300);
        program->Click(201);
        program->Click(301);
        program->Click(202);
        const auto mark = program->CueMark();
        program->Click(302);
        EXPECT_EQ(program->CuesSince(mark), (Cues{shell::kCueClick, shell::kCueTing, c.lastCue})) << c.name;
        EXPECT_EQ(shell::Shell().screen, shell::Screen::Finished) << c.name;
    }
}

TEST_F(BoardTest, ShuffleSlotsMakesTwoHundredDraws) {
    shell::ResetShell();
    shell::Matching().pairCount = 20;
    for (int s = 0; s < 20; ++s) shell::Matching().slotOrder[s] = s;
    shell::SeedRandom(7);
    shell::ShuffleSlots();
    EXPECT_EQ(shell::Generator().draws, 200u);
    // Still a permutation of the slots.
    bool seen[20] = {};
    for (int s = 0; s < 20; ++s) {
        const int p = shell::Matching().slotOrder[s];
        ASSERT_TRUE(p >= 0 && p < 20 && !seen[p]) << "slot " << s << " holds " << p;
        seen[p] = true;
    }
    // The exchanges follow the draws: a drawn before b, each % pairCount.
    int expected[20];
    for (int s = 0; s < 20; ++s) expected[s] = s;
    shell::SeedRandom(7);
    for (int i = 0; i < 100; ++i) {
        const int a = shell::NextRandom() % 20;
        const int b = shell::NextRandom() % 20;
        std::swap(expected[a], expected[b]);
    }
    for (int s = 0; s < 20; ++s) EXPECT_EQ(shell::Matching().slotOrder[s], expected[s]) << "slot " << s;
}

}  // namespace
}  // namespace shelltest
