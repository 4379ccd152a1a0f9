// The Chooser's window: the games screen, starting a game and coming back.
#include "chooser/chooser.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "chooser/launcher.h"
#include "chooser/state.h"
#include "shell/fonts.h"
#include "shell/layouts.h"
#include "shell/main_window.h"
#include "shell/scan_sound.h"

extern char** environ;

namespace chooser {

ChooserState state;

namespace {

constexpr const char* kClassName = "classroom-games";
constexpr const char* kCaption = "Classroom Games";
// The one timer: the scanner's step (300 ms, the games' own, unless the teacher
// chose a slower one), at which a running game is also looked at.
constexpr UINT_PTR kTimerId = 1;
// Counts a switch press once it has been held for the teacher's hold time: a one-shot timer.
constexpr UINT_PTR kHoldTimerId = 2;

// ---- The games screen's layout (client pixels) ----
constexpr int kHeadingSize = 400;
constexpr int kGreetingSize = 180;
constexpr int kTileWidth = 170;
constexpr int kTileHeight = 150;
constexpr int kTileGap = 12;
constexpr int kFirstRowY = 100;
constexpr int kIconSize = 64;
constexpr int kNameSize = 200;
constexpr int kWordsSize = 150;
constexpr shell::Place kSettingsPlace{622, 452, 110, 30};
// In its place while the games scan (every press is then the switch): the teacher's keys.
constexpr int kTeacherKeysX = 612;
constexpr int kTeacherKeysY = 458;

HWND MakeControl(HWND parent, const char* caption, DWORD style, shell::Place place, int id) {
    return CreateWindowExA(0, "button", caption, style, place.x, place.y, place.width, place.height, parent,
                           reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
}

BOOL DestroyChild(HWND child, LPARAM) {
    DestroyWindow(child);
    return TRUE;
}

void CentredText(HDC hdc, const RECT& r, int y, const char* text) {
    SIZE size{};
    GetTextExtentPoint32A(hdc, text, static_cast<int>(std::strlen(text)), &size);
    shell::DrawTextAt(hdc, r.left + (r.right - r.left - size.cx) / 2, y, text);
}

void DrawTile(const DRAWITEMSTRUCT& item) {
    const int game = static_cast<int>(item.CtlID) - kFirstGameId;
    if (game < 0 || game >= kGameCount) return;
    RECT r = item.rcItem;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    DrawFrameControl(item.hDC, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    const int shift = pressed ? 1 : 0;
    if (state.icons[game] != nullptr) {
        DrawIconEx(item.hDC, (r.right - kIconSize) / 2 + shift, 12 + shift, state.icons[game], kIconSize, kIconSize, 0,
                   nullptr, DI_NORMAL);
    }
    const RECT shifted{r.left + shift, r.top, r.right + shift, r.bottom};
    SetBkMode(item.hDC, TRANSPARENT);
    const HFONT name = shell::TextFont(item.hDC, kNameSize);
    const HGDIOBJ previous = SelectObject(item.hDC, name);
    SetTextColor(item.hDC, shell::kBlack);
    CentredText(item.hDC, shifted, 82 + shift, kGames[game].program);
    const HFONT words = shell::TextFont(item.hDC, kWordsSize);
    SelectObject(item.hDC, words);
    SetTextColor(item.hDC, shell::kBlue);
    CentredText(item.hDC, shifted, 112 + shift, kGames[game].words);
    SelectObject(item.hDC, previous);
    DeleteObject(name);
    DeleteObject(words);
}

bool ScansGames();

void PaintGames(HDC hdc) {
    SetBkMode(hdc, TRANSPARENT);
    const HFONT heading = shell::TextFont(hdc, kHeadingSize);
    const HGDIOBJ previous = SelectObject(hdc, heading);
    SetTextColor(hdc, shell::kMagenta);
    shell::DrawTextAt(hdc, 20, 0, kCaption);
    const HFONT greeting = shell::TextFont(hdc, kGreetingSize);
    SelectObject(hdc, greeting);
    SetTextColor(hdc, shell::kBlue);
    if (ScansGames()) {
        shell::DrawTextAt(hdc, 24, 62, "Choose a game - press your switch when it blinks");
        const HFONT teacher = shell::TextFont(hdc, kWordsSize);
        SelectObject(hdc, teacher);
        SetTextColor(hdc, shell::kBlack);
        shell::DrawTextAt(hdc, kTeacherKeysX, kTeacherKeysY, "Settings: Ctrl+S");
        SelectObject(hdc, greeting);
        DeleteObject(teacher);
    } else {
        shell::DrawTextAt(hdc, 24, 62, "Choose a game - click it to play");
    }
    SelectObject(hdc, previous);
    DeleteObject(heading);
    DeleteObject(greeting);
}

// ---- Scanning: for a pupil who uses a switch the game buttons blink in turn ----------

shell::BoardView GamesView() {
    shell::BoardView view;
    view.slots = kGameCount;
    view.item = [](const void*, int, int slot) { return slot; };
    view.live = [](const void*, int, int item) { return GetDlgItem(state.mainWindow, kFirstGameId + item) != nullptr; };
    view.button = [](const void*, int, int item) { return GetDlgItem(state.mainWindow, kFirstGameId + item); };
    return view;
}

// True while the games screen's buttons blink for a switch user.
bool ScansGames() { return state.scanner.scanningOn && state.view == View::Games && state.running < 0; }

bool ScannedGames(shell::BoardView* view) {
    if (!ScansGames()) return false;
    *view = GamesView();
    return true;
}

// The switch on the games screen: the shell's, paced by the Chooser's one timer
// (a new turn begins at its next tick).
void MakeSwitch(HWND window) {
    shell::Switch& s = state.access;
    s.scanner = &state.scanner;
    s.guard = &state.guard;
    s.window = window;
    s.stepTimerId = kTimerId;
    s.turnsBeginAtOnce = false;
    s.scanned = ScannedGames;
    s.plays = ScansGames;
    s.holdTimerId = kHoldTimerId;
}

// How presses count and the turn moves: as in the games.
shell::SwitchOptions SwitchOptionsOf(const Settings& s) {
    shell::SwitchOptions o;
    o.switches = s.switches;
    o.guardMs = static_cast<UINT>(s.switchGuardMs);
    o.holdMs = static_cast<UINT>(s.holdMs);
    o.countOnRelease = s.countOnRelease;
    o.ignoredCue = s.ignoredCue;
    return o;
}

// The one timer runs unless the games screen waits for a press with nothing to
// step: two switches' scanning, or a scanner at rest.
void KeepTimer(HWND window) {
    const bool idle = ScansGames() && (shell::StepScanning(state.access) || state.scanner.resting);
    if (idle && state.access.stepTimerOn) shell::StopStepTimer(state.access);
    if (!idle && !state.access.stepTimerOn) SetScanStep(window);
}

// How the games' buttons are marked in turn: as the games' are.
shell::Highlight HighlightOf(const Settings& s) {
    shell::Highlight h;
    h.style = s.highlight == 1 ? shell::HighlightStyle::Frame : shell::HighlightStyle::Vanish;
    h.colour = static_cast<shell::HighlightColour>(s.highlightColour);
    h.width = s.highlightWidth;
    return h;
}

// The games screen is up (again): the scanner starts at the first game, and the
// main window takes every press, wherever it lands, as the switch.
void StartScanning() {
    state.controlHeld = false;  // a Ctrl let go while the screen was away is not held for ever
    state.scanner.scanningOn = state.settings.switchUser;
    state.scanner.blinkCount = state.settings.blinkCount;
    state.access.highlight = HighlightOf(state.settings);
    shell::SetScanSound(state.settings.switchUser ? static_cast<shell::ScanSound>(state.settings.scanSound)
                                                  : shell::ScanSound::Off);
    state.access.options = SwitchOptionsOf(state.settings);
    state.access.pending = shell::PendingPress{};
    state.access.stepMs = static_cast<UINT>(state.settings.scanStepMs);
    state.scanner.firstTurnSteps = state.settings.firstTurnSteps;
    state.scanner.restAfterLoops = state.settings.restAfterLoops;
    shell::StartScan(state.scanner);
    shell::HoldPressesWhileNeeded(state.access);
    KeepTimer(state.mainWindow);
    shell::BeginPendingTurn(state.access, state.access.stepMs);  // two switches: the first game's turn, at once
    shell::ShowHighlight(state.access);
}

// The scanner stops (a game runs): no button is left hidden, and presses go where
// they land.
void StopScanning() {
    shell::ShowEveryButton(GamesView());
    shell::ShowHighlight(state.access);
    shell::HoldPressesWhileNeeded(state.access);
}

void Play(HWND window, int game);

// The game in turn starts.
void PlayInTurn(HWND window) {
    const int game = shell::PressedItem(state.access);
    if (game != shell::kNoSlot) Play(window, game);
}

// Any key, or a left press anywhere in the window, is the switch: it starts the
// game whose button blinked last (with two switches, Space, 1 and a left press
// move the turn, Enter, 2 and a right press start the game). Ctrl and the keys
// pressed with it are the teacher's (Ctrl+S opens Settings), which no switch
// interface sends.
void SwitchPress(HWND window, UINT message, WPARAM wParam) {
    if (!ScansGames()) return;
    if (shell::SwitchDown(state.access, shell::PressSource(message, wParam),
                          shell::RoleOf(state.access, message, wParam), false))
        PlayInTurn(window);
    KeepTimer(window);
}

void SwitchRelease(HWND window, UINT message, WPARAM wParam) {
    if (!ScansGames()) return;
    if (shell::SwitchUp(state.access, shell::PressSource(message, wParam))) PlayInTurn(window);
    KeepTimer(window);
}

// A game is started with the preferences; the Chooser leaves the screen until it ends.
void Play(HWND window, int game) {
    std::vector<char*> inherited;
    if (state.options.environment) {
        for (const std::string& entry : *state.options.environment)
            inherited.push_back(const_cast<char*>(entry.c_str()));
        inherited.push_back(nullptr);
    }
    std::vector<std::string> environment = GameEnvironment(state.options.environment ? inherited.data() : environ,
                                                           HandoverOf(state.settings, game));
    const Started started = StartRecordedGame(game, std::move(environment));
    if (started.pid < 0) {
        Tell(started.error);
        return;
    }
    state.running = started.pid;
    state.runningGame = game;
    StopScanning();
    KeepTimer(window);  // it looks at the running game
    ShowWindow(window, SW_HIDE);
}

// Every tick while a game runs: has it ended? Then the Chooser is back.
void LookAtGame(HWND window) {
    if (state.running < 0) return;
    std::string how;
    if (!GameEnded(state.running, how)) return;
    if (!how.empty()) Tell(std::string(kGames[state.runningGame].program) + " " + how);
    GameFinished(!how.empty());
    state.running = -1;
    state.runningGame = -1;
    ShowWindow(window, SW_SHOWNORMAL);
    StartScanning();
    TellRecordsProblem(window);
}

void OnCreate(HWND window) {
    state.mainWindow = window;
    MakeSwitch(window);
    for (int i = 0; i < kGameCount; ++i) {
        const IconData icon = GameIcon(i);
        if (icon.bytes != nullptr) {
            state.icons[i] = CreateIconFromResourceEx(icon.bytes, static_cast<DWORD>(icon.size), TRUE, 0x00030000,
                                                      kIconSize, kIconSize, LR_DEFAULTCOLOR);
        }
    }
    SetScanStep(window);
    OpenGames(window);
    if (state.options.play.empty()) TellRecordsProblem(window);
    if (!state.options.play.empty()) {
        const int game = FindGame(state.options.play.c_str());
        if (game >= 0) {
            Play(window, game);
        } else {
            Tell("there is no game called \"" + state.options.play + "\"");
        }
    }
}

void OnCommand(HWND window, int id) {
    if (state.view == View::Settings) {
        SettingsCommand(window, id);
        return;
    }
    if (state.view == View::Choices) {
        ChoicesCommand(window, id);
        return;
    }
    if (state.view != View::Games) {
        PupilsCommand(window, id);
        return;
    }
    if (id >= kFirstGameId && id < kFirstGameId + kGameCount && state.running < 0) Play(window, id - kFirstGameId);
    if (id == kSettingsId) OpenSettings(window);
}

LRESULT ChooserWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: OnCreate(window); return 0;
    case WM_TIMER:
        if (wParam == kHoldTimerId) {
            // A press held while the games screen went away counts for nothing.
            if (!ScansGames()) {
                KillTimer(window, kHoldTimerId);
                state.access.pending = shell::PendingPress{};
            } else if (shell::SwitchHoldTimer(state.access)) {
                PlayInTurn(window);
            }
            return 0;
        }
        ReadRecords();
        LookAtGame(window);
        shell::SwitchTick(state.access);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: SwitchPress(window, message, wParam); return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: SwitchRelease(window, message, wParam); return 0;
    case WM_KEYDOWN:
        if (wParam == kControlKey) {
            state.controlHeld = true;
        } else if (state.view == View::PupilName) {
            if (!state.controlHeld) PupilsKey(window, wParam);
        } else if (state.controlHeld) {
            if (wParam == kSettingsKey && state.view == View::Games && state.running < 0) OpenSettings(window);
        } else {
            SwitchPress(window, message, wParam);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == kControlKey) state.controlHeld = false;
        SwitchRelease(window, message, wParam);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC hdc = BeginPaint(window, &ps);
        if (state.view == View::Games) {
            PaintGames(hdc);
        } else if (state.view == View::Settings) {
            PaintSettings(hdc);
        } else if (state.view == View::Choices) {
            PaintChoices(hdc);
        } else {
            PaintPupils(hdc);
        }
        EndPaint(window, &ps);
        return 0;
    }
    case WM_DRAWITEM: DrawTile(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_COMMAND: OnCommand(window, LOWORD(wParam)); return 0;
    case WM_DESTROY:
        for (HICON& icon : state.icons) {
            if (icon != nullptr) DestroyIcon(icon);
            icon = nullptr;
        }
        PostQuitMessage(0);
        return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

// The tiles stand in rows of at most four, as few rows as hold them, the first
// rows as full as the others allow (seven: four, then three), each row centred.
shell::Place TilePlace(int tile, int count) {
    const int rows = (count + kTilesPerRow - 1) / kTilesPerRow;
    const int perRow = (count + rows - 1) / rows;
    const int row = tile / perRow;
    const int inRow = row < rows - 1 ? perRow : count - perRow * (rows - 1);
    const int column = tile - row * perRow;
    const int rowWidth = inRow * kTileWidth + (inRow - 1) * kTileGap;
    const int left = (742 - rowWidth) / 2;
    return shell::Place{left + column * (kTileWidth + kTileGap), kFirstRowY + row * (kTileHeight + kTileGap),
                        kTileWidth, kTileHeight};
}

void Tell(const std::string& message) {
    std::fprintf(stderr, "classroom-games: %s\n", message.c_str());
    state.notice = message;
}

void ClearScreen(HWND window) {
    if (GetCapture() == window) ReleaseCapture();
    EnumChildWindows(window, DestroyChild, 0);
    InvalidateRect(window, nullptr, TRUE);
}

void OpenGames(HWND window) {
    ClearScreen(window);
    state.view = View::Games;
    for (int i = 0; i < kGameCount; ++i) {
        MakeControl(window, kGames[i].program, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, TilePlace(i, kGameCount),
                    kFirstGameId + i);
    }
    // A scanning screen has no Settings button: a click-type switch resting on it
    // would open it. The teacher's Ctrl+S is written in its place.
    if (!state.settings.switchUser) {
        MakeControl(window, "Settings...", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, kSettingsPlace, kSettingsId);
    }
    StartScanning();
}

void SetScanStep(HWND) { shell::StartStepTimer(state.access, static_cast<UINT>(state.settings.scanStepMs)); }

void SetOptions(Options options) { state.options = std::move(options); }

bool ParseArguments(int argc, char** argv, std::string& play, std::string& message) {
    play.clear();
    if (argc <= 1) return true;
    if (argc == 3 && std::strcmp(argv[1], "--play") == 0) {
        play = argv[2];
        return true;
    }
    message = "usage: classroom-games [--play GAME]";
    return false;
}

bool PrepareRun(int argc, char** argv) {
    Options options;
    std::string message;
    if (!ParseArguments(argc, argv, options.play, message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return false;
    }
    options.environment.emplace();
    for (char** entry = environ; *entry != nullptr; ++entry) options.environment->emplace_back(*entry);
    options.paths = PathsFromEnvironment([](const char* name) -> const char* { return std::getenv(name); });
    options.gamesFolder = OwnFolder();
    PrepareRecords(options);  // the preferences of the pupil the Chooser opens on
    SettingsPaths pupilPaths = options.paths;
    if (!options.loadedFrom.empty()) pupilPaths.user = options.loadedFrom;
    LoadResult loaded = LoadSettings(pupilPaths);
    for (const std::string& m : loaded.messages) std::fprintf(stderr, "classroom-games: %s\n", m.c_str());
    // Still one thread: the environment may change.
    setenv(platform::kDisplayVariable, platform::DisplayModeName(loaded.settings.display), 1);
    options.loaded = std::move(loaded);
    SetOptions(std::move(options));
    return true;
}

int ChooserWinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    Options options = std::move(state.options);
    state = ChooserState{};
    state.options = std::move(options);
    LoadResult loaded = state.options.loaded ? *state.options.loaded : LoadSettings(state.options.paths);
    if (!state.options.loaded) {
        for (const std::string& message : loaded.messages) Tell(message);
    } else if (!loaded.messages.empty()) {
        state.notice = loaded.messages.back();
    }
    state.settings = loaded.settings;
    OpenRecords();

    if (!shell::RegisterMainClass(kClassName, ChooserWindowProc, instance)) return 1;
    HWND window = shell::CreateMainWindow(kClassName, kCaption, instance);
    if (window == nullptr) return 1;
    if (state.running < 0) {  // with --play the Chooser shows itself when the game ends
        ShowWindow(window, showCommand);
        UpdateWindow(window);
    }
    return shell::RunMessageLoop();
}

}  // namespace chooser
