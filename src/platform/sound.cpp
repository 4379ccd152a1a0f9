// PlaySoundA: the sound service. A cue file is found, decoded once, converted to
// the device format and handed to the backend, which cuts off what still plays.
//
// The call never blocks: without SND_ASYNC the sound still plays in the
// background (the programs always ask for SND_ASYNC anyway). Decoding is bounded
// (cue_decode.h), so a first play costs at most a few milliseconds, and later
// plays come from a cache of bounded size.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "platform/backend.h"
#include "platform/core.h"
#include "platform/cue_decode.h"
#include "platform/handover.h"
#include "platform/report.h"
#include "platform/sound.h"
#include "platform/winapi.h"

#ifndef GAMES_INSTALLED_DATA_DIR
#define GAMES_INSTALLED_DATA_DIR "/usr/local/share/classroom-games"
#endif
// The same folder seen from the installed program's own folder, so that an
// installation moved as a whole (a staging DESTDIR, another prefix) still finds it.
#ifndef GAMES_INSTALLED_DATA_FROM_PROGRAM
#define GAMES_INSTALLED_DATA_FROM_PROGRAM "../share/classroom-games"
#endif

namespace platform {
namespace {

namespace fs = std::filesystem;

// Decoded cues kept for the next play, the least recently played dropped first
// once they hold more than this. Eight cues of the longest kind do not all fit:
// one dropped is decoded again when it next plays.
constexpr std::size_t kCueCacheBytes = std::size_t{8} << 20;

struct CachedCue {
    std::shared_ptr<const Pcm> pcm;
    std::uint64_t lastPlayed = 0;
};

struct SoundState {
    std::vector<CueRecord> log;
    std::map<std::string, CachedCue> cache;  // by resolved path
    std::size_t cacheBytes = 0;
    std::uint64_t plays = 0;
    std::set<std::string> reported;  // files already said to be unplayable
    std::uint64_t playsUntilMs = 0;  // when the sound started last ends (backend clock)
};

std::size_t BytesOf(const Pcm& pcm) { return pcm.samples.size() * sizeof(std::int16_t); }

void Remember(SoundState& state, const std::string& path, std::shared_ptr<const Pcm> pcm) {
    const std::size_t bytes = BytesOf(*pcm);
    while (!state.cache.empty() && state.cacheBytes + bytes > kCueCacheBytes) {
        auto oldest = state.cache.begin();
        for (auto it = state.cache.begin(); it != state.cache.end(); ++it) {
            if (it->second.lastPlayed < oldest->second.lastPlayed) oldest = it;
        }
        state.cacheBytes -= BytesOf(*oldest->second.pcm);
        state.cache.erase(oldest);
    }
    state.cacheBytes += bytes;
    state.cache[path] = CachedCue{std::move(pcm), state.plays};
}

// Once per file and run: the teacher learns which file is wrong and why.
void SayUnplayable(SoundState& state, const std::string& path, const std::string& why) {
    if (state.reported.insert(path).second) {
        Report("sound: cannot play %s: %s; the default sound plays instead", path.c_str(), why.c_str());
    }
}

SoundState& State() {
    static SoundState state;
    return state;
}

// What PlaySoundA hands the backend now plays from this moment for its length;
// an empty one (a stop) ends what played.
void NotePlaying(const Pcm& pcm) {
    const auto lengthMs = static_cast<std::uint64_t>(pcm.frames()) * 1000 / kAudioRate;
    State().playsUntilMs = pcm.frames() == 0 ? 0 : CurrentBackend().NowMs() + lengthMs;
}

fs::file_type TypeOf(const fs::path& path) {
    std::error_code error;
    return fs::status(path, error).type();
}

// The places a relative cue name may live, in the order they are tried.
std::vector<fs::path> Candidates(const std::string& name) {
    fs::path relative(name);
    if (relative.is_absolute()) {
        return {relative};
    }
    std::vector<fs::path> candidates{relative};
    const fs::path& exeFolder = ProgramFolder();
    if (!exeFolder.empty()) {
        candidates.push_back(exeFolder / relative);
        candidates.push_back((exeFolder / GAMES_INSTALLED_DATA_FROM_PROGRAM / relative).lexically_normal());
    }
    candidates.push_back(fs::path(GAMES_INSTALLED_DATA_DIR) / relative);
    return candidates;
}

// 0 < level <= 1: the peak of the sine.
void AppendTone(std::vector<std::int16_t>& samples, double hertz, int frames, double level) {
    constexpr double kPi = 3.14159265358979323846;
    const int ramp = kAudioRate / 200;  // 5 ms fade in and out: no clicks
    for (int i = 0; i < frames; ++i) {
        double envelope = 1.0;
        if (i < ramp) {
            envelope = static_cast<double>(i) / ramp;
        } else if (frames - 1 - i < ramp) {
            envelope = static_cast<double>(frames - 1 - i) / ramp;
        }
        double value = std::sin(2.0 * kPi * hertz * i / kAudioRate) * envelope * level;
        auto sample = static_cast<std::int16_t>(std::lround(value * 32767.0));
        samples.push_back(sample);
        samples.push_back(sample);
    }
}

}  // namespace

const Pcm& DefaultSoundPcm() {
    // A soft two-tone beep, about 150 ms: played where a cue file is missing.
    static const Pcm beep = [] {
        Pcm pcm;
        AppendTone(pcm.samples, 880.0, kAudioRate * 70 / 1000, 0.3);
        AppendTone(pcm.samples, 660.0, kAudioRate * 80 / 1000, 0.3);
        return pcm;
    }();
    return beep;
}

bool DecodeWav(const std::string& path, Pcm& out, std::string& why) { return DecodeCueFile(path, out, why); }

const std::vector<CueRecord>& CueLog() { return State().log; }

void ResetSound() { State() = SoundState{}; }

}  // namespace platform

namespace platform {
namespace {

// The decoded sound of a cue name (from the cache, or decoded and kept), nullptr
// when it cannot be played; the play is logged.
std::shared_ptr<const Pcm> FindCue(LPCSTR sound) {
    // Names are file names (SND_FILENAME); we have no registry aliases, so a name
    // without the flag is looked up as a file too.
    std::string name(sound);
    std::string unixName = name;
    for (char& c : unixName) {
        if (c == '\\') {
            c = '/';
        }
    }
    std::vector<fs::path> candidates = Candidates(unixName);
    // The first candidate that is a file; else the first that is something else (a
    // folder, a FIFO), which is said to be unplayable.
    const fs::path* chosen = nullptr;
    const fs::path* odd = nullptr;
    for (const fs::path& candidate : candidates) {
        const fs::file_type type = TypeOf(candidate);
        if (type == fs::file_type::regular) {
            chosen = &candidate;
            break;
        }
        if (odd == nullptr && type != fs::file_type::not_found && type != fs::file_type::none) odd = &candidate;
    }
    const fs::path* named = chosen != nullptr ? chosen : odd;
    CueRecord record;
    record.name = name;
    record.path = (named != nullptr ? *named : candidates.front()).string();

    SoundState& state = State();
    ++state.plays;
    std::shared_ptr<const Pcm> pcm;
    if (auto cached = state.cache.find(record.path); cached != state.cache.end()) {
        cached->second.lastPlayed = state.plays;
        pcm = cached->second.pcm;
    } else if (named != nullptr) {
        auto decoded = std::make_shared<Pcm>();
        CueDecodeStats work;
        const bool decodedOk = DecodeCueFile(record.path, *decoded, record.problem, &work);
        record.bytesRead = work.bytesRead;
        record.bytesAllocated = work.bytesAllocated;
        if (decodedOk) {
            pcm = decoded;
            Remember(state, record.path, pcm);
        } else {
            SayUnplayable(state, record.path, record.problem);
        }
    }
    record.found = pcm != nullptr;
    state.log.push_back(record);
    return pcm;
}

// What plays when a cue cannot: the default sound, or (SND_NODEFAULT) silence.
BOOL PlayNothing(DWORD flags) {
    if ((flags & SND_NODEFAULT) == 0) {
        PlayAtVolume(DefaultSoundPcm());
        NotePlaying(DefaultSoundPcm());
        return TRUE;
    }
    CurrentBackend().PlayPcm(Pcm{});
    NotePlaying(Pcm{});
    return FALSE;
}

}  // namespace
}  // namespace platform

BOOL PlaySoundA(LPCSTR sound, HINSTANCE /*module*/, DWORD flags) {
    using namespace platform;
    if (sound == nullptr) {  // stop whatever plays
        CurrentBackend().PlayPcm(Pcm{});
        NotePlaying(Pcm{});
        return TRUE;
    }
    const std::shared_ptr<const Pcm> pcm = FindCue(sound);
    if (!pcm) return PlayNothing(flags);
    PlayAtVolume(*pcm);
    NotePlaying(*pcm);
    return TRUE;
}

BOOL PlaySoundSequenceA(const LPCSTR* sounds, int count, DWORD flags) {
    using namespace platform;
    Pcm joined;
    for (int i = 0; i < count; ++i) {
        const std::shared_ptr<const Pcm> pcm = sounds[i] != nullptr ? FindCue(sounds[i]) : nullptr;
        if (!pcm) return PlayNothing(flags);
        joined.samples.insert(joined.samples.end(), pcm->samples.begin(), pcm->samples.end());
    }
    if (joined.frames() == 0) {
        CurrentBackend().PlayPcm(Pcm{});
        NotePlaying(Pcm{});
        return count == 0 ? TRUE : FALSE;
    }
    PlayAtVolume(joined);
    NotePlaying(joined);
    return TRUE;
}

DWORD GetSoundTimeLeft() {
    const std::uint64_t now = platform::CurrentBackend().NowMs();
    const std::uint64_t until = platform::State().playsUntilMs;
    return until > now ? static_cast<DWORD>(until - now) : 0;
}

DWORD GetSoundEndTick() {
    const std::uint64_t until = platform::State().playsUntilMs;
    return until > platform::CurrentBackend().NowMs() ? static_cast<DWORD>(until) : 0;
}
