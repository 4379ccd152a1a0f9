// Fiftystar's Setup options and hooks: Dazedizu on the fifty states, no continents.
#include "capitals/fiftystar.h"

#include <iterator>

#include "capitals/board_grid.h"
#include "capitals/capital_pairs.h"
#include "shell/shell.h"

namespace capitals {

namespace {
constexpr int kCountY = 200;

constexpr shell::TextSpot kInstructions[] = {
    {"Select how many State Dazedizu you want to find - 12, 16 or 20", 30, 150},
};

void CreateCounts(HWND mainWindow) { CreateCountOptions(mainWindow, kCountY); }

void FillBoard() {
    DrawStatePairs();
    FillBoardFromPairs();
    shell::ShuffleSlots();
}

shell::Game MakeGame() {
    shell::Game g = CapitalsGame();
    g.programName = "Fiftystar";
    g.heading = "                State Dazedizu";
    g.setupTexts = shell::kFiftystarSetupTexts;
    g.instructions = kInstructions;
    g.instructionCount = static_cast<int>(std::size(kInstructions));
    g.controls = shell::kFiftystarControls;
    g.createOptions = CreateCounts;
    g.fillBoard = FillBoard;
    return g;
}
}  // namespace

const shell::Game kFiftystarGame = MakeGame();

int FiftystarWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    ResetCapitals();
    return shell::ShellWinMain(kFiftystarGame, instance, previous, commandLine, showCommand);
}

}  // namespace capitals
