// PlaySoundA: the sound service. A cue file is found, decoded once, converted to
// the device format and handed to the backend, which cuts off what still plays.
//
// The call never blocks: without SND_ASYNC the sound still plays in the
// background (the programs always ask for SND_ASYNC anyway).
#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/backend.h"
#include "platform/core.h"
#include "platform/handover.h"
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

struct SoundState {
    std::vector<CueRecord> log;
    std::map<std::string, std::shared_ptr<const Pcm>> cache;  // by resolved path
};

SoundState& State() {
    static SoundState state;
    return state;
}

bool IsRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Read once: the program does not move while it runs.
const fs::path& ExecutableFolder() {
    static const fs::path folder = [] {
        std::error_code error;
        fs::path exe = fs::read_symlink("/proc/self/exe", error);
        return error ? fs::path() : exe.parent_path();
    }();
    return folder;
}

// The places a relative cue name may live, in the order they are tried.
std::vector<fs::path> Candidates(const std::string& name) {
    fs::path relative(name);
    if (relative.is_absolute()) {
        return {relative};
    }
    std::vector<fs::path> candidates{relative};
    const fs::path& exeFolder = ExecutableFolder();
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

bool DecodeWav(const std::string& path, Pcm& out, std::string& why) {
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1, &spec, &data, &length) == nullptr) {
        why = SDL_GetError();
        return false;
    }
    SDL_AudioCVT cvt{};
    int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, static_cast<int>(spec.freq), AUDIO_S16SYS,
                                  kAudioChannels, kAudioRate);
    if (built < 0) {
        why = SDL_GetError();
        SDL_FreeWAV(data);
        return false;
    }
    std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    SDL_memcpy(buffer.data(), data, length);
    SDL_FreeWAV(data);
    int converted = static_cast<int>(length);
    if (built > 0) {
        cvt.buf = buffer.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) < 0) {
            why = SDL_GetError();
            return false;
        }
        converted = cvt.len_cvt;
    }
    const std::size_t frameBytes = sizeof(std::int16_t) * kAudioChannels;
    const std::size_t frames = static_cast<std::size_t>(converted) / frameBytes;
    out.samples.resize(frames * kAudioChannels);
    SDL_memcpy(out.samples.data(), buffer.data(), frames * frameBytes);
    return true;
}

const std::vector<CueRecord>& CueLog() { return State().log; }

void ResetSound() {
    State().log.clear();
    State().cache.clear();
}

}  // namespace platform

BOOL PlaySoundA(LPCSTR sound, HINSTANCE /*module*/, DWORD flags) {
    using namespace platform;
    if (sound == nullptr) {  // stop whatever plays
        CurrentBackend().PlayPcm(Pcm{});
        return TRUE;
    }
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
    const fs::path* chosen = nullptr;  // the first candidate that is a file
    for (const fs::path& candidate : candidates) {
        if (IsRegularFile(candidate)) {
            chosen = &candidate;
            break;
        }
    }
    CueRecord record{name, (chosen != nullptr ? *chosen : candidates.front()).string(), false};

    SoundState& state = State();
    std::shared_ptr<const Pcm> pcm;
    if (auto cached = state.cache.find(record.path); cached != state.cache.end()) {
        pcm = cached->second;
    } else if (chosen != nullptr) {
        auto decoded = std::make_shared<Pcm>();
        std::string why;
        if (DecodeWav(record.path, *decoded, why)) {
            pcm = decoded;
            state.cache.emplace(record.path, pcm);
        }
    }
    record.found = pcm != nullptr;
    state.log.push_back(record);

    if (pcm) {
        PlayAtVolume(*pcm);
    } else if ((flags & SND_NODEFAULT) == 0) {
        PlayAtVolume(DefaultSoundPcm());
    } else {
        CurrentBackend().PlayPcm(Pcm{});
        return FALSE;
    }
    return TRUE;
}
