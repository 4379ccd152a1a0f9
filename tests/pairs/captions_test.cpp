/*
 * Checks the fixed-width texts on the buttons and the score arithmetic by calling the pairs
 * functions directly, with no game running. Numbers are padded to cells so that captions line up,
 * and the tables hold the exact spaces. One table serves both the answer and the score text,
 * because the two follow the same padding.
 */
#include <string>

#include <gtest/gtest.h>

#include "pairs/captions.h"
#include "pairs/score.h"

namespace {

using pairs::kQuestionCaptionSize;
using pairs::kThreeCellSize;

struct QuestionCase {
    int left;
    char sign;
    int right;
    const char* caption;
};

// Every question form of the four games, with the two three-digit cases.
const QuestionCase kQuestions[] = {
    {3, '+', 4, " 3 +  4"},      {17, '+', 23, "17 + 23"},  {100, '+', 5, "100+  5"},  {7, '+', 100, " 7 + 100"},
    {100, '+', 100, "100+ 100"}, {9, '+', 100, " 9 + 100"}, {100, '+', 23, "100+ 23"}, {40, '-', 9, "40 -  9"},
    {7, '-', 7, " 7 -  7"},      {7, 'x', 3, " 7 x  3"},    {10, 'x', 10, "10 x 10"},  {2, 'x', 0, " 2 x  0"},
    {42, '/', 7, "42 /  7"},     {100, '/', 10, "100/ 10"}, {0, '/', 4, " 0 /  4"},    {6, '/', 3, " 6 /  3"},
};

// A left number of 100 takes the cell that is otherwise the space before the sign, so the length
// stays 7. A right number of 100 has no spare cell and makes the caption 8 characters long.
TEST(QuestionCaption, CellsForEveryForm) {
    for (const QuestionCase& c : kQuestions) {
        char caption[kQuestionCaptionSize];
        pairs::WriteQuestionCaption(c.left, c.sign, c.right, caption);
        EXPECT_EQ(std::string(caption), c.caption) << c.left << ' ' << c.sign << ' ' << c.right;
        std::size_t expectedLength = c.right == 100 ? 8 : 7;
        EXPECT_EQ(std::string(caption).size(), expectedLength) << c.caption;
    }
}

struct ThreeCellCase {
    int value;
    const char* text;
};

const ThreeCellCase kThreeCells[] = {
    {0, " 0 "},  {7, " 7 "},  {9, " 9 "},   {10, "10 "},  {17, "17 "},
    {21, "21 "}, {99, "99 "}, {100, "100"}, {135, "135"}, {200, "200"},
};

TEST(AnswerCaption, AlwaysThreeCharacters) {
    for (const ThreeCellCase& c : kThreeCells) {
        // Needs room for three characters and the terminator that std::string reads up to.
        char text[kThreeCellSize];
        pairs::WriteThreeCells(c.value, text);
        EXPECT_EQ(std::string(text), c.text) << "value " << c.value;
    }
}

TEST(ScoreText, FollowsTheAnswerRule) {
    for (const ThreeCellCase& c : kThreeCells) {
        if (c.value > 100) {
            continue;  // a score is at most 100
        }
        char text[kThreeCellSize];
        pairs::WriteScoreText(c.value, text);
        EXPECT_EQ(std::string(text), c.text) << "score " << c.value;
    }
}

// The return value is the number of cells written. No terminator is added, which is why the
// strings below are built with a length.
TEST(NumberField, TwoCellsOrThreeForAHundred) {
    char cells[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(pairs::NumberField(7, cells), 2);
    EXPECT_EQ(std::string(cells, 3), " 7#");  // nothing past its cells
    EXPECT_EQ(pairs::NumberField(100, cells), 3);
    EXPECT_EQ(std::string(cells, 4), "100#");
}

struct ScoreCase {
    int pairCount;
    int clickCount;
    int score;
};

// The score is pairCount * 200 / clickCount. A perfect game takes two selections for each sum, so
// 9 sums in 18 give 100, while 19 give 1800 / 19 = 94.7, cut to 94. Above 1800 selections the
// result is 0.
const ScoreCase kScores[] = {
    {9, 18, 100}, {9, 19, 94},  {32, 100, 64}, {20, 40, 100}, {32, 64, 100},
    {9, 181, 9},  {9, 180, 10}, {20, 41, 97},  {9, 1800, 1},  {9, 1801, 0},
};

TEST(Score, RoundsDown) {
    for (const ScoreCase& c : kScores) {
        EXPECT_EQ(pairs::Score(c.pairCount, c.clickCount), c.score)
            << c.pairCount << " sums, " << c.clickCount << " selections";
    }
}

}  // namespace
