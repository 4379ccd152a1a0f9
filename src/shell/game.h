// The one table by which a game plugs into the shell's frame.
//
// A program fills one `Game` with its constants and hook functions and hands it to
// ShellWinMain. The frame calls the hooks at fixed points, each with the Game
// itself, whose `context` holds what the game wants its hooks to know:
//
//   hook                       called from
//   setDefaults                WM_CREATE, after the blink count, before the seed and the timer
//   createOptions              WM_CREATE, the controls: before the StartButton
//   createOptionsAfterStart    WM_CREATE, the controls: after the StartButton (Dazedizu's continents)
//   presetSetup                WM_CREATE, once the Setup controls stand, for a switch user only:
//                              the handed-over choices, made as the teacher's clicks would, no cues
//   paintInstructions          Setup paint, after the `instructions` lines, line font selected
//   optionCommand              command chain, step 1 (every command; the game tests its own IDs)
//   acceptStart                command chain, step 4 (false: refused, the game played its cue)
//   fillBoard                  Board entered, once the Setup controls are closed: the board's
//                              content (FillMatchBoard, ShuffleSlots)
//   slotPlace                  the MatchBoard's buttons, right after fillBoard: where each stands
//   beforeFinished             the last pair found, before the Finished screen (the score)
//   paintFinishedValues        Finished paint, between the two main lines, 240 font selected
//   describeSetup              Board entered, when the board is recorded: the Setup choices in
//                              force, each added as AddChoice (shell/recorder.h) does
//
// A hook left nullptr does nothing (acceptStart nullptr: the start is always accepted).
// No virtual classes: data and plain function pointers only. Each game writes its
// own table, with its control places and texts, in its own folder; the texts and
// places every program shares are in shell/layouts.h.
#pragma once

#include <string>

#include "platform/winapi.h"
#include "shell/scanner.h"

namespace shell {

// A control's or a slot's place in client pixels.
struct Place {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A painted line: its text and its top-left corner in client pixels.
struct TextSpot {
    const char* text = "";
    int x = 0;
    int y = 0;
};

// The two columns of the matching board (and of its scanner).
enum class Column { Prompts = 0, Answers = 1 };

// Control styles used by the common controls.
constexpr DWORD kGroupPushButtonStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | BS_PUSHBUTTON;      // 0x50020000
constexpr DWORD kGroupAutoCheckBoxStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTOCHECKBOX;  // 0x50020003
constexpr DWORD kPlainRadioStyle = WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON;                     // 0x50000004
constexpr DWORD kAutoRadioStyle = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON;                  // 0x50000009
constexpr DWORD kGroupAutoRadioStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON;  // 0x50020009
constexpr DWORD kBoardButtonStyle = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;                     // 0x50000000

// The common Setup controls (StartButton, ScanningBox, four BlinkRadio buttons) and
// the ReturnButton of the Finished screen.
struct CommonControls {
    int startId = 0;
    const char* startCaption = "OK";
    Place start{};
    int scanningId = 0;  // the ScanningBox "Scanning On??"
    Place scanning{};
    int firstBlinkId = 0;  // BlinkRadio "2"; "3", "4", "5" have the next three IDs
    int blinkX[4] = {0, 0, 0, 0};
    int blinkY = 0;
    int blinkWidth = 30;
    int blinkHeight = 30;
    DWORD firstBlinkStyle = kPlainRadioStyle;  // the "2" button
    DWORD blinkStyle = kPlainRadioStyle;       // "3", "4", "5"
    int defaultBlinkCount = 4;                 // the button checked at start and `blinkCount`
    int returnId = 0;
    Place returnPlace{200, 300, 210, 90};
    bool scanningBeforeStart = false;  // the ScanningBox is made before the StartButton
};

// True when the four BlinkRadio buttons are plain radio buttons, whose check the
// program moves itself (BM_SETCHECK 0 to all four, then 1 to the chosen one).
constexpr bool PlainBlinkRadios(const CommonControls& c) { return (c.blinkStyle & BS_TYPEMASK) == BS_RADIOBUTTON; }

// Sizes (tenths of a point, Times New Roman) and places of the common Setup texts.
// `lineSize` is the black font of the game's instructions and the three common lines.
struct SetupTexts {
    int headingSize = 460;
    int headingX = -30;
    int headingY = 0;
    int greetingSize = 280;
    int greetingX = 48;
    int greetingY = 70;
    int lineSize = 180;
    TextSpot startLine{};
    TextSpot switchLine{};  // "Switch access - click here to set scanning - "
    TextSpot blinksLine{};  // "Number of blinks?"
};

// The Board header's labels and their x positions (all at y 0).
struct HeaderLabels {
    const char* promptLabel = "";
    int promptTextX = 0;
    const char* answerLabel = "";
    int answerLabelX = 0;
    int answerTextX = 0;
};

// The two main lines of the Finished screen (240 tenths, at 50,100 and 50,200).
struct FinishedTexts {
    const char* firstLine = "";
    const char* secondLine = "";
};

struct Game;

// The board a game plays on, as the frame drives it: the shell's matching board
// (kMatchBoardRules) or a game's own. Item i of column c has control ID firstIds[c] + i.
struct BoardRules {
    int firstIds[2] = {0, 0};
    void (*makeButtons)(const Game& game) = nullptr;  // Board entered, right after the game's fillBoard
    BoardView (*view)() = nullptr;
    void (*pick)(int column, int item) = nullptr;                     // a board button's command, or a switch press
    void (*paint)(const Game& game, HWND window, HDC hdc) = nullptr;  // the Board screen's paint
    COLORREF background = RGB(255, 255, 255);  // what the paint fills the board with: the margins' colour
};
extern const BoardRules kMatchBoardRules;  // shell/board.cpp

struct Game {
    const char* programName = "";  // window class name and caption

    // ---- Setup screen ----
    const char* heading = "";  // drawn in magenta at the heading place
    SetupTexts setupTexts{};
    const TextSpot* instructions = nullptr;  // the game's black lines, drawn in this order
    int instructionCount = 0;
    CommonControls controls{};

    // ---- Board ----
    const BoardRules* board = &kMatchBoardRules;
    bool seedsAtBoardStart = false;  // the generator is seeded as the board starts, not at WM_CREATE
    // The pointer comes back as the board finishes (else at each switch press on
    // the Finished screen).
    bool showsPointerAtFinish = false;
    HeaderLabels header{};
    int promptDivisor = 96;  // ButtonFont divisor of the PromptButtons
    int answerDivisor = 96;  // ... and of the AnswerButtons

    // ---- Finished screen ----
    FinishedTexts finished{};

    // ---- Hooks (see the table at the top) ----
    const void* context = nullptr;  // the game's own constants, read by its hooks
    void (*setDefaults)(const Game& game) = nullptr;
    void (*createOptions)(const Game& game, HWND mainWindow) = nullptr;
    void (*createOptionsAfterStart)(const Game& game, HWND mainWindow) = nullptr;
    void (*presetSetup)(const Game& game, HWND mainWindow, const GAMEPREFERENCES& choices) = nullptr;
    void (*paintInstructions)(const Game& game, HDC hdc) = nullptr;
    void (*optionCommand)(const Game& game, HWND mainWindow, int id) = nullptr;
    bool (*acceptStart)(const Game& game) = nullptr;
    void (*fillBoard)(const Game& game) = nullptr;
    Place (*slotPlace)(const Game& game, Column column, int slot) = nullptr;
    void (*beforeFinished)(const Game& game) = nullptr;
    void (*paintFinishedValues)(const Game& game, HDC hdc) = nullptr;
    void (*describeSetup)(const Game& game, std::string& words) = nullptr;
};

}  // namespace shell
