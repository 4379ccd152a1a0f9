// The pairs games' Setup screen: their option controls, texts and commands.
#pragma once

#include "pairs/program.h"
#include "platform/winapi.h"

namespace pairs {

// The NumberLimitButton label and value table: "5" .. "100".
struct NumberLimit {
    const char* label;
    int value;
    int x;
};
// clang-format off
constexpr NumberLimit kNumberLimits[kLimitCount] = {
    {"5", 5, 20}, {"10", 10, 120}, {"20", 20, 220}, {"30", 30, 320},
    {"40", 40, 420}, {"50", 50, 520}, {"100", 100, 620},
};
// clang-format on
constexpr int kFirstRowY = 140;
constexpr int kSecondRowY = 250;
constexpr int kNumberLimitWidth = 50;
constexpr int kNumberLimitHeight = 20;
// The mark each row starts with: "10" in both (biggestFirst and biggestSecond 10).
constexpr int kFirstRowDefault = 1;
constexpr int kSecondRowDefault = 1;

struct TableBoxPlace {
    const char* label;
    int table;  // also its control ID
    int x, y;
};
// clang-format off
constexpr TableBoxPlace kTableBoxes[] = {
    {"2 times table", 2,  20, 140}, {"3 times table", 3, 220, 140}, {"4 times table",  4, 420, 140},
    {"5 times table", 5,  20, 200}, {"6 times table", 6, 220, 200}, {"7 times table",  7, 420, 200},
    {"8 times table", 8,  20, 260}, {"9 times table", 9, 220, 260}, {"10 times table", 10, 420, 260},
};
// clang-format on
constexpr int kTableBoxWidth = 110;
constexpr int kTableBoxHeight = 20;

struct CountButton {
    const char* label;
    int pairCount;
    int x;
};
constexpr CountButton kCountButtons[3] = {{"9 Sums", 9, 20}, {"20 Sums", 20, 220}, {"32 Sums", 32, 420}};
constexpr int kCountY = 340;
constexpr int kCountWidth = 110;
constexpr int kCountHeight = 20;
constexpr int kCountDefault = 2;  // "32 Sums"

// The black Setup lines of each kind of program, in painting order.
extern const shell::TextSpot kNumberLimitInstructions[3];
extern const shell::TextSpot kTableInstructions[2];

// WM_CREATE: the program's first options, then the count row with its mark.
void CreatePairsOptions(const PairsProgram& program, HWND mainWindow);

// pairCount and the buttonTextSize that goes with it (9 -> 42, 20 -> 22, 32 -> 17).
void SetPairCount(int pairCount);

// Command chain step 1: every ID below the StartButton's is an option: the
// program's own effect, then the click cue.
void PairsOptionCommand(const PairsProgram& program, int id);

// A switch user's choices, handed over (the number limits or the tables, and the
// count), made as their clicks would make them, without the cues.
void PresetPairsChoices(const PairsProgram& program, HWND mainWindow, const GAMEPREFERENCES& choices);

// Command chain step 4: the times-table games refuse to start without a table,
// with the table cue.
bool AcceptTableStart(const shell::Game& game);

}  // namespace pairs
