// The board of every target: its size, its numbers, their stories and its buttons.
#include <gtest/gtest.h>

#include <vector>

#include "bonds/bond_board.h"
#include "shell/random.h"
#include "support/story_split.h"

namespace {

using bonds::BondBoard;
using bonds_test::StorySplitter;
using bonds_test::ValueCounts;

// The client area of the 750 x 520 main window.
constexpr int kClientWidth = 742;
constexpr int kClientHeight = 493;

// The columns of a row depend on one another: the counts add up to numberCount, value times count
// adds up to stories * target, and lastRowY is 40 + step * (rows - 1). For target 5 that is 15 +
// 10 + 10 + 10 = 45 numbers, 15 + 20 + 30 + 40 = 105 = 21 * 5, and 40 + 90 * 4 = 400. Change one
// column and the others have to follow.
struct BoardCase {
    int target;
    int numberCount;
    ValueCounts counts;  // how many of each value 1..9 (index 0 unused)
    int step;
    int height;
    int stories;
    int rows;
    int lastRowY;
};

// clang-format off
const BoardCase kBoards[] = {
//  target count   0   1   2   3   4   5   6   7   8   9   step height stories rows lastRowY
    { 5,   45, {0, 15, 10, 10, 10,  0,  0,  0,  0,  0}, 90, 60, 21,  5, 400},
    { 6,   46, {0, 14,  8,  8,  8,  8,  0,  0,  0,  0}, 90, 60, 21,  5, 400},
    { 7,   55, {0, 15,  8,  8,  8,  8,  8,  0,  0,  0}, 75, 60, 25,  6, 415},
    { 8,   64, {0, 16,  8,  8,  8,  8,  8,  8,  0,  0}, 63, 55, 29,  7, 418},
    { 9,   73, {0, 17,  8,  8,  8,  8,  8,  8,  8,  0}, 55, 50, 33,  8, 425},
    {10,   82, {0, 18,  8,  8,  8,  8,  8,  8,  8,  8}, 49, 45, 37,  9, 432},
    {11,   99, {0, 19, 10, 10, 10, 12, 10, 10, 10,  8}, 44, 38, 41, 10, 436},
    {12,   96, {0, 24, 12, 12,  8,  8,  8,  8,  8,  8}, 44, 38, 33, 10, 436},
    {13,   98, {0, 22, 10, 10, 10, 10,  9, 11,  8,  8}, 44, 38, 33, 10, 436},
    {14,   94, {0, 22,  9,  9,  9,  8,  9, 10,  9,  9}, 44, 38, 30, 10, 436},
    {15,   87, {0, 23,  8,  8,  8,  8,  8,  8,  8,  8}, 49, 45, 25,  9, 432},
    {16,  100, {0, 28, 12, 12,  8,  8,  8,  8,  8,  8}, 44, 38, 25, 10, 436},
    {17,  100, {0, 26,  9, 10,  9,  9, 13,  8,  8,  8}, 44, 38, 25, 10, 436},
    {18,  102, {0, 27,  9,  9,  9,  9,  9,  9,  9, 12}, 40, 35, 25, 11, 440},
    {19,  107, {0, 27,  8, 10, 10, 10, 12, 10, 10, 10}, 40, 35, 25, 11, 440},
    {20,  108, {0, 28,  8,  8,  8,  8, 12, 12, 12, 12}, 40, 35, 25, 11, 440},
};
// clang-format on

// The program's generator, seeded as a test chooses.
int ClassicBelow(int rangeSize) { return shell::NextRandom() % rangeSize; }
// Turns every swap of the mix into position 0 with position 0, which leaves the board in the order
// it was built.
int AlwaysZero(int) { return 0; }

// Ranges seen by RecordRange, kept at file level because a plain function has nowhere else to put
// them. They outlive a test, so clear the list before a recorded deal.
std::vector<int> gRanges;
int RecordRange(int rangeSize) {
    gRanges.push_back(rangeSize);
    return ClassicBelow(rangeSize);
}

ValueCounts CountValues(const BondBoard& board) {
    ValueCounts counts{};
    for (int p = 0; p < board.numberCount; ++p) counts[board.values[p]] += 1;
    return counts;
}

TEST(BondBoardTest, EveryTargetGivesItsTableBoard) {
    EXPECT_EQ(std::size(kBoards), 16u);
    for (const BoardCase& c : kBoards) {
        SCOPED_TRACE("target " + std::to_string(c.target));
        shell::SeedRandom(12345u + static_cast<unsigned>(c.target));
        BondBoard board;
        bonds::DealNumbers(board, c.target, ClassicBelow);

        EXPECT_EQ(board.numberCount, c.numberCount);
        EXPECT_EQ(board.Remaining(), c.numberCount);
        EXPECT_EQ(board.runningTotal, 0);
        int liveCount = 0;
        // The loop runs past numberCount to kMaxNumbers, so a position beyond the dealt numbers
        // that is wrongly live is caught too.
        for (int p = 0; p < bonds::kMaxNumbers; ++p) {
            EXPECT_EQ(board.live[p], p < c.numberCount) << "position " << p;
            liveCount += board.live[p] ? 1 : 0;
        }
        EXPECT_EQ(liveCount, c.numberCount);

        const ValueCounts counts = CountValues(board);
        EXPECT_EQ(counts, c.counts);
        int sum = 0;
        for (int v = 1; v <= 9; ++v) sum += v * counts[v];
        EXPECT_EQ(sum, c.stories * c.target);
        // A sum that divides evenly is needed but not enough: 4, 4 and 2 add up to two stories of
        // 5, yet no 5 can be made from them. The search settles whether every number finds a
        // place.
        EXPECT_TRUE(StorySplitter(c.target).CanFinish(counts, 0)) << "the numbers cannot be split into stories";

        const bonds::TargetRow& row = bonds::TargetRowFor(c.target);
        EXPECT_EQ(row.step, c.step);
        EXPECT_EQ(row.height, c.height);
        EXPECT_EQ(row.stories, c.stories);
    }
}

TEST(BondBoardTest, ButtonsStandTenToARowInsideTheWindow) {
    for (const BoardCase& c : kBoards) {
        SCOPED_TRACE("target " + std::to_string(c.target));
        for (int i = 0; i < c.numberCount; ++i) {
            // The index splits into column i % 10 and row i / 10. Button 44 of target 5 lands in
            // column 4, row 4: x = 30 + 280 = 310 and y = 40 + 360 = 400.
            const shell::Place place = bonds::NumberButtonPlace(c.target, i);
            EXPECT_EQ(place.x, 30 + 70 * (i % 10)) << "button " << i;
            EXPECT_EQ(place.y, 40 + c.step * (i / 10)) << "button " << i;
            EXPECT_EQ(place.width, 60);
            EXPECT_EQ(place.height, c.height);
            // The last column ends at 30 + 630 + 60 = 720. The lowest bottom edge in the table
            // belongs to target 10, with 432 + 45 = 477, which leaves 16 pixels below it.
            EXPECT_LE(place.x + place.width, kClientWidth) << "button " << i;
            EXPECT_LE(place.y + place.height, kClientHeight) << "button " << i;
        }
        EXPECT_LT(c.height, c.step) << "rows overlap";
        const shell::Place last = bonds::NumberButtonPlace(c.target, c.numberCount - 1);
        EXPECT_EQ(last.y, c.lastRowY);
        EXPECT_EQ((c.numberCount + 9) / 10, c.rows);
    }
}

// With a mix that swaps nothing the board shows the order it is built in: the
// repeating run, the extra values from position 72, and the story of ones last.
TEST(BondBoardTest, UnmixedOrderIsRunThenExtrasThenOnes) {
    struct OrderCase {
        int target;
        std::vector<int> head;  // positions 0 ..
        std::vector<int> tail;  // from position 72 (or numberCount - target - 2 when no extras)
        int tailStart;
    };
    // The tails for targets 5, 9 and 10 run to the last position, as in 39 + 6 = 45. Those for 12
    // and 20 cover the extras and the first of the closing ones: target 12 has twelve extras at
    // 72..83, and its ones begin at 96 - 12 = 84.
    const OrderCase cases[] = {
        {5, {1, 2, 3, 4, 1, 2, 3, 4}, {4, 1, 1, 1, 1, 1}, 39},
        {9, {1, 2, 3, 4, 5, 6, 7, 8, 1}, {8, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 63},
        {10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 1}, {9, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 71},
        {12, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1}, 72},
        {20, {1, 2, 3}, {9, 6, 8, 7, 7, 8, 6, 9, 7, 8, 8, 7, 9, 6, 9, 6, 1}, 72},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE("target " + std::to_string(c.target));
        BondBoard board;
        bonds::DealNumbers(board, c.target, AlwaysZero);
        for (std::size_t k = 0; k < c.head.size(); ++k) EXPECT_EQ(board.values[k], c.head[k]) << "position " << k;
        for (std::size_t k = 0; k < c.tail.size(); ++k) {
            EXPECT_EQ(board.values[c.tailStart + static_cast<int>(k)], c.tail[k]) << "position " << c.tailStart + k;
        }
        for (int p = board.numberCount - c.target; p < board.numberCount; ++p) EXPECT_EQ(board.values[p], 1);
    }
}

TEST(BondBoardTest, MixIsExactlyOneHundredSwapsOverTheWholeBoard) {
    shell::SeedRandom(7);
    gRanges.clear();
    BondBoard mixed;
    bonds::DealNumbers(mixed, 9, RecordRange);
    ASSERT_EQ(gRanges.size(), 200u) << "two draws per swap";
    // Each draw spans all 73 positions rather than a shrinking remainder, so a position can be
    // swapped several times or with itself.
    for (int range : gRanges) EXPECT_EQ(range, 73);

    // The same draws applied to the unmixed board give the same result.
    BondBoard ordered;
    bonds::DealNumbers(ordered, 9, AlwaysZero);
    shell::SeedRandom(7);
    for (int swap = 0; swap < 100; ++swap) {
        // Draws pair up in the order they come. Which of the two is called a makes no difference
        // to a swap, but one draw more or less would shift every pair after it.
        const int a = ClassicBelow(73);
        const int b = ClassicBelow(73);
        std::swap(ordered.values[a], ordered.values[b]);
    }
    for (int p = 0; p < 73; ++p) EXPECT_EQ(mixed.values[p], ordered.values[p]) << "position " << p;

    // Another seed mixes differently.
    shell::SeedRandom(8);
    BondBoard other;
    bonds::DealNumbers(other, 9, ClassicBelow);
    EXPECT_FALSE(std::equal(std::begin(other.values), std::end(other.values), std::begin(mixed.values)));
}

TEST(BondBoardTest, TwoDigitTexts) {
    const struct {
        int n;
        const char* text;
    } cases[] = {{0, " 0"}, {7, " 7"}, {9, " 9"}, {10, "10"}, {19, "19"}, {20, "20"}};
    for (const auto& c : cases) {
        // Filled with x so that the test sees the terminator being written: two characters and a
        // zero fill the array exactly, and numbers below 10 get a leading space.
        char text[3] = {'x', 'x', 'x'};
        bonds::MakeTwoDigitText(c.n, text);
        EXPECT_STREQ(text, c.text) << "n = " << c.n;
    }
}

}  // namespace
