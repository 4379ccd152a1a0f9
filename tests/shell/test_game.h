// A small two-column game for the shell's tests: its content, slot order and start
// rule are set by the test before the program starts, and its hooks record when
// the frame called them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/shell.h"
#include "support/harness.h"

namespace shelltest {

struct TestGameConfig {
    int pairCount = 3;
    std::vector<int> promptKeys = {0, 1, 2};  // prompt p's key
    std::vector<int> answerKeys = {0, 1, 2};  // answer a's key
    std::vector<int> slotOrder = {0, 1, 2};   // prompt shown in slot s
    bool acceptStart = true;
};

struct HookCall {
    std::string hook;
    int id = 0;              // the command ID (option command) or 0
    shell::Screen screen{};  // the screen when the hook was called
};

// The test game's control IDs: its one option (below the StartButton), the common
// controls (as the table below places them) and the board's first buttons.
constexpr int kOptionId = 14;
constexpr int kStart = 17;
constexpr int kScanningBox = 18;
constexpr int kBlink2 = 19;  // "2"; "3", "4" and "5" follow
constexpr int kBlink4 = 21;
constexpr int kBlink5 = 22;
constexpr int kReturn = 23;
constexpr int kPrompt0 = 200;  // PromptButton p: kPrompt0 + p
constexpr int kAnswer0 = 300;  // AnswerButton a: kAnswer0 + a

inline TestGameConfig config;
inline std::vector<HookCall> hookCalls;

// Slot s of a column: one row of 80 x 30 buttons per column.
inline shell::Place TestSlotPlace(shell::Column column, int slot) {
    return shell::Place{10 + 90 * slot, column == shell::Column::Prompts ? 60 : 300, 80, 30};
}

namespace detail {
inline void Record(const char* hook, int id = 0) { hookCalls.push_back({hook, id, shell::Shell().screen}); }

inline void SetDefaults(const shell::Game&) {
    Record("setDefaults");
    shell::Matching().pairCount = config.pairCount;
    shell::Matching().buttonTextSize = 17;
}

inline void OptionCommand(const shell::Game&, HWND, int id) {
    Record("optionCommand", id);
    if (id == kOptionId) shell::PlayCue(shell::kCueClick);
}

inline bool AcceptStart(const shell::Game&) {
    Record("acceptStart");
    if (!config.acceptStart) shell::PlayCue(shell::kCueTable);
    return config.acceptStart;
}

inline void FillBoard(const shell::Game&) {
    Record("fillBoard");
    std::vector<std::string> texts;
    for (int p = 0; p < config.pairCount; ++p) {
        texts.push_back("P" + std::to_string(p));
        texts.push_back("A" + std::to_string(p));
    }
    std::vector<shell::MatchPair> pairs;
    for (int p = 0; p < config.pairCount; ++p)
        pairs.push_back({texts[2 * p].c_str(), texts[2 * p + 1].c_str(), config.promptKeys[p]});
    shell::FillMatchBoard(pairs);
    // The test's own keys and slot order in place of the pairs' keys and a shuffle.
    shell::MatchBoard& board = shell::Matching();
    for (int p = 0; p < config.pairCount; ++p) {
        board[shell::Column::Answers].items[p].key = config.answerKeys[p];
        board.slotOrder[p] = config.slotOrder[p];
    }
}

inline void BeforeFinished(const shell::Game&) { Record("beforeFinished"); }

inline void PaintValues(const shell::Game&, HDC hdc) { shell::DrawTextAt(hdc, 250, 200, "VALUE"); }

inline shell::Place SlotPlace(const shell::Game&, shell::Column column, int slot) {
    return TestSlotPlace(column, slot);
}
}  // namespace detail

// The pairs games' places and texts, the test game's own hooks.
// clang-format off
inline const shell::Game kTestGame{
    .programName = "Shelltest",
    .heading = "Test heading",
    .setupTexts = {.headingSize = 460, .headingX = -30, .headingY = 0,
                   .greetingSize = 180, .greetingX = 48, .greetingY = 67,
                   .lineSize = 180,
                   .startLine = {shell::kReadyLineText, 10, 380},
                   .switchLine = {shell::kSwitchLineText, 10, 420},
                   .blinksLine = {shell::kBlinksLineText, 100, 450}},
    .controls = {.startId = kStart, .startCaption = "OK", .start = {370, 380, 100, 30},
                 .scanningId = kScanningBox, .scanning = {440, 420, 120, 30},
                 .firstBlinkId = kBlink2, .blinkX = {300, 350, 400, 450}, .blinkY = 455, .blinkWidth = 30, .blinkHeight = 30,
                 .firstBlinkStyle = shell::kAutoRadioStyle, .blinkStyle = shell::kAutoRadioStyle,
                 .defaultBlinkCount = 4,
                 .returnId = kReturn, .returnPlace = {200, 300, 210, 90}},
    .header = {.promptLabel = "Question = ", .promptTextX = 150,
               .answerLabel = "Answer = ", .answerLabelX = 500, .answerTextX = 640},
    .promptDivisor = 95,
    .answerDivisor = 72,
    .finished = {.firstLine = "Well done! You answered all the sums", .secondLine = "and you scored"},
    .setDefaults = detail::SetDefaults,
    .optionCommand = detail::OptionCommand,
    .acceptStart = detail::AcceptStart,
    .fillBoard = detail::FillBoard,
    .slotPlace = detail::SlotPlace,
    .beforeFinished = detail::BeforeFinished,
    .paintFinishedValues = detail::PaintValues,
};
// clang-format on

// Starts the test game with the current config.
inline int TestWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    hookCalls.clear();
    return shell::ShellWinMain(kTestGame, instance, previous, commandLine, showCommand);
}

// A fixture that starts each test with the default config.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override { config = TestGameConfig{}; }
};

}  // namespace shelltest
