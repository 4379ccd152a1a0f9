// The launcher's handover: the GAMES_* preference variables, read and written.
#include "platform/handover.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/report.h"
#include "platform/winapi.h"

namespace platform {
namespace {

constexpr const char* kAllVariables[] = {kDisplayVariable,  kScanningVariable,    kBlinksVariable, kScanStepVariable,
                                         kSwitchGuardVariable, kVolumeVariable, kFeedbackVariable};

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
}
