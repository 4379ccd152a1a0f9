// The site's one program: the page names what it runs (the Chooser, or one game)
// as the first argument; the rest are that program's own.
#include <cstdlib>
#include <cstring>

#include "bonds/sumtales.h"
#include "capitals/dazedizu.h"
#include "capitals/fiftystar.h"
#include "chooser/chooser.h"
#include "pairs/pairs.h"
#include "platform/runtime.h"
#include "shell/random.h"

namespace {

struct Program {
    const char* name;
    platform::WinMainFunction winMain;
};

constexpr Program kPrograms[] = {
    {"Dazedizu", capitals::DazedizuWinMain}, {"Fiftystar", capitals::FiftystarWinMain}, {"Twinplus", TwinplusWinMain},
    {"Twinminus", TwinminusWinMain},         {"Twintimes", TwintimesWinMain},           {"Twinshare", TwinshareWinMain},
    {"Sumtales", bonds::SumtalesWinMain},
};

}  // namespace

int main(int argc, char** argv) {
    // A page opened with ?seed=N (the browser suite's boards): the game deals as the
    // desktop's headless pictures of the same seed.
    if (const char* seed = std::getenv("GAMES_TEST_SEED"); seed != nullptr && seed[0] != '\0') {
        shell::ForceNextSeed(static_cast<unsigned>(std::strtoul(seed, nullptr, 10)));
    }
    const char* name = argc > 1 ? argv[1] : "classroom-games";
    for (const Program& program : kPrograms) {
        if (std::strcmp(program.name, name) == 0) return platform::RunProgram(program.winMain, argc - 1, argv + 1);
    }
    if (!chooser::PrepareRun(argc - 1, argv + 1)) return 2;
    return platform::RunProgram(chooser::ChooserWinMain, argc - 1, argv + 1);
}
