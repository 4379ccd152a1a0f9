// The suite's sound cues, synthesised from short scores of notes, and their
// WAV files. The cuegen tool writes them into the Sounds folder at build time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cues {

inline constexpr int kCueRate = 44100;  // frames per second, mono
// The suite's loudness (LKFS, see loudness.h). Every cue is made this loud, give or
// take at most 1 LU of its own: the mismatch sounds a little softer than the
// rewards (fail 1 LU below, ting and success1 1 LU above), so that a mistake is
// never what the class hears loudest.
inline constexpr double kCueLoudness = -16.0;
inline constexpr double kCueLoudnessSpread = 1.0;  // the largest offset, LU
// The soft cues that answer no choice (an ignored press, scanning at rest) are this
// much quieter than the suite's level, LU.
inline constexpr double kSoftCueLu = -8.0;

// The file names of the eight cues, as the programs ask for them in "Sounds\".
const std::vector<std::string>& CueFileNames();

// The scan sound's tick, made like a cue but this many LU below the cues.
inline constexpr double kScanTickLoudnessLu = -12.0;
// Its file name, "scan-tick.wav", in the same folder (the cuegen tool writes it too).
const std::vector<std::string>& ScanCueFileNames();

// The cue's samples (kCueRate, mono, 16-bit), the same on every call; an unknown
// name gives an empty vector.
std::vector<std::int16_t> SynthesizeCue(const std::string& fileName);

// The loudness of 16-bit samples at kCueRate (full scale 32768), LKFS.
double CueLoudness(const std::vector<std::int16_t>& samples);

// A complete RIFF/WAVE file: PCM, 16 bits, one channel, kCueRate.
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples);

// Writes every cue into `folder` (created if missing). On failure returns false
// and says what failed in `why`.
bool WriteCueFiles(const std::string& folder, std::string& why);

}  // namespace cues
