// The playing half of Sumtales: starting the board, taking numbers, the switch,
// and the Board and Finished paints.
#pragma once

#include "platform/winapi.h"

namespace bonds {

// OK pressed: clears the Setup screen and builds the board for the chosen target.
void StartBoard(HWND mainWindow);

// Makes the board's numbers (seeded from the clock, mixed) and its NumberButtons.
void BuildBoard(HWND mainWindow);

// Takes number i into the running total, or refuses it. i must be a live position.
void PickNumber(int i);

// One timer tick: one step of the scanner, shown on the buttons.
void ScanTickOnBoard();

// A mouse press on the background or any key.
void SwitchPress(HWND mainWindow);

// On the Finished screen: the ReturnButton, made the first time.
void ShowReturnButtonWhenFinished(HWND mainWindow);

void PaintBoard(HWND mainWindow);
void PaintFinished(HWND mainWindow);

}  // namespace bonds
