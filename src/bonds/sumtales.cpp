#include "bonds/sumtales.h"

#include "bonds/play.h"
#include "bonds/setup_screen.h"
#include "shell/shell.h"

namespace bonds {

namespace {
SumtalesState sumtales;

inline constexpr const char* kHeading = "        Sumtales";

void SetDefaults() { sumtales.target = kDefaultTarget; }

// The table of Sumtales for the dialog base units `baseX` x `baseY`.
shell::Game MakeGame(int baseX, int baseY) {
    static Instructions instructions;
    instructions = InstructionsFor(baseY);
    shell::Game game;
    game.programName = kProgramName;
    game.heading = kHeading;
    game.setupTexts = shell::SumtalesSetupTexts(baseY);
    game.instructions = instructions.lines;
    game.instructionCount = 3;
    game.controls = shell::SumtalesControls(baseX, baseY);
    game.board = &kBondBoardRules;
    game.scansSetup = true;
    game.seedsAtBoardStart = true;
    game.showsPointerAtFinish = true;
    game.finished = shell::kSumtalesFinished;
    game.setDefaults = SetDefaults;
    game.createOptions = CreateTargetButtons;
    game.createOptionsAfterStart = FinishTargetButtons;
    game.optionCommand = TargetCommand;
    game.fillBoard = FillBondBoard;
    game.paintFinishedValues = PaintFinishedTarget;
    return game;
}

}  // namespace

SumtalesState& Sumtales() { return sumtales; }

int SumtalesWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    sumtales = SumtalesState{};
    const LONG units = GetDialogBaseUnits();
    sumtales.baseX = LOWORD(static_cast<DWORD>(units));
    sumtales.baseY = HIWORD(static_cast<DWORD>(units));
    static shell::Game game;
    game = MakeGame(sumtales.baseX, sumtales.baseY);
    return shell::ShellWinMain(game, instance, previous, commandLine, showCommand);
}

}  // namespace bonds
