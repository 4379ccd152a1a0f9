/*
 * Draws sets of sums from a known seed and checks them in two ways. One table lists, for seed 1,
 * the exact questions and answers that follow from the generator's first ten draws. The other
 * tests run hundreds of seeds and check the rules that hold whatever is drawn: ranges, captions
 * that agree with the numbers, and which answers and tables turn up. The generator is shared state
 * that goes on from where it was left, so a set can only be repeated by seeding right before it is
 * drawn.
 */
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pairs/sums.h"
#include "shell/random.h"

namespace {

using pairs::DrawLimits;
using pairs::Operation;
using pairs::Sum;
using pairs::SumSet;

// Leaves the table choices at their defaults; the add and subtract cases set nothing else.
DrawLimits NumberLimits(int biggestFirst, int biggestSecond) {
    DrawLimits limits;
    limits.biggestFirst = biggestFirst;
    limits.biggestSecond = biggestSecond;
    return limits;
}

DrawLimits Tables(const std::vector<int>& tables) {
    DrawLimits limits;
    for (int table : tables) {
        // The table number is itself the index, so table 10 needs an eleventh entry and entry 0 is
        // not used here. The index is not checked, so callers must pass numbers the array has room
        // for.
        limits.tableChosen[table] = true;
    }
    return limits;
}

// Seeding first makes the result depend on the arguments alone, whatever earlier tests drew. The
// generator is left just after the last draw MakeSums took, which UsesExactlyTheDrawsOfItsSums
// relies on.
SumSet Draw(std::uint32_t seed, int pairCount, Operation operation, const DrawLimits& limits) {
    SumSet sums{};
    shell::SeedRandom(seed);
    pairs::MakeSums(sums, pairCount, operation, limits, shell::NextRandom);
    return sums;
}

// The captions must tell the same sum as the numbers.
std::string Question(int left, char sign, int right) {
    char caption[pairs::kQuestionCaptionSize];
    pairs::WriteQuestionCaption(left, sign, right, caption);
    return caption;
}
std::string Answer(int value) {
    char caption[pairs::kThreeCellSize];
    pairs::WriteThreeCells(value, caption);
    return caption;
}

// Seeds 0 to 299, at 32 pairs each, give 9600 sums for a case. The tests that expect every
// possible value to turn up depend on this being large.
constexpr int kSeeds = 300;

// ---- The draw order, from seed 1 --------------------------------------------
// The program's generator from state 1, draw = (state >> 16) & 0x7FFF:
//   state  1103527590 -> 16838      state  2516284547 ->  5627
//   state  2524885223 ->  5758      state  3655513600 -> 23010
//   state   662824084 -> 10113      state  2633739833 ->  7419
//   state  3295386429 -> 17515      state  3210001534 -> 16212
//   state  4182499122 -> 31051      state   267834847 ->  4086
struct OrderCase {
    Operation operation;
    DrawLimits limits;
    // A row may give fewer than four questions; the rest are then null, which ends the comparison.
    const char* questions[4];
    int answers[4];
};

// A refused draw repeats only the number it was for. In the subtract row the 4 stays while 6 gives
// way to 2, and in the multiply row table 1 is replaced before any multiplier is drawn. Changing
// either rule shifts the draws of every sum after it.
const OrderCase kOrder[] = {
    // first = r mod 10 + 1, second = r mod 10 + 1:
    // (16838, 5758) -> 9, 9; (10113, 17515) -> 4, 6; (31051, 5627) -> 2, 8; (23010, 7419) -> 1, 10
    {Operation::Add, NumberLimits(10, 10), {" 9 +  9", " 4 +  6", " 2 +  8", " 1 + 10"}, {18, 10, 10, 11}},
    // 16838 -> 9, 5758 -> 9 <= 9; 10113 -> 4, 17515 -> 6 > 4 drawn again, 31051 -> 2;
    // 5627 -> 8, 23010 -> 1; 7419 -> 10, 16212 -> 3 <= 10
    {Operation::Subtract, NumberLimits(10, 10), {" 9 -  9", " 4 -  2", " 8 -  1", "10 -  3"}, {0, 2, 7, 7}},
    // limits 100 and 5: 16838 -> 39, 5758 -> 4; 10113 -> 14, 17515 -> 1; 31051 -> 52, 5627 -> 3;
    // 23010 -> 11, 7419 -> 5
    {Operation::Add, NumberLimits(100, 5), {"39 +  4", "14 +  1", "52 +  3", "11 +  5"}, {43, 15, 55, 16}},
    // every table ticked; table = r mod 10 + 1, multiplier = r mod 11:
    // 16838 -> 9, 5758 -> 5; 10113 -> 4, 17515 -> 3; 31051 -> 2, 5627 -> 6;
    // 23010 -> 1 drawn again, 7419 -> 10, 16212 -> 9
    {Operation::Multiply,
     Tables({2, 3, 4, 5, 6, 7, 8, 9, 10}),
     {" 9 x  5", " 4 x  3", " 2 x  6", "10 x  9"},
     {45, 12, 12, 90}},
    // the same draws as the divisor and the quotient
    {Operation::Divide,
     Tables({2, 3, 4, 5, 6, 7, 8, 9, 10}),
     {"45 /  9", "12 /  4", "12 /  2", "90 / 10"},
     {5, 3, 6, 9}},
    // only the 3 times table: 16838 -> 9, 5758 -> 9, 10113 -> 4, 17515 -> 6, 31051 -> 2,
    // 5627 -> 8, 23010 -> 1, 7419 -> 10 all drawn again, 16212 -> 3; multiplier 4086 -> 5
    {Operation::Multiply, Tables({3}), {" 3 x  5"}, {15}},
};

// Seed 1 is the state the listed draws start from. Nine pairs are made but at most four compared,
// as the ten listed draws reach no further.
TEST(MakeSums, DrawsSumAfterSumInOrder) {
    for (const OrderCase& c : kOrder) {
        SumSet sums = Draw(1, 9, c.operation, c.limits);
        // The index is tested before the pointer is read, so a full row stops at four. The row for
        // table 3 stops after one question, because eight refused draws, the table and the
        // multiplier use up all ten listed draws.
        for (int i = 0; i < 4 && c.questions[i] != nullptr; ++i) {
            EXPECT_EQ(std::string(sums[i].questionCaption), c.questions[i]) << "sum " << i;
            EXPECT_EQ(sums[i].answerValue, c.answers[i]) << c.questions[i];
            EXPECT_EQ(std::string(sums[i].answerCaption), Answer(c.answers[i])) << c.questions[i];
        }
    }
}

// Addition refuses no draw, so each sum costs exactly two. One draw more or less would leave the
// generator at a different place in the sequence.
TEST(MakeSums, UsesExactlyTheDrawsOfItsSums) {
    // 9 Twinplus sums take 18 draws: the next draw is the 19th of the sequence.
    shell::SeedRandom(7);
    for (int i = 0; i < 18; ++i) {
        shell::NextRandom();
    }
    int nineteenth = shell::NextRandom();
    // Seeds with 7 again, so the 18 draws are the same ones skipped above. The sums are dropped;
    // only the generator's position matters.
    Draw(7, 9, Operation::Add, NumberLimits(10, 10));
    EXPECT_EQ(shell::NextRandom(), nineteenth);
}

// ---- Over many seeds ----------------------------------------------------------
struct LimitCase {
    Operation operation;
    int biggestFirst, biggestSecond;
};

// The pairs make either limit the tighter one. Subtracting with 5 and 100 leaves the second number
// bounded by the first alone, while 100 and 5 mostly leaves it bounded by its own limit.
const LimitCase kLimitCases[] = {
    {Operation::Add, 5, 5},        {Operation::Add, 10, 100},     {Operation::Add, 100, 100},
    {Operation::Add, 30, 20},      {Operation::Subtract, 5, 100}, {Operation::Subtract, 100, 5},
    {Operation::Subtract, 50, 40}, {Operation::Subtract, 10, 10},
};

TEST(MakeSums, AddAndSubtractStayWithinTheirLimits) {
    for (const LimitCase& c : kLimitCases) {
        bool subtract = c.operation == Operation::Subtract;
        char sign = subtract ? '-' : '+';
        for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
            // The loop below walks the whole set, so any slot not filled would be checked as if it
            // had been drawn.
            SumSet sums = Draw(seed, 32, c.operation, NumberLimits(c.biggestFirst, c.biggestSecond));
            for (const Sum& sum : sums) {
                SCOPED_TRACE(std::string(sum.questionCaption) + " seed " + std::to_string(seed));
                ASSERT_GE(sum.first, 1);
                ASSERT_LE(sum.first, c.biggestFirst);
                ASSERT_GE(sum.second, 1);
                // In a subtraction the second number may not exceed the first, so no answer is
                // negative. With limits 100 and 5, a first number of 3 allows up to 3, and 40
                // allows up to 5.
                ASSERT_LE(sum.second, subtract ? std::min(sum.first, c.biggestSecond) : c.biggestSecond);
                ASSERT_EQ(sum.answerValue, subtract ? sum.first - sum.second : sum.first + sum.second);
                ASSERT_EQ(std::string(sum.questionCaption), Question(sum.first, sign, sum.second));
                ASSERT_EQ(std::string(sum.answerCaption), Answer(sum.answerValue));
            }
        }
    }
}

// The extremes are 5 - 5 = 0 and 5 - 1 = 4. Comparing whole sets shows both that nothing else
// appears and that each of the five answers does.
TEST(MakeSums, SubtractWithFirstLimitFiveAnswersZeroToFour) {
    std::set<int> answers;
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
        for (const Sum& sum : Draw(seed, 32, Operation::Subtract, NumberLimits(5, 100))) {
            answers.insert(sum.answerValue);
        }
    }
    EXPECT_EQ(answers, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST(MakeSums, AddWithBothLimitsAHundredReachesThreeDigitAnswers) {
    int threeDigit = 0;
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
        for (const Sum& sum : Draw(seed, 32, Operation::Add, NumberLimits(100, 100))) {
            ASSERT_LE(sum.answerValue, 200);
            // The comparison adds 1 or 0, counting answers such as 57 + 43 = 100.
            threeDigit += sum.answerValue >= 100;
        }
    }
    EXPECT_GT(threeDigit, 0);
}

struct TableCase {
    Operation operation;
    std::vector<int> tables;
};

TEST(MakeSums, TimesTablesUseOnlyTickedTables) {
    const TableCase cases[] = {
        {Operation::Multiply, {2}},
        {Operation::Multiply, {2, 5, 9}},
        {Operation::Multiply, {2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {Operation::Divide, {7}},
        {Operation::Divide, {3, 10}},
        {Operation::Divide, {2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const TableCase& c : cases) {
        std::set<int> ticked(c.tables.begin(), c.tables.end());
        std::set<int> seenTables, seenMultipliers;
        bool divide = c.operation == Operation::Divide;
        for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
            for (const Sum& sum : Draw(seed, 32, c.operation, Tables(c.tables))) {
                SCOPED_TRACE(std::string(sum.questionCaption) + " seed " + std::to_string(seed));
                // The first number is the table for both operations. For 45 / 9 it holds 9, the
                // second holds 5, and the dividend 45 is only their product.
                ASSERT_TRUE(ticked.count(sum.first)) << "table " << sum.first << " is not ticked";
                ASSERT_GE(sum.second, 0);
                ASSERT_LE(sum.second, 10);
                seenTables.insert(sum.first);
                seenMultipliers.insert(sum.second);
                int product = sum.first * sum.second;
                ASSERT_EQ(std::string(sum.questionCaption),
                          divide ? Question(product, '/', sum.first) : Question(sum.first, 'x', sum.second));
                ASSERT_EQ(sum.answerValue, divide ? sum.second : product);
                ASSERT_EQ(std::string(sum.answerCaption), Answer(sum.answerValue));
                // The width stays at seven characters even for 100 / 10, whose dividend has three
                // digits.
                ASSERT_EQ(std::string(sum.questionCaption).size(), 7u);
            }
        }
        EXPECT_EQ(seenTables, ticked);  // every ticked table turns up, table 1 never
        // The multipliers were held to 0 to 10 above, so eleven different ones means every one of
        // them, 0 included.
        EXPECT_EQ(seenMultipliers.size(), 11u);
    }
}

TEST(MakeSums, TenTimesTableAloneStartsOrEndsEveryQuestionWithTen) {
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
        for (const Sum& sum : Draw(seed, 32, Operation::Multiply, Tables({10}))) {
            ASSERT_EQ(std::string(sum.questionCaption).substr(0, 2), "10") << sum.questionCaption;
        }
        for (const Sum& sum : Draw(seed, 32, Operation::Divide, Tables({10}))) {
            // The divisor takes the last two of the seven characters, at positions 5 and 6.
            ASSERT_EQ(std::string(sum.questionCaption).substr(5), "10") << sum.questionCaption;
        }
    }
}

TEST(AnyTableChosen, NeedsATableFromTwoToTen) {
    EXPECT_FALSE(pairs::AnyTableChosen(DrawLimits{}));
    EXPECT_TRUE(pairs::AnyTableChosen(Tables({2})));
    EXPECT_TRUE(pairs::AnyTableChosen(Tables({10})));
    DrawLimits onlyOne;
    onlyOne.tableChosen[1] = true;  // there is no box for table 1
    EXPECT_FALSE(pairs::AnyTableChosen(onlyOne));
}

}  // namespace
