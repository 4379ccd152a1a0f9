// The seven games the Chooser offers, in the order they stand on its screen.
#pragma once

#include <cstddef>

namespace chooser {

// The Setup choices a game has (what a switch user's settings hold for it).
enum ChoiceField : unsigned {
    kContinentsChoice = 1u << 0,
    kPairsChoice = 1u << 1,
    kBiggestChoice = 1u << 2,  // the biggest first and second numbers
    kSumsChoice = 1u << 3,
    kTablesChoice = 1u << 4,
    kTargetChoice = 1u << 5,
};

struct GameEntry {
    const char* program;  // the executable's file name, in the Chooser's own folder
    const char* words;    // what the pupil does, under the name
    const char* section;  // its Setup choices' section in settings.ini
    unsigned choices;     // ChoiceField bits
};

inline constexpr GameEntry kGames[] = {
    {"Dazedizu", "World capitals", "dazedizu", kContinentsChoice | kPairsChoice},
    {"Fiftystar", "US state capitals", "fiftystar", kPairsChoice},
    {"Twinplus", "Add", "twinplus", kBiggestChoice | kSumsChoice},
    {"Twinminus", "Take away", "twinminus", kBiggestChoice | kSumsChoice},
    {"Twintimes", "Times tables", "twintimes", kTablesChoice | kSumsChoice},
    {"Twinshare", "Share", "twinshare", kTablesChoice | kSumsChoice},
    {"Sumtales", "Number bonds", "sumtales", kTargetChoice},
};
constexpr int kGameCount = static_cast<int>(sizeof kGames / sizeof kGames[0]);

// The game of that program name, or -1.
int FindGame(const char* program);

// The game's icon (the SVG its menu entry shows), built into the Chooser.
struct IconData {
    const unsigned char* bytes;
    std::size_t size;
};
IconData GameIcon(int game);

}  // namespace chooser
