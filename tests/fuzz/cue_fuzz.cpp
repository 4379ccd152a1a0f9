// The fuzz target of cue decoding: any bytes at all go to DecodeCueMemory, which
// must neither crash nor allocate or decode more than a cue may hold. Built with
// libFuzzer by tools/fuzz-cues; replay.cpp feeds it the checked-in corpus in
// every ordinary build.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/cue_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Pcm pcm;
    std::string why;
    platform::CueDecodeStats stats;
    const bool ok = platform::DecodeCueMemory(data, size, pcm, why, &stats);
    const std::uint64_t frames = pcm.samples.size() / platform::kAudioChannels;
    const bool sane = ok ? frames > 0 && frames <= platform::kCueMaxFrames && why.empty()
                         : pcm.samples.empty() && !why.empty() && stats.bytesAllocated == 0;
    const std::uint64_t allowed = platform::kCueMaxFrames * platform::kAudioChannels * 2 + 64 * 1024;
    if (!sane || stats.bytesAllocated > allowed || stats.bytesRead > size) {
        std::fprintf(stderr,
                     "cue decoding broke its bounds: ok %d, %llu frames, %llu bytes allocated, %llu read of %zu: %s\n",
                     ok, static_cast<unsigned long long>(frames), static_cast<unsigned long long>(stats.bytesAllocated),
                     static_cast<unsigned long long>(stats.bytesRead), size, why.c_str());
        std::abort();
    }
    return 0;
}
