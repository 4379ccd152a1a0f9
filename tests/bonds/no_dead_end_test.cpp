// No pupil is stranded: whatever numbers are taken, in whatever order, a board of
// the program's own generator always plays to its end. A sum that the numbers left
// cannot complete comes back onto the board; numbers that cannot make a story end
// the board. Every answer of the rules is checked against an exhaustive search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bonds/bond_board.h"
#include "shell/random.h"
#include "support/story_split.h"

namespace {

using bonds::BondBoard;
using bonds::PickResult;
using bonds_test::ValueCounts;

int ClassicBelow(int rangeSize) { return shell::NextRandom() % rangeSize; }

ValueCounts LiveCounts(const BondBoard& board) {
    ValueCounts counts{};
    for (int p = 0; p < board.numberCount; ++p) {
        if (board.live[p]) counts[board.values[p]] += 1;
    }
    return counts;
}

// Whether some of the numbers `counts` add up to `sum`: every way of taking 0, 1, ...
// numbers of each value, largest value first.
bool Makes(const ValueCounts& counts, int sum, int value = 9) {
    if (sum == 0) return true;
    if (value == 0) return false;
    for (int k = 0; k <= counts[value] && k * value <= sum; ++k) {
        if (Makes(counts, sum - k * value, value - 1)) return true;
    }
    return false;
}

struct Outcome {
    int boards = 0;
    int givenBack = 0;   // sums that came back
    int endedEarly = 0;  // boards over with numbers left
};

// Plays boards of `target` with picks drawn by `choose` until each is over,
// checking every pick against the exhaustive search.
Outcome PlayBoards(int target, int boards, unsigned seed, int (*choose)(const BondBoard&, int target)) {
    Outcome outcome;
    shell::SeedRandom(seed);
    for (int b = 0; b < boards; ++b) {
        BondBoard board;
        bonds::DealNumbers(board, target, ClassicBelow);
        outcome.boards += 1;
        for (int picks = 0;; ++picks) {
            if (picks > 20 * board.numberCount) {
                ADD_FAILURE() << "board " << b << " of target " << target << " never ends";
                return outcome;
            }
            const BondBoard before = board;
            const int i = choose(board, target);
            const ValueCounts left = [&] {
                ValueCounts counts = LiveCounts(before);
                counts[before.values[i]] -= 1;
                return counts;
            }();
            const int sum = before.runningTotal + before.values[i];
            const PickResult result = bonds::TakeNumber(board, target, i);
            const std::string where = "board " + std::to_string(b) + ", pick " + std::to_string(picks);
            switch (result) {
            case PickResult::Refused: EXPECT_GT(sum, target) << where; break;
            case PickResult::Taken:
                EXPECT_TRUE(Makes(left, target - sum)) << where << ": the sum can still be completed";
                break;
            case PickResult::SumGivenBack: {
                EXPECT_LT(sum, target) << where;
                EXPECT_FALSE(Makes(left, target - sum)) << where << ": a sum given back that could be completed";
                outcome.givenBack += 1;
                // The board is as it was before the sum began: its numbers are live again.
                int inSum = 0;
                for (int p = 0; p < board.numberCount; ++p) {
                    EXPECT_TRUE(board.live[p] || !before.live[p] || p == i) << where;
                    if (board.live[p] && (!before.live[p] || p == i)) inSum += board.values[p];
                }
                EXPECT_EQ(inSum, sum) << where << ": exactly the sum's numbers came back";
                EXPECT_EQ(board.runningTotal, 0) << where;
                EXPECT_TRUE(Makes(LiveCounts(board), target)) << where << ": a story can be made again";
                break;
            }
            case PickResult::StoryFound:
                EXPECT_EQ(sum, target) << where;
                EXPECT_TRUE(Makes(left, target)) << where << ": another story can be made";
                break;
            case PickResult::NoStoryLeft:
                EXPECT_EQ(sum, target) << where;
                EXPECT_GT(board.Remaining(), 0) << where;
                EXPECT_FALSE(Makes(left, target)) << where << ": the board ended with a story still there";
                outcome.endedEarly += 1;
                break;
            case PickResult::BoardFinished: EXPECT_EQ(board.Remaining(), 0) << where; break;
            }
            if (result == PickResult::NoStoryLeft || result == PickResult::BoardFinished) break;
        }
    }
    return outcome;
}

// A pupil who clicks any number at all.
int AnyNumber(const BondBoard& board, int) {
    std::vector<int> live;
    for (int p = 0; p < board.numberCount; ++p) {
        if (board.live[p]) live.push_back(p);
    }
    return live[static_cast<std::size_t>(shell::NextRandom()) % live.size()];
}

// A pupil who always completes a story with the exact number when there is one,
// and otherwise takes any number that fits.
int ExactWhenThere(const BondBoard& board, int target) {
    std::vector<int> fitting;
    for (int p = 0; p < board.numberCount; ++p) {
        if (!board.live[p]) continue;
        const int sum = board.runningTotal + board.values[p];
        if (sum == target) return p;
        if (sum < target) fitting.push_back(p);
    }
    if (fitting.empty()) return AnyNumber(board, target);
    return fitting[static_cast<std::size_t>(shell::NextRandom()) % fitting.size()];
}

TEST(SumtalesNoDeadEnd, EveryBoardPlaysToItsEndWhateverIsTaken) {
    struct Case {
        int target;
        int (*choose)(const BondBoard&, int);
        const char* pupil;
    };
    const Case cases[] = {
        {5, AnyNumber, "any number"},         {9, AnyNumber, "any number"},        {11, AnyNumber, "any number"},
        {20, AnyNumber, "any number"},        {9, ExactWhenThere, "exact number"}, {11, ExactWhenThere, "exact number"},
        {20, ExactWhenThere, "exact number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("target " + std::to_string(c.target) + ", " + c.pupil);
        const Outcome outcome = PlayBoards(c.target, 60, 1000u + static_cast<unsigned>(c.target), c.choose);
        EXPECT_EQ(outcome.boards, 60);
        // The boards do reach the dead ends the rules are there for.
        EXPECT_GT(outcome.givenBack + outcome.endedEarly, 0);
    }
}

TEST(SumtalesNoDeadEnd, CanMakeAgreesWithTheExhaustiveSearch) {
    shell::SeedRandom(77);
    for (int target : {5, 9, 14, 20}) {
        BondBoard board;
        bonds::DealNumbers(board, target, ClassicBelow);
        for (int round = 0; round < 40; ++round) {
            // Keep a few numbers at random, then ask for every sum up to 20.
            for (int p = 0; p < board.numberCount; ++p) board.live[p] = shell::NextRandom() % 7 == 0;
            const ValueCounts counts = LiveCounts(board);
            for (int sum = 0; sum <= 20; ++sum) {
                EXPECT_EQ(bonds::CanMake(board, sum), Makes(counts, sum)) << "target " << target << ", sum " << sum;
            }
        }
    }
}

}  // namespace
