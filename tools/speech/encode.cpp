// Trimming, resampling, levelling and mu-law coding of the spoken pieces.
#include "speech/encode.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "cuegen/cues.h"
#include "cuegen/loudness.h"

namespace speech {
namespace {

// Levels a recording of speech and packs it into one byte a sample. PrepareSpeech cuts out the
// sounding part, resamples it and only then measures its loudness, so the gain suits the signal
// that is stored. Its result goes to EncodeMuLawWav, which codes the samples one by one with
// MuLawByte behind a WAV header. No state is kept between calls.
constexpr double kPi = 3.14159265358979323846;
constexpr int kTaps = 32;  // each side of the resampling filter

// A windowed-sinc low-pass resampler (Blackman window), cut off a little below
// the new rate's Nyquist frequency, so nothing folds back into the speech.
std::vector<double> Resample(const std::vector<double>& in, int from, int to) {
    if (from == to) return in;
    const double ratio = static_cast<double>(from) / to;
    // From 22050 Hz to 8000 Hz the ratio is 2.75625 and the cutoff 0.163 of the input rate, which
    // is 3600 Hz. Going up in rate it stays at 0.45 of the input rate.
    const double cutoff = 0.45 * std::min(1.0, 1.0 / ratio);  // of the input rate
    const auto frames = static_cast<std::size_t>(std::floor(static_cast<double>(in.size()) / ratio));
    std::vector<double> out(frames, 0.0);
    // The sinc crosses zero every 1 / (2 * cutoff) samples, so this spans kTaps crossings a side:
    // about 98 input samples in the example above.
    const double span = kTaps / (2.0 * cutoff);
    for (std::size_t i = 0; i < frames; ++i) {
        const double centre = static_cast<double>(i) * ratio;
        const auto first = static_cast<long>(std::ceil(centre - span));
        const auto last = static_cast<long>(std::floor(centre + span));
        double sum = 0.0;
        // Positions outside the recording are left out of the sum, which treats them as silence.
        for (long j = std::max(0L, first); j <= std::min(static_cast<long>(in.size()) - 1, last); ++j) {
            const double x = static_cast<double>(j) - centre;
            // At x = 0 the quotient would be 0 / 0; 2 * cutoff is its limit.
            const double sinc = x == 0.0 ? 2.0 * cutoff : std::sin(2.0 * kPi * cutoff * x) / (kPi * x);
            const double w = 0.42 + 0.5 * std::cos(kPi * x / span) + 0.08 * std::cos(2.0 * kPi * x / span);
            sum += in[static_cast<std::size_t>(j)] * sinc * w;
        }
        out[i] = sum;
    }
    return out;
}

}  // namespace

std::vector<double> PrepareSpeech(const std::vector<double>& samples, int rate) {
    const cues::Span sounding = cues::SoundingPart(samples);
    if (sounding.end <= sounding.first) return {};
    const std::size_t end = std::min(samples.size(), sounding.end + static_cast<std::size_t>(rate * kTailMs / 1000));
    // The sounding part and its tail (silence added where the recording ends sooner).
    const std::size_t tail = static_cast<std::size_t>(rate * kTailMs / 1000);
    std::vector<double> part(end - sounding.first + tail, 0.0);
    for (std::size_t i = sounding.first; i < end; ++i) part[i - sounding.first] = samples[i];
    std::vector<double> speech = Resample(part, rate, kSpeechRate);
    const double loudness = cues::IntegratedLoudness(speech, kSpeechRate);
    // Silence reads -infinity, which would make the gain infinite.
    if (!std::isfinite(loudness)) return {};
    double gain = std::pow(10.0, (cues::kCueLoudness + kSpeechLoudnessLu - loudness) / 20.0);
    double peak = 0.0;
    for (double v : speech) peak = std::max(peak, std::abs(v));
    const double ceiling = std::pow(10.0, -1.0 / 20.0);
    // The peak limit wins over the loudness target: a peak of 0.5 with a gain of 2 would reach
    // 1.0, so the gain drops to about 1.78 and the piece stays quieter than its target.
    if (peak * gain > ceiling) gain = ceiling / peak;
    for (double& v : speech) v *= gain;
    return speech;
}

std::uint8_t MuLawByte(double sample) {
    constexpr int kBias = 0x84, kClip = 32635;
    int value = static_cast<int>(std::lround(std::clamp(sample, -1.0, 1.0) * 32767.0));
    const int sign = value < 0 ? 0x80 : 0x00;
    // Clipping first keeps the sum within 15 bits (32635 + 132 = 32767). The bias guarantees a set
    // bit at 0x80 or above, so the search below finds the leading bit by exponent 0.
    value = std::min(std::abs(value), kClip) + kBias;
    int exponent = 7;
    for (int mask = 0x4000; (value & mask) == 0 && exponent > 0; mask >>= 1) --exponent;
    const int mantissa = (value >> (exponent + 3)) & 0x0F;
    // The bits are stored inverted: a sample of 0 gives 0xFF, and full scale 1.0 gives 0x80.
    return static_cast<std::uint8_t>(~(sign | (exponent << 4) | mantissa));
}

std::vector<std::uint8_t> EncodeMuLawWav(const std::vector<double>& samples, int rate) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(44 + samples.size() + 1);
    auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    auto tag = [&bytes](const char* text) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(text[i]));
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size());
    tag("RIFF");
    // The pad byte counts here but not in the data chunk's own length: 5 samples give 42 here, 5
    // there and a file of 50 bytes.
    put(36 + dataBytes + (dataBytes & 1u), 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(7, 2);  // mu-law
    put(1, 2);  // mono
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate), 4);  // bytes per second
    put(1, 2);                                 // block
    put(8, 2);                                 // bits
    tag("data");
    put(dataBytes, 4);
    for (double v : samples) bytes.push_back(MuLawByte(v));
    if ((dataBytes & 1u) != 0) bytes.push_back(0xFF);  // chunks are padded to even lengths
    return bytes;
}

}  // namespace speech
