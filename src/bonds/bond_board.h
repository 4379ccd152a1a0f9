// The board of Sumtales: the numbers of one game, which of them are still on
// the board, the running total, and the rules of taking a number.
#pragma once

#include "bonds/targets.h"
#include "platform/winapi.h"
#include "shell/game.h"

namespace bonds {

struct BondBoard {
    int numberCount = 0;
    int values[kMaxNumbers] = {};
    bool live[kMaxNumbers] = {};
    int runningTotal = 0;       // 0 .. target - 1 between picks
    int sum[kLastTarget] = {};  // the positions taken into the running total, in order
    int sumCount = 0;
    HWND buttons[kMaxNumbers] = {};

    // Numbers still on the board.
    int Remaining() const;
};

// One draw of the program's generator reduced to 0 .. rangeSize - 1.
using RandomBelow = int (*)(int rangeSize);

// Fills `board` for `target`: every position live, the repeating run 1..M, the
// table's extra values from position 72, `target` ones at the end, then exactly
// 100 swaps of two positions drawn with `draw` (first a, then b; a may equal b).
// The buttons are left alone.
void DealNumbers(BondBoard& board, int target, RandomBelow draw);

// Where NumberButton i of `target`'s board stands, in client pixels.
shell::Place NumberButtonPlace(int target, int i);

// What taking position i into the running total did.
enum class PickResult {
    Taken,          // below the target: the number left the board
    StoryFound,     // exactly the target: the number left and the total is 0 again
    BoardFinished,  // the story found was the last one: nothing is left
    Refused,        // past the target: nothing changed
    // Below the target, but the numbers left cannot make up the rest: every number
    // of the unfinished sum is back on the board, in its place, and the total is 0.
    SumGivenBack,
    // A story was found, and the numbers left cannot make even one more: the board
    // is over, as if it were finished.
    NoStoryLeft,
};
// The rules of one pick on a live position i (the caller has checked it is live).
// A pupil is never left with a board that cannot be finished: a dead end gives the
// sum back, and numbers that can make no story end the board.
PickResult TakeNumber(BondBoard& board, int target, int i);

// Whether some of the numbers still on the board add up to exactly `sum` (true for 0).
bool CanMake(const BondBoard& board, int sum);

// Two characters and a terminator: " 0" .. " 9", "10" .. "19", "20".
void MakeTwoDigitText(int n, char text[3]);

}  // namespace bonds
