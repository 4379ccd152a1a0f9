// The draw of the pairs of one capitals game.
#include "capitals/capital_pairs.h"

#include <cstdio>

#include "shell/board.h"
#include "shell/random.h"

namespace capitals {

namespace {
// Draws distinct random table rows for one game and passes their texts to the match board. The
// world draw first turns the chosen continents into a per-row permission array, while the state
// draw allows every playable row. All of it shares this one object, so a draw must run before
// FillBoardFromPairs.
CapitalsState capitalsState;

void AllowRange(RowRange range) {
    for (int r = range.first; r <= range.last; ++r) capitalsState.allowedSet[r] = true;
}

// Only the first `before` entries belong to the current draw; later ones may still hold initial
// values.
bool AlreadyPicked(int row, int before) {
    for (int q = 0; q < before; ++q)
        if (capitalsState.pairSet.pairs[q].pickedRow == row) return true;
    return false;
}

// Draws Matching().pairCount distinct rows: row = NextRandom() % modulus + 1,
// redrawn while it is a no-entry row, already picked, or not allowed.
void DrawFrom(const CapitalRow* table, int modulus, const bool* allowed) {
    for (int p = 0; p < shell::Matching().pairCount; ++p) {
        int row = 0;
        do {
            // With modulus 185 the remainder 0 to 184 becomes row 1 to 185, which skips
            // placeholder row 0. The loop ends only if enough allowed rows are left; the smallest
            // continent, America, has 35 playable rows for at most 20 pairs.
            row = shell::NextRandom() % modulus + 1;
        } while (table[row].entryCode == kNoEntry || AlreadyPicked(row, p) || (allowed != nullptr && !allowed[row]));
        CapitalPair& pair = capitalsState.pairSet.pairs[p];
        pair.pickedRow = row;
        std::snprintf(pair.capitalText, sizeof pair.capitalText, "%s", table[row].capital);
        std::snprintf(pair.placeText, sizeof pair.placeText, "%s", table[row].place);
    }
}
}  // namespace

CapitalsState& Capitals() { return capitalsState; }

void ResetCapitals() { capitalsState = CapitalsState{}; }

void BuildAllowedSet() {
    const bool* chosen = capitalsState.continentChosen;
    // Rows in both EasySet and a chosen range are simply set twice, so the boxes combine in any
    // order.
    if (chosen[kAllButEasy])
        for (int row : EasySet) capitalsState.allowedSet[row] = true;
    if (chosen[kEurope]) AllowRange(kEuropeRows);
    if (chosen[kAmerica]) AllowRange(kAmericaRows);
    if (chosen[kAfrica]) AllowRange(kAfricaRows);
    if (chosen[kAsia]) AllowRange(kAsiaRows);
}

void DrawPairs() {
    BuildAllowedSet();
    DrawFrom(WorldCapitalsTable, kWorldRowCount - 1, capitalsState.allowedSet);
}

void DrawStatePairs() { DrawFrom(StateCapitalsTable, kStateRowCount - 1, nullptr); }

void FillBoardFromPairs() {
    shell::MatchPair pairs[kMaxCapitalPairs];
    const int count = shell::Matching().pairCount;
    for (int p = 0; p < count; ++p) {
        const CapitalPair& pair = capitalsState.pairSet.pairs[p];
        pairs[p] = {pair.capitalText, pair.placeText, p};
    }
    // The span covers just the filled entries, for example 12 of the 20.
    shell::FillMatchBoard(std::span(pairs, static_cast<std::size_t>(count)));
}

}  // namespace capitals
