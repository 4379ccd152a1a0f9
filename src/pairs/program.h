// What differs between the four pairs programs, and the state they share.
#pragma once

#include "pairs/sums.h"
#include "shell/game.h"

namespace pairs {

// The options above the count row: two rows of number limits, or nine times tables.
enum class FirstOptions { NumberLimits, Tables };

struct PairsProgram {
    const char* name;
    Operation operation;
    const char* heading;  // leading spaces included
    int promptDivisor;    // ButtonFont divisor of the question buttons
    FirstOptions firstOptions;
    int firstCountId;  // "9 Sums"; "20 Sums" and "32 Sums" follow
    const shell::CommonControls* controls;
};

// ---- Control IDs ----------------------------------------------------------------
constexpr int kFirstRowFirstId = 0;   // NumberLimitButtons of the first number: 0..6
constexpr int kSecondRowFirstId = 7;  // ... of the second number: 7..13
constexpr int kLimitCount = 7;
constexpr int kGroupSeparatorId = 101;
// A TableBox has the ID of its table, 2..10.

constexpr int kAnswerDivisor = 72;

// ---- The four programs -----------------------------------------------------------
extern const PairsProgram kTwinplus;
extern const PairsProgram kTwinminus;
extern const PairsProgram kTwintimes;
extern const PairsProgram kTwinshare;

// ---- Program-wide state ------------------------------------------------------------
// The MatchBoard's pairCount, buttonTextSize and clickCount live in the shell's
// Matching(); this is what only the pairs games keep.
struct PairsState {
    DrawLimits limits;  // biggestFirst, biggestSecond, tableChosen
    SumSet sums{};
    int score = 0;
    char scoreText[kThreeCellSize] = {};
};
PairsState& Pairs();  // the program's (SetPairsDefaults sets it anew)

// The settings' initial values: PairsState's, and 32 sums on the MatchBoard.
void SetPairsDefaults(const shell::Game& game);

}  // namespace pairs
