// The suite's eight sound cues, synthesised from short scores of notes, and their
// WAV files. The cuegen tool writes them into the Sounds folder at build time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cues {

inline constexpr int kCueRate = 44100;  // frames per second, mono
// Every cue's loudest sample sits at -3 dBFS: 32767 * 10^(-3/20).
inline constexpr int kCuePeak = 23197;

// The file names of the eight cues, as the programs ask for them in "Sounds\".
const std::vector<std::string>& CueFileNames();

// The cue's samples (kCueRate, mono, 16-bit), the same on every call; an unknown
// name gives an empty vector.
std::vector<std::int16_t> SynthesizeCue(const std::string& fileName);

// A complete RIFF/WAVE file: PCM, 16 bits, one channel, kCueRate.
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples);

// Writes every cue into `folder` (created if missing). On failure returns false
// and says what failed in `why`.
bool WriteCueFiles(const std::string& folder, std::string& why);

}  // namespace cues
