// What turns espeak-ng's 16-bit speech into a spoken caption's compact cue file:
// its silence trimmed, resampled to kSpeechRate, levelled just below the cues and
// written as 8-bit mu-law, mono.
#pragma once

#include <cstdint>
#include <vector>

namespace speech {

// The telephone's rate: speech stays clear (its band reaches 3.6 kHz), at 8 kB a
// second in mu-law, a tenth of the cues' bytes per second.
inline constexpr int kSpeechRate = 8000;
// Each piece keeps this much silence after its last sound, so that the pieces of a
// sum, played one after another, stay words apart.
inline constexpr int kTailMs = 40;
// The level of speech: this many LU below the cues' (cues::kCueLoudness).
inline constexpr double kSpeechLoudnessLu = -2.0;

// `samples` at `rate` (full scale 1.0) trimmed to where they sound, plus kTailMs,
// resampled to kSpeechRate and levelled (peaks at most -1 dBFS). Empty for silence.
std::vector<double> PrepareSpeech(const std::vector<double>& samples, int rate);

// G.711 mu-law of one sample (full scale 1.0), and the file of such samples.
std::uint8_t MuLawByte(double sample);
std::vector<std::uint8_t> EncodeMuLawWav(const std::vector<double>& samples, int rate);

}  // namespace speech
