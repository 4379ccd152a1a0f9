// The teacher's preferences as the Chooser keeps them: one row each, which says
// where settings.ini keeps it, how it is read and written there, what it hands a
// game, and its control and text on the settings screen. The settings files, the
// handover and the settings screen are all read from this table.
#pragma once

#include <span>
#include <string>

#include "chooser/settings.h"

namespace chooser {

// The settings screen's columns: the rows' words, their controls; and its rows' and
// small buttons' sizes.
constexpr int kSettingsLabelX = 20;
constexpr int kSettingsControlX = 300;
constexpr int kSettingsRowHeight = 26;
constexpr int kSettingsSmall = 30;  // the - and + buttons

// How a preference is kept in settings.ini.
enum class KeptAs {
    OnOff,    // on, yes, true, 1 or off, no, false, 0; written "on" or "off"
    Name,     // one of `names`: its index
    Number,   // a whole number from `low` to `high`
    Address,  // a feedback address, in `text`; in a system-wide file only, and never saved
};

// Its control on the settings screen.
enum class ControlKind {
    None,
    Radios,    // a radio button per value from `low`, captioned `captions`, IDs from `firstId`
    CheckBox,  // one box, captioned captions[0], ID `firstId`
    Stepper,   // a - button (ID `firstId`) at `x` and a + button (`firstId` + 1) at x + `spacing`, by `step`
};

struct PreferenceRow {
    // settings.ini
    const char* section = nullptr;
    const char* key = nullptr;
    KeptAs kind = KeptAs::Number;
    int low = 0;  // Number, Radios
    int high = 0;
    std::span<const char* const> names = {};  // Name
    platform::IntField<Settings> field = {};  // all but Address
    std::string Settings::*text = nullptr;    // Address
    // What a game is handed (nullptr: nothing of its own).
    void (*hand)(const Settings& settings, platform::Handover& handover) = nullptr;
    // The settings screen: the row's page (0: the first; 1: "More..."), its line
    // at `y`, its words at the left.
    int page = 0;
    const char* label = nullptr;
    int y = 0;
    ControlKind control = ControlKind::None;
    int firstId = 0;
    int x = 0;
    int width = 0;    // each button's
    int spacing = 0;  // Radios: from one button to the next; Stepper: from - to +
    int step = 0;     // Stepper
    std::span<const char* const> captions = {};
    bool (*enabled)(const Settings& settings) = nullptr;  // nullptr: always
    // Words on the row's line after the control, each at its x (nullptr: none).
    const char* caption = nullptr;  // fixed words ("Volume")
    int captionX = 0;
    std::string (*value)(const Settings& settings) = nullptr;  // the value as it now is ("300 ms")
    int valueX = 0;
    std::string (*note)(const Settings& settings) = nullptr;  // more about it ("one button's turn: 2.7 s")
    int noteX = 0;
};

// Every preference, in the order of the file and of the screen.
std::span<const PreferenceRow> PreferenceRows();

// The row of [section] key, or nullptr.
const PreferenceRow* FindPreference(const std::string& section, const std::string& key);

}  // namespace chooser
