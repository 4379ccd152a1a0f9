// The teacher's preferences: kept in an INI file per user, with system-wide
// defaults for a school's IT, and handed to every game the Chooser starts.
//
//   $XDG_CONFIG_HOME/classroom-games/settings.ini   (default ~/.config/...): the user's
//   <each of $XDG_CONFIG_DIRS>/classroom-games/settings.ini (default /etc/xdg/...):
//       the school's defaults; the first folder listed wins
//
// A file that is missing is no error. A file that cannot be read, or holds a line
// or a value that is not understood, gives nothing at all (the defaults stand)
// and one message naming the file, the line and what is wrong. Only a regular file
// is read (a named pipe or a device is refused without waiting on it), of at most
// kMaxSettingsFileBytes; its lines end in LF, CRLF or CR.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "chooser/games.h"
#include "platform/handover.h"

namespace chooser {

constexpr long kMaxSettingsFileBytes = 64 * 1024;

// Each game's own Setup choices for a switch user (the game's fields of
// SwitchUserChoices() for a game not set; the other fields 0).
using GameChoices = std::array<platform::SetupChoices, kGameCount>;
GameChoices DefaultGameChoices();

struct Settings {
    platform::DisplayMode display = platform::DisplayMode::Maximised;  // the screen's work area
    bool switchUser = false;                                           // every game opens with scanning on
    int blinkCount = 4;                                                // 2 to 5
    int scanStepMs = platform::kMinScanStepMs;                         // 300 to 2000
    int switchGuardMs = 0;                                             // 0 (off) to 1500
    int highlight = 0;  // of platform::kHighlightNames: the button in turn vanishes, or is framed
    int highlightColour = platform::kDefaultHighlightColour;  // of platform::kHighlightColourNames
    int highlightWidth = platform::kDefaultHighlightWidth;    // 4 to 16
    int scanSound = 0;                      // of platform::kScanSoundNames: nothing is heard as a turn begins
    int switches = platform::kMinSwitches;  // 1 or 2
    int holdMs = 0;                         // 0 (at once) to 2000
    bool countOnRelease = false;            // a press counts as it is let go
    int firstTurnSteps = 0;                 // 0 to 5
    int restAfterLoops = 0;                 // 0 (never) to 10
    bool ignoredCue = false;                // an ignored press is heard
    bool soundOn = true;
    int volumePercent = platform::kMaxVolume;    // 0 to 100
    std::string feedbackAddress;                 // the school's (system-wide files only); empty: the build's
    GameChoices choices = DefaultGameChoices();  // by game, as kGames

    bool operator==(const Settings&) const = default;
};

// Where the files are, from the environment (XDG_CONFIG_HOME, HOME, XDG_CONFIG_DIRS).
struct SettingsPaths {
    std::string user;                 // empty when neither XDG_CONFIG_HOME nor HOME is usable
    std::vector<std::string> system;  // most important first
};
SettingsPaths PathsFromEnvironment(const platform::Lookup& lookup);

struct LoadResult {
    Settings settings;
    std::vector<std::string> messages;  // one per file that was not used
};

// The built-in defaults, then the system-wide files (least important first), then
// the user's file.
LoadResult LoadSettings(const SettingsPaths& paths);

// Reads one file over `settings` (the feedback address only when `systemWide`).
// True when the file is missing or was used; false with `message` set otherwise,
// and then `settings` is as it was.
bool ReadSettingsFile(const std::string& path, bool systemWide, Settings& settings, std::string& message);

// Writes the user's file whole, atomically (a temporary file beside it, then a
// rename), creating its folder. A symlinked file stays a symlink (its target is
// replaced) and an existing file keeps its mode. Temporary files that an earlier
// save left (it was killed half-way) are removed. The feedback address is not the
// user's to keep. False with `message` set when it cannot.
bool SaveSettings(const std::string& path, const Settings& settings, std::string& message);

// What `game` (of kGames) is handed for these settings: the preferences, and with
// the switch preference that game's own Setup choices.
platform::Handover HandoverOf(const Settings& settings, int game);

// A file's text as a message may quote it: control characters and bytes outside
// printable ASCII written as \xNN, and anything past `limit` characters cut off
// with "...".
std::string Quoted(const std::string& text, std::size_t limit = 40);

}  // namespace chooser
