// The four programs: their constants, their hook tables and their WinMains.
#include "pairs/pairs.h"

#include <iterator>
#include <string>

#include "pairs/board.h"
#include "pairs/program.h"
#include "pairs/setup.h"
#include "shell/shell.h"

namespace pairs {

namespace {

// Where the common controls stand: Twinplus and Twinminus, then Twintimes and Twinshare.
// clang-format off
constexpr shell::CommonControls kAddSubtractControls{
    .startId = 17, .startCaption = "OK", .start = {370, 380, 100, 30},
    .scanningId = 18, .scanning = {440, 420, 120, 30},
    .firstBlinkId = 19, .blinkX = {300, 350, 400, 450}, .blinkY = 455, .blinkWidth = 30, .blinkHeight = 30,
    .firstBlinkStyle = shell::kAutoRadioStyle, .blinkStyle = shell::kAutoRadioStyle,
    .defaultBlinkCount = 4,
    .returnId = 23, .returnPlace = {200, 300, 210, 90}};
// clang-format on
// clang-format off
constexpr shell::CommonControls kTimesShareControls{
    .startId = 14, .startCaption = "OK", .start = {370, 380, 100, 30},
    .scanningId = 15, .scanning = {440, 420, 120, 30},
    .firstBlinkId = 16, .blinkX = {300, 350, 400, 450}, .blinkY = 455, .blinkWidth = 30, .blinkHeight = 30,
    .firstBlinkStyle = shell::kAutoRadioStyle, .blinkStyle = shell::kAutoRadioStyle,
    .defaultBlinkCount = 4,
    .returnId = 22, .returnPlace = {200, 300, 210, 90}};
// clang-format on

}  // namespace

// clang-format off
// name, operation, heading (its leading spaces are part of it), question divisor,
// first options, the "9 Sums" ID, the common controls
const PairsProgram kTwinplus  = {"Twinplus",  Operation::Add,      "         Matching Pairs - Add",  95,
                                 FirstOptions::NumberLimits, 14, &kAddSubtractControls};
// IDs 0 to 13 belong to the two limit rows, so the counts take 14 to 16, just below the OK
// button's 17. PairsOptionCommand relies on this order: it treats the IDs below startId as
// options.
const PairsProgram kTwinminus = {"Twinminus", Operation::Subtract, "     Matching Pairs - Subtract", 75,
                                 FirstOptions::NumberLimits, 14, &kAddSubtractControls};
// The table boxes use their table numbers 2 to 10 as IDs, so the counts start at 11 here and the
// OK button follows at 14.
const PairsProgram kTwintimes = {"Twintimes", Operation::Multiply, "     Matching Pairs - Multiply", 72,
                                 FirstOptions::Tables,       11, &kTimesShareControls};
const PairsProgram kTwinshare = {"Twinshare", Operation::Divide,   "     Matching Pairs - Divide",   73,
                                 FirstOptions::Tables,       11, &kTimesShareControls};
// clang-format on

namespace {

// The single instance behind Pairs(): the Setup commands write its limits, and DescribeSetup reads
// them back.
PairsState pairsState;

// The cast is right only for a game built by PairsGame, which stores the address of its
// PairsProgram in context.
const PairsProgram& ProgramOf(const shell::Game& game) { return *static_cast<const PairsProgram*>(game.context); }

void CreateOptions(const shell::Game& game, HWND mainWindow) { CreatePairsOptions(ProgramOf(game), mainWindow); }
// The window is dropped, since a pressed button has already changed its own mark and only the
// state is left to update.
void OptionCommand(const shell::Game& game, HWND, int id) { PairsOptionCommand(ProgramOf(game), id); }
// Here the window is needed: no button was pressed, so the marks have to be set through the
// control IDs.
void PresetChoices(const shell::Game& game, HWND mainWindow, const GAMEPREFERENCES& choices) {
    PresetPairsChoices(ProgramOf(game), mainWindow, choices);
}
void FillBoard(const shell::Game& game) { FillPairsBoard(ProgramOf(game)); }

// The Setup choices as the teacher's settings spell them.
void DescribeSetup(const shell::Game& game, std::string& words) {
    const DrawLimits& limits = Pairs().limits;
    if (ProgramOf(game).firstOptions == FirstOptions::NumberLimits) {
        shell::AddChoice(words, "biggest-first", limits.biggestFirst);
        shell::AddChoice(words, "biggest-second", limits.biggestSecond);
    } else {
        // Ticked tables in rising order, the comma written before each one but the first: 2, 5 and
        // 10 give 2,5,10, and no tick gives an empty string.
        std::string tables;
        for (int table = kFirstTable; table <= kLastTable; ++table) {
            if (!limits.tableChosen[table]) continue;
            if (!tables.empty()) tables += ',';
            tables += std::to_string(table);
        }
        shell::AddChoice(words, "tables", tables);
    }
    shell::AddChoice(words, "sums", shell::Matching().pairCount);
}

// The table of one pairs program.
shell::Game PairsGame(const PairsProgram& program) {
    // Decides the instructions, their count and the start check, which have to agree: the table
    // texts have 2 entries, the others 3. The number-limit games need no start check, as their
    // limits start at 10 and are set from kNumberLimits, so the draw has a range.
    const bool tables = program.firstOptions == FirstOptions::Tables;
    // clang-format off
    return {
        .programName = program.name,
        .heading = program.heading,
        .setupTexts = {.headingSize = 460, .headingX = -30, .headingY = 0,
                       .greetingSize = 180, .greetingX = 48, .greetingY = 67,
                       .lineSize = 180,
                       .startLine = {shell::kReadyLineText, 10, 380},
                       .switchLine = {shell::kSwitchLineText, 10, 420},
                       .blinksLine = {shell::kBlinksLineText, 100, 450}},
        .instructions = tables ? kTableInstructions : kNumberLimitInstructions,
        .instructionCount = static_cast<int>(tables ? std::size(kTableInstructions) : std::size(kNumberLimitInstructions)),
        .controls = *program.controls,
        .header = {.promptLabel = "Question = ", .promptTextX = 150,
                   .answerLabel = "Answer = ", .answerLabelX = 500, .answerTextX = 640},
        .promptDivisor = program.promptDivisor,
        .answerDivisor = kAnswerDivisor,
        .finished = {.firstLine = "Well done! You answered all the sums", .secondLine = "and you scored"},
        .context = &program,
        .setDefaults = SetPairsDefaults,
        .createOptions = CreateOptions,
        .presetSetup = PresetChoices,
        .optionCommand = OptionCommand,
        .acceptStart = tables ? AcceptTableStart : nullptr,
        .fillBoard = FillBoard,
        .slotPlace = PairsSlotPlace,
        .beforeFinished = ComputeScore,
        .paintFinishedValues = PaintScore,
        .describeSetup = DescribeSetup,
    };
    // clang-format on
}

// The pointer kept in context stays good because the PairsProgram objects have static storage;
// they are defined earlier in the same file, so they are ready when these tables are built.
const shell::Game kTwinplusGame = PairsGame(kTwinplus);
const shell::Game kTwinminusGame = PairsGame(kTwinminus);
const shell::Game kTwintimesGame = PairsGame(kTwintimes);
const shell::Game kTwinshareGame = PairsGame(kTwinshare);

}  // namespace

PairsState& Pairs() { return pairsState; }

void SetPairsDefaults(const shell::Game&) {
    // Puts both limits back to 10, unticks the tables and empties the sums and the score. The 10s
    // must agree with kFirstRowDefault and kSecondRowDefault, because those marks are set without
    // a press that would store the limit.
    pairsState = PairsState{};
    // The count is not part of PairsState, so it is reset separately. The 32 of kMaxSums must
    // match the button that kCountDefault marks.
    SetPairCount(kMaxSums);
}

}  // namespace pairs

// The game tables are in an unnamed namespace, so these functions can name them only because they
// are in the same file.
int TwinplusWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    return shell::ShellWinMain(pairs::kTwinplusGame, instance, previous, commandLine, showCommand);
}
int TwinminusWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    return shell::ShellWinMain(pairs::kTwinminusGame, instance, previous, commandLine, showCommand);
}
int TwintimesWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    return shell::ShellWinMain(pairs::kTwintimesGame, instance, previous, commandLine, showCommand);
}
int TwinshareWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    return shell::ShellWinMain(pairs::kTwinshareGame, instance, previous, commandLine, showCommand);
}
