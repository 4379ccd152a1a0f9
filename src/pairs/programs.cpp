// The four programs: their constants, their hook tables and their WinMains.
#include "pairs/pairs.h"

#include <iterator>

#include "pairs/board.h"
#include "pairs/program.h"
#include "pairs/setup.h"
#include "shell/shell.h"

namespace pairs {

// clang-format off
// name, operation, heading (its leading spaces are part of it), question divisor,
// first options, the "9 Sums" ID, the common controls
const PairsProgram kTwinplus  = {"Twinplus",  Operation::Add,      "         Matching Pairs - Add",  95,
                                 FirstOptions::NumberLimits, 14, &shell::kAddSubtractControls};
const PairsProgram kTwinminus = {"Twinminus", Operation::Subtract, "     Matching Pairs - Subtract", 75,
                                 FirstOptions::NumberLimits, 14, &shell::kAddSubtractControls};
const PairsProgram kTwintimes = {"Twintimes", Operation::Multiply, "     Matching Pairs - Multiply", 72,
                                 FirstOptions::Tables,       11, &shell::kTimesShareControls};
const PairsProgram kTwinshare = {"Twinshare", Operation::Divide,   "     Matching Pairs - Divide",   73,
                                 FirstOptions::Tables,       11, &shell::kTimesShareControls};
// clang-format on

namespace {
PairsState pairsState;
}  // namespace

PairsState& Pairs() { return pairsState; }

void SetPairsDefaults() {
    pairsState = PairsState{};
    SetPairCount(kMaxSums);
}

namespace {

// The hooks that depend on the program, one instance per program.
template <const PairsProgram& P>
void CreateOptions(HWND mainWindow) {
    CreatePairsOptions(P, mainWindow);
}
template <const PairsProgram& P>
void OptionCommand(HWND, int id) {
    PairsOptionCommand(P, id);
}
template <const PairsProgram& P>
void FillBoard() {
    FillPairsBoard(P);
}

template <const PairsProgram& P>
shell::Game MakeGame() {
    shell::Game game;
    game.programName = P.name;
    game.heading = P.heading;
    game.setupTexts = shell::kPairsSetupTexts;
    bool tables = P.firstOptions == FirstOptions::Tables;
    game.instructions = tables ? kTableInstructions : kNumberLimitInstructions;
    game.instructionCount = static_cast<int>(tables ? std::size(kTableInstructions)
                                                    : std::size(kNumberLimitInstructions));
    game.controls = *P.controls;
    game.header = shell::kPairsHeader;
    game.promptDivisor = P.promptDivisor;
    game.answerDivisor = kAnswerDivisor;
    game.finished = shell::kPairsFinished;
    game.setDefaults = SetPairsDefaults;
    game.createOptions = CreateOptions<P>;
    game.optionCommand = OptionCommand<P>;
    game.acceptStart = tables ? AcceptTableStart : nullptr;
    game.fillBoard = FillBoard<P>;
    game.slotPlace = PairsSlotPlace;
    game.beforeFinished = ComputeScore;
    game.paintFinishedValues = PaintScore;
    return game;
}

template <const PairsProgram& P>
int RunPairsProgram(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    static const shell::Game game = MakeGame<P>();
    return shell::ShellWinMain(game, instance, previous, commandLine, showCommand);
}

}  // namespace

}  // namespace pairs

int TwinplusWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    return pairs::RunPairsProgram<pairs::kTwinplus>(instance, previous, commandLine, showCommand);
}
int TwinminusWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    return pairs::RunPairsProgram<pairs::kTwinminus>(instance, previous, commandLine, showCommand);
}
int TwintimesWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    return pairs::RunPairsProgram<pairs::kTwintimes>(instance, previous, commandLine, showCommand);
}
int TwinshareWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    return pairs::RunPairsProgram<pairs::kTwinshare>(instance, previous, commandLine, showCommand);
}
