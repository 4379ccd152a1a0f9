// The Chooser's table of preferences.
#include "chooser/preferences.h"

#include <cstdio>
#include <iterator>

#include "chooser/state.h"

namespace chooser {
namespace {

// Holds one constant table in which the stored form, the handover and the screen control of a
// setting sit side by side. The small functions in a row are given the current Settings at each
// call, so values, notes and enabled states follow a change with nothing cached here. Some of them
// depend on another row's setting: the switch user's box decides whether blinks are handed over,
// and the sound box whether the volume is. Callers walk the table through PreferenceRows or fetch
// a single row with FindPreference, and both give out the same static rows.
#define SETTINGS_FIELD(member) GAMES_INT_FIELD(Settings, member)

// The left edge of the controls. Offsets are added to it: the Blinks radios begin at 300 + 215 =
// 515 and, 44 apart, at 559, 603 and 647.
constexpr int kX = kSettingsControlX;
// The rows' lines, top to bottom.
constexpr int kDisplayY = 100;
// Two rows share this line: the scanning box from 300 to 430, then the word "Blinks" at 450 and
// its radios from 515. Widening the box means moving the others.
constexpr int kSwitchY = 136;
// The lines are 36 apart and a row is 26 high, which leaves a gap of 10.
constexpr int kStepY = 172;
constexpr int kGuardY = 208;
// Shared by the highlight radios, which end at 300 + 126 + 122 = 548, and the frame width: its
// word at 556, its - button at 614, its value at 650 and its + button at 704.
constexpr int kHighlightY = 244;
constexpr int kHighlightColourY = 280;
// Shared by the sound box and the volume stepper, whose buttons stand at 470 and 590 with the
// value between them at 510.
constexpr int kSoundY = 316;
// The address row has no control, only its label and the value text where a control would stand.
constexpr int kFeedbackY = 352;
// The "More..." page's lines.
constexpr int kSwitchesY = 100;
// The steppers on this page put + 170 after -, not 140 as on the first page, which leaves more
// room for values such as "2 steps more".
constexpr int kHoldY = 136;
constexpr int kReleaseY = 172;
// This row and the next are enabled for one switch only; with two, the pupil moves the turn with a
// switch.
constexpr int kFirstTurnY = 208;
constexpr int kRestY = 244;
constexpr int kIgnoredY = 280;
constexpr int kScanSoundY = 316;

// In a caption list the first entry belongs to the row's low value and the rest follow in order,
// so entries must match the range from low to high one for one. Here 0 is "as it opens" and 2 is
// "full screen".
constexpr const char* kDisplayCaptions[] = {"as it opens", "maximised", "full screen"};
constexpr const char* kScanningCaption[] = {"Scanning on"};
// These captions are the numbers themselves, so they must be changed along with
// platform::kMinBlinks and platform::kMaxBlinks.
constexpr const char* kBlinkCaptions[] = {"2", "3", "4", "5"};
constexpr const char* kSoundCaption[] = {"On"};
// The second caption is value 1, the one that Framed tests for; reordering the list would enable
// the frame's width and colour for the wrong choice.
constexpr const char* kHighlightCaptions[] = {"hides and shows", "stays, framed"};
constexpr const char* kHighlightColourCaptions[] = {"red", "blue", "black", "yellow-black"};
constexpr const char* kScanSoundCaptions[] = {"nothing", "a soft tick", "its words spoken"};
// The spoken captions are files only the desktop installation has: the web site
// offers nothing or the tick.
#ifdef __EMSCRIPTEN__
constexpr std::size_t kScanSoundsOffered = 2;
#else
// The count sets the row's high value, its names and its captions together, so they cannot
// disagree: 3 sounds give values 0 to 2, and 2 give 0 to 1.
constexpr std::size_t kScanSoundsOffered = std::size(kScanSoundCaptions);
#endif

// Counted from kMinSwitches, so the first caption has to be the value 1 that OneSwitch tests for.
constexpr const char* kSwitchesCaptions[] = {"one: buttons blink in turn", "two: one moves, one picks"};
// An on/off setting shown as two radios: off is the first caption, on the second. Such rows spell
// out low 0 and high 1, because radios are made from that range, while the check box rows leave
// both at their defaults.
constexpr const char* kReleaseCaptions[] = {"pressed", "let go"};
constexpr const char* kIgnoredCaptions[] = {"is silent", "makes a soft sound"};

bool ForASwitchUser(const Settings& s) { return s.switchUser; }
// Both conditions are needed: switches keeps its number while the switch user's box is off.
bool OneSwitch(const Settings& s) { return s.switchUser && s.switches == 1; }
bool WithSound(const Settings& s) { return s.soundOn; }
// The frame's width and colour matter only while the button in turn stays shown with a frame
// around it, and only for a switch user.
bool Framed(const Settings& s) { return s.switchUser && s.highlight == 1; }
std::string Ms(int ms) { return std::to_string(ms) + " ms"; }

// Designated initialisers must keep the order in which PreferenceRow declares its members, and
// members left out take their defaults. The control IDs on the second page are handed out in pairs
// from kFirstMoreId: 0 and 1 for the switches, 2 and 3 for the hold time, up to 10 and 11 for the
// ignored press. A new row needs IDs outside those pairs. The sound box has no hand function, as a
// game learns that sound is off from a volume of 0.
const PreferenceRow kRows[] = {
    {.section = "window",
     .key = "display",
     .kind = KeptAs::Name,
     .low = 0,
     .high = 2,
     .names = platform::kDisplayModeNames,
     .field = SETTINGS_FIELD(display),
     .hand = [](const Settings& s, platform::Handover& h) { h.display = s.display; },
     .label = "The game window",
     .y = kDisplayY,
     .control = ControlKind::Radios,
     .firstId = kFirstDisplayId,
     .x = kX,
     .width = 120,
     .spacing = 130,
     .captions = kDisplayCaptions},
    {.section = "switch",
     .key = "scanning",
     .kind = KeptAs::OnOff,
     .field = SETTINGS_FIELD(switchUser),
     .hand = [](const Settings& s, platform::Handover& h) { h.scanningOn = s.switchUser; },
     .label = "This pupil uses a switch",
     .y = kSwitchY,
     .control = ControlKind::CheckBox,
     .firstId = kSwitchUserId,
     .x = kX,
     .width = 130,
     .captions = kScanningCaption},
    {.section = "switch",
     .key = "blinks",
     .kind = KeptAs::Number,
     .low = platform::kMinBlinks,
     .high = platform::kMaxBlinks,
     .field = SETTINGS_FIELD(blinkCount),
     .hand = [](const Settings& s, platform::Handover& h) { h.blinkCount = s.switchUser ? s.blinkCount : 0; },
     .y = kSwitchY,
     .control = ControlKind::Radios,
     .firstId = kFirstBlinkId,
     .x = kX + 215,
     .width = 40,
     .spacing = 44,
     .captions = kBlinkCaptions,
     .enabled = ForASwitchUser,
     .caption = "Blinks",
     .captionX = kX + 150},
    {.section = "switch",
     .key = "scan-step-ms",
     .kind = KeptAs::Number,
     .low = platform::kMinScanStepMs,
     .high = platform::kMaxScanStepMs,
     .field = SETTINGS_FIELD(scanStepMs),
     .hand = [](const Settings& s, platform::Handover& h) { h.scanStepMs = s.scanStepMs; },
     .label = "Each blink lasts",
     .y = kStepY,
     .control = ControlKind::Stepper,
     .firstId = kStepDownId,
     .x = kX,
     .width = kSettingsSmall,
     .spacing = 140,
     .step = 100,
     .enabled = ForASwitchUser,
     .value = [](const Settings& s) { return Ms(s.scanStepMs); },
     .valueX = kX + 45,
     .note =
         [](const Settings& s) {
             // The text rests on the number of blinks as well as on this row's step, so a change
             // to either makes it out of date on the screen.
             return s.switchUser ? "one button's turn: " + TurnText(s.blinkCount, s.scanStepMs) : std::string();
         },
     .noteX = kX + 190},
    {.section = "switch",
     .key = "guard-ms",
     .kind = KeptAs::Number,
     .low = 0,
     .high = platform::kMaxSwitchGuardMs,
     .field = SETTINGS_FIELD(switchGuardMs),
     .hand = [](const Settings& s, platform::Handover& h) { h.switchGuardMs = s.switchGuardMs; },
     .label = "Ignore a second press within",
     .y = kGuardY,
     .control = ControlKind::Stepper,
     .firstId = kGuardDownId,
     .x = kX,
     .width = kSettingsSmall,
     .spacing = 140,
     .step = 100,
     .enabled = ForASwitchUser,
     .value = [](const Settings& s) { return s.switchGuardMs == 0 ? std::string("0 ms (off)") : Ms(s.switchGuardMs); },
     .valueX = kX + 45},
    {.section = "switch",
     .key = "highlight",
     .kind = KeptAs::Name,
     .low = 0,
     .high = 1,
     .names = platform::kHighlightNames,
     .field = SETTINGS_FIELD(highlight),
     .hand = [](const Settings& s, platform::Handover& h) { h.highlight = s.highlight; },
     .label = "The button in turn",
     .y = kHighlightY,
     .control = ControlKind::Radios,
     .firstId = kFirstHighlightId,
     .x = kX,
     .width = 122,
     .spacing = 126,
     .captions = kHighlightCaptions,
     .enabled = ForASwitchUser},
    {.section = "switch",
     .key = "highlight-width",
     .kind = KeptAs::Number,
     .low = platform::kMinHighlightWidth,
     .high = platform::kMaxHighlightWidth,
     .field = SETTINGS_FIELD(highlightWidth),
     .hand = [](const Settings& s, platform::Handover& h) { h.highlightWidth = s.highlightWidth; },
     .y = kHighlightY,
     .control = ControlKind::Stepper,
     .firstId = kFrameDownId,
     .x = kX + 314,
     .width = kSettingsSmall,
     .spacing = 90,
     .step = 2,
     .enabled = Framed,
     .caption = "Frame",
     .captionX = kX + 256,
     .value = [](const Settings& s) { return std::to_string(s.highlightWidth) + " px"; },
     .valueX = kX + 350},
    {.section = "switch",
     .key = "highlight-colour",
     .kind = KeptAs::Name,
     .low = 0,
     .high = 3,
     .names = platform::kHighlightColourNames,
     .field = SETTINGS_FIELD(highlightColour),
     .hand = [](const Settings& s, platform::Handover& h) { h.highlightColour = s.highlightColour; },
     .label = "The frame's colour",
     .y = kHighlightColourY,
     .control = ControlKind::Radios,
     .firstId = kFirstHighlightColourId,
     .x = kX,
     .width = 102,
     .spacing = 106,
     .captions = kHighlightColourCaptions,
     .enabled = Framed},
    {.section = "switch",
     .key = "switches",
     .kind = KeptAs::Number,
     .low = platform::kMinSwitches,
     .high = platform::kMaxSwitches,
     .field = SETTINGS_FIELD(switches),
     .hand = [](const Settings& s, platform::Handover& h) { h.switches = s.switches; },
     .page = 1,
     .label = "The pupil's switches",
     .y = kSwitchesY,
     .control = ControlKind::Radios,
     .firstId = kFirstMoreId,
     .x = kX,
     .width = 200,
     .spacing = 214,
     .captions = kSwitchesCaptions,
     .enabled = ForASwitchUser},
    {.section = "switch",
     .key = "hold-ms",
     .kind = KeptAs::Number,
     .low = 0,
     .high = platform::kMaxHoldMs,
     .field = SETTINGS_FIELD(holdMs),
     .hand = [](const Settings& s, platform::Handover& h) { h.holdMs = s.holdMs; },
     .page = 1,
     .label = "A press counts if held for",
     .y = kHoldY,
     .control = ControlKind::Stepper,
     .firstId = kFirstMoreId + 2,
     .x = kX,
     .width = kSettingsSmall,
     .spacing = 170,
     .step = 100,
     .enabled = ForASwitchUser,
     .value = [](const Settings& s) { return s.holdMs == 0 ? std::string("0 ms (any)") : Ms(s.holdMs); },
     .valueX = kX + 45},
    {.section = "switch",
     .key = "count-on-release",
     .kind = KeptAs::OnOff,
     .low = 0,
     .high = 1,
     .field = SETTINGS_FIELD(countOnRelease),
     .hand = [](const Settings& s, platform::Handover& h) { h.countOnRelease = s.countOnRelease; },
     .page = 1,
     .label = "It counts when the switch is",
     .y = kReleaseY,
     .control = ControlKind::Radios,
     .firstId = kFirstMoreId + 4,
     .x = kX,
     .width = 120,
     .spacing = 130,
     .captions = kReleaseCaptions,
     .enabled = ForASwitchUser},
    {.section = "switch",
     .key = "first-turn-steps",
     .kind = KeptAs::Number,
     .low = 0,
     .high = platform::kMaxFirstTurnSteps,
     .field = SETTINGS_FIELD(firstTurnSteps),
     .hand = [](const Settings& s, platform::Handover& h) { h.firstTurnSteps = s.firstTurnSteps; },
     .page = 1,
     .label = "The first turn after a pick",
     .y = kFirstTurnY,
     .control = ControlKind::Stepper,
     .firstId = kFirstMoreId + 6,
     .x = kX,
     .width = kSettingsSmall,
     .spacing = 170,
     .step = 1,
     .enabled = OneSwitch,
     .value =
         [](const Settings& s) {
             // 0 reads "no longer", 1 reads "1 step more" and 2 reads "2 steps more".
             return s.firstTurnSteps == 0
                        ? std::string("no longer")
                        : std::to_string(s.firstTurnSteps) + " step" + (s.firstTurnSteps == 1 ? "" : "s") + " more";
         },
     .valueX = kX + 45,
     .note =
         [](const Settings& s) {
             // The extra time is steps times the length of a blink, which is set on the first
             // page: 2 steps of 900 ms give SecondsText 1800.
             if (s.firstTurnSteps == 0) return std::string();
             return "+" + SecondsText(s.firstTurnSteps * s.scanStepMs);
         },
     .noteX = kX + 215},
    {.section = "switch",
     .key = "rest-after-loops",
     .kind = KeptAs::Number,
     .low = 0,
     .high = platform::kMaxRestAfterLoops,
     .field = SETTINGS_FIELD(restAfterLoops),
     .hand = [](const Settings& s, platform::Handover& h) { h.restAfterLoops = s.restAfterLoops; },
     .page = 1,
     .label = "Blinking stops after",
     .y = kRestY,
     .control = ControlKind::Stepper,
     .firstId = kFirstMoreId + 8,
     .x = kX,
     .width = kSettingsSmall,
     .spacing = 170,
     .step = 1,
     .enabled = OneSwitch,
     .value =
         [](const Settings& s) {
             // 0 switches resting off and reads "never"; 1 reads "1 round" and 3 reads "3 rounds".
             return s.restAfterLoops == 0
                        ? std::string("never")
                        : std::to_string(s.restAfterLoops) + " round" + (s.restAfterLoops == 1 ? "" : "s");
         },
     .valueX = kX + 45,
     .note = [](const Settings& s) { return s.restAfterLoops == 0 ? std::string() : std::string("with no press"); },
     .noteX = kX + 215},
    {.section = "switch",
     .key = "ignored-cue",
     .kind = KeptAs::OnOff,
     .low = 0,
     .high = 1,
     .field = SETTINGS_FIELD(ignoredCue),
     .hand = [](const Settings& s, platform::Handover& h) { h.ignoredCue = s.ignoredCue; },
     .page = 1,
     .label = "A press that does nothing",
     .y = kIgnoredY,
     .control = ControlKind::Radios,
     .firstId = kFirstMoreId + 10,
     .x = kX,
     .width = 170,
     .spacing = 180,
     .captions = kIgnoredCaptions,
     .enabled = ForASwitchUser},
    {.section = "switch",
     .key = "scan-sound",
     .kind = KeptAs::Name,
     .low = 0,
     .high = static_cast<int>(kScanSoundsOffered) - 1,
     .names = std::span(platform::kScanSoundNames, kScanSoundsOffered),
     .field = SETTINGS_FIELD(scanSound),
     .hand = [](const Settings& s, platform::Handover& h) { h.scanSound = s.scanSound; },
     .page = 1,
     .label = "As each button's turn begins",
     .y = kScanSoundY,
     .control = ControlKind::Radios,
     .firstId = kFirstScanSoundId,
     .x = kX,
     .width = 136,
     .spacing = 142,
     .captions = std::span(kScanSoundCaptions, kScanSoundsOffered),
     .enabled = ForASwitchUser},
    {.section = "sound",
     .key = "sound",
     .kind = KeptAs::OnOff,
     .field = SETTINGS_FIELD(soundOn),
     .label = "Sound",
     .y = kSoundY,
     .control = ControlKind::CheckBox,
     .firstId = kSoundId,
     .x = kX,
     .width = 60,
     .captions = kSoundCaption},
    {.section = "sound",
     .key = "volume",
     .kind = KeptAs::Number,
     .low = 0,
     .high = platform::kMaxVolume,
     .field = SETTINGS_FIELD(volumePercent),
     .hand = [](const Settings& s, platform::Handover& h) { h.volumePercent = s.soundOn ? s.volumePercent : 0; },
     .y = kSoundY,
     .control = ControlKind::Stepper,
     .firstId = kVolumeDownId,
     .x = kX + 170,
     .width = kSettingsSmall,
     .spacing = 120,
     .step = 10,
     .enabled = WithSound,
     .caption = "Volume",
     .captionX = kX + 80,
     .value = [](const Settings& s) { return std::to_string(s.volumePercent) + " %"; },
     .valueX = kX + 210},
    {.section = "feedback",
     .key = "address",
     .kind = KeptAs::Address,
     .text = &Settings::feedbackAddress,
     .hand = [](const Settings& s, platform::Handover& h) { h.feedbackAddress = s.feedbackAddress; },
     .label = "Feedback address",
     .y = kFeedbackY,
     .value =
         [](const Settings& s) {
             // An empty address stands for the suite's own, so the row has words to show even when
             // none was set.
             return s.feedbackAddress.empty() ? std::string("the suite's own") : s.feedbackAddress + " (the school's)";
         },
     .valueX = kX},
};

#undef SETTINGS_FIELD

}  // namespace

// A view of the static table, not a copy: it stays valid while the program runs.
std::span<const PreferenceRow> PreferenceRows() { return kRows; }

// Searches from the top and gives a pointer into the static table, which the caller must not free.
const PreferenceRow* FindPreference(const std::string& section, const std::string& key) {
    for (const PreferenceRow& row : kRows) {
        // The comparison is exact, upper and lower case included. A row must set both section and
        // key, because comparing a std::string with a null pointer is undefined.
        if (section == row.section && key == row.key) return &row;
    }
    return nullptr;
}

}  // namespace chooser
