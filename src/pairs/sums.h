// The sums of one pairs game: drawn once when the board starts, then read only.
#pragma once

#include <array>

#include "pairs/captions.h"

namespace pairs {

constexpr int kMaxSums = 32;  // the largest pair count fixes the capacity

enum class Operation { Add, Subtract, Multiply, Divide };

struct Sum {
    // Add, Subtract: the first and second numbers. Multiply, Divide: the table
    // (drawn first) and the multiplier or quotient (drawn second).
    int first = 0;
    int second = 0;
    char questionCaption[kQuestionCaptionSize] = {};
    char answerCaption[kThreeCellSize] = {};
    int answerValue = 0;  // the match key of both the question and the answer
};

using SumSet = std::array<Sum, kMaxSums>;

constexpr int kFirstTable = 2;
constexpr int kLastTable = 10;

// What the Setup screen chose that the draw reads.
struct DrawLimits {
    int biggestFirst = 10;                           // Add, Subtract
    int biggestSecond = 10;                          // Add, Subtract
    std::array<bool, kLastTable + 1> tableChosen{};  // Multiply, Divide: by table number
};

// One draw of the program's generator, 0..32767.
using DrawFunction = int (*)();

// Fills sums 0..pairCount-1, drawing sum after sum in this order:
//   Add       first = r mod biggestFirst + 1, second = r mod biggestSecond + 1
//   Subtract  first as Add; second as Add, drawn again until second <= first
//   Multiply  table = r mod 10 + 1, drawn again until a ticked table of 2..10;
//             multiplier = r mod 11
//   Divide    as Multiply: the divisor, then the quotient
// Multiply and Divide need at least one ticked table (the Setup's start check).
void MakeSums(SumSet& sums, int pairCount, Operation operation, const DrawLimits& limits, DrawFunction draw);

// Whether the draw of a times-table game can start.
bool AnyTableChosen(const DrawLimits& limits);

}  // namespace pairs
