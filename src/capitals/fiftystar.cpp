// Fiftystar's Setup options and hooks: Dazedizu on the fifty states, no continents.
#include "capitals/fiftystar.h"

#include <iterator>
#include <string>

#include "capitals/board_grid.h"
#include "capitals/capital_pairs.h"
#include "shell/shell.h"

namespace capitals {

namespace {
// Supplies the state game's setup options and board content to the shell through the hooks in one
// shell::Game table. The pair count is the only game option handled here, so there is no
// acceptStart hook and no box creation after the start button. Clicks and presets go through the
// shared count functions into shell::Matching(), and filling the board reads the count from there.
constexpr int kCountY = 200;

constexpr shell::TextSpot kInstructions[] = {
    {"Select how many State Dazedizu you want to find - 12, 16 or 20", 30, 150},
};

void CreateCounts(const shell::Game&, HWND mainWindow) { CreateCountOptions(mainWindow, kCountY); }

// No range check is needed here, since CountOptionCommand ignores IDs outside 14 to 16.
void OptionCommand(const shell::Game&, HWND mainWindow, int id) { CountOptionCommand(mainWindow, id); }

// A switch user's pair count, handed over, as its CountOption's click without the cue.
void PresetChoices(const shell::Game&, HWND mainWindow, const GAMEPREFERENCES& choices) {
    // Only pairCount is taken from the choices; the continents have no meaning for this table. A
    // count such as 15 matches no option and leaves the current count and mark as they were.
    PresetCount(mainWindow, choices.pairCount);
}

void DescribeSetup(const shell::Game&, std::string& words) {
    // Reads the live count, so the description is right whether it came from the defaults, a
    // preset or a click.
    shell::AddChoice(words, "pairs", shell::Matching().pairCount);
}

void FillBoard(const shell::Game&) {
    // Needs no earlier choice: all fifty rows are playable and at most 20 are drawn, so distinct
    // rows cannot run out. It has to run before FillBoardFromPairs, which would otherwise pass on
    // the empty texts left by the reset.
    DrawStatePairs();
    FillBoardFromPairs();
    shell::ShuffleSlots();
}
}  // namespace

// clang-format off
const shell::Game kFiftystarGame{
    .programName = "Fiftystar",
    .heading = "                State Dazedizu",
    .setupTexts = {.headingSize = 460, .headingX = -30, .headingY = 0,
                   .greetingSize = 280, .greetingX = 48, .greetingY = 80,
                   .lineSize = 180,
                   .startLine = {shell::kReadyLineText, 10, 280},
                   .switchLine = {shell::kSwitchLineText, 10, 350},
                   .blinksLine = {shell::kBlinksLineText, 100, 410}},
    .instructions = kInstructions,
    .instructionCount = static_cast<int>(std::size(kInstructions)),
    .controls = {.startId = 17, .startCaption = "OK", .start = {340, 280, 100, 30},
                 .scanningId = 18, .scanning = {440, 350, 120, 30},
                 .firstBlinkId = 19, .blinkX = {300, 350, 400, 450}, .blinkY = 410, .blinkWidth = 30, .blinkHeight = 30,
                 .firstBlinkStyle = shell::kPlainRadioStyle, .blinkStyle = shell::kPlainRadioStyle,
                 .defaultBlinkCount = 4,
                 .returnId = 23, .returnPlace = {200, 300, 210, 90}},
    .header = kCapitalsHeader,
    .promptDivisor = 96,
    .answerDivisor = 96,
    .finished = kCapitalsFinished,
    .setDefaults = SetCapitalsDefaults,
    .createOptions = CreateCounts,
    .presetSetup = PresetChoices,
    .optionCommand = OptionCommand,
    .fillBoard = FillBoard,
    .slotPlace = CapitalsSlotPlace,
    .describeSetup = DescribeSetup,
};
// clang-format on

int FiftystarWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    // Clears the state shared with the world game before any hook can use it.
    ResetCapitals();
    return shell::ShellWinMain(kFiftystarGame, instance, previous, commandLine, showCommand);
}

}  // namespace capitals
