/*
 * Draws the numbers of each sum and derives its captions and match key from them. MakeSums fills
 * the slots in order and DrawSum takes the first number before the second, so an added, dropped or
 * reordered draw changes the sums that follow. Repeats are not filtered out: two sums may have the
 * same answer, and then their answerValue is equal too.
 */
#include "pairs/sums.h"

namespace pairs {

namespace {

// The range must be above zero, as it is the divisor; the result is 0 to range - 1.
int DrawBelow(DrawFunction draw, int range) { return draw() % range; }

int DrawTable(const DrawLimits& limits, DrawFunction draw) {
    for (;;) {
        // Gives 1 to 10; a 1 has no box and is drawn again, like an unticked table.
        int table = DrawBelow(draw, 10) + 1;
        if (table >= kFirstTable && limits.tableChosen[table]) {
            return table;
        }
    }
}

void DrawSum(Sum& sum, Operation operation, const DrawLimits& limits, DrawFunction draw) {
    switch (operation) {
    case Operation::Add:
        sum.first = DrawBelow(draw, limits.biggestFirst) + 1;
        sum.second = DrawBelow(draw, limits.biggestSecond) + 1;
        WriteQuestionCaption(sum.first, '+', sum.second, sum.questionCaption);
        sum.answerValue = sum.first + sum.second;
        break;
    case Operation::Subtract:
        sum.first = DrawBelow(draw, limits.biggestFirst) + 1;
        do {  // ends: a second of 1 is always allowed
            sum.second = DrawBelow(draw, limits.biggestSecond) + 1;
        } while (sum.second > sum.first);
        WriteQuestionCaption(sum.first, '-', sum.second, sum.questionCaption);
        sum.answerValue = sum.first - sum.second;
        break;
    case Operation::Multiply:
        sum.first = DrawTable(limits, draw);
        sum.second = DrawBelow(draw, 11);
        WriteQuestionCaption(sum.first, 'x', sum.second, sum.questionCaption);
        sum.answerValue = sum.first * sum.second;
        break;
    case Operation::Divide:
        sum.first = DrawTable(limits, draw);
        sum.second = DrawBelow(draw, 11);
        // Built backwards from the quotient so that it divides evenly: table 7 and quotient 6 give
        // 42 / 7 with answer 6. The dividend is at most 100, which still fits the caption.
        WriteQuestionCaption(sum.first * sum.second, '/', sum.first, sum.questionCaption);
        sum.answerValue = sum.second;
        break;
    }
    WriteThreeCells(sum.answerValue, sum.answerCaption);
}

}  // namespace

bool AnyTableChosen(const DrawLimits& limits) {
    for (int table = kFirstTable; table <= kLastTable; ++table) {
        if (limits.tableChosen[table]) {
            return true;
        }
    }
    return false;
}

void MakeSums(SumSet& sums, int pairCount, Operation operation, const DrawLimits& limits, DrawFunction draw) {
    for (int i = 0; i < pairCount; ++i) {
        // The index is unchecked, so pairCount must not exceed kMaxSums; slots past it keep their
        // old contents.
        DrawSum(sums[i], operation, limits, draw);
    }
}

}  // namespace pairs
