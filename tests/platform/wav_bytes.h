// WAV files as the sound tests need them: any header field set to any value, the
// samples given or left as zeros (a sparse file on disk, so that a "200 MB" cue
// costs neither time nor disk).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace wavbytes {

namespace fs = std::filesystem;

struct Header {
    std::uint16_t tag = 1;  // 1 PCM, 3 float, 0xFFFE extensible (sub-format `subTag`)
    std::uint16_t subTag = 1;
    std::uint32_t channels = 2;
    std::uint32_t rate = 44100;
    std::uint32_t bits = 16;
    std::optional<std::uint32_t> blockAlign;  // default: channels * bits / 8
    std::optional<std::uint32_t> riffLength;  // default: what the file holds
    std::optional<std::uint32_t> dataLength;  // default: the sample bytes
};

inline void Put(std::vector<std::uint8_t>& out, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
inline void Tag(std::vector<std::uint8_t>& out, const char* text) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(text[i]));
}

// The RIFF, "fmt " and "data" headers for `sampleBytes` bytes of samples.
inline std::vector<std::uint8_t> HeaderBytes(const Header& h, std::uint64_t sampleBytes) {
    const bool extensible = h.tag == 0xFFFE;
    const std::uint32_t formatLength = extensible ? 40 : 16;
    const std::uint32_t block = h.blockAlign.value_or(h.channels * (h.bits / 8));
    std::vector<std::uint8_t> out;
    out.reserve(80);
    Tag(out, "RIFF");
    Put(out, h.riffLength.value_or(static_cast<std::uint32_t>(4 + 8 + formatLength + 8 + sampleBytes)), 4);
    Tag(out, "WAVE");
    Tag(out, "fmt ");
    Put(out, formatLength, 4);
    Put(out, h.tag, 2);
    Put(out, h.channels, 2);
    Put(out, h.rate, 4);
    Put(out, static_cast<std::uint64_t>(h.rate) * block, 4);
    Put(out, block, 2);
    Put(out, h.bits, 2);
    if (extensible) {
        Put(out, 22, 2);      // extension size
        Put(out, h.bits, 2);  // valid bits
        Put(out, 0, 4);       // channel mask
        const std::uint8_t guid[16] = {0,    0, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        out.insert(out.end(), guid, guid + 16);
        out[out.size() - 16] = static_cast<std::uint8_t>(h.subTag);
        out[out.size() - 15] = static_cast<std::uint8_t>(h.subTag >> 8);
    }
    Tag(out, "data");
    Put(out, h.dataLength.value_or(static_cast<std::uint32_t>(sampleBytes)), 4);
    return out;
}

inline void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The header, then `samples` as they are, then zeros up to `sampleBytes` in all.
inline void WriteFile(const fs::path& path, const Header& h, std::uint64_t sampleBytes,
                      const std::vector<std::uint8_t>& samples = {}) {
    std::vector<std::uint8_t> bytes = HeaderBytes(h, sampleBytes);
    const std::uint64_t headerBytes = bytes.size();
    bytes.insert(bytes.end(), samples.begin(), samples.end());
    WriteBytes(path, bytes);
    fs::resize_file(path, headerBytes + sampleBytes);
}

}  // namespace wavbytes
