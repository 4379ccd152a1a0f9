// The seven games the Chooser offers, in the order they stand on its screen.
#pragma once

#include <cstddef>

namespace chooser {

struct GameEntry {
    const char* program;  // the executable's file name, in the Chooser's own folder
    const char* words;    // what the pupil does, under the name
};

inline constexpr GameEntry kGames[] = {
    {"Dazedizu", "World capitals"}, {"Fiftystar", "US state capitals"}, {"Twinplus", "Add"},
    {"Twinminus", "Take away"},     {"Twintimes", "Times tables"},      {"Twinshare", "Share"},
    {"Sumtales", "Number bonds"},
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
