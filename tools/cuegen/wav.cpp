// The cues' WAV files: a 44-byte RIFF/WAVE header and the samples, little-endian.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "cuegen/cues.h"

namespace cues {
namespace {

// Builds each cue's WAV image in memory and then writes it out whole. EncodeWav lays down the
// header and samples through PutLE and PutTag, which only append, so the order of its calls is the
// layout of the file. WriteCueFiles synthesizes, encodes and writes one name after another and
// stops at the first failure, leaving the files already written in place.
void PutLE(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void PutTag(std::vector<std::uint8_t>& bytes, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples) {
    constexpr std::uint32_t kChannels = 1, kBits = 16, kBlock = kChannels * kBits / 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBlock);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(44 + dataBytes);
    PutTag(bytes, "RIFF");
    // Counts what follows this field: 4 bytes of WAVE, 24 of the fmt chunk, 8 of the data header,
    // then the samples. 100 samples give 200 data bytes, 236 here and a file of 244.
    PutLE(bytes, 36 + dataBytes, 4);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutLE(bytes, 16, 4);  // the fmt chunk's size
    PutLE(bytes, 1, 2);   // PCM
    PutLE(bytes, kChannels, 2);
    PutLE(bytes, kCueRate, 4);
    PutLE(bytes, kCueRate * kBlock, 4);  // bytes per second
    PutLE(bytes, kBlock, 2);
    PutLE(bytes, kBits, 2);
    PutTag(bytes, "data");
    PutLE(bytes, dataBytes, 4);
    for (std::int16_t sample : samples) {
        // A sample of -2 becomes 0xFFFE and is stored as FE, FF.
        PutLE(bytes, static_cast<std::uint16_t>(sample), 2);
    }
    return bytes;
}

bool WriteCueFiles(const std::string& folder, std::string& why) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        why = "cannot create the cue folder " + folder + ": " + error.message();
        return false;
    }
    std::vector<std::string> names = CueFileNames();
    names.insert(names.end(), ScanCueFileNames().begin(), ScanCueFileNames().end());
    for (const std::string& name : names) {
        const fs::path path = fs::path(folder) / name;
        const std::vector<std::uint8_t> bytes = EncodeWav(SynthesizeCue(name));
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so the one check below catches a failed open,
        // write or flush.
        out.close();
        if (!out) {
            why = "cannot write the cue " + path.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

}  // namespace cues
