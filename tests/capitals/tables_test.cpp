// The constant tables: row counts, the no-entry rows, the continent ranges, the
// easy set, the texts that are easy to get wrong and the rows mended since the
// tables were first written.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <set>
#include <string>

#include "capitals/tables.h"

namespace capitals {
namespace {

int PlayableIn(RowRange range) {
    int n = 0;
    for (int r = range.first; r <= range.last; ++r) n += WorldCapitalsTable[r].entryCode != kNoEntry;
    return n;
}

TEST(WorldTableTest, NoEntryRowsAndPlayableCounts) {
    std::set<int> noEntry;
    for (int r = 0; r < kWorldRowCount; ++r)
        if (WorldCapitalsTable[r].entryCode == kNoEntry) noEntry.insert(r);
    // Row 129 is a second "Equ. Guinea" (capital "Milabo"): with both on one board
    // two identical answer buttons stand and "Malabo" on the wrong one is marked wrong.
    EXPECT_EQ(noEntry, (std::set<int>{0, 72, 73, 74, 75, 129, 135, 145, 184, 185}));
    EXPECT_EQ(kWorldRowCount - static_cast<int>(noEntry.size()), 176);
    struct RangeCase {
        const char* name;
        RowRange range;
        int playable;
    };
    const RangeCase ranges[] = {{"Europe", kEuropeRows, 44},
                                {"America", kAmericaRows, 35},
                                {"Africa", kAfricaRows, 50},
                                {"Asia", kAsiaRows, 47}};
    for (const RangeCase& c : ranges) EXPECT_EQ(PlayableIn(c.range), c.playable) << c.name;
}

TEST(WorldTableTest, EveryTextFitsItsEighteenByteField) {
    for (int r = 0; r < kWorldRowCount; ++r) {
        EXPECT_LT(std::strlen(WorldCapitalsTable[r].place), static_cast<std::size_t>(kTextField)) << "row " << r;
        EXPECT_LT(std::strlen(WorldCapitalsTable[r].capital), static_cast<std::size_t>(kTextField)) << "row " << r;
    }
    for (int r = 0; r < kStateRowCount; ++r) {
        EXPECT_LT(std::strlen(StateCapitalsTable[r].place), static_cast<std::size_t>(kTextField)) << "row " << r;
        EXPECT_LT(std::strlen(StateCapitalsTable[r].capital), static_cast<std::size_t>(kTextField)) << "row " << r;
    }
}

struct RowCase {
    int row;
    const char* place;
    const char* capital;
};

// The first and last row of each range, the placeholders and the spellings kept as they are.
constexpr RowCase kWorldRows[] = {
    {0, "blankState", "blankCapital"},
    {1, "Germany", "Berlin"},
    {8, "N.Ireland", "Belfast"},
    {45, "Canada", "Ottawa"},
    {72, "blankCountry", "blankCapital"},
    {81, "Grenada", "St George's"},
    {83, "Haiti", "Port-au-Prince"},
    {84, "Western Sahara", "Laayoune"},
    {101, "Equ. Guinea", "Malabo"},
    {104, "Chad", "N'Djamena"},
    {110, "Cen African Rep", "Bangui"},
    {135, "blankCountry", "blankCapital"},
    {143, "Kuwait", "Kuwait"},
    {145, "Southern Yemen", "Aden"},
    {181, "Utd. Arab Emir.", "Abu Dhabi"},
    {183, "East Timor", "Dili"},
    {185, "blankCountry", "blankCapital"},
};

struct MendedRow {
    int row;
    const char* place;
    const char* capital;
    const char* was;  // what the row read before
    const char* why;
};

// Rows that read differently from the tables as first written, because those taught
// a misspelling, a country that is gone or a capital that has moved. Everything
// else about these rows (their numbers, continents, the easy set) is unchanged.
constexpr MendedRow kMendedWorldRows[] = {
    {17, "Lithuania", "Vilnius", "Vilnyus", "spelling"},
    {28, "Albania", "Tirana", "Tirane", "the English name"},
    {34, "Cyprus", "Nicosia", "Cypress", "spelling (a cypress is a tree)"},
    {36, "N. Macedonia", "Skopje", "Macedonia", "renamed in 2019, abbreviated as N.Ireland is"},
    {43, "Moldova", "Chisinau", "Maldova", "spelling"},
    {44, "Ukraine", "Kyiv", "Kiev", "the English name in use"},
    {64, "Suriname", "Paramaribo", "Surinam", "the country's English name"},
    {111, "DR Congo", "Kinshasa", "Zaire", "renamed in 1997"},
    {116, "Tanzania", "Dodoma", "Dar es Salaam", "the capital since 1996"},
    {134, "Eswatini", "Mbabane", "Swaziland", "renamed in 2018"},
    {147, "Yemen", "Sana'a", "San'a", "spelling"},
    {152, "Nepal", "Kathmandu", "Katmandu", "spelling"},
    {154, "Myanmar", "Naypyidaw", "Burma / Rangoon", "renamed in 1989; the capital since 2005"},
    {172, "Kazakhstan", "Astana", "Kazakstan", "spelling"},
    {175, "P. New Guinea", "Port Moresby", "Papua N. Guinea", "wider than its button on every board"},
    {179, "Tajikistan", "Dushanbe", "Tajikstan", "spelling"},
};

constexpr MendedRow kMendedStateRows[] = {
    {29, "Florida", "Tallahassee", "Talahassee", "spelling"},
};

TEST(MendedRowsTest, ReadAsMendedAndStayPlayable) {
    struct TableCase {
        const char* name;
        const CapitalRow* table;
        const MendedRow* rows;
        std::size_t count;
    };
    const TableCase tables[] = {
        {"world", WorldCapitalsTable, kMendedWorldRows, std::size(kMendedWorldRows)},
        {"states", StateCapitalsTable, kMendedStateRows, std::size(kMendedStateRows)},
    };
    for (const TableCase& t : tables) {
        for (std::size_t i = 0; i < t.count; ++i) {
            const MendedRow& m = t.rows[i];
            const CapitalRow& row = t.table[m.row];
            EXPECT_STREQ(row.place, m.place) << t.name << " row " << m.row << " (was " << m.was << ": " << m.why << ")";
            EXPECT_STREQ(row.capital, m.capital)
                << t.name << " row " << m.row << " (was " << m.was << ": " << m.why << ")";
            EXPECT_EQ(row.entryCode, kPlayable) << t.name << " row " << m.row;
        }
    }
}

// No two playable rows show the same country or the same capital: a pupil could
// not tell their buttons apart, and the right answer on the "wrong" one is refused.
TEST(WorldTableTest, NoTwoPlayableRowsShareACaption) {
    std::set<std::string> places;
    std::set<std::string> capitals;
    for (int r = 0; r < kWorldRowCount; ++r) {
        if (WorldCapitalsTable[r].entryCode == kNoEntry) continue;
        EXPECT_TRUE(places.insert(WorldCapitalsTable[r].place).second)
            << "row " << r << ": " << WorldCapitalsTable[r].place;
        EXPECT_TRUE(capitals.insert(WorldCapitalsTable[r].capital).second)
            << "row " << r << ": " << WorldCapitalsTable[r].capital;
    }
}

TEST(WorldTableTest, RowsSpelledAsGiven) {
    for (const RowCase& c : kWorldRows) {
        EXPECT_STREQ(WorldCapitalsTable[c.row].place, c.place) << "row " << c.row;
        EXPECT_STREQ(WorldCapitalsTable[c.row].capital, c.capital) << "row " << c.row;
    }
}

TEST(WorldTableTest, TheEasySetHoldsFortySevenPlayableRows) {
    const std::set<int> easy(EasySet, EasySet + kEasyCount);
    EXPECT_EQ(easy.size(), 47u) << "no row twice";
    for (int r : easy) EXPECT_NE(WorldCapitalsTable[r].entryCode, kNoEntry) << "row " << r;
    const std::set<int> expected = {1,  2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  18, 19,
                                    20, 21,  22,  23,  24,  29,  30,  45,  46,  47,  54,  55,  56,  57,  66, 85,
                                    88, 113, 118, 123, 136, 137, 138, 139, 142, 151, 161, 163, 164, 176, 177};
    EXPECT_EQ(easy, expected);
}

constexpr RowCase kStateRows[] = {
    {0, "blankstate", "blankCapital"},  {1, "Alaska", "Juneau"},
    {10, "Utah", "Salt Lake City"},     {20, "Minnesota", "St. Paul"},
    {32, "South Carolina", "Columbia"}, {50, "Maine", "Augusta"},
};

TEST(StateTableTest, FiftyPlayableStatesAfterThePlaceholder) {
    EXPECT_EQ(StateCapitalsTable[0].entryCode, kNoEntry);
    std::set<std::string> states;
    for (int r = 1; r < kStateRowCount; ++r) {
        EXPECT_NE(StateCapitalsTable[r].entryCode, kNoEntry) << "row " << r;
        states.insert(StateCapitalsTable[r].place);
    }
    EXPECT_EQ(states.size(), 50u);
    for (const RowCase& c : kStateRows) {
        EXPECT_STREQ(StateCapitalsTable[c.row].place, c.place) << "row " << c.row;
        EXPECT_STREQ(StateCapitalsTable[c.row].capital, c.capital) << "row " << c.row;
    }
}

}  // namespace
}  // namespace capitals
