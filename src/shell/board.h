// The MatchBoard: the two-column board of the six matching games, its state and
// its actions.
#pragma once

#include <optional>
#include <span>

#include "shell/game.h"
#include "shell/scanner.h"

namespace shell {

constexpr int kMaxPairs = 32;
constexpr int kBoardTextCapacity = 32;  // bytes of a button caption, terminator included

// One prompt or one answer.
struct MatchItem {
    char text[kBoardTextCapacity] = {};  // its button's caption (cut to fit)
    int key = 0;                         // a prompt and an answer match when their keys are equal
    HWND button = nullptr;
    bool live = false;  // its button still stands
};

// One column: its items and the one chosen, if any (shown in the Board header
// until a pair is found).
struct MatchColumn {
    MatchItem items[kMaxPairs];
    std::optional<int> chosen;
};

struct MatchBoard {
    int pairCount = 0;
    int buttonTextSize = 0;         // ButtonFont size of every board button
    MatchColumn columns[2];         // by Column
    int slotOrder[kMaxPairs] = {};  // prompt shown in prompt slot s (answer a stands in slot a)
    int clickCount = 0;             // every choice, by mouse or switch

    MatchColumn& operator[](Column column) { return columns[static_cast<int>(column)]; }
    const MatchColumn& operator[](Column column) const { return columns[static_cast<int>(column)]; }
    // Board buttons still standing.
    int Remaining() const;
};

// The program's MatchBoard (reset when a program starts).
MatchBoard& Matching();

// One pair of the board's content: its prompt, its answer and their key.
struct MatchPair {
    const char* prompt = "";
    const char* answer = "";
    int key = 0;
};

// The board's content in one call: pair p gives prompt p and answer p, every
// button is live and prompt slot s shows prompt s (ShuffleSlots mixes them).
void FillMatchBoard(std::span<const MatchPair> pairs);

// 100 exchanges of two prompt slots, a drawn before b, each NextRandom() % pairCount.
void ShuffleSlots();

// The prompt or answer that `slot` of `column` shows (prompts by slotOrder, answer
// a in slot a). `slot` is below pairCount.
int ItemAt(Column column, int slot);

// A choice of item `item` in `column`, by mouse or switch; when the other column's
// choice has the same key the pair is found.
void Select(Column column, int item);

}  // namespace shell
