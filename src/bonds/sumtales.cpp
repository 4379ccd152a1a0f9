/*
 * Ties Sumtales to the shell: it owns the program's state and builds the table of texts, places
 * and callbacks that the shell works from. The entry point resets the state, reads the dialog base
 * units, builds the table from them and hands over control. From then on the callbacks share the
 * one state object through Sumtales(), so the target chosen on the Setup screen is the one the
 * board is dealt for.
 */
#include "bonds/sumtales.h"

#include <iterator>
#include <string>

#include "bonds/play.h"
#include "bonds/setup_screen.h"
#include "shell/shell.h"

namespace bonds {

namespace {
// The game table points at finishedLine in this object, so text written there later shows without
// rebuilding the table.
SumtalesState sumtales;

// The leading blanks shift the heading to the right, as the table places it at x 0.
inline constexpr const char* kHeading = "        Sumtales";

// Sets the value only; FinishTargetButtons marks the button that goes with it.
void SetDefaults(const shell::Game&) { sumtales.target = kDefaultTarget; }

void DescribeSetup(const shell::Game&, std::string& words) { shell::AddChoice(words, "target", sumtales.target); }

// The table of Sumtales, its places in dialog base units `baseX` x `baseY`.
shell::Game MakeGame(int baseX, int baseY) {
    // Static because the returned table still points at these lines after the function ends.
    static Instructions instructions;
    // Assigned apart from the declaration: a static initialiser would run on the first call only
    // and keep that call's baseY.
    instructions = InstructionsFor(baseY);
    // clang-format off
    return {
        .programName = kProgramName,
        .heading = kHeading,
        .setupTexts = {.headingSize = 540, .headingX = 0, .headingY = 0,
                       .greetingSize = 120, .greetingX = 150, .greetingY = 73,
                       .lineSize = 120,
                       .startLine = {shell::kReadyLineText, 10, 28 * baseY},
                       .switchLine = {shell::kSwitchLineText, 10, 22 * baseY},
                       .blinksLine = {shell::kBlinksLineText, 10, 25 * baseY}},
        .instructions = instructions.lines,
        .instructionCount = static_cast<int>(std::size(instructions.lines)),
        .controls = {.startId = kStartId, .startCaption = "OK",
                     .start = {baseX + 200, 27 * baseY + 5, 10 * baseX, (10 * baseY) / 4},
                     .scanningId = kScanningId, .scanning = {baseX + 280, 21 * baseY + 7, 17 * baseX, (8 * baseY) / 4},
                     .firstBlinkId = kFirstBlinkId, .blinkX = {baseX + 150, baseX + 200, baseX + 250, baseX + 300},
                     .blinkY = 21 * baseY + 57, .blinkWidth = 4 * baseX, .blinkHeight = (7 * baseY) / 4,
                     .firstBlinkStyle = shell::kGroupAutoRadioStyle, .blinkStyle = shell::kAutoRadioStyle,
                     .defaultBlinkCount = kDefaultBlinkCount,
                     .returnId = kReturnId,
                     .returnPlace = {baseX + 200, 20 * baseY + 10, 20 * baseX + 50, (7 * baseY) / 4 + 50},
                     .scanningBeforeStart = true},
        .board = &kBondBoardRules,
        .seedsAtBoardStart = true,
        .showsPointerAtFinish = true,
        .finished = {.firstLine = sumtales.finishedLine,
                     .secondLine = "Why not try again with another target?"},
        .setDefaults = SetDefaults,
        .createOptions = CreateTargetButtons,
        .createOptionsAfterStart = FinishTargetButtons,
        .presetSetup = PresetTarget,
        .optionCommand = TargetCommand,
        .fillBoard = FillSumtalesBoard,
        .paintFinishedValues = PaintFinishedTarget,
        .describeSetup = DescribeSetup,
    };
    // clang-format on
}

}  // namespace

SumtalesState& Sumtales() { return sumtales; }

int SumtalesWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    // This must come first, as it zeroes the base units stored below. It also restores
    // finishedLine, which PickNumber overwrites when a board ends with numbers left.
    sumtales = SumtalesState{};
    const LONG units = GetDialogBaseUnits();
    // The low word is the width and the high word the height: 0x00100008 gives baseX 8 and baseY
    // 16.
    sumtales.baseX = LOWORD(static_cast<DWORD>(units));
    sumtales.baseY = HIWORD(static_cast<DWORD>(units));
    static shell::Game game;
    // Both base units must be known by now, since the places are computed once, here. With 8 and
    // 16 the start button stands at 208, 437 and measures 80 by 40.
    game = MakeGame(sumtales.baseX, sumtales.baseY);
    return shell::ShellWinMain(game, instance, previous, commandLine, showCommand);
}

}  // namespace bonds
