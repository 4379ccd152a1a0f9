// The launcher's handover: the GAMES_* preference variables, read and written.
#include "platform/handover.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>

#include "platform/report.h"
#include "platform/winapi.h"

namespace platform {
namespace {

constexpr const char* kAllVariables[] = {
    kDisplayVariable,    kScanningVariable,     kBlinksVariable,        kScanStepVariable, kSwitchGuardVariable,
    kVolumeVariable,     kFeedbackVariable,     kContinentsVariable,    kPairsVariable,    kBiggestFirstVariable,
    kBiggestSecondVariable, kSumsVariable,      kTablesVariable,        kTargetVariable};

struct ModeName {
    DisplayMode mode;
    const char* name;
};
constexpr ModeName kModeNames[] = {
    {DisplayMode::AsOpened, "window"}, {DisplayMode::Maximised, "maximised"}, {DisplayMode::Fullscreen, "fullscreen"}};

// A whole decimal number from `low` to `high`, or nothing.
std::optional<int> WholeNumber(const char* text, int low, int high) {
    if (text == nullptr || *text < '0' || *text > '9') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) return std::nullopt;
    return static_cast<int>(value);
}

// Reads one number variable into `field`; a value set but out of range is reported.
void ReadNumber(const Lookup& lookup, const char* variable, int low, int high, const char* what, int* field) {
    const char* text = lookup(variable);
    if (text == nullptr || text[0] == '\0') return;
    if (auto value = WholeNumber(text, low, high)) {
        *field = *value;
    } else {
        Report("%s=\"%s\" is not %s from %d to %d; ignored", variable, text, what, low, high);
    }
}

// Reads one variable that must be one of `values` into `field`; others are reported.
template <std::size_t N>
void ReadOneOf(const Lookup& lookup, const char* variable, const int (&values)[N], const char* what, int* field) {
    const char* text = lookup(variable);
    if (text == nullptr || text[0] == '\0') return;
    const auto value = WholeNumber(text, 0, values[N - 1]);
    for (int v : values) {
        if (value && *value == v) {
            *field = v;
            return;
        }
    }
    std::string list;
    for (std::size_t i = 0; i < N; ++i) list += (i == 0 ? "" : i + 1 == N ? " or " : ", ") + std::to_string(values[i]);
    Report("%s=\"%s\" is not %s (%s); ignored", variable, text, what, list.c_str());
}

// The items of a comma-separated list, each passed to `item`, which gives its bit or 0.
// A list with an item that is not understood, or an empty one, gives 0.
template <typename Item>
unsigned ReadList(const char* text, Item item) {
    unsigned bits = 0;
    std::string rest = text;
    while (true) {
        const std::size_t comma = rest.find(',');
        const unsigned bit = item(rest.substr(0, comma));
        if (bit == 0) return 0;
        bits |= bit;
        if (comma == std::string::npos) return bits;
        rest.erase(0, comma + 1);
    }
}

void ReadContinents(const Lookup& lookup, unsigned* field) {
    const char* text = lookup(kContinentsVariable);
    if (text == nullptr || text[0] == '\0') return;
    const unsigned bits = ReadList(text, [](const std::string& name) {
        for (std::size_t i = 0; i < std::size(kContinentNames); ++i) {
            if (name == kContinentNames[i]) return 1u << i;
        }
        return 0u;
    });
    if (bits != 0) {
        *field = bits;
    } else {
        Report("%s=\"%s\" is not a list of all-but-easy, africa, america, europe and asia; ignored",
               kContinentsVariable, text);
    }
}

void ReadTables(const Lookup& lookup, unsigned* field) {
    const char* text = lookup(kTablesVariable);
    if (text == nullptr || text[0] == '\0') return;
    const unsigned bits = ReadList(text, [](const std::string& number) {
        const auto table = WholeNumber(number.c_str(), kMinTable, kMaxTable);
        return table ? TableBit(*table) : 0u;
    });
    if (bits != 0) {
        *field = bits;
    } else {
        Report("%s=\"%s\" is not a list of times tables from %d to %d; ignored", kTablesVariable, text, kMinTable,
               kMaxTable);
    }
}

std::string ContinentList(unsigned bits) {
    std::string list;
    for (std::size_t i = 0; i < std::size(kContinentNames); ++i) {
        if ((bits & (1u << i)) == 0) continue;
        if (!list.empty()) list += ',';
        list += kContinentNames[i];
    }
    return list;
}

std::string TableList(unsigned bits) {
    std::string list;
    for (int table = kMinTable; table <= kMaxTable; ++table) {
        if ((bits & TableBit(table)) == 0) continue;
        if (!list.empty()) list += ',';
        list += std::to_string(table);
    }
    return list;
}

struct HandoverState {
    bool read = false;
    Handover handover;
};
HandoverState& State() {
    static HandoverState state;
    return state;
}

const char* Environment(const char* name) { return std::getenv(name); }

}  // namespace

const char* DisplayModeName(DisplayMode mode) {
    for (const ModeName& m : kModeNames) {
        if (m.mode == mode) return m.name;
    }
    return "window";
}

bool ParseDisplayMode(const std::string& text, DisplayMode* mode) {
    for (const ModeName& m : kModeNames) {
        if (text == m.name) {
            *mode = m.mode;
            return true;
        }
    }
    return false;
}

SetupChoices SwitchUserChoices() {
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
    if (address.size() < 3 || address.size() > kMaxFeedbackAddressLength) return false;
    for (char c : address) {
        if (c <= ' ' || c > '~') return false;
    }
    const std::size_t at = address.find('@');
    return at != std::string::npos && at != 0 && at != address.size() - 1;
}

Handover ReadHandover(const Lookup& lookup) {
    Handover h;
    if (const char* text = lookup(kDisplayVariable); text != nullptr && text[0] != '\0') {
        if (!ParseDisplayMode(text, &h.display)) {
            Report("%s=\"%s\" is not window, maximised or fullscreen; ignored", kDisplayVariable, text);
        }
    }
    if (const char* text = lookup(kScanningVariable); text != nullptr && text[0] != '\0') {
        if (std::strcmp(text, "on") == 0) {
            h.scanningOn = true;
        } else if (std::strcmp(text, "off") != 0) {
            Report("%s=\"%s\" is not on or off; ignored", kScanningVariable, text);
        }
    }
    ReadNumber(lookup, kBlinksVariable, kMinBlinks, kMaxBlinks, "a blink count", &h.blinkCount);
    ReadNumber(lookup, kScanStepVariable, kMinScanStepMs, kMaxScanStepMs, "a scan step in ms", &h.scanStepMs);
    ReadNumber(lookup, kSwitchGuardVariable, 0, kMaxSwitchGuardMs, "a switch guard in ms", &h.switchGuardMs);
    ReadNumber(lookup, kVolumeVariable, 0, kMaxVolume, "a volume", &h.volumePercent);
    if (const char* text = lookup(kFeedbackVariable); text != nullptr && text[0] != '\0') {
        if (ValidFeedbackAddress(text)) {
            h.feedbackAddress = text;
        } else {
            Report("%s=\"%s\" is not an address of up to %d characters; ignored", kFeedbackVariable, text,
                   kMaxFeedbackAddressLength);
        }
    }
    SetupChoices& c = h.choices;
    ReadContinents(lookup, &c.continents);
    ReadOneOf(lookup, kPairsVariable, kPairCounts, "a number of pairs", &c.pairCount);
    ReadOneOf(lookup, kBiggestFirstVariable, kNumberLimits, "a biggest number", &c.biggestFirst);
    ReadOneOf(lookup, kBiggestSecondVariable, kNumberLimits, "a biggest number", &c.biggestSecond);
    ReadOneOf(lookup, kSumsVariable, kSumCounts, "a number of sums", &c.sumCount);
    ReadTables(lookup, &c.tables);
    ReadNumber(lookup, kTargetVariable, kMinTarget, kMaxTarget, "a target", &c.target);
    return h;
}

std::vector<std::string> HandoverEnvironment(const Handover& h) {
    const Handover unset;
    std::vector<std::string> entries;
    auto add = [&entries](const char* name, const std::string& value) {
        entries.push_back(std::string(name) + "=" + value);
    };
    if (h.display != unset.display) add(kDisplayVariable, DisplayModeName(h.display));
    if (h.scanningOn) add(kScanningVariable, "on");
    if (h.blinkCount != unset.blinkCount) add(kBlinksVariable, std::to_string(h.blinkCount));
    if (h.scanStepMs != unset.scanStepMs) add(kScanStepVariable, std::to_string(h.scanStepMs));
    if (h.switchGuardMs != unset.switchGuardMs) add(kSwitchGuardVariable, std::to_string(h.switchGuardMs));
    if (h.volumePercent != unset.volumePercent) add(kVolumeVariable, std::to_string(h.volumePercent));
    if (!h.feedbackAddress.empty()) add(kFeedbackVariable, h.feedbackAddress);
    const SetupChoices& c = h.choices;
    if (c.continents != 0) add(kContinentsVariable, ContinentList(c.continents));
    if (c.pairCount != 0) add(kPairsVariable, std::to_string(c.pairCount));
    if (c.biggestFirst != 0) add(kBiggestFirstVariable, std::to_string(c.biggestFirst));
    if (c.biggestSecond != 0) add(kBiggestSecondVariable, std::to_string(c.biggestSecond));
    if (c.sumCount != 0) add(kSumsVariable, std::to_string(c.sumCount));
    if (c.tables != 0) add(kTablesVariable, TableList(c.tables));
    if (c.target != 0) add(kTargetVariable, std::to_string(c.target));
    return entries;
}

bool IsHandoverEntry(const char* entry) {
    if (entry == nullptr) return false;
    for (const char* name : kAllVariables) {
        const std::size_t n = std::strlen(name);
        if (std::strncmp(entry, name, n) == 0 && entry[n] == '=') return true;
    }
    return false;
}

const Handover& CurrentHandover() {
    HandoverState& state = State();
    if (!state.read) {
        state.handover = ReadHandover(Environment);
        state.read = true;
    }
    return state.handover;
}

void ResetHandover() { State() = HandoverState{}; }

Pcm ScaledPcm(const Pcm& pcm, int percent) {
    Pcm scaled;
    scaled.samples.reserve(pcm.samples.size());
    for (std::int16_t sample : pcm.samples) {
        scaled.samples.push_back(static_cast<std::int16_t>(sample * percent / kMaxVolume));
    }
    return scaled;
}

void PlayAtVolume(const Pcm& pcm) {
    const int volume = CurrentHandover().volumePercent;
    if (volume >= kMaxVolume) {
        CurrentBackend().PlayPcm(pcm);
    } else if (volume <= 0) {
        CurrentBackend().PlayPcm(Pcm{});  // sound off: what played stops, nothing starts
    } else {
        CurrentBackend().PlayPcm(ScaledPcm(pcm, volume));
    }
}

}  // namespace platform

void GetGamePreferences(GAMEPREFERENCES* preferences) {
    if (preferences == nullptr) return;
    const platform::Handover& h = platform::CurrentHandover();
    *preferences = GAMEPREFERENCES{};
    preferences->scanningOn = h.scanningOn ? TRUE : FALSE;
    preferences->blinkCount = h.scanningOn ? h.blinkCount : 0;
    preferences->scanStepMs = static_cast<UINT>(h.scanStepMs);
    preferences->switchGuardMs = static_cast<UINT>(h.switchGuardMs);
    std::strncpy(preferences->feedbackAddress, h.feedbackAddress.c_str(), sizeof preferences->feedbackAddress - 1);
    if (!h.scanningOn) return;
    const platform::SetupChoices c = platform::WithSwitchUserChoices(h.choices);
    preferences->continents = c.continents;
    preferences->pairCount = c.pairCount;
    preferences->biggestFirst = c.biggestFirst;
    preferences->biggestSecond = c.biggestSecond;
    preferences->sumCount = c.sumCount;
    preferences->tables = c.tables;
    preferences->target = c.target;
}
