// Dazedizu's Setup options, start rule and hooks.
#include "capitals/dazedizu.h"

#include <iterator>

#include "capitals/board_grid.h"
#include "capitals/capital_pairs.h"
#include "shell/shell.h"

namespace capitals {

namespace {
struct ContinentBox {
    const char* caption;
    int x;
    int width;
};
// In creation order; the box of continent k has ID kFirstContinentId + k.
constexpr ContinentBox kContinentBoxes[kContinentCount] = {
    {"All but Easy", 20, 100},
    {"Africa", 155, 100},
    {"America", 290, 100},
    {"Europe", 425, 100},
    {"Asia and Australasia", 560, 155},
};
constexpr int kContinentY = 170;
constexpr int kContinentHeight = 30;
constexpr DWORD kContinentStyle = WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX;  // 0x50000003
constexpr int kCountY = 270;

constexpr shell::TextSpot kInstructions[] = {
    {"Please choose in which continents you wish to find the capitals", 30, 130},
    {"Select how many World Dazedizu you want to find - 12, 16 or 20", 30, 230},
};

void CreateCounts(HWND mainWindow) { CreateCountOptions(mainWindow, kCountY); }

void CreateContinentBoxes(HWND mainWindow) {
    for (int k = 0; k < kContinentCount; ++k) {
        const ContinentBox& box = kContinentBoxes[k];
        shell::MakeButton(mainWindow, box.caption, kContinentStyle,
                          shell::Place{box.x, kContinentY, box.width, kContinentHeight}, kFirstContinentId + k);
    }
}

void OptionCommand(HWND mainWindow, int id) {
    CountOptionCommand(mainWindow, id);
    if (id >= kFirstContinentId && id < kFirstContinentId + kContinentCount) {
        bool& chosen = Capitals().continentChosen[id - kFirstContinentId];
        chosen = !chosen;  // the auto check box toggles its own tick in step
    }
}

// The start needs at least one continent.
bool AcceptStart() {
    for (bool chosen : Capitals().continentChosen)
        if (chosen) return true;
    shell::PlayCue(shell::kCueContinent);
    return false;
}

void FillBoard() {
    DrawPairs();
    FillBoardFromPairs();
    shell::ShuffleSlots();
}

shell::Game MakeGame() {
    shell::Game g = CapitalsGame();
    g.programName = "Dazedizu";
    g.heading = "                World Dazedizu";
    g.setupTexts = shell::kDazedizuSetupTexts;
    g.instructions = kInstructions;
    g.instructionCount = static_cast<int>(std::size(kInstructions));
    g.controls = shell::kDazedizuControls;
    g.createOptions = CreateCounts;
    g.createOptionsAfterStart = CreateContinentBoxes;
    g.optionCommand = OptionCommand;
    g.acceptStart = AcceptStart;
    g.fillBoard = FillBoard;
    return g;
}
}  // namespace

const shell::Game kDazedizuGame = MakeGame();

int DazedizuWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    ResetCapitals();
    return shell::ShellWinMain(kDazedizuGame, instance, previous, commandLine, showCommand);
}

}  // namespace capitals
