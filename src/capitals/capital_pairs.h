// The pairs of one Dazedizu or Fiftystar game and their draw.
#pragma once

#include "capitals/tables.h"
#include "shell/board.h"

namespace capitals {

constexpr int kMaxCapitalPairs = 20;

struct CapitalPair {
    int pickedRow = 0;                  // the table row drawn for this pair
    char capitalText[kTextField] = {};  // caption of PromptButton 200 + p
    char placeText[kTextField] = {};    // caption of AnswerButton 300 + p
};

// The pairs of the game; its slot order is the MatchBoard's slotOrder.
struct PairSet {
    CapitalPair pairs[kMaxCapitalPairs];
};

// The program-wide state of the two capitals games, reset when a program starts.
struct CapitalsState {
    bool continentChosen[kContinentCount] = {};
    bool allowedSet[kWorldRowCount] = {};  // only ever set (one game per run)
    PairSet pairSet;
};
// The program's capitals state; ResetCapitals sets it to its initial values.
CapitalsState& Capitals();
void ResetCapitals();

// The union of the rows that the ticked ContinentBoxes allow, added to allowedSet.
void BuildAllowedSet();

// Dazedizu: allowedSet from the ticked boxes, then Matching().pairCount distinct
// allowed playable rows of the world table (one draw: % 185 + 1, redrawn on reject).
// At least one box must be ticked.
void DrawPairs();

// Fiftystar: Matching().pairCount distinct states (one draw: % 50 + 1).
void DrawStatePairs();

// The MatchBoard's content from the PairSet: capital p and place p, keyed by p.
void FillBoardFromPairs();

}  // namespace capitals
