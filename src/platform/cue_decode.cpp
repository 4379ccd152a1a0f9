// DecodeCue: the RIFF/WAVE chunks, the format check, and one streaming pass that
// reads the samples block by block, mixes them to stereo and resamples them
// (linearly) straight into the device-format buffer.
#include "platform/cue_decode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace platform {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatMuLaw = 7;  // G.711 mu-law, 8 bits: the spoken captions
// An extensible header only points to the real format: ParseFormat swaps this tag for the
// sub-format's, so the later steps see PCM, mu-law or float alone.
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The GUID of an extensible format's sub-format, after its first two bytes (the tag).
constexpr std::uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                             0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// Chunks skipped before the sample data ("LIST", "fact", ...): more is no cue.
constexpr int kMaxChunks = 64;
// The upper limit of one read; Decode rounds it down to whole frames.
constexpr std::size_t kReadBlock = 64 * 1024;

// Builds a little-endian number from up to four bytes, whatever the host's byte order or the
// pointer's alignment: 44 AC 00 00 gives 0xAC44, which is 44100.
std::uint32_t Le(const std::uint8_t* p, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// Text beyond 159 characters is cut off. The arguments go straight to snprintf, so each must match
// its specifier exactly; hence the casts to unsigned long long at the %llu calls.
std::string Format(const char* format, auto... args) {
    char text[160];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// ParseFormat fills this in while it is still checking, so the values count only once it has
// returned true.
struct WavFormat {
    std::uint16_t tag = 0;  // kFormatPcm or kFormatFloat once resolved
    std::uint32_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t blockAlign = 0;
    std::uint32_t bits = 0;
};

// Reads exactly `count` bytes at `offset`; false with `why` when they are not all there.
bool ReadExactly(CueBytes& bytes, std::uint64_t offset, void* buffer, std::size_t count, const char* what,
                 std::string& why, CueDecodeStats& stats) {
    std::string error;
    const std::int64_t got = bytes.Read(offset, buffer, count, error);
    if (got < 0) {
        why = "cannot read it: " + error;
        return false;
    }
    // A short read is counted too, since its bytes were fetched all the same.
    stats.bytesRead += static_cast<std::uint64_t>(got);
    if (static_cast<std::uint64_t>(got) < count) {
        why = Format("the file ends inside its %s", what);
        return false;
    }
    return true;
}

// Needs 40 readable bytes at `chunk`, although `length`, the size the file declares, may be as
// small as 16. The byte rate at offset 8 is not read.
bool ParseFormat(const std::uint8_t* chunk, std::uint32_t length, WavFormat& format, std::string& why) {
    std::uint16_t tag = static_cast<std::uint16_t>(Le(chunk, 2));
    format.channels = Le(chunk + 2, 2);
    format.rate = Le(chunk + 4, 4);
    format.blockAlign = Le(chunk + 12, 2);
    format.bits = Le(chunk + 14, 2);
    if (tag == kFormatExtensible) {
        // The length comes first: below 40 bytes the extension fields are only the zeros of
        // Decode's buffer. The extension must itself declare at least 22 bytes, and the GUID at
        // offset 24 must end in the fixed tail, since only then are its first two bytes a format
        // tag.
        if (length < 40 || Le(chunk + 16, 2) < 22 || std::memcmp(chunk + 26, kSubFormatTail, 14) != 0) {
            why = "its extensible format names no sub-format";
            return false;
        }
        tag = static_cast<std::uint16_t>(Le(chunk + 24, 2));
    }
    if (tag != kFormatPcm && tag != kFormatFloat && tag != kFormatMuLaw) {
        why = Format("format 0x%04X is neither PCM, mu-law nor float", tag);
        return false;
    }
    format.tag = tag;
    // Zero channels must stop here: a block align of 0 would pass the comparison below, and Decode
    // divides by the block align.
    if (format.channels == 0) {
        why = "it has no channels";
        return false;
    }
    if (format.channels > kCueMaxChannels) {
        why = Format("%u channels; a cue has 1 to %u", format.channels, kCueMaxChannels);
        return false;
    }
    if (format.rate < kCueMinRate || format.rate > kCueMaxRate) {
        why = Format("sample rate %u Hz; a cue plays at %u to %u Hz", format.rate, kCueMinRate, kCueMaxRate);
        return false;
    }
    // Keep this in step with ConverterFor, which takes any PCM width it does not list as 32 bits.
    const bool bitsOk = tag == kFormatFloat ? format.bits == 32
                        : tag == kFormatMuLaw
                            ? format.bits == 8
                            : (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32);
    if (!bitsOk) {
        why = Format("%u-bit %s samples are not supported", format.bits,
                     tag == kFormatFloat   ? "float"
                     : tag == kFormatMuLaw ? "mu-law"
                                           : "PCM");
        return false;
    }
    // Frames must be packed without gaps: two channels of 24 bits need a block align of 6.
    // ConvertBlock steps by the block align but reads channels times sample size, so equality
    // keeps each read inside its own frame.
    if (format.blockAlign != format.channels * (format.bits / 8)) {
        why = Format("block align %u does not fit %u channels of %u bits", format.blockAlign, format.channels,
                     format.bits);
        return false;
    }
    return true;
}

// One sample of each format the file may have, as -1 .. 1.
float Unsigned8(const std::uint8_t* p) { return (static_cast<float>(p[0]) - 128.0f) / 128.0f; }
float Signed16(const std::uint8_t* p) { return static_cast<float>(static_cast<std::int16_t>(Le(p, 2))) / 32768.0f; }
// The left shift puts the sign bit 23 into bit 31, and the signed right shift copies it back down:
// FF FF FF becomes 0xFFFFFF00, then -1.
float Signed24(const std::uint8_t* p) {
    return static_cast<float>(static_cast<std::int32_t>(Le(p, 3) << 8) >> 8) / 8388608.0f;
}
// A double holds every 32-bit value exactly, so only the last cast rounds. The largest sample
// comes out as 1.0, which ToDevice clamps to 32767.
float Signed32(const std::uint8_t* p) {
    return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(Le(p, 4))) / 2147483648.0);
}
// NaN and infinity become silence. A NaN would pass through the clamp in ToDevice, and its
// conversion to an integer is undefined.
float Float32(const std::uint8_t* p) {
    float v = 0;
    const std::uint32_t raw = Le(p, 4);
    std::memcpy(&v, &raw, sizeof v);
    return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}

// G.711: the complemented byte holds a sign, a 3-bit exponent and a 4-bit mantissa.
float MuLaw(const std::uint8_t* p) {
    const unsigned byte = ~static_cast<unsigned>(p[0]) & 0xFFu;
    // 0x84 is a bias added before the shift and taken off after it. Byte 0x80 complements to 0x7F:
    // (15 * 8 + 132) << 7 is 32256, less 132 gives 32124. Byte 0xFF complements to 0 and gives
    // exactly 0.
    const int magnitude = static_cast<int>((((byte & 0x0Fu) << 3) + 0x84u) << ((byte >> 4) & 0x07u)) - 0x84;
    return static_cast<float>((byte & 0x80u) != 0 ? -magnitude : magnitude) / 32768.0f;
}

struct Stereo {
    float left = 0;
    float right = 0;
};

// Mono goes to both sides; the first two channels are left and right, and any
// further ones are mixed into both at half weight.
template <float (*Sample)(const std::uint8_t*)>
Stereo FrameAt(const std::uint8_t* p, std::uint32_t channels, std::uint32_t step) {
    const float first = Sample(p);
    if (channels == 1) return {first, first};
    Stereo s{first, Sample(p + step)};
    if (channels == 2) return s;
    float rest = 0;
    for (std::uint32_t c = 2; c < channels; ++c) rest += Sample(p + c * step);
    // Dividing by the sum of the weights keeps the mix within -1 .. 1. With six channels all at
    // 1.0, `rest` is 4 and the weight 3, so each side is (1 + 2) / 3 = 1.
    const float weight = 1.0f + 0.5f * static_cast<float>(channels - 2);
    return {(s.left + 0.5f * rest) / weight, (s.right + 0.5f * rest) / weight};
}

std::int16_t ToDevice(float v) {
    const float scaled = std::clamp(v * 32768.0f, -32768.0f, 32767.0f);
    // The cast truncates towards zero, so half a step is added away from zero first. At the limits
    // 32767.5 and -32768.5 still truncate into range.
    return static_cast<std::int16_t>(scaled < 0 ? scaled - 0.5f : scaled + 0.5f);  // to the nearest
}

// Writes the device frames whose source position lies in [index, index + 1), between
// `from` (the source frame `index`) and `to` (the next one). Device frame i lies at
// source position i * rate / kAudioRate, kept as a whole part and a remainder.
class Resampler {
public:
    // `out` is borrowed and must have room for `frames` stereo pairs for as long as the resampler
    // is used.
    Resampler(std::uint32_t rate, std::int16_t* out, std::uint64_t frames)
        : stepWhole_(rate / kAudioRate), stepRest_(rate % kAudioRate), out_(out), frames_(frames) {}

    // Call it with every index in turn, from 0: if one that holds a device frame is skipped,
    // `whole_` never matches again and the output stops. One call may write several frames when
    // the file's rate is below the device's, or none when it is above.
    void Between(std::uint64_t index, const Stereo& from, const Stereo& to) {
        for (; next_ < frames_ && whole_ == index; ++next_) {
            const float t = static_cast<float>(rest_) / static_cast<float>(kAudioRate);
            out_[2 * next_] = ToDevice(from.left + (to.left - from.left) * t);
            out_[2 * next_ + 1] = ToDevice(from.right + (to.right - from.right) * t);
            whole_ += stepWhole_;
            rest_ += stepRest_;
            // Both parts are below kAudioRate, so their sum is below twice that and one
            // subtraction is enough. Whole-number steps keep the position from drifting over a
            // long cue.
            if (rest_ >= static_cast<std::uint32_t>(kAudioRate)) {
                rest_ -= kAudioRate;
                ++whole_;
            }
        }
    }

private:
    std::uint64_t stepWhole_;
    std::uint32_t stepRest_;
    std::int16_t* out_;
    std::uint64_t frames_;
    std::uint64_t next_ = 0;
    std::uint64_t whole_ = 0;  // of the next device frame's source position
    std::uint32_t rest_ = 0;   // in 1/kAudioRate source frames
};

// Where the streaming pass stands between two blocks of samples.
struct Stream {
    // Carries the last frame of a block over to the next, so that interpolation runs on across the
    // boundary. It means nothing while `index` is 0.
    Stereo previous;
    std::uint64_t index = 0;  // of the next source frame
};

// The frames of one block of samples, into the resampler.
template <float (*Sample)(const std::uint8_t*)>
void ConvertBlock(const std::uint8_t* data, std::size_t count, const WavFormat& format, Resampler& resampler,
                  Stream& stream) {
    const std::uint32_t step = format.bits / 8;
    // `count` must be a multiple of the block align, or the last frame would be read past the
    // block's end.
    for (std::size_t p = 0; p < count; p += format.blockAlign, ++stream.index) {
        const Stereo frame = FrameAt<Sample>(data + p, format.channels, step);
        // A frame closes the interval that began at the one before it, so the first frame writes
        // nothing and the last interval is left for Decode to close.
        if (stream.index > 0) resampler.Between(stream.index - 1, stream.previous, frame);
        stream.previous = frame;
    }
}

using BlockConverter = void (*)(const std::uint8_t*, std::size_t, const WavFormat&, Resampler&, Stream&);

// The sample format is chosen once per file, which leaves no format test in the loop over the
// samples.
BlockConverter ConverterFor(const WavFormat& format) {
    if (format.tag == kFormatFloat) return ConvertBlock<Float32>;
    if (format.tag == kFormatMuLaw) return ConvertBlock<MuLaw>;
    switch (format.bits) {
    case 8: return ConvertBlock<Unsigned8>;
    case 16: return ConvertBlock<Signed16>;
    case 24: return ConvertBlock<Signed24>;
    default: return ConvertBlock<Signed32>;
    }
}

// Checks run from cheap to costly: header, chunks, limits, and only then the buffers and the
// sample data. `out` is touched only on success.
bool Decode(CueBytes& bytes, Pcm& out, std::string& why, CueDecodeStats& stats) {
    const std::uint64_t size = bytes.Size();
    std::uint8_t riff[12];
    if (size < sizeof riff) {
        why = Format("%llu bytes is too short for a WAV header", static_cast<unsigned long long>(size));
        return false;
    }
    if (!ReadExactly(bytes, 0, riff, sizeof riff, "header", why, stats)) return false;
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) {
        why = "it is not a RIFF WAVE file";
        return false;
    }

    // The chunks up to the sample data: the format first, the rest skipped.
    WavFormat format;
    bool haveFormat = false;
    std::uint64_t at = sizeof riff;
    std::uint64_t dataAt = 0;
    std::uint64_t dataBytes = 0;
    // The format chunk counts towards the limit as well, so the sample data must be among the
    // first 64 chunks.
    for (int chunks = 0;; ++chunks) {
        if (chunks == kMaxChunks) {
            why = Format("more than %d chunks before the sample data", kMaxChunks);
            return false;
        }
        // A skipped chunk whose length runs past the end of the file also ends up here.
        if (at + 8 > size) {
            why = haveFormat ? "it has no sample data" : "it has no format chunk";
            return false;
        }
        std::uint8_t head[8];
        if (!ReadExactly(bytes, at, head, sizeof head, "chunk headers", why, stats)) return false;
        const std::uint32_t length = Le(head + 4, 4);
        const std::uint64_t body = at + 8;
        if (std::memcmp(head, "fmt ", 4) == 0) {
            if (length < 16) {
                why = Format("its format chunk is %u bytes, less than 16", length);
                return false;
            }
            std::uint8_t chunk[40] = {};
            // Extra bytes beyond 40 are ignored, and a shorter chunk leaves zeros behind it.
            const std::uint32_t wanted = std::min<std::uint32_t>(length, sizeof chunk);
            if (!ReadExactly(bytes, body, chunk, wanted, "format chunk", why, stats)) return false;
            if (!ParseFormat(chunk, length, format, why)) return false;
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFormat) {
                why = "its sample data comes before its format chunk";
                return false;
            }
            dataAt = body;
            // `body` is at most `size` after the check above, so the subtraction cannot wrap. A
            // chunk that claims 1000 bytes with 600 left counts as 600.
            dataBytes = std::min<std::uint64_t>(length, size - body);  // what is really there
            break;
        }
        // A length of 5 moves on by 6. The sum is 64 bits wide, so even the largest length cannot
        // wrap it back to an earlier chunk.
        at = body + length + (length & 1u);  // chunks are padded to even lengths
    }

    const std::uint64_t frames = dataBytes / format.blockAlign;  // a partial last frame is dropped
    if (frames > kCueMaxSeconds * format.rate) {
        why = Format("it lasts %.1f s; a cue lasts at most %llu s", static_cast<double>(frames) / format.rate,
                     static_cast<unsigned long long>(kCueMaxSeconds));
        return false;
    }
    const std::uint64_t sampleBytes = frames * format.blockAlign;
    if (sampleBytes > kCueMaxDataBytes) {
        why = Format("it holds %llu bytes of samples; a cue holds at most %llu",
                     static_cast<unsigned long long>(sampleBytes), static_cast<unsigned long long>(kCueMaxDataBytes));
        return false;
    }
    // Rounded down, so that every device frame's source position lies before `frames` and some
    // call of Between fills it.
    const std::uint64_t deviceFrames = frames * kAudioRate / format.rate;
    // This also catches an empty data chunk, so `frames` is at least 1 from here on and `frames -
    // 1` below cannot wrap.
    if (deviceFrames == 0) {
        why = "it holds no sound";
        return false;
    }

    std::vector<std::int16_t> samples;
    std::vector<std::uint8_t> block;
    // Whole frames only: 6-byte frames give 10922 * 6 = 65532 bytes. The block align is a 16-bit
    // field, so at least one frame always fits.
    const std::size_t blockBytes = kReadBlock / format.blockAlign * format.blockAlign;
    try {
        samples.resize(deviceFrames * kAudioChannels);
        block.resize(static_cast<std::size_t>(std::min<std::uint64_t>(blockBytes, sampleBytes)));
    } catch (const std::bad_alloc&) {
        why = Format("no memory for %llu frames", static_cast<unsigned long long>(deviceFrames));
        return false;
    }
    stats.bytesAllocated += samples.size() * sizeof(std::int16_t) + block.size();

    Resampler resampler(format.rate, samples.data(), deviceFrames);
    const BlockConverter convert = ConverterFor(format);
    Stream stream;
    // Both the block and the total are whole frames, so every `count` is too: 100000 bytes of
    // 4-byte frames are read as 65536 and then 34464.
    for (std::uint64_t done = 0; done < sampleBytes;) {
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), sampleBytes - done));
        if (!ReadExactly(bytes, dataAt + done, block.data(), count, "sample data", why, stats)) return false;
        convert(block.data(), count, format, resampler, stream);
        done += count;
    }
    // The last frame has no successor, so it is held: the device frames still due after it repeat
    // its value.
    resampler.Between(frames - 1, stream.previous, stream.previous);
    out.samples = std::move(samples);
    return true;
}

// Reads from the caller's memory without copying or owning it, so that memory must outlast the
// decoding.
class MemoryBytes : public CueBytes {
public:
    MemoryBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint64_t Size() const override { return size_; }
    std::int64_t Read(std::uint64_t offset, void* buffer, std::size_t count, std::string&) override {
        // Nothing left counts as a short read, not an error; the test also keeps `size_ - offset`
        // from wrapping.
        if (offset >= size_) return 0;
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - offset));
        std::memcpy(buffer, data_ + offset, n);
        return static_cast<std::int64_t>(n);
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// Borrows the descriptor, which DecodeCueFile closes. The size is the one taken at opening: should
// the file shrink later, Read comes back short and ReadExactly reports it.
class FileBytes : public CueBytes {
public:
    FileBytes(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    std::uint64_t Size() const override { return size_; }
    std::int64_t Read(std::uint64_t offset, void* buffer, std::size_t count, std::string& error) override {
        std::size_t got = 0;
        // pread may deliver less than asked, so it is repeated until the count is met or the file
        // ends.
        while (got < count) {
            const ssize_t n = pread(fd_, static_cast<char*>(buffer) + got, count - got,
                                    static_cast<off_t>(offset + got));
            // A signal can interrupt the call before anything is read; this test must precede the
            // general one, which would make it a failure.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = std::strerror(errno);
                return -1;
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        return static_cast<std::int64_t>(got);
    }

private:
    int fd_;
    std::uint64_t size_;
};

}  // namespace

// `out` is empty after any failure, and `why` is written only then. The counts are added to
// `stats`, not reset, so a caller can sum several cues.
bool DecodeCue(CueBytes& bytes, Pcm& out, std::string& why, CueDecodeStats* stats) {
    CueDecodeStats own;
    out.samples.clear();
    const bool ok = Decode(bytes, out, why, stats != nullptr ? *stats : own);
    if (!ok) out.samples.clear();
    return ok;
}

bool DecodeCueMemory(const std::uint8_t* data, std::size_t size, Pcm& out, std::string& why, CueDecodeStats* stats) {
    // Null data is treated as zero bytes, so it fails as too short for a header.
    MemoryBytes bytes(data, data != nullptr ? size : 0);
    return DecodeCue(bytes, out, why, stats);
}

bool DecodeCueFile(const std::string& path, Pcm& out, std::string& why, CueDecodeStats* stats) {
    // Cleared here as well, because a failure to open or examine the file never reaches DecodeCue.
    out.samples.clear();
    // O_NONBLOCK: opening a FIFO would otherwise wait for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = std::string("cannot open it: ") + std::strerror(errno);
        return false;
    }
    struct stat info {};
    bool ok = false;
    // Asks about the open descriptor, not the path, so the file examined is the one that is read
    // even if the path is replaced meanwhile.
    if (fstat(fd, &info) != 0) {
        why = std::string("cannot read it: ") + std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        why = S_ISDIR(info.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
    } else {
        FileBytes bytes(fd, static_cast<std::uint64_t>(info.st_size));
        ok = DecodeCue(bytes, out, why, stats);
    }
    // A failed fstat, a wrong file type and a finished decoding all come through here, since
    // FileBytes leaves the descriptor open.
    close(fd);
    return ok;
}

}  // namespace platform
