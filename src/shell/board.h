// The MatchBoard's actions (its state is in shell/state.h).
#pragma once

#include "shell/game.h"
#include "shell/state.h"

namespace shell {

// Fills prompt p's caption and match key (the caption is cut to fit).
void SetPrompt(int p, const char* text, int key);
void SetAnswer(int a, const char* text, int key);

// 100 exchanges of two prompt slots, a drawn before b, each NextRandom() % pairCount.
// The game sets slotOrder to the identity first.
void ShuffleSlots();

// The board's columns slot by slot: the prompt or answer that `slot` of `column`
// shows (prompts by slotOrder, answer a in slot a), its button, and whether that
// button still stands. `slot` is below pairCount.
int ItemAt(Column column, int slot);
HWND ButtonAt(Column column, int slot);
bool SlotLive(Column column, int slot);

// The MatchBoard as the scanner sees it: two columns of pairCount slots.
BoardView MatchBoardView();

void SelectPrompt(int p);
void SelectAnswer(int a);
void PairFound();
void AllFound();

// A board push button (style 0x50000000) with its own ButtonFont, set by WM_SETFONT.
HWND CreateBoardButton(HWND parent, const char* caption, int id, Place place, int size, int divisor);

// The PromptButtons (slot order) and AnswerButtons of the board, at game.slotPlace.
void CreateBoardButtons(const Game& game);

// The Board header paint: yellow client area, the labels and the chosen texts.
void PaintBoardHeader(HWND window, HDC hdc, const HeaderLabels& header);

}  // namespace shell
