// The scan sound: a tick or the caption spoken as each turn begins.
#include "shell/scan_sound.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/winapi.h"
#include "shell/switch.h"

namespace shell {
namespace {

struct ScanSoundState {
    ScanSound sound = ScanSound::Off;
    HWND pending = nullptr;  // the button whose turn has begun and is not yet sounded
    DWORD ownEndsAt = 0;     // when the sound this module played last ends
    bool ownPlayed = false;
};

ScanSoundState& State() {
    static ScanSoundState state;
    return state;
}

constexpr const char* kUnits[] = {"zero",     "one",     "two",     "three",     "four",     "five",    "six",
                                  "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
                                  "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
constexpr const char* kTens[] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};

// 0 to 999 in words, as a British pupil hears them: "one hundred and five".
std::string NumberWords(int n) {
    if (n < 20) return kUnits[n];
    if (n < 100) return std::string(kTens[n / 10]) + (n % 10 != 0 ? std::string(" ") + kUnits[n % 10] : "");
    std::string words = std::string(kUnits[n / 100]) + " hundred";
    if (n % 100 != 0) words += " and " + NumberWords(n % 100);
    return words;
}

const char* OperationWords(char sign) {
    switch (sign) {
    case '+': return "plus";
    case '-': return "minus";
    case 'x': return "times";
    case '/': return "divided by";
    default: return nullptr;
    }
}

// Captions a pupil would not hear right if they were read as they are written.
struct SpokenAs {
    const char* caption;
    const char* words;
};
constexpr SpokenAs kSpokenAs[] = {
    {"N.Ireland", "Northern Ireland"},
    {"U.S.A.", "U S A"},
    {"Washington DC", "Washington D C"},
    {"RETURN TO CHOOSER", "Return to Chooser"},
};

// A whole number of up to three digits at `text`, or -1; `end` after it.
int ReadNumber(const std::string& text, std::size_t& at) {
    int value = 0;
    std::size_t digits = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0 && digits < 4) {
        value = value * 10 + (text[at] - '0');
        ++at;
        ++digits;
    }
    return digits == 0 || digits > 3 ? -1 : value;
}

std::string Trimmed(const char* caption) {
    std::string text = caption != nullptr ? caption : "";
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A cue of another's (a pick's) still plays: a turn's sound waits for it or is left out.
// What plays is told by when it ends, as the sound service set it: the clock is not
// read again, so no millisecond passing in between can make our own words another's.
bool AnotherCuePlays(const ScanSoundState& state) {
    const DWORD endsAt = GetSoundEndTick();
    if (endsAt == 0) return false;
    return !state.ownPlayed || endsAt != state.ownEndsAt;
}

void Play(ScanSoundState& state, HWND button) {
    BOOL played = FALSE;
    if (state.sound == ScanSound::Tick) {
        played = PlaySoundA(kCueScanTick, nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
    } else {
        char caption[64] = {};
        GetWindowTextA(button, caption, sizeof caption);
        std::vector<std::string> cues;
        for (const std::string& piece : SpokenPieces(caption)) cues.push_back(SpeechCue(piece));
        std::vector<LPCSTR> names;
        for (const std::string& cue : cues) names.push_back(cue.c_str());
        played = PlaySoundSequenceA(names.data(), static_cast<int>(names.size()),
                                    SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
    }
    state.ownPlayed = played != FALSE;
    state.ownEndsAt = GetSoundEndTick();
}

}  // namespace

void SetScanSound(ScanSound sound) { State() = ScanSoundState{.sound = sound}; }

ScanSound CurrentScanSound() { return State().sound; }

ScanSound HandedScanSound() {
    GAMEPREFERENCES p;
    GetGamePreferences(&p);
    if (p.scanSound == 1) return ScanSound::Tick;
    if (p.scanSound == 2) return ScanSound::Speak;
    return ScanSound::Off;
}

std::vector<std::string> SpokenPieces(const char* caption) {
    const std::string text = Trimmed(caption);
    if (text.empty()) return {};
    std::size_t at = 0;
    const int first = ReadNumber(text, at);
    if (first >= 0 && at == text.size()) return {NumberWords(first)};
    // A sum as the pairs games write it: "12 / 3", " 7 + 5", "100+  1".
    if (first >= 0) {
        while (at < text.size() && text[at] == ' ') ++at;
        const char* operation = at < text.size() ? OperationWords(text[at]) : nullptr;
        std::size_t rest = at + 1;
        while (rest < text.size() && text[rest] == ' ') ++rest;
        const int second = ReadNumber(text, rest);
        if (operation != nullptr && rest > at + 1 && second >= 0 && rest == text.size()) {
            return {NumberWords(first), operation, NumberWords(second)};
        }
    }
    for (const SpokenAs& spoken : kSpokenAs) {
        if (text == spoken.caption) return {spoken.words};
    }
    return {text};
}

std::string SpokenPhrase(const char* caption) {
    std::string phrase;
    for (const std::string& piece : SpokenPieces(caption)) phrase += (phrase.empty() ? "" : " ") + piece;
    return phrase;
}

std::string SpeechKey(const std::string& piece) {
    std::string key;
    bool gap = false;
    for (const char c : piece) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", byte);
            key += hex;
            gap = false;
        } else if (std::isalnum(byte) != 0) {
            if (gap && !key.empty()) key += '-';
            key += static_cast<char>(std::tolower(byte));
            gap = false;
        } else {
            gap = true;
        }
    }
    return key;
}

std::string SpeechCue(const std::string& piece) { return "Sounds\\speech\\" + SpeechKey(piece) + ".wav"; }

void SoundTheTurn(const Switch& s, const BoardView& view, const ScanStep& step) {
    ScanSoundState& state = State();
    if (state.sound == ScanSound::Off) return;
    if (TurnBegins(step, *s.scanner)) {
        state.pending = view.button(view.board, step.column, step.item);  // its turn begins
    } else if (step.action == Blink::None) {
        state.pending = nullptr;  // the turn is over, or nothing is in turn
    }
    if (state.pending == nullptr) return;
    if (AnotherCuePlays(state)) {
        if (state.sound == ScanSound::Tick) state.pending = nullptr;  // a tick late would mark nothing
        return;
    }
    HWND button = state.pending;
    state.pending = nullptr;
    Play(state, button);
}

}  // namespace shell
