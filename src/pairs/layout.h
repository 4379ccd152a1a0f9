// Where the board buttons of a pairs game stand, and the size of their text.
#pragma once

#include "shell/game.h"

namespace pairs {

// Slots fill column by column: slot s is in column s / rows, row s % rows.
// The answer block uses the question block's columns and lies below it.
struct BoardLayout {
    int pairCount;
    int columns, rows;
    int width, height;
    int left, columnStep;                 // x of column c = left + columnStep * c
    int questionTop, answerTop, rowStep;  // y of row r = top + rowStep * r
    int buttonTextSize;                   // the ButtonFont size of every board button
};

// clang-format off
constexpr BoardLayout kBoardLayouts[] = {
    // pairs cols rows  w    h   left step  qTop aTop step  text
    {  9,     3,   3, 200,  60,  30,  240,  50, 280,  70,   42 },
    { 20,     5,   4, 100,  30,  20,  150,  50, 280,  50,   22 },
    { 32,     8,   4,  80,  30,  12,   91,  60, 290,  50,   17 },
};
// clang-format on

// The layout of 9, 20 or 32 sums; any other count gets the 32-sum layout.
const BoardLayout& LayoutFor(int pairCount);

// Where slot `slot` of the question block (Prompts) or the answer block stands.
shell::Place SlotPlace(const BoardLayout& layout, shell::Column column, int slot);

}  // namespace pairs
