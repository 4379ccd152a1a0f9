// The site's one program: the page names what it runs (the Chooser, or one of its
// games) as the first argument; the rest are that program's own. The games are the
// Chooser's tiles, started from the build's program table.
#include <cstdlib>
#include <cstring>

#include "chooser/chooser.h"
#include "chooser/games.h"
#include "platform/runtime.h"
#include "programs/program_table.h"
#include "shell/random.h"

namespace {

// The WinMain of the game `name`, null when it is none of the Chooser's tiles.
programs::WinMain GameWinMain(const char* name) {
    if (chooser::FindGame(name) < 0) return nullptr;
    for (const programs::Program& program : programs::kPrograms) {
        if (std::strcmp(program.name, name) == 0) return program.winMain;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef GAMES_WEB_TEST
    // The test build's page opened with ?seed=N (the browser suite's boards): the game
    // deals as the desktop's headless pictures of the same seed.
    if (const char* seed = std::getenv("GAMES_TEST_SEED"); seed != nullptr && seed[0] != '\0') {
        shell::ForceNextSeed(static_cast<unsigned>(std::strtoul(seed, nullptr, 10)));
    }
#endif
    const char* name = argc > 1 ? argv[1] : "classroom-games";
    if (programs::WinMain winMain = GameWinMain(name)) return platform::RunProgram(winMain, argc - 1, argv + 1);
    if (!chooser::PrepareRun(argc - 1, argv + 1)) return 2;
    return platform::RunProgram(chooser::ChooserWinMain, argc - 1, argv + 1);
}
