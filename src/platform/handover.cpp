// The launcher's handover: the GAMES_* preference variables, read and written.
#include "platform/handover.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <span>
#include <string>

#include "platform/report.h"
#include "platform/winapi.h"

namespace platform {
namespace {

// ---- The table: one row a variable ---------------------------------------------------

// How a variable's text is read.
enum class Kind {
    OnOff,       // "on" or "off": 1 or 0
    Name,        // one of `names`: its index
    Number,      // a whole number from `low` to `high`
    OneOf,       // one of `values`
    NameList,    // a comma-separated list of `names`: bit i for names[i]
    NumberList,  // a comma-separated list of numbers from `low` to `high`: bit n for n
    Address,     // a feedback address (ValidFeedbackAddress), into `text`
    PipeEnd,     // a descriptor number from 3 that names the write end of an open pipe
};

// The field a row fills (a row of kind Address has none).
using Field = IntField<Handover>;
#define HANDOVER_FIELD(member) GAMES_INT_FIELD(Handover, member)

// Which members count depends on `kind`, and nothing checks that a row has them. A Number,
// NumberList, OneOf or Address row needs `what`, since Expected builds a string from it, and a
// OneOf row needs at least one value, since ValueOf takes the last one.
struct Row {
    const char* variable = nullptr;
    Kind kind = Kind::Number;
    const char* what = nullptr;  // the words of its message: "GAMES_X="..." is not <what>; ignored"
    Field field = {};
    // For a NumberList `high` may be 31 at most, as each number becomes a bit of an unsigned.
    int low = 0;  // Number, NumberList
    int high = 0;
    std::span<const int> values = {};         // OneOf
    std::span<const char* const> names = {};  // Name, NameList
    std::string Handover::*text = nullptr;    // Address
};

// What a game started by hand has: a row writes only what differs from it.
const Handover kUnset{};

// The order of the rows is the order in which variables are read and reported, and that of the
// entries and names handed out by HandoverEnvironment and HandoverVariables.
const Row kRows[] = {
    {.variable = kDisplayVariable, .kind = Kind::Name, .field = HANDOVER_FIELD(display), .names = kDisplayModeNames},
    {.variable = kScanningVariable, .kind = Kind::OnOff, .field = HANDOVER_FIELD(scanningOn)},
    {.variable = kBlinksVariable,
     .kind = Kind::Number,
     .what = "a blink count",
     .field = HANDOVER_FIELD(blinkCount),
     .low = kMinBlinks,
     .high = kMaxBlinks},
    {.variable = kScanStepVariable,
     .kind = Kind::Number,
     .what = "a scan step in ms",
     .field = HANDOVER_FIELD(scanStepMs),
     .low = kMinScanStepMs,
     .high = kMaxScanStepMs},
    {.variable = kSwitchGuardVariable,
     .kind = Kind::Number,
     .what = "a switch guard in ms",
     .field = HANDOVER_FIELD(switchGuardMs),
     .low = 0,
     .high = kMaxSwitchGuardMs},
    {.variable = kVolumeVariable,
     .kind = Kind::Number,
     .what = "a volume",
     .field = HANDOVER_FIELD(volumePercent),
     .low = 0,
     .high = kMaxVolume},
    {.variable = kHighlightVariable, .kind = Kind::Name, .field = HANDOVER_FIELD(highlight), .names = kHighlightNames},
    {.variable = kHighlightColourVariable,
     .kind = Kind::Name,
     .field = HANDOVER_FIELD(highlightColour),
     .names = kHighlightColourNames},
    {.variable = kHighlightWidthVariable,
     .kind = Kind::Number,
     .what = "a frame width",
     .field = HANDOVER_FIELD(highlightWidth),
     .low = kMinHighlightWidth,
     .high = kMaxHighlightWidth},
    {.variable = kScanSoundVariable, .kind = Kind::Name, .field = HANDOVER_FIELD(scanSound), .names = kScanSoundNames},
    {.variable = kSwitchesVariable,
     .kind = Kind::Number,
     .what = "a number of switches",
     .field = HANDOVER_FIELD(switches),
     .low = kMinSwitches,
     .high = kMaxSwitches},
    {.variable = kHoldVariable,
     .kind = Kind::Number,
     .what = "a hold time in ms",
     .field = HANDOVER_FIELD(holdMs),
     .low = 0,
     .high = kMaxHoldMs},
    {.variable = kCountOnReleaseVariable, .kind = Kind::OnOff, .field = HANDOVER_FIELD(countOnRelease)},
    {.variable = kFirstTurnVariable,
     .kind = Kind::Number,
     .what = "a number of extra steps",
     .field = HANDOVER_FIELD(firstTurnSteps),
     .low = 0,
     .high = kMaxFirstTurnSteps},
    {.variable = kRestVariable,
     .kind = Kind::Number,
     .what = "a number of passes",
     .field = HANDOVER_FIELD(restAfterLoops),
     .low = 0,
     .high = kMaxRestAfterLoops},
    {.variable = kIgnoredCueVariable, .kind = Kind::OnOff, .field = HANDOVER_FIELD(ignoredCue)},
    {.variable = kFeedbackVariable, .kind = Kind::Address, .what = "an address", .text = &Handover::feedbackAddress},
    {.variable = kContinentsVariable,
     .kind = Kind::NameList,
     .field = HANDOVER_FIELD(choices.continents),
     .names = kContinentNames},
    {.variable = kPairsVariable,
     .kind = Kind::OneOf,
     .what = "a number of pairs",
     .field = HANDOVER_FIELD(choices.pairCount),
     .values = kPairCounts},
    {.variable = kBiggestFirstVariable,
     .kind = Kind::OneOf,
     .what = "a biggest number",
     .field = HANDOVER_FIELD(choices.biggestFirst),
     .values = kNumberLimits},
    {.variable = kBiggestSecondVariable,
     .kind = Kind::OneOf,
     .what = "a biggest number",
     .field = HANDOVER_FIELD(choices.biggestSecond),
     .values = kNumberLimits},
    {.variable = kSumsVariable,
     .kind = Kind::OneOf,
     .what = "a number of sums",
     .field = HANDOVER_FIELD(choices.sumCount),
     .values = kSumCounts},
    {.variable = kTablesVariable,
     .kind = Kind::NumberList,
     .what = "a list of times tables",
     .field = HANDOVER_FIELD(choices.tables),
     .low = kMinTable,
     .high = kMaxTable},
    {.variable = kTargetVariable,
     .kind = Kind::Number,
     .what = "a target",
     .field = HANDOVER_FIELD(choices.target),
     .low = kMinTarget,
     .high = kMaxTarget},
    {.variable = kRecordFdVariable, .kind = Kind::PipeEnd, .field = HANDOVER_FIELD(recordFd)},
};
#undef HANDOVER_FIELD

// ---- Reading and writing one value ----------------------------------------------------

// A whole decimal number from `low` to `high`, or nothing.
std::optional<int> WholeNumber(const char* text, int low, int high) {
    // strtol would skip leading blanks and take a sign. Asking for a digit first refuses " 5",
    // "+5", "-5" and an empty text, so a value is never negative.
    if (text == nullptr || *text < '0' || *text > '9') return std::nullopt;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would spoil
    // a good number.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // `end` must have reached the terminator, which refuses "5x". The range is checked while the
    // value is still a long, so the cast below cannot cut anything off.
    if (errno != 0 || *end != '\0' || value < low || value > high) return std::nullopt;
    return static_cast<int>(value);
}

// Only a pipe open for writing: a number that happens to name another file (a stale
// variable, a typo) must not get anything written into it.
bool IsPipeWriteEnd(int fd) {
    struct stat info {};
    const int flags = fcntl(fd, F_GETFL);
    // A closed descriptor gives negative flags and stops the test there. A descriptor open for
    // both reading and writing is refused as well, since its access mode is not O_WRONLY.
    return flags >= 0 && (flags & O_ACCMODE) == O_WRONLY && fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode);
}

// "a, b or c" (`last` "or" or "and").
template <typename T, typename Text>
std::string Listed(std::span<const T> items, const char* last, Text text) {
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The first item is tested before the last, so a list of one is just that item. Two items
        // give "a or b".
        list += (i == 0 ? "" : i + 1 == items.size() ? std::string(" ") + last + " " : ", ") + text(items[i]);
    }
    return list;
}
std::string NameText(const char* name) { return name; }
std::string NumberText(int n) { return std::to_string(n); }

// The items of a comma-separated list, each passed to `item`, which gives its bit or 0.
// A list with an item that is not understood, or an empty one, gives 0.
template <typename Item>
unsigned ReadList(const char* text, Item item) {
    // For the numbers "2,5,10" the bits are 4, 32 and 1024, together 1060. A number given twice
    // sets the same bit again and does no harm.
    unsigned bits = 0;
    std::string rest = text;
    while (true) {
        const std::size_t comma = rest.find(',');
        // Without a comma, `comma` is npos and substr takes all that is left. After a closing
        // comma, as in "2,5,", an empty item is left, which makes the whole number list invalid.
        // Blanks are not trimmed, so "2, 5" is refused too.
        const unsigned bit = item(rest.substr(0, comma));
        if (bit == 0) return 0;
        bits |= bit;
        if (comma == std::string::npos) return bits;
        rest.erase(0, comma + 1);
    }
}

// The value `text` gives the row's field, or nothing when it is not one of the row's.
std::optional<int> ValueOf(const Row& row, const char* text) {
    switch (row.kind) {
    case Kind::OnOff:
        if (std::strcmp(text, "on") == 0) return 1;
        if (std::strcmp(text, "off") == 0) return 0;
        return std::nullopt;
    case Kind::Name:
        // The index of the name is the value stored, so reordering a table of names changes what
        // the stored numbers mean. Case and blanks must match exactly.
        for (std::size_t i = 0; i < row.names.size(); ++i) {
            if (std::strcmp(text, row.names[i]) == 0) return static_cast<int>(i);
        }
        return std::nullopt;
    case Kind::Number: return WholeNumber(text, row.low, row.high);
    case Kind::OneOf: {
        // The last value is the upper limit, so `values` must have its largest number at the end;
        // one after a larger number would still be found, but one above the last would be refused.
        const auto value = WholeNumber(text, 0, row.values.back());
        for (int v : row.values) {
            if (value && *value == v) return v;
        }
        return std::nullopt;
    }
    case Kind::NameList:
    case Kind::NumberList: {
        // One lambda serves both kinds of list; 0 tells ReadList that the item is unknown.
        const unsigned bits = ReadList(text, [&row](const std::string& item) {
            if (row.kind == Kind::NumberList) {
                const auto n = WholeNumber(item.c_str(), row.low, row.high);
                return n ? 1u << *n : 0u;
            }
            for (std::size_t i = 0; i < row.names.size(); ++i) {
                if (item == row.names[i]) return 1u << i;
            }
            return 0u;
        });
        // No valid list gives 0, which leaves 0 free to mean "not chosen" in
        // WithSwitchUserChoices.
        if (bits == 0) return std::nullopt;
        return static_cast<int>(bits);
    }
    case Kind::PipeEnd: {
        // 0, 1 and 2 are standard input, output and error, never a pipe meant for this.
        const auto fd = WholeNumber(text, 3, 65535);
        if (fd && IsPipeWriteEnd(*fd)) return fd;
        return std::nullopt;
    }
    // ReadRow deals with addresses itself, as they fill a string and have no int value.
    case Kind::Address: break;
    }
    return std::nullopt;
}

// What a value of the row must be, as its message says it.
std::string Expected(const Row& row) {
    switch (row.kind) {
    case Kind::OnOff: return "on or off";
    case Kind::Name: return Listed(row.names, "or", NameText);
    case Kind::Number:
    case Kind::NumberList:
        // For a NumberList the range is that of each number in the list, not of the list's length.
        return std::string(row.what) + " from " + std::to_string(row.low) + " to " + std::to_string(row.high);
    case Kind::OneOf: return std::string(row.what) + " (" + Listed(row.values, "or", NumberText) + ")";
    case Kind::NameList: return "a list of " + Listed(row.names, "and", NameText);
    case Kind::PipeEnd: return "the write end of an open pipe";
    case Kind::Address:
        return std::string(row.what) + " of up to " + std::to_string(kMaxFeedbackAddressLength) + " characters";
    }
    return {};
}

// Reads the row's variable into `h`; a value set but not valid is reported.
void ReadRow(const Row& row, const Lookup& lookup, Handover& h) {
    const char* text = lookup(row.variable);
    // Unset and empty are the same: the field keeps its default and nothing is reported.
    if (text == nullptr || text[0] == '\0') return;
    if (row.kind == Kind::Address) {
        if (ValidFeedbackAddress(text)) {
            h.*row.text = text;
            return;
        }
    } else if (const auto value = ValueOf(row, text)) {
        row.field.set(h, *value);
        return;
    }
    // Reached by every kind when the text was refused. `h` has not been touched by then, so the
    // default stays in force.
    Report("%s=\"%s\" is not %s; ignored", row.variable, text, Expected(row).c_str());
}

// The row's value in `h` as its variable spells it, or nothing when it is a game's
// started by hand.
std::optional<std::string> WrittenValue(const Row& row, const Handover& h) {
    if (row.kind == Kind::Address) {
        if (h.*row.text == kUnset.*row.text) return std::nullopt;
        return h.*row.text;
    }
    const int value = row.field.get(h);
    // A default is left out, and ReadHandover gives the same default for a variable that is not
    // there, so writing and reading back agree. It also means that changing a default in Handover
    // changes what a missing entry stands for.
    if (value == row.field.get(kUnset)) return std::nullopt;
    switch (row.kind) {
    case Kind::OnOff: return value != 0 ? "on" : "off";
    // `value` must be an index within `names`. ReadRow stores no other, and code that fills a
    // Handover itself has to keep to that; the same goes for the bits of a NameList.
    case Kind::Name: return row.names[static_cast<std::size_t>(value)];
    case Kind::NameList:
    case Kind::NumberList: {
        std::string list;
        // Bits are taken from the lowest up, so a list read as "10,2,5" is written as "2,5,10".
        for (int bit = 0; bit < 32; ++bit) {
            if ((static_cast<unsigned>(value) & (1u << bit)) == 0) continue;
            if (!list.empty()) list += ',';
            list += row.kind == Kind::NameList ? row.names[static_cast<std::size_t>(bit)] : std::to_string(bit);
        }
        return list;
    }
    // Number, OneOf and PipeEnd, in the plain decimal form that WholeNumber reads.
    default: return std::to_string(value);
    }
}

struct HandoverState {
    bool read = false;
    Handover handover;
};
HandoverState& State() {
    // Built on the first call, so it can be used whatever the order in which other static objects
    // are set up.
    static HandoverState state;
    return state;
}

const char* Environment(const char* name) { return std::getenv(name); }

}  // namespace

const char* DisplayModeName(DisplayMode mode) {
    // A negative mode becomes a huge index here, so the one comparison below catches values out of
    // range on both sides and gives the first name.
    const auto index = static_cast<std::size_t>(mode);
    return index < std::size(kDisplayModeNames) ? kDisplayModeNames[index] : kDisplayModeNames[0];
}

bool ParseDisplayMode(const std::string& text, DisplayMode* mode) {
    // When no name matches, `*mode` is left as it was. The position in the table is taken as the
    // enum's value, so the two must be in the same order.
    for (std::size_t i = 0; i < std::size(kDisplayModeNames); ++i) {
        if (text == kDisplayModeNames[i]) {
            *mode = static_cast<DisplayMode>(i);
            return true;
        }
    }
    return false;
}

SetupChoices SwitchUserChoices() {
    // Each field must be something other than 0, because WithSwitchUserChoices takes 0 as "not
    // chosen" and fills it from here.
    SetupChoices c;
    c.continents = kAllContinents;
    c.pairCount = 20;
    c.biggestFirst = 10;
    c.biggestSecond = 10;
    c.sumCount = 32;
    c.tables = TableBit(2) | TableBit(5) | TableBit(10);
    c.target = 9;
    return c;
}

SetupChoices WithSwitchUserChoices(const SetupChoices& handed) {
    const SetupChoices defaults = SwitchUserChoices();
    // Each field is filled on its own: if only a target of 7 was handed over, it stays 7 and the
    // pair count becomes 20, the sum count 32 and so on.
    SetupChoices c = handed;
    if (c.continents == 0) c.continents = defaults.continents;
    if (c.pairCount == 0) c.pairCount = defaults.pairCount;
    if (c.biggestFirst == 0) c.biggestFirst = defaults.biggestFirst;
    if (c.biggestSecond == 0) c.biggestSecond = defaults.biggestSecond;
    if (c.sumCount == 0) c.sumCount = defaults.sumCount;
    if (c.tables == 0) c.tables = defaults.tables;
    if (c.target == 0) c.target = defaults.target;
    return c;
}

bool ValidFeedbackAddress(const std::string& address) {
    // Three characters are the least that can have one on each side of the "@".
    if (address.size() < 3 || address.size() > kMaxFeedbackAddressLength) return false;
    for (char c : address) {
        // Bars blanks, control characters and everything outside ASCII: where char is signed such
        // bytes are negative and fail the first test, otherwise they fail the second.
        if (c <= ' ' || c > '~') return false;
    }
    const std::size_t at = address.find('@');
    // Only the first "@" is looked at, and it may be neither the first nor the last character.
    return at != std::string::npos && at != 0 && at != address.size() - 1;
}

Handover ReadHandover(const Lookup& lookup) {
    Handover h;
    // `h` starts with the defaults and the rows do not depend on each other, so one refused value
    // does not keep the others from being read.
    for (const Row& row : kRows) ReadRow(row, lookup, h);
    return h;
}

std::vector<std::string> HandoverEnvironment(const Handover& h) {
    std::vector<std::string> entries;
    for (const Row& row : kRows) {
        // The "NAME=value" form of an environment entry, which IsHandoverEntry recognises. A
        // Handover with nothing but defaults gives an empty list.
        if (const auto value = WrittenValue(row, h)) entries.push_back(std::string(row.variable) + "=" + *value);
    }
    return entries;
}

bool IsHandoverEntry(const char* entry) {
    if (entry == nullptr) return false;
    for (const Row& row : kRows) {
        const std::size_t n = std::strlen(row.variable);
        // The "=" must follow at once, or a longer name that begins with this one would match too.
        // Reading entry[n] stays within the string, as its first n characters have just been found
        // equal.
        if (std::strncmp(entry, row.variable, n) == 0 && entry[n] == '=') return true;
    }
    return false;
}

std::vector<const char*> HandoverVariables() {
    std::vector<const char*> names;
    // All variables of the table, set or not. The pointers are the table's own and are not to be
    // freed.
    for (const Row& row : kRows) names.push_back(row.variable);
    return names;
}

const Handover& CurrentHandover() {
    HandoverState& state = State();
    // The environment is read on the first call only, so a refused value is reported once and not
    // at each use. Changes made to it later go unseen until ResetHandover.
    if (!state.read) {
        state.handover = ReadHandover(Environment);
        state.read = true;
    }
    return state.handover;
}

// Assigns into the same object, so a reference from CurrentHandover stays valid but shows the
// defaults until the next call reads the environment again.
void ResetHandover() { State() = HandoverState{}; }

Pcm ScaledPcm(const Pcm& pcm, int percent) {
    Pcm scaled;
    scaled.samples.reserve(pcm.samples.size());
    for (std::int16_t sample : pcm.samples) {
        // Multiplies before dividing: in whole numbers percent / kMaxVolume would be 0 for
        // anything below full volume. The product is an int, so it does not overflow the 16 bits
        // of a sample, and with a percent from 0 to kMaxVolume the result fits them again.
        scaled.samples.push_back(static_cast<std::int16_t>(sample * percent / kMaxVolume));
    }
    return scaled;
}

void PlayAtVolume(const Pcm& pcm) {
    const int volume = CurrentHandover().volumePercent;
    // At full volume the samples go out as they are, with no copy made.
    if (volume >= kMaxVolume) {
        CurrentBackend().PlayPcm(pcm);
    } else if (volume <= 0) {
        CurrentBackend().PlayPcm(Pcm{});  // sound off: what played stops, nothing starts
    } else {
        // The scaled copy lives only until PlayPcm returns.
        CurrentBackend().PlayPcm(ScaledPcm(pcm, volume));
    }
}

}  // namespace platform

void GetGamePreferences(GAMEPREFERENCES* preferences) {
    if (preferences == nullptr) return;
    const platform::Handover& h = platform::CurrentHandover();
    *preferences = GAMEPREFERENCES{};
    preferences->scanningOn = h.scanningOn ? TRUE : FALSE;
    // With scanning off the count is 0, whatever the variable said.
    preferences->blinkCount = h.scanningOn ? h.blinkCount : 0;
    preferences->scanStepMs = static_cast<UINT>(h.scanStepMs);
    preferences->switchGuardMs = static_cast<UINT>(h.switchGuardMs);
    preferences->highlightFrame = h.highlight == 1 ? TRUE : FALSE;
    // The handover counts colours from 0 and the preferences from 1, so index 2 is passed on as 3.
    preferences->highlightColour = h.highlightColour + 1;
    preferences->highlightWidth = h.highlightWidth;
    preferences->scanSound = h.scanSound;
    preferences->switches = h.switches;
    preferences->holdMs = static_cast<UINT>(h.holdMs);
    preferences->countOnRelease = h.countOnRelease ? TRUE : FALSE;
    preferences->firstTurnSteps = h.firstTurnSteps;
    preferences->restAfterLoops = h.restAfterLoops;
    preferences->ignoredCue = h.ignoredCue ? TRUE : FALSE;
    // A negative descriptor means there is none and is passed on as 0. That cannot be mistaken for
    // a real one, since ValueOf accepts them from 3 only.
    preferences->recordFd = h.recordFd >= 0 ? h.recordFd : 0;
    // Copies at most one byte less than the field holds. The struct was zeroed above, so the last
    // byte stays 0 and ends even an address that had to be cut.
    std::strncpy(preferences->feedbackAddress, h.feedbackAddress.c_str(), sizeof preferences->feedbackAddress - 1);
    // Without scanning the choices below stay 0, even when their variables were set.
    if (!h.scanningOn) return;
    // With scanning on, gaps are filled, so the game starts with usable choices when only some of
    // the variables were given.
    const platform::SetupChoices c = platform::WithSwitchUserChoices(h.choices);
    preferences->continents = c.continents;
    preferences->pairCount = c.pairCount;
    preferences->biggestFirst = c.biggestFirst;
    preferences->biggestSecond = c.biggestSecond;
    preferences->sumCount = c.sumCount;
    preferences->tables = c.tables;
    preferences->target = c.target;
}
