/*
 * Deals the numbers of one game and applies the rules of each pick, without touching any window.
 * DealNumbers fills and mixes the board; TakeNumber then adds live positions to a running sum and
 * asks CanMake whether the rest can still be made. Numbers keep their positions after the deal, so
 * a sum can be given back by position alone.
 */
#include "bonds/bond_board.h"

#include <utility>

namespace bonds {

namespace {
constexpr int kMixSwaps = 100;
// Ten buttons end at 30 + 70 * 9 + 60 = 720 pixels, with 10 pixels between neighbours.
constexpr int kButtonsPerRow = 10;
constexpr int kButtonLeft = 30;
constexpr int kButtonPitch = 70;
constexpr int kButtonTop = 40;
constexpr int kButtonWidth = 60;
}  // namespace

int BondBoard::Remaining() const {
    int left = 0;
    for (int p = 0; p < numberCount; ++p) left += live[p] ? 1 : 0;
    return left;
}

void DealNumbers(BondBoard& board, int target, RandomBelow draw) {
    const TargetRow& row = TargetRowFor(target);
    const int count = row.numberCount;
    board.numberCount = count;
    board.runningTotal = 0;
    board.sumCount = 0;
    for (int p = 0; p < kMaxNumbers; ++p) {
        board.live[p] = p < count;
        board.values[p] = 0;
    }

    const int runLength = RunLength(row);
    const int runMaximum = RunMaximum(target);
    for (int p = 0; p < runLength; ++p) {
        board.values[p] = p % runMaximum + 1;
    }
    for (int e = 0; e < row.extraCount; ++e) {
        board.values[kRunLimit + e] = row.extras[e];
    }
    // For target 11 the run fills positions 0..71, the extras 72..87 and these ones 88..98: 99
    // numbers in all.
    for (int p = count - target; p < count; ++p) {
        board.values[p] = 1;  // one story of ones only
    }

    for (int swap = 0; swap < kMixSwaps; ++swap) {
        const int a = draw(count);
        const int b = draw(count);
        std::swap(board.values[a], board.values[b]);
    }
}

shell::Place NumberButtonPlace(int target, int i) {
    const TargetRow& row = TargetRowFor(target);
    return {kButtonLeft + kButtonPitch * (i % kButtonsPerRow), kButtonTop + row.step * (i / kButtonsPerRow),
            kButtonWidth, row.height};
}

PickResult TakeNumber(BondBoard& board, int target, int i) {
    const int sum = board.runningTotal + board.values[i];
    if (sum > target) {
        return PickResult::Refused;
    }
    // The number leaves the board before CanMake runs, so it cannot count towards its own
    // remainder.
    board.live[i] = false;
    board.runningTotal = sum;
    // Dealt values are at least 1 and the sum stays within 20, so the 20 entries of sum are
    // enough.
    board.sum[board.sumCount++] = i;
    if (sum < target) {
        if (CanMake(board, target - sum)) {
            return PickResult::Taken;
        }
        for (int k = 0; k < board.sumCount; ++k) {
            board.live[board.sum[k]] = true;
        }
        board.sumCount = 0;
        board.runningTotal = 0;
        return PickResult::SumGivenBack;
    }
    board.runningTotal = 0;
    board.sumCount = 0;
    // Tested before CanMake, which also fails on an empty board and would turn a full win into
    // NoStoryLeft.
    if (board.Remaining() == 0) {
        return PickResult::BoardFinished;
    }
    return CanMake(board, target) ? PickResult::StoryFound : PickResult::NoStoryLeft;
}

bool CanMake(const BondBoard& board, int sum) {
    if (sum < 0 || sum > kLastTarget) {
        return false;
    }
    // reachable[t]: some of the live numbers seen so far add up to t.
    bool reachable[kLastTarget + 1] = {true};
    for (int p = 0; p < board.numberCount; ++p) {
        if (!board.live[p]) {
            continue;
        }
        // Going down uses each number once; going up, a single 3 would reach 3 and then 6 from
        // itself.
        for (int t = sum; t >= board.values[p]; --t) {
            reachable[t] = reachable[t] || reachable[t - board.values[p]];
        }
    }
    return reachable[sum];
}

void MakeTwoDigitText(int n, char text[3]) {
    text[0] = n < 10 ? ' ' : static_cast<char>('0' + n / 10);
    text[1] = static_cast<char>('0' + n % 10);
    text[2] = '\0';
}

}  // namespace bonds
