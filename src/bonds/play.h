// The playing half of Sumtales: its board as the frame drives it, taking numbers,
// and the Board and Finished paints.
#pragma once

#include "platform/winapi.h"
#include "shell/game.h"

namespace bonds {

// The board of numbers: one column, NumberButton i (ID 200 + i) shows number i.
extern const shell::BoardRules kBondBoardRules;

// The Board is entered: the header texts and the board's numbers (mixed with the
// generator the frame has just seeded).
void FillSumtalesBoard(const shell::Game& game);

// Takes number i into the running total, or refuses it. i must be a live position.
void PickNumber(int i);

// The Finished paint's value: the target, after the measured end of the first line.
void PaintFinishedTarget(const shell::Game& game, HDC hdc);

}  // namespace bonds
