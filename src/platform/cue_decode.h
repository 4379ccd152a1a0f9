// Cue decoding: a WAV file's bytes to the device format, bounded in time and memory.
//
// A cue is a short sound. What a classroom cue can sensibly be is accepted; anything
// else is refused with a reason, before anything is allocated for it:
//   - integer PCM of 8 (unsigned), 16, 24 or 32 bits, 8-bit mu-law, or 32-bit
//     float; plain or WAVE_FORMAT_EXTENSIBLE;
//   - 1 to 8 channels, 4 kHz to 384 kHz;
//   - at most 10 seconds, and at most 4 MiB of sample data.
// Every size is computed in 64 bits from what the file really holds (a length that
// claims more than the file has counts only what is there), so the work done is
// bounded by those limits whatever the header says: at most the header chunks and
// 4 MiB are read, and at most 10 s of device sound (about 1.7 MB) is allocated.
// Only the standard library and POSIX are used here, so that the fuzz target can
// build this file on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/backend.h"

namespace platform {

constexpr std::uint32_t kCueMinRate = 4000;
constexpr std::uint32_t kCueMaxRate = 384000;
constexpr std::uint32_t kCueMaxChannels = 8;
constexpr std::uint64_t kCueMaxSeconds = 10;
constexpr std::uint64_t kCueMaxDataBytes = std::uint64_t{4} << 20;
// The most device frames a cue can decode to.
constexpr std::uint64_t kCueMaxFrames = kCueMaxSeconds * kAudioRate;

// Where a cue's bytes come from: a file or memory.
class CueBytes {
public:
    virtual ~CueBytes() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads up to `count` bytes at `offset`. Returns how many were read (fewer at
    // the end), or -1 with the reason in `error`.
    virtual std::int64_t Read(std::uint64_t offset, void* buffer, std::size_t count, std::string& error) = 0;
};

// The work one decoding did: what tests bound.
struct CueDecodeStats {
    std::uint64_t bytesRead = 0;       // file bytes asked for and read
    std::uint64_t bytesAllocated = 0;  // the decoded sound and the read buffer
};

// Decodes a WAV to the device format (kAudioRate, S16, stereo). On failure returns
// false, leaves `out` empty and says why in `why` ("sample rate 1 Hz; ..."). Never
// throws: a failed allocation is a failure like any other.
bool DecodeCue(CueBytes& bytes, Pcm& out, std::string& why, CueDecodeStats* stats = nullptr);
bool DecodeCueMemory(const std::uint8_t* data, std::size_t size, Pcm& out, std::string& why,
                     CueDecodeStats* stats = nullptr);
// A file: opened without blocking (a FIFO or a device is refused, not waited on)
// and read only as far as the limits allow.
bool DecodeCueFile(const std::string& path, Pcm& out, std::string& why, CueDecodeStats* stats = nullptr);

}  // namespace platform
