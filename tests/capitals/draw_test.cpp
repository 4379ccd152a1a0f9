// The draw of the pairs over many seeds: distinct, allowed, never a no-entry row.
#include <gtest/gtest.h>

#include <set>

#include "capitals/capital_pairs.h"
#include "shell/shell.h"

namespace capitals {
namespace {

// Each case below is drawn with seeds 1 to 300 for each of three pair counts, 900 draws a case.
constexpr int kSeeds = 300;

// Both ends belong to the range.
bool InRange(int row, RowRange range) { return row >= range.first && row <= range.last; }

bool InEasySet(int row) {
    for (int r : EasySet)
        if (r == row) return true;
    return false;
}

// A fresh program state with these boxes ticked and this pair count, drawn from
// `seed`, and the MatchBoard filled from the draw.
void Draw(unsigned seed, int pairCount, std::initializer_list<Continent> boxes) {
    // The boxes below are only ever ticked, never cleared, so the resets keep one draw's choices
    // from leaking into the next. They must come before the pair count and the boxes are set.
    shell::ResetShell();
    ResetCapitals();
    shell::Matching().pairCount = pairCount;
    for (Continent c : boxes) Capitals().continentChosen[c] = true;
    // Seeded right before the draw, so that the draw starts at the first number of the seed's
    // sequence; FollowsTheGeneratorDrawByDraw relies on this.
    shell::SeedRandom(seed);
    DrawPairs();
    FillBoardFromPairs();
}

// An initializer_list does not own its elements. The lists in kDrawCases last because they are
// written directly in a table at namespace scope; one copied from a local list would dangle. The
// rule is a plain function pointer, so its lambda cannot capture.
struct DrawCase {
    const char* name;
    std::initializer_list<Continent> boxes;
    bool (*allowed)(int row);
};

const DrawCase kDrawCases[] = {
    {"America", {kAmerica}, [](int r) { return InRange(r, kAmericaRows); }},
    {"Europe", {kEurope}, [](int r) { return InRange(r, kEuropeRows); }},
    {"Africa", {kAfrica}, [](int r) { return InRange(r, kAfricaRows); }},
    {"Asia", {kAsia}, [](int r) { return InRange(r, kAsiaRows); }},
    {"All but Easy", {kAllButEasy}, InEasySet},
    {"All but Easy + Europe", {kAllButEasy, kEurope}, [](int r) { return InEasySet(r) || InRange(r, kEuropeRows); }},
};

TEST(DrawPairsTest, EveryPairIsAllowedDistinctAndPlayable) {
    for (const DrawCase& c : kDrawCases) {
        for (int pairCount : {12, 16, 20}) {
            for (unsigned seed = 1; seed <= kSeeds; ++seed) {
                Draw(seed, pairCount, c.boxes);
                // New for each draw: a row may come back under another seed, but not within one
                // draw.
                std::set<int> rows;
                for (int p = 0; p < pairCount; ++p) {
                    const CapitalPair& pair = Capitals().pairSet.pairs[p];
                    const int row = pair.pickedRow;
                    // Checked first and with ASSERT, because row is the index into
                    // WorldCapitalsTable in the lines that follow.
                    ASSERT_TRUE(row >= 1 && row <= 185) << c.name << " seed " << seed << " pair " << p << ": " << row;
                    ASSERT_NE(WorldCapitalsTable[row].entryCode, kNoEntry) << c.name << " seed " << seed << ": " << row;
                    ASSERT_TRUE(c.allowed(row)) << c.name << " seed " << seed << ": row " << row << " not allowed";
                    ASSERT_STREQ(pair.capitalText, WorldCapitalsTable[row].capital);
                    ASSERT_STREQ(pair.placeText, WorldCapitalsTable[row].place);
                    const shell::MatchBoard& board = shell::Matching();
                    // The board is filled in pair order, so slot p still holds item p.
                    ASSERT_EQ(board.slotOrder[p], p);
                    for (shell::Column column : {shell::Column::Prompts, shell::Column::Answers}) {
                        const shell::MatchItem& item = board[column].items[p];
                        ASSERT_TRUE(item.live) << "pair " << p;
                        // Both columns carry key p at item p, which ties a prompt to its answer.
                        ASSERT_EQ(item.key, p) << "pair " << p;
                    }
                    ASSERT_STREQ(board[shell::Column::Prompts].items[p].text, pair.capitalText);
                    ASSERT_STREQ(board[shell::Column::Answers].items[p].text, pair.placeText);
                    rows.insert(row);
                }
                // A set drops repeats, so 12 pairs with one row drawn twice would leave 11 here.
                ASSERT_EQ(rows.size(), static_cast<std::size_t>(pairCount))
                    << c.name << " seed " << seed << ": a row twice";
            }
        }
    }
}

// Over many seeds the union really is a union, and the edge rows come up.
TEST(DrawPairsTest, TheUnionAndTheLastAsiaRowAreReached) {
    // These flags are only ever raised, so one fitting row under any seed is enough. If the two
    // boxes narrowed each other instead of adding up, both of the first two would stay false.
    bool easyOutsideEurope = false;
    bool europeNotEasy = false;
    bool row183 = false;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        Draw(seed, 20, {kAllButEasy, kEurope});
        for (int p = 0; p < 20; ++p) {
            const int row = Capitals().pairSet.pairs[p].pickedRow;
            easyOutsideEurope |= InEasySet(row) && !InRange(row, kEuropeRows);
            europeNotEasy |= InRange(row, kEuropeRows) && !InEasySet(row);
        }
        // This draw replaces the pairs of the one above, so the loop over those has to finish
        // first.
        Draw(seed, 20, {kAsia});
        for (int p = 0; p < 20; ++p) row183 |= Capitals().pairSet.pairs[p].pickedRow == 183;
    }
    EXPECT_TRUE(easyOutsideEurope);
    EXPECT_TRUE(europeNotEasy);
    EXPECT_TRUE(row183) << "East Timor is never drawn";
}

// Each draw is NextRandom() % 185 + 1, redrawn on a rejected row (Africa holds row
// 129, which is never drawn).
TEST(DrawPairsTest, FollowsTheGeneratorDrawByDraw) {
    Draw(42, 12, {kAfrica});
    // Draw has already used up part of the sequence; seeding again lets the loop below replay it
    // from the start.
    shell::SeedRandom(42);
    std::set<int> picked;
    for (int p = 0; p < 12; ++p) {
        int row = 0;
        do {
            // The remainder is 0 to 184, so the row is 1 to 185: 370 gives row 1 and 554 gives row
            // 185. A rejected row still uses up one number, so a draw that skipped or added a call
            // would differ from here on.
            row = shell::NextRandom() % 185 + 1;
        } while (WorldCapitalsTable[row].entryCode == kNoEntry || !InRange(row, kAfricaRows) || picked.count(row) != 0);
        // Entered only once accepted, so that later pairs reject this row.
        picked.insert(row);
        EXPECT_EQ(Capitals().pairSet.pairs[p].pickedRow, row) << "pair " << p;
    }
}

TEST(DrawStatePairsTest, DistinctStatesNeverThePlaceholder) {
    for (int pairCount : {12, 16, 20}) {
        for (unsigned seed = 1; seed <= kSeeds; ++seed) {
            // The reset comes before the pair count is set, and the seed last, as in Draw; no
            // continent boxes are ticked for the states.
            shell::ResetShell();
            ResetCapitals();
            shell::Matching().pairCount = pairCount;
            shell::SeedRandom(seed);
            DrawStatePairs();
            std::set<int> rows;
            for (int p = 0; p < pairCount; ++p) {
                const CapitalPair& pair = Capitals().pairSet.pairs[p];
                // Row 0 falls outside 1 to 50 and fails here, before the row is used as an index.
                ASSERT_TRUE(pair.pickedRow >= 1 && pair.pickedRow <= 50) << "seed " << seed << ": " << pair.pickedRow;
                ASSERT_STREQ(pair.placeText, StateCapitalsTable[pair.pickedRow].place);
                rows.insert(pair.pickedRow);
            }
            ASSERT_EQ(rows.size(), static_cast<std::size_t>(pairCount)) << "seed " << seed;
        }
    }
}

}  // namespace
}  // namespace capitals
