// What the suite's launcher hands a game it starts: the teacher's preferences, as
// environment variables. One place names the variables and their ranges, reads
// them (for the games, through GetGamePreferences in winapi.h, and for the window
// system's own effects: display mode and volume) and writes them (for the launcher).
//
// A variable that is not set changes nothing: a game started without any of them
// is exactly the game started by hand. A value that is set but out of range is
// reported once and ignored, as GAMES_SCALE is.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

// The variables' names, for the launcher and the tests; each is one row of the
// handover's table (handover.cpp), which gives its values and its message.
inline constexpr const char* kDisplayVariable = "GAMES_DISPLAY";
inline constexpr const char* kScanningVariable = "GAMES_SCANNING";
inline constexpr const char* kBlinksVariable = "GAMES_BLINKS";
inline constexpr const char* kScanStepVariable = "GAMES_SCAN_STEP_MS";
inline constexpr const char* kSwitchGuardVariable = "GAMES_SWITCH_GUARD_MS";
inline constexpr const char* kVolumeVariable = "GAMES_VOLUME";
inline constexpr const char* kHighlightVariable = "GAMES_HIGHLIGHT";
inline constexpr const char* kHighlightColourVariable = "GAMES_HIGHLIGHT_COLOUR";
inline constexpr const char* kHighlightWidthVariable = "GAMES_HIGHLIGHT_WIDTH";
inline constexpr const char* kScanSoundVariable = "GAMES_SCAN_SOUND";
inline constexpr const char* kSwitchesVariable = "GAMES_SWITCHES";
inline constexpr const char* kHoldVariable = "GAMES_HOLD_MS";
inline constexpr const char* kCountOnReleaseVariable = "GAMES_COUNT_ON_RELEASE";
inline constexpr const char* kFirstTurnVariable = "GAMES_FIRST_TURN_STEPS";
inline constexpr const char* kRestVariable = "GAMES_REST_AFTER_LOOPS";
inline constexpr const char* kIgnoredCueVariable = "GAMES_IGNORED_CUE";
inline constexpr const char* kFeedbackVariable = "GAMES_FEEDBACK_ADDRESS";
// The write end of the pipe a game tells the launcher about its board through.
inline constexpr const char* kRecordFdVariable = "GAMES_RECORD_FD";
// A game's own Setup choices, for a switch user (who cannot make them on the Setup screen).
inline constexpr const char* kContinentsVariable = "GAMES_CONTINENTS";
inline constexpr const char* kPairsVariable = "GAMES_PAIRS";
inline constexpr const char* kBiggestFirstVariable = "GAMES_BIGGEST_FIRST";
inline constexpr const char* kBiggestSecondVariable = "GAMES_BIGGEST_SECOND";
inline constexpr const char* kSumsVariable = "GAMES_SUMS";
inline constexpr const char* kTablesVariable = "GAMES_TABLES";
inline constexpr const char* kTargetVariable = "GAMES_TARGET";

constexpr int kMinBlinks = 2;
constexpr int kMaxBlinks = 5;
constexpr int kMinScanStepMs = 300;  // the games' own step
constexpr int kMaxScanStepMs = 2000;
constexpr int kMaxSwitchGuardMs = 1500;
constexpr int kMaxVolume = 100;
constexpr int kMaxFeedbackAddressLength = 60;  // what still fits the closing screen's line
// How the button in turn looks: it vanishes and comes back, or a frame surrounds it,
// in one of the colours, 4 to 16 pixels wide at the window's own size.
inline constexpr const char* kHighlightNames[] = {"vanish", "frame"};
inline constexpr const char* kHighlightColourNames[] = {"red", "blue", "black", "yellow-black"};
constexpr int kDefaultHighlightColour = 1;  // blue
constexpr int kMinHighlightWidth = 4;
constexpr int kMaxHighlightWidth = 16;
constexpr int kDefaultHighlightWidth = 8;
// What is heard as each turn begins: nothing, a soft tick, or the button's caption spoken.
inline constexpr const char* kScanSoundNames[] = {"off", "tick", "speak"};

// One switch that scans by itself, or two: one moves the turn, the other picks.
constexpr int kMinSwitches = 1;
constexpr int kMaxSwitches = 2;
constexpr int kMaxHoldMs = 2000;        // a press counts once held this long (0: at once)
constexpr int kMaxFirstTurnSteps = 5;   // extra steps for the first button after a pick or a new screen
constexpr int kMaxRestAfterLoops = 10;  // whole passes with no press before scanning rests (0: never)

// The continents of Dazedizu's five ContinentBoxes, as the variable spells them: bit i of
// `SetupChoices::continents` is box i ("All but Easy", "Africa", "America", "Europe",
// "Asia and Australasia").
inline constexpr const char* kContinentNames[] = {"all-but-easy", "africa", "america", "europe", "asia"};
inline constexpr unsigned kAllContinents = (1u << 5) - 1;
inline constexpr int kPairCounts[] = {12, 16, 20};
inline constexpr int kNumberLimits[] = {5, 10, 20, 30, 40, 50, 100};
inline constexpr int kSumCounts[] = {9, 20, 32};
constexpr int kMinTable = 2;
constexpr int kMaxTable = 10;
constexpr unsigned TableBit(int table) { return 1u << table; }
inline constexpr unsigned kAllTables = ((1u << (kMaxTable + 1)) - 1) & ~((1u << kMinTable) - 1);
constexpr int kMinTarget = 5;
constexpr int kMaxTarget = 20;

// Every game's own Setup choices; each 0 when not handed over (the game's own).
struct SetupChoices {
    unsigned continents = 0;  // bit i: ContinentBox i ticked
    int pairCount = 0;        // Dazedizu, Fiftystar
    int biggestFirst = 0;     // Twinplus, Twinminus
    int biggestSecond = 0;
    int sumCount = 0;     // Twinplus, Twinminus, Twintimes, Twinshare
    unsigned tables = 0;  // TableBit(n): the n times table ticked (Twintimes, Twinshare)
    int target = 0;       // Sumtales

    bool operator==(const SetupChoices&) const = default;
};

// The choices a switch user's game starts with when none are handed over: choices that
// every start button accepts (every continent, the 2, 5 and 10 tables, the games' own
// counts, limits and target).
SetupChoices SwitchUserChoices();
// `handed`, with every choice it leaves unset taken from SwitchUserChoices().
SetupChoices WithSwitchUserChoices(const SetupChoices& handed);

// One whole-number field of a T, for the tables of preferences (a bool, an enum or
// an unsigned seen as an int): GAMES_INT_FIELD(Handover, blinkCount).
template <typename T>
struct IntField {
    int (*get)(const T&) = nullptr;
    void (*set)(T&, int) = nullptr;
};
#define GAMES_INT_FIELD(T, member)                                             \
    ::platform::IntField<T> {                                                  \
        [](const T& o) { return static_cast<int>(o.member); },                 \
            [](T& o, int v) { o.member = static_cast<decltype(o.member)>(v); } \
    }

// How the main window opens: as the program asks (750 x 520 at the display's
// scale), maximised to the screen's work area, or covering the whole screen; the
// names as the variable spells them, in that order.
enum class DisplayMode { AsOpened, Maximised, Fullscreen };
inline constexpr const char* kDisplayModeNames[] = {"window", "maximised", "fullscreen"};

// What a game was handed; each field's initial value is that of a game started by
// hand, which no variable changes.
struct Handover {
    DisplayMode display = DisplayMode::AsOpened;
    bool scanningOn = false;
    int blinkCount = 0;     // 0: not handed over (the game's own default)
    int scanStepMs = 0;     // 0: not handed over (the game's own 300 ms)
    int switchGuardMs = 0;  // 0: no guard
    int volumePercent = kMaxVolume;
    int highlight = 0;                              // of kHighlightNames: 0, the button in turn vanishes
    int highlightColour = kDefaultHighlightColour;  // of kHighlightColourNames
    int highlightWidth = kDefaultHighlightWidth;
    int scanSound = 0;  // of kScanSoundNames: 0, nothing is heard as a turn begins
    int switches = kMinSwitches;
    int holdMs = 0;
    bool countOnRelease = false;
    int firstTurnSteps = 0;
    int restAfterLoops = 0;  // 0: never rests
    bool ignoredCue = false;
    std::string feedbackAddress;  // empty: the build's own
    SetupChoices choices;         // the switch user's; a launcher hands them with scanning on
    int recordFd = -1;            // an open pipe's write end, 3 or more; -1: the board is told to no one

    bool operator==(const Handover&) const = default;
};

// The names of a display mode as the variable spells them ("window", "maximised",
// "fullscreen"), and back; false for any other text.
const char* DisplayModeName(DisplayMode mode);
bool ParseDisplayMode(const std::string& text, DisplayMode* mode);

// A feedback address the closing screen can show: 3 to 60 printable characters,
// no spaces, with an "@" that is neither first nor last.
bool ValidFeedbackAddress(const std::string& address);

// Reads the variables through `lookup` (getenv in a real run: nullptr for a
// variable not set). Every value set but not valid is reported and left unset.
using Lookup = std::function<const char*(const char*)>;
Handover ReadHandover(const Lookup& lookup);

// The "NAME=value" entries that hand `handover` over: only what differs from a
// game started by hand, so that ReadHandover of them gives `handover` back.
std::vector<std::string> HandoverEnvironment(const Handover& handover);

// True for an environment entry ("NAME=value") that belongs to the handover, so
// that a launcher can drop what it inherited before it adds its own.
bool IsHandoverEntry(const char* entry);

// Every variable of the handover, in the order of its table.
std::vector<const char*> HandoverVariables();

// This run's handover, read from the environment the first time it is asked for
// after the platform was reset (ResetPlatform empties it).
const Handover& CurrentHandover();
void ResetHandover();

// Plays `pcm` through the backend at this run's volume (the sound service's one
// way to the speakers): unchanged at 100, silence at 0.
void PlayAtVolume(const Pcm& pcm);
// The samples of `pcm` scaled to `percent` of their level.
Pcm ScaledPcm(const Pcm& pcm, int percent);

}  // namespace platform
