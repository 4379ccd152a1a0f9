// The BoardGrid of Dazedizu and Fiftystar, the pair-count options and the rest of
// the game table both share.
#pragma once

#include "platform/winapi.h"
#include "shell/game.h"

namespace capitals {

// Slot s stands in column s / 4 and row s % 4; prompts in the top block (y from 50),
// answers in the bottom block (y from 280), both blocks with the same columns.
shell::Place BoardGridSlot(int pairCount, shell::Column column, int slot);

// The game's slotPlace hook: BoardGridSlot for Matching().pairCount.
shell::Place CapitalsSlotPlace(const shell::Game& game, shell::Column column, int slot);

// ButtonFont size of the board buttons: 12 pairs 28, 16 pairs 22, 20 pairs 17.
int ButtonTextSizeFor(int pairCount);

// The CountOptions "12 Dazedizu", "16 Dazedizu", "20 Dazedizu" (IDs 14, 15, 16).
constexpr int kFirstCountId = 14;

// The three CountOptions at height y, then the mark on "20 Dazedizu".
void CreateCountOptions(HWND mainWindow, int y);
// A CountOption command (IDs 14 to 16; other IDs are left alone): pairCount and
// buttonTextSize, the mark moved, the click cue.
void CountOptionCommand(HWND mainWindow, int id);
// A switch user's pair count, handed over: the CountOption's click without its cue
// (a count that is no option changes nothing).
void PresetCount(HWND mainWindow, int pairCount);

// The default settings of both games (the setDefaults hook): 20 pairs, size 17.
void SetCapitalsDefaults(const shell::Game& game);

// What both games' tables share: the Board header and the Finished lines.
inline constexpr shell::HeaderLabels kCapitalsHeader{
    .promptLabel = "City = ", .promptTextX = 100, .answerLabel = "State = ", .answerLabelX = 430, .answerTextX = 530};
inline constexpr shell::FinishedTexts kCapitalsFinished{.firstLine = "Well done! You found all the Dazedizu",
                                                        .secondLine = "Why not try again?"};

}  // namespace capitals
