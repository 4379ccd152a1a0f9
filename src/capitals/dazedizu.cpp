// Dazedizu's Setup options, start rule and hooks.
#include "capitals/dazedizu.h"

#include <iterator>
#include <string>

#include "capitals/board_grid.h"
#include "capitals/capital_pairs.h"
#include "shell/shell.h"

namespace capitals {

namespace {
// Supplies the world game's setup screen, start rule and board content to the shell through the
// hooks in one shell::Game table. Clicks and preset choices both end in Capitals().continentChosen
// and shell::Matching(), which the later hooks read. The start is refused until a continent is
// chosen, because the draw needs allowed rows. Filling the board then draws the pairs, copies them
// to the board and shuffles the slots.
struct ContinentBox {
    const char* caption;
    int x;
    int width;
};
// In creation order; the box of continent k has ID kFirstContinentId + k.
// clang-format off
constexpr ContinentBox kContinentBoxes[kContinentCount] = {
    {"All but Easy", 20, 100},
    {"Africa", 155, 100},
    {"America", 290, 100},
    {"Europe", 425, 100},
    {"Asia and Australasia", 560, 155},
};
// clang-format on
constexpr int kContinentY = 170;
constexpr int kContinentHeight = 30;
constexpr DWORD kContinentStyle = WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX;  // 0x50000003
// Puts the count buttons 40 below their instruction at y 230, the same gap as between the
// continent boxes and theirs.
constexpr int kCountY = 270;

constexpr shell::TextSpot kInstructions[] = {
    {"Please choose in which continents you wish to find the capitals", 30, 130},
    {"Select how many World Dazedizu you want to find - 12, 16 or 20", 30, 230},
};

void CreateCounts(const shell::Game&, HWND mainWindow) { CreateCountOptions(mainWindow, kCountY); }

// The boxes start unticked, which agrees with the flags cleared by ResetCapitals. The ID carries
// the continent index: Europe, k = 3, gets 24 + 3 = 27.
void CreateContinentBoxes(const shell::Game&, HWND mainWindow) {
    for (int k = 0; k < kContinentCount; ++k) {
        const ContinentBox& box = kContinentBoxes[k];
        shell::MakeButton(mainWindow, box.caption, kContinentStyle,
                          shell::Place{box.x, kContinentY, box.width, kContinentHeight}, kFirstContinentId + k);
    }
}

void OptionCommand(const shell::Game&, HWND mainWindow, int id) {
    // Both handlers see each ID, but their ranges, 14 to 16 and 24 to 28, do not overlap, so at
    // most one acts.
    CountOptionCommand(mainWindow, id);
    if (id >= kFirstContinentId && id < kFirstContinentId + kContinentCount) {
        // A reference, so the flip below lands in the shared state that AcceptStart and
        // BuildAllowedSet read; a second click on the same box withdraws the continent.
        bool& chosen = Capitals().continentChosen[id - kFirstContinentId];
        chosen = !chosen;  // the auto check box toggles its own tick in step
    }
}

// A switch user's continents and pair count, handed over: each box ticked as its
// click would tick it, without the cues.
void PresetChoices(const shell::Game&, HWND mainWindow, const GAMEPREFERENCES& choices) {
    for (int k = 0; k < kContinentCount; ++k) {
        // Bit k stands for box k: a value of 10 has bits 1 and 3 set, which selects Africa and
        // Europe. Bits above 4 are ignored.
        if ((choices.continents & (1u << k)) == 0) continue;
        // BM_SETCHECK raises no click command, so OptionCommand does not run and the flag has to
        // be set by hand. It is set rather than flipped, so applying the same choices twice
        // changes nothing.
        SendMessageA(GetDlgItem(mainWindow, kFirstContinentId + k), BM_SETCHECK, BST_CHECKED, 0);
        Capitals().continentChosen[k] = true;
    }
    PresetCount(mainWindow, choices.pairCount);
}

// The start needs at least one continent.
bool AcceptStart(const shell::Game&) {
    // With no continent chosen, allowedSet would stay all false and the redraw loop in DrawFrom
    // would never find a row to accept.
    for (bool chosen : Capitals().continentChosen)
        if (chosen) return true;
    // Reached only when the start is refused, so the cue tells the user a continent is still
    // needed.
    shell::PlayCue(shell::kCueContinent);
    return false;
}

// The continents as the teacher's settings spell them, in the order of the boxes.
constexpr const char* kContinentNames[kContinentCount] = {"all-but-easy", "africa", "america", "europe", "asia"};

void DescribeSetup(const shell::Game&, std::string& words) {
    std::string continents;
    for (int k = 0; k < kContinentCount; ++k) {
        if (!Capitals().continentChosen[k]) continue;
        // The comma goes in front of every name but the first: Africa and Europe give
        // "africa,europe", and no choice gives an empty string.
        if (!continents.empty()) continents += ',';
        continents += kContinentNames[k];
    }
    shell::AddChoice(words, "continents", continents);
    shell::AddChoice(words, "pairs", shell::Matching().pairCount);
}

void FillBoard(const shell::Game&) {
    // The draw comes first because FillBoardFromPairs reads the PairSet that it writes.
    DrawPairs();
    FillBoardFromPairs();
    shell::ShuffleSlots();
}
}  // namespace

// clang-format off
const shell::Game kDazedizuGame{
    .programName = "Dazedizu",
    .heading = "                World Dazedizu",
    .setupTexts = {.headingSize = 460, .headingX = -30, .headingY = 0,
                   .greetingSize = 280, .greetingX = 48, .greetingY = 70,
                   .lineSize = 180,
                   .startLine = {"Confident? - Click here - ", 10, 330},
                   .switchLine = {shell::kSwitchLineText, 10, 400},
                   .blinksLine = {shell::kBlinksLineText, 100, 440}},
    .instructions = kInstructions,
    .instructionCount = static_cast<int>(std::size(kInstructions)),
    .controls = {.startId = 17, .startCaption = "I'll go with my choices", .start = {260, 330, 180, 30},
                 .scanningId = 18, .scanning = {440, 400, 120, 30},
                 .firstBlinkId = 19, .blinkX = {300, 350, 400, 450}, .blinkY = 440, .blinkWidth = 30, .blinkHeight = 30,
                 .firstBlinkStyle = shell::kPlainRadioStyle, .blinkStyle = shell::kPlainRadioStyle,
                 .defaultBlinkCount = 4,
                 .returnId = 23, .returnPlace = {200, 300, 210, 90}},
    .header = kCapitalsHeader,
    .promptDivisor = 96,
    .answerDivisor = 96,
    .finished = kCapitalsFinished,
    .setDefaults = SetCapitalsDefaults,
    .createOptions = CreateCounts,
    .createOptionsAfterStart = CreateContinentBoxes,
    .presetSetup = PresetChoices,
    .optionCommand = OptionCommand,
    .acceptStart = AcceptStart,
    .fillBoard = FillBoard,
    .slotPlace = CapitalsSlotPlace,
    .describeSetup = DescribeSetup,
};
// clang-format on

int DazedizuWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    // Must precede the shell, whose hooks write continent choices into this state; a later reset
    // would discard them while the boxes stayed ticked.
    ResetCapitals();
    return shell::ShellWinMain(kDazedizuGame, instance, previous, commandLine, showCommand);
}

}  // namespace capitals
