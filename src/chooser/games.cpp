// The games and their icons.
#include "chooser/games.h"

#include <cstring>

namespace chooser {

// Works by position in the tile table: a program name gives its index or -1, and an index outside
// the table gives an icon with null bytes and size 0.
int FindGame(const char* program) {
    if (program == nullptr) return -1;
    for (int i = 0; i < kGameCount; ++i) {
        if (std::strcmp(kGames[i].program, program) == 0) return i;
    }
    return -1;
}

IconData GameIcon(int game) {
    if (game < 0 || game >= kGameCount) return IconData{nullptr, 0};
    const Tile& tile = kTiles[static_cast<std::size_t>(game)];
    return IconData{tile.icon, tile.iconSize};
}

}  // namespace chooser
