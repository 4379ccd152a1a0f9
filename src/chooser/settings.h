// The teacher's preferences: kept in an INI file per user, with system-wide
// defaults for a school's IT, and handed to every game the Chooser starts.
//
//   $XDG_CONFIG_HOME/classroom-games/settings.ini   (default ~/.config/...): the user's
//   <each of $XDG_CONFIG_DIRS>/classroom-games/settings.ini (default /etc/xdg/...):
//       the school's defaults; the first folder listed wins
//
// A file that is missing is no error. A file that cannot be read, or holds a line
// or a value that is not understood, gives nothing at all (the defaults stand)
// and one message naming the file, the line and what is wrong.
#pragma once

#include <string>
#include <vector>

#include "platform/handover.h"

namespace chooser {

struct Settings {
    platform::DisplayMode display = platform::DisplayMode::Maximised;  // the screen's work area
    bool switchUser = false;    // every game opens with scanning on
    int blinkCount = 4;         // 2 to 5
    int scanStepMs = platform::kMinScanStepMs;  // 300 to 2000
    int switchGuardMs = 0;      // 0 (off) to 1500
    bool soundOn = true;
    int volumePercent = platform::kMaxVolume;   // 0 to 100
    std::string feedbackAddress;  // the school's (system-wide files only); empty: the build's

    bool operator==(const Settings&) const = default;
};

// Where the files are, from the environment (XDG_CONFIG_HOME, HOME, XDG_CONFIG_DIRS).
struct SettingsPaths {
    std::string user;                  // empty when neither XDG_CONFIG_HOME nor HOME is usable
    std::vector<std::string> system;   // most important first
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
// rename), creating its folder. The feedback address is not the user's to keep.
// False with `message` set when it cannot.
bool SaveSettings(const std::string& path, const Settings& settings, std::string& message);

// What the games are handed for these settings.
platform::Handover HandoverOf(const Settings& settings);

}  // namespace chooser
