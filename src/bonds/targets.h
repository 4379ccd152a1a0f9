// The per-target board table of Sumtales: how many numbers each target's board
// holds, the extra values written after the repeating run, and where the number
// buttons stand.
#pragma once


namespace bonds {

constexpr int kFirstTarget = 5;
constexpr int kLastTarget = 20;
constexpr int kTargetCount = kLastTarget - kFirstTarget + 1;  // 16
constexpr int kMaxNumbers = 108;
constexpr int kMaxExtras = 16;
constexpr int kRunLimit = 72;   // the repeating run never goes past position 71
constexpr int kMaxValue = 9;

struct TargetRow {
    int target;
    int numberCount;
    int extraCount;
    int extras[kMaxExtras];  // written from position 72 on
    int step;                // pixels from one button row to the next
    int height;              // button height
    int stories;             // sum of the values / target
};

// The row of one target; `target` must be 5..20.
const TargetRow& TargetRowFor(int target);

// Largest value of the repeating run: 1, 2, ... M, 1, 2, ... M, ...
constexpr int RunMaximum(int target) { return target - 1 < kMaxValue ? target - 1 : kMaxValue; }
// Length of the repeating run.
constexpr int RunLength(const TargetRow& row) {
    return row.numberCount - row.target < kRunLimit ? row.numberCount - row.target : kRunLimit;
}

}  // namespace bonds
