/*
 * Starts each pairs program in the test harness and compares the board it builds with fixed tables
 * of places, sizes, fonts and captions. A test starts a game, leaves Setup through the start
 * button and then reads the child windows, the drawn text or the sound cues. A question button has
 * the id 200 plus the number of its sum, and an answer button has 300 plus its slot. Questions are
 * shuffled over the slots by slotOrder, while answers stand in the order of the sums.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pairs/program.h"
#include "support/pairs_play.h"

namespace {

using pairs_test::kPrograms;
using pairs_test::ProgramCase;

// Slots fill one column from top to bottom before the next column starts. With 9 sums there are
// three rows, so slot 4 has column 4 / 3 = 1 and row 4 % 3 = 1, which puts its question at 270,
// 120 and its answer at 270, 350.
struct LayoutCase {
    int pairCount;
    int width, height;
    std::vector<int> columnX;
    std::vector<int> questionY;  // by row
    std::vector<int> answerY;
};

const LayoutCase kLayouts[] = {
    {9, 200, 60, {30, 270, 510}, {50, 120, 190}, {280, 350, 420}},
    {20, 100, 30, {20, 170, 320, 470, 620}, {50, 100, 150, 200}, {280, 330, 380, 430}},
    {32, 80, 30, {12, 103, 194, 285, 376, 467, 558, 649}, {60, 110, 160, 210}, {290, 340, 390, 440}},
};

// Font heights of the board buttons at 96 dpi: by question divisor, then 9, 20, 32 sums.
struct FontCase {
    int divisor;
    // Must keep the order of kLayouts, because the board test uses one index for both tables.
    int heights[3];
};
// A height is minus the button text size times 96 over the divisor, rounded to the nearest whole
// number. The text sizes are 42, 22 and 17, so divisor 75 gives 42 * 96 / 75 = 53.76, stored as
// -54.
const FontCase kFontHeights[] = {
    {72, {-56, -29, -23}},
    {73, {-55, -29, -22}},
    {75, {-54, -28, -22}},
    {95, {-42, -22, -17}},
};
// Returns nullptr for a divisor without a row. The board test indexes the result at once, so a new
// question divisor needs its row in kFontHeights first.
const int* HeightsFor(int divisor) {
    for (const FontCase& c : kFontHeights) {
        if (c.divisor == divisor) return c.heights;
    }
    return nullptr;
}

// EXPECT checks do not stop the function, so one wrong button reports all its differences, each
// marked with its id.
void ExpectButton(const harness::ChildInfo& button, int x, int y, int width, int height, int fontHeight) {
    EXPECT_EQ(button.rect.left, x) << button.id;
    EXPECT_EQ(button.rect.top, y) << button.id;
    EXPECT_EQ(button.rect.right - button.rect.left, width) << button.id;
    EXPECT_EQ(button.rect.bottom - button.rect.top, height) << button.id;
    EXPECT_EQ(button.style, 0x50000000u) << button.id;
    EXPECT_TRUE(button.visible) << button.id;
    EXPECT_EQ(button.fontFace, "Tahoma") << button.id;
    EXPECT_EQ(button.fontHeight, fontHeight) << button.id;
}

TEST(PairsBoard, PlacesSizesAndFontsForEveryCount) {
    for (const ProgramCase& program : kPrograms) {
        for (std::size_t n = 0; n < 3; ++n) {
            const LayoutCase& layout = kLayouts[n];
            SCOPED_TRACE(std::string(program.name) + ", " + std::to_string(layout.pairCount) + " sums");
            auto game = pairs_test::Start(program);
            game->Click(pairs_test::CountId(program, 9));  // a later choice replaces it
            pairs_test::StartBoard(*game, program, layout.pairCount);
            ASSERT_EQ(shell::Matching().pairCount, layout.pairCount);
            std::vector<harness::ChildInfo> children = game->Children();
            ASSERT_EQ(children.size(), static_cast<std::size_t>(2 * layout.pairCount)) << "only the board buttons";
            const int rows = static_cast<int>(layout.questionY.size());
            const int questionHeight = HeightsFor(program.questionDivisor)[n];
            // Answers use divisor 72 in every program; the question's divisor comes from the
            // program.
            const int answerHeight = HeightsFor(72)[n];
            std::vector<int> seen;
            for (int s = 0; s < layout.pairCount; ++s) {
                int x = layout.columnX[s / rows];
                // Maps a slot to the sum whose question stands there. If slot 4 holds sum 7,
                // button 207 stands in slot 4 of the question block, while button 304 in the
                // answer block shows the answer of sum 4.
                int sum = shell::Matching().slotOrder[s];
                seen.push_back(sum);
                auto question = game->Child(200 + sum);
                ASSERT_TRUE(question) << "question of sum " << sum;
                ExpectButton(*question, x, layout.questionY[s % rows], layout.width, layout.height, questionHeight);
                EXPECT_EQ(question->text, pairs::Pairs().sums[sum].questionCaption);
                auto answer = game->Child(300 + s);
                ASSERT_TRUE(answer) << "answer slot " << s;
                ExpectButton(*answer, x, layout.answerY[s % rows], layout.width, layout.height, answerHeight);
                EXPECT_EQ(answer->text, pairs::Pairs().sums[s].answerCaption);
            }
            // After sorting, a duplicate or a gap moves a value off its index: 2, 0, 2 becomes 0,
            // 2, 2 and fails at 1.
            std::sort(seen.begin(), seen.end());
            for (int i = 0; i < layout.pairCount; ++i) EXPECT_EQ(seen[i], i) << "slotOrder is a permutation";
        }
    }
}

// Seed 1 and the default limits 10 and 10 (all tables for the times games). The draws
// from seed 1 are 16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419, 16212, ...:
//   Twinplus   r mod 10 + 1 twice a sum: 9+9, 4+6, 2+8, 1+10
//   Twinminus  9-9; 4, then 6 > 4 drawn again as 2; 8-1; 10-3
//   Twintimes  table r mod 10 + 1, multiplier r mod 11: 9x5, 4x3, 2x6, (1 drawn again) 10x9
//   Twinshare  the same draws: 45/9, 12/4, 12/2, 90/10
struct FirstSumsCase {
    const char* questions[4];
    const char* answers[4];
};
const FirstSumsCase kFirstSums[] = {
    {{" 9 +  9", " 4 +  6", " 2 +  8", " 1 + 10"}, {"18 ", "10 ", "10 ", "11 "}},
    {{" 9 -  9", " 4 -  2", " 8 -  1", "10 -  3"}, {" 0 ", " 2 ", " 7 ", " 7 "}},
    {{" 9 x  5", " 4 x  3", " 2 x  6", "10 x  9"}, {"45 ", "12 ", "12 ", "90 "}},
    {{"45 /  9", "12 /  4", "12 /  2", "90 / 10"}, {" 5 ", " 3 ", " 6 ", " 9 "}},
};

// The expected sums depend on the order and number of the random draws, so one extra draw before
// or between them changes this board.
TEST(PairsBoard, FixedSeedGivesAFixedBoard) {
    for (std::size_t p = 0; p < 4; ++p) {
        const ProgramCase& program = kPrograms[p];
        SCOPED_TRACE(program.name);
        auto game = pairs_test::Start(program, 1);
        // Start is refused while no table is ticked, and the listed draws need every table from 2
        // to 10 to be allowed.
        if (program.tables) {
            for (int table = 2; table <= 10; ++table) game->Click(table);
        }
        game->Click(program.startId);
        for (int i = 0; i < 4; ++i) {
            // The id names the sum and not the slot, so the shuffle has no effect here.
            EXPECT_EQ(game->Child(200 + i)->text, kFirstSums[p].questions[i]) << "question of sum " << i;
            EXPECT_EQ(game->Child(300 + i)->text, kFirstSums[p].answers[i]) << "answer slot " << i;
        }
    }
}

TEST(PairsBoard, EqualAnswersAreInterchangeable) {
    // Seed 1 in Twinplus: sums 1 and 2 (4 + 6 and 2 + 8) both make 10.
    auto game = pairs_test::Start(kPrograms[0], 1);
    game->Click(17);
    game->Advance(shell::kSettleMs);
    // Both answers must read the same, or the presses below would not test equal answers.
    ASSERT_EQ(game->Child(301)->text, "10 ");
    ASSERT_EQ(game->Child(302)->text, "10 ");
    std::size_t mark = game->CueMark();
    game->Click(201);  // 4 + 6
    game->Click(302);  // the answer drawn for 2 + 8
    EXPECT_EQ(game->CuesSince(mark),
              (std::vector<std::string>{"Sounds\\click.wav", "Sounds\\click.wav", "Sounds\\ting.wav"}));
    EXPECT_FALSE(game->Child(201));
    EXPECT_FALSE(game->Child(302));
    mark = game->CueMark();
    // Here the answer is selected before its question, and the pair must match in this order too.
    game->Click(301);  // the other 10 ...
    game->Click(202);  // ... with 2 + 8
    EXPECT_EQ(game->CuesSince(mark).back(), "Sounds\\ting.wav");
    EXPECT_FALSE(game->Child(202));
    EXPECT_FALSE(game->Child(301));
    // 32 sums give 64 buttons, and two matched pairs have taken away four.
    EXPECT_EQ(shell::Matching().Remaining(), 60);
}

TEST(PairsBoard, HeaderShowsQuestionAndAnswer) {
    for (const ProgramCase& program : kPrograms) {
        SCOPED_TRACE(program.name);
        auto game = pairs_test::Start(program);
        pairs_test::StartBoard(*game, program, 9);
        EXPECT_EQ(pairs_test::TextAt(*game, 10, 0), "Question = ");
        EXPECT_EQ(pairs_test::TextAt(*game, 500, 0), "Answer = ");
        EXPECT_EQ(pairs_test::TextAt(*game, 150, 0), "");
        auto question = game->Child(200);
        game->Click(200);
        EXPECT_EQ(pairs_test::TextAt(*game, 150, 0), question->text);
        // Solving the caption gives the right value, so a wrong answer can be picked whatever sums
        // were drawn.
        auto wrong = pairs_test::AnswerNotShowing(*game, pairs_test::SolveQuestion(question->text));
        ASSERT_TRUE(wrong);
        std::size_t mark = game->CueMark();
        game->Click(wrong->id);
        EXPECT_EQ(game->CuesSince(mark), (std::vector<std::string>{"Sounds\\click.wav", "Sounds\\fail.wav"}));
        EXPECT_EQ(pairs_test::TextAt(*game, 640, 0), wrong->text);
        // A failed match leaves both selections readable in the header.
        EXPECT_EQ(pairs_test::TextAt(*game, 150, 0), question->text);
        for (const auto& run : game->TextRuns()) {
            EXPECT_EQ(run.bkColor, 0x0000FFFFu) << run.text;
            // Text left of x 500 belongs to the question and the rest to the answer, and each half
            // has its own colour.
            EXPECT_EQ(run.textColor, run.x < 500 ? 0x00FF0000u : 0x000000FFu) << run.text;
        }
    }
}

}  // namespace
