// The games' table and their icons.
#include "chooser/games.h"

#include <cstring>

#include "chooser/icons.h"

namespace chooser {

int FindGame(const char* program) {
    if (program == nullptr) return -1;
    for (int i = 0; i < kGameCount; ++i) {
        if (std::strcmp(kGames[i].program, program) == 0) return i;
    }
    return -1;
}

IconData GameIcon(int game) {
    if (game < 0 || game >= kGameCount) return IconData{nullptr, 0};
    for (const BuiltInIcon& icon : kBuiltInIcons) {
        if (std::strcmp(icon.program, kGames[game].program) == 0) return IconData{icon.bytes, icon.size};
    }
    return IconData{nullptr, 0};
}

}  // namespace chooser
