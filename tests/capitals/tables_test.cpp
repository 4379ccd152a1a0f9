// The constant tables: row counts, the no-entry rows, the continent ranges, the
// easy set and the texts that are easy to get wrong.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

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
    EXPECT_EQ(noEntry, (std::set<int>{0, 72, 73, 74, 75, 135, 145, 184, 185}));
    EXPECT_EQ(kWorldRowCount - static_cast<int>(noEntry.size()), 177);
    struct RangeCase {
        const char* name;
        RowRange range;
        int playable;
    };
    const RangeCase ranges[] = {
        {"Europe", kEuropeRows, 44}, {"America", kAmericaRows, 35}, {"Africa", kAfricaRows, 51}, {"Asia", kAsiaRows, 47}};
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
    {0, "blankState", "blankCapital"},   {1, "Germany", "Berlin"},          {17, "Lithuania", "Vilnyus"},
    {34, "Cypress", "Nicosia"},          {43, "Maldova", "Chisinau"},        {44, "Ukraine", "Kiev"},
    {45, "Canada", "Ottawa"},            {72, "blankCountry", "blankCapital"}, {81, "Grenada", "St George's"},
    {83, "Haiti", "Port-au-Prince"},     {84, "Western Sahara", "Laayoune"}, {101, "Equ. Guinea", "Malabo"},
    {104, "Chad", "N'Djamena"},          {110, "Cen African Rep", "Bangui"}, {129, "Equ. Guinea", "Milabo"},
    {134, "Swaziland", "Mbabane"},       {135, "blankCountry", "blankCapital"}, {143, "Kuwait", "Kuwait"},
    {145, "Southern Yemen", "Aden"},     {147, "Yemen", "San'a"},            {181, "Utd. Arab Emir.", "Abu Dhabi"},
    {183, "East Timor", "Dili"},         {185, "blankCountry", "blankCapital"},
};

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
    const std::set<int> expected = {1,  2,  3,  4,  5,  6,  7,  8,   9,   10,  11,  12,  13,  14,  18,  19,
                                    20, 21, 22, 23, 24, 29, 30, 45,  46,  47,  54,  55,  56,  57,  66,  85,
                                    88, 113, 118, 123, 136, 137, 138, 139, 142, 151, 161, 163, 164, 176, 177};
    EXPECT_EQ(easy, expected);
}

constexpr RowCase kStateRows[] = {
    {0, "blankstate", "blankCapital"}, {1, "Alaska", "Juneau"},     {10, "Utah", "Salt Lake City"},
    {20, "Minnesota", "St. Paul"},     {29, "Florida", "Talahassee"}, {32, "South Carolina", "Columbia"},
    {50, "Maine", "Augusta"},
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
