// The pairs games' board: its content from the drawn sums, its layout, its score.
#pragma once

#include "pairs/program.h"
#include "platform/winapi.h"
#include "shell/game.h"

namespace pairs {

// The Board is entered: draws the sums and fills the MatchBoard: question i and
// answer i from sum i, both keyed by the answer value (so matching is by value),
// then ShuffleSlots.
void FillPairsBoard(const PairsProgram& program);

// Where question or answer slot `slot` stands for the current pair count.
shell::Place PairsSlotPlace(const shell::Game& game, shell::Column column, int slot);

// The last pair found, before the Finished screen: the score and its text.
void ComputeScore(const shell::Game& game);

// The Finished paint's values: the score text and "%", in the 240 font.
void PaintScore(const shell::Game& game, HDC hdc);

}  // namespace pairs
