// The constant tables of Dazedizu and Fiftystar: countries and U.S. states with
// their capitals, the easy countries and the continent ranges.
#pragma once

namespace capitals {

constexpr int kNoEntry = 30000;  // a row that is never drawn
constexpr int kPlayable = 1;     // any other entry code marks a playable row
constexpr int kTextField = 18;   // bytes of a country, state or capital text, terminator included

struct CapitalRow {
    const char* place;    // country or state: the AnswerButton's caption
    const char* capital;  // the PromptButton's caption
    int entryCode;        // kNoEntry or kPlayable
};

constexpr int kWorldRowCount = 186;
extern const CapitalRow WorldCapitalsTable[kWorldRowCount];

constexpr int kStateRowCount = 51;
extern const CapitalRow StateCapitalsTable[kStateRowCount];

// Rows of well-known countries of every continent ("All but Easy").
constexpr int kEasyCount = 47;
extern const int EasySet[kEasyCount];

// The five ContinentBoxes, in their order on the Setup screen.
enum Continent { kAllButEasy = 0, kAfrica = 1, kAmerica = 2, kEurope = 3, kAsia = 4 };
constexpr int kContinentCount = 5;

struct RowRange {
    int first;
    int last;
};
constexpr RowRange kEuropeRows{1, 44};
constexpr RowRange kAmericaRows{45, 83};
constexpr RowRange kAfricaRows{84, 134};
constexpr RowRange kAsiaRows{135, 183};

}  // namespace capitals
