// The shell's program-wide state: one plain struct per module, set to its initial
// values by ResetShell when a program starts (ShellWinMain), so every run starts fresh.
#pragma once

#include "shell/game.h"
#include "shell/scanner.h"

namespace shell {

// Which screen the main window shows.
enum class Screen { Setup = 0, Board = 1, Finished = 2 };

// ---- The frame -------------------------------------------------------------------
struct FrameState {
    Screen screen = Screen::Setup;
    HWND mainWindow = nullptr;   // kept when WM_CREATE arrives
    bool boardActive = false;    // true once the board's buttons exist
    const Game* game = nullptr;  // the program's table (ShellWinMain)
};
extern FrameState frame;

// ---- The Scanner -------------------------------------------------------------------
extern Scanner scanner;

// ---- The MatchBoard ----------------------------------------------------------------
constexpr int kMaxPairs = 32;
constexpr int kNoPrompt = 1032;  // none value of the prompt side
constexpr int kNoAnswer = 1042;  // none value of the answer side
constexpr int kBoardTextCapacity = 32;  // bytes of a button caption, terminator included

struct MatchBoard {
    int pairCount = 0;
    int buttonTextSize = 0;  // ButtonFont size of every board button
    char promptTexts[kMaxPairs][kBoardTextCapacity] = {};
    int promptKeys[kMaxPairs] = {};
    char answerTexts[kMaxPairs][kBoardTextCapacity] = {};
    int answerKeys[kMaxPairs] = {};
    int slotOrder[kMaxPairs] = {};          // prompt shown in prompt slot s
    HWND promptButtons[kMaxPairs] = {};
    HWND answerButtons[kMaxPairs] = {};
    bool promptLive[kMaxPairs] = {};
    bool answerLive[kMaxPairs] = {};
    int selectedPrompt = kNoPrompt;
    int selectedAnswer = kNoAnswer;
    int promptKey = kNoPrompt;              // key of the chosen prompt
    int answerKey = kNoAnswer;              // key of the chosen answer
    bool promptChosen = false;
    bool answerChosen = false;
    char promptHeaderText[kBoardTextCapacity] = {};
    char answerHeaderText[kBoardTextCapacity] = {};
    int clickCount = 0;
    int remaining = 0;                      // board buttons still standing
};
extern MatchBoard matchBoard;

// ---- The pseudo-random generator -----------------------------------------------------
struct RandomState {
    unsigned state = 1;           // 32-bit state
    unsigned long long draws = 0; // draws made since the program started
};
extern RandomState randomState;

// Every module's state back to its initial values (the forced seed survives).
void ResetShell();

}  // namespace shell
