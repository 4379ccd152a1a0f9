// The games the Chooser offers, in the order they stand on its screen: the tiles
// the build generates from its program list (chooser/tiles.h), each with the Setup
// choices a switch user's settings hold for it.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

#include "chooser/tiles.h"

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

// The games whose Setup choices a switch user's settings hold; any other has none.
struct ProgramChoices {
    const char* program;
    unsigned choices;  // ChoiceField bits
};
inline constexpr ProgramChoices kProgramChoices[] = {
    {"Dazedizu", kContinentsChoice | kPairsChoice},
    {"Fiftystar", kPairsChoice},
    {"Twinplus", kBiggestChoice | kSumsChoice},
    {"Twinminus", kBiggestChoice | kSumsChoice},
    {"Twintimes", kTablesChoice | kSumsChoice},
    {"Twinshare", kTablesChoice | kSumsChoice},
    {"Sumtales", kTargetChoice},
};
constexpr unsigned ChoicesOf(std::string_view program) {
    for (const ProgramChoices& p : kProgramChoices) {
        if (program == p.program) return p.choices;
    }
    return 0;
}

struct GameEntry {
    const char* program;  // the executable's file name, in the Chooser's own folder
    const char* words;    // what the pupil does, under the name
    const char* section;  // its Setup choices' section in settings.ini
    unsigned choices;     // ChoiceField bits
};

constexpr int kGameCount = static_cast<int>(std::size(kTiles));

struct GameList {
    GameEntry entries[kGameCount];
};
constexpr GameList MakeGameList() {
    GameList list{};
    for (std::size_t i = 0; i < std::size(kTiles); ++i) {
        list.entries[i] = GameEntry{kTiles[i].program, kTiles[i].words, kTiles[i].section,
                                    ChoicesOf(kTiles[i].program)};
    }
    return list;
}
inline constexpr GameList kGameList = MakeGameList();
inline constexpr const GameEntry (&kGames)[kGameCount] = kGameList.entries;

// The game of that program name, or -1.
int FindGame(const char* program);

// The game's icon (the SVG its menu entry shows), built into the Chooser.
struct IconData {
    const unsigned char* bytes;
    std::size_t size;
};
IconData GameIcon(int game);

}  // namespace chooser
