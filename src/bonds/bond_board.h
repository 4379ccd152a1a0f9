// The board of Sumtales: the numbers of one game, which of them are still on
// the board, the running total, and the rules of taking a number.
#pragma once

#include "bonds/targets.h"
#include "platform/winapi.h"
#include "shell/game.h"

namespace bonds {

constexpr int kNone = -1;  // no position

struct BondBoard {
    int numberCount = 0;
    int values[kMaxNumbers] = {};
    bool live[kMaxNumbers] = {};
    int runningTotal = 0;          // 0 .. target - 1 between picks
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
};
// The rules of one pick on a live position i (the caller has checked it is live).
PickResult TakeNumber(BondBoard& board, int target, int i);

// Two characters and a terminator: " 0" .. " 9", "10" .. "19", "20".
void MakeTwoDigitText(int n, char text[3]);

}  // namespace bonds
