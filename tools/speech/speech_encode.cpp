// speech-encode IN.wav OUT.wav: espeak-ng's 16-bit mono speech to a spoken
// caption's cue file (speech/encode.h).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "speech/encode.h"

namespace {

// Converts one recording per run: ReadWav loads the whole file and walks its chunks, using Le for
// the little-endian fields, then main passes the samples through PrepareSpeech and EncodeMuLawWav.
// The output is opened only after both have succeeded, so input that is refused leaves an existing
// output file untouched. Failures give exit code 1, wrong usage 2.
std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

// The samples of a 16-bit PCM mono WAV and its rate; false for anything else.
bool ReadWav(const std::string& path, std::vector<double>& samples, int& rate) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that cannot be opened yields no bytes and is refused here too. The size test comes
    // first so the comparisons stay within the buffer.
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        return false;
    }
    bool format = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t length = Le(b, at + 4, 4);
        const std::size_t body = at + 8;
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && length >= 16 && body + 16 <= b.size()) {
            // Format tag 1 (PCM), one channel, 16 bits a sample.
            if (Le(b, body, 2) != 1 || Le(b, body + 2, 2) != 1 || Le(b, body + 14, 2) != 16) return false;
            rate = static_cast<int>(Le(b, body + 4, 4));
            format = true;
        } else if (std::memcmp(b.data() + at, "data", 4) == 0 && format) {
            // espeak-ng writing to a file leaves the length at its largest: read what is there.
            const std::size_t end = std::min<std::size_t>(b.size(), body + std::min<std::size_t>(length, b.size()));
            // An odd byte left at the end is dropped.
            for (std::size_t p = body; p + 1 < end; p += 2) {
                // The cast restores the sign: bytes FE, FF read as 0xFFFE become -2. Dividing by
                // 32768 keeps the result from -1.0 to just below 1.0.
                samples.push_back(static_cast<std::int16_t>(Le(b, p, 2)) / 32768.0);
            }
            return true;
        }
        // Steps over the pad byte of an odd chunk: a length of 5 moves on by 8 + 6 bytes. A data
        // chunk ahead of the fmt chunk is passed over this way as well.
        at = body + length + (length & 1u);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: speech-encode IN.wav OUT.wav\n");
        return 2;
    }
    std::vector<double> samples;
    int rate = 0;
    // The rate comes straight from the header, and the resampling divides by a ratio made from it,
    // so zero must not get through.
    if (!ReadWav(argv[1], samples, rate) || rate <= 0) {
        std::fprintf(stderr, "speech-encode: %s is not 16-bit mono PCM\n", argv[1]);
        return 1;
    }
    const std::vector<double> speech = speech::PrepareSpeech(samples, rate);
    if (speech.empty()) {
        std::fprintf(stderr, "speech-encode: %s holds no speech\n", argv[1]);
        return 1;
    }
    // The samples are at kSpeechRate by now, no longer at the input's rate.
    const std::vector<std::uint8_t> bytes = speech::EncodeMuLawWav(speech, speech::kSpeechRate);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "speech-encode: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
