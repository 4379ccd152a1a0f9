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

inline constexpr const char* kDisplayVariable = "GAMES_DISPLAY";         // window | maximised | fullscreen
inline constexpr const char* kScanningVariable = "GAMES_SCANNING";       // on | off
inline constexpr const char* kBlinksVariable = "GAMES_BLINKS";           // 2 to 5, with scanning on
inline constexpr const char* kScanStepVariable = "GAMES_SCAN_STEP_MS";   // 300 to 2000
inline constexpr const char* kSwitchGuardVariable = "GAMES_SWITCH_GUARD_MS";  // 0 to 1500
inline constexpr const char* kVolumeVariable = "GAMES_VOLUME";           // 0 (silent) to 100
inline constexpr const char* kFeedbackVariable = "GAMES_FEEDBACK_ADDRESS";
// A game's own Setup choices, for a switch user (who cannot make them on the Setup screen).
inline constexpr const char* kContinentsVariable = "GAMES_CONTINENTS";  // a list of kContinentNames
inline constexpr const char* kPairsVariable = "GAMES_PAIRS";            // 12, 16 or 20 (the capitals games)
inline constexpr const char* kBiggestFirstVariable = "GAMES_BIGGEST_FIRST";    // a kNumberLimits value
inline constexpr const char* kBiggestSecondVariable = "GAMES_BIGGEST_SECOND";  // (Twinplus, Twinminus)
inline constexpr const char* kSumsVariable = "GAMES_SUMS";      // 9, 20 or 32 (the arithmetic pairs games)
inline constexpr const char* kTablesVariable = "GAMES_TABLES";  // a list of 2 to 10 (Twintimes, Twinshare)
inline constexpr const char* kTargetVariable = "GAMES_TARGET";  // 5 to 20 (Sumtales)

constexpr int kMinBlinks = 2;
constexpr int kMaxBlinks = 5;
constexpr int kMinScanStepMs = 300;   // the games' own step
constexpr int kMaxScanStepMs = 2000;
constexpr int kMaxSwitchGuardMs = 1500;
constexpr int kMaxVolume = 100;
constexpr int kMaxFeedbackAddressLength = 60;  // what still fits the closing screen's line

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
    int sumCount = 0;         // Twinplus, Twinminus, Twintimes, Twinshare
    unsigned tables = 0;      // TableBit(n): the n times table ticked (Twintimes, Twinshare)
    int target = 0;           // Sumtales

    bool operator==(const SetupChoices&) const = default;
};

// The choices a switch user's game starts with when none are handed over: choices that
// every start button accepts (every continent, the 2, 5 and 10 tables, the games' own
// counts, limits and target).
SetupChoices SwitchUserChoices();
// `handed`, with every choice it leaves unset taken from SwitchUserChoices().
SetupChoices WithSwitchUserChoices(const SetupChoices& handed);

// How the main window opens: as the program asks (750 x 520 at the display's
// scale), maximised to the screen's work area, or covering the whole screen.
enum class DisplayMode { AsOpened, Maximised, Fullscreen };

struct Handover {
    DisplayMode display = DisplayMode::AsOpened;
    bool scanningOn = false;
    int blinkCount = 0;         // 0: not handed over (the game's own default)
    int scanStepMs = 0;         // 0: not handed over (the game's own 300 ms)
    int switchGuardMs = 0;      // 0: no guard
    int volumePercent = kMaxVolume;
    std::string feedbackAddress;  // empty: the build's own
    SetupChoices choices;         // the switch user's; a launcher hands them with scanning on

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
