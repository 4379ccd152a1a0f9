// The K-weighting filters, designed for any sample rate from the analogue
// prototypes the loudness meters define (a shelf of +4 dB above about 1.7 kHz and a
// second-order high pass at about 38 Hz), applied one after the other.
#include "cuegen/loudness.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cues {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0.0, z2 = 0.0;  // transposed direct form II state

    double Step(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

Biquad HighShelf(int rate) {
    constexpr double kHertz = 1681.974450955533, kGainDb = 3.999843853973347, kQ = 0.7071752369554196;
    const double k = std::tan(kPi * kHertz / rate);
    const double vh = std::pow(10.0, kGainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / kQ + k * k;
    return {(vh + vb * k / kQ + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / kQ + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / kQ + k * k) / a0};
}

Biquad HighPass(int rate) {
    constexpr double kHertz = 38.13547087602444, kQ = 0.5003270373238773;
    const double k = std::tan(kPi * kHertz / rate);
    const double a0 = 1.0 + k / kQ + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / kQ + k * k) / a0};
}

}  // namespace

std::vector<double> KWeighted(const std::vector<double>& samples, int rate) {
    Biquad shelf = HighShelf(rate);
    Biquad lowCut = HighPass(rate);
    std::vector<double> out;
    out.reserve(samples.size());
    for (double x : samples) {
        out.push_back(lowCut.Step(shelf.Step(x)));
    }
    return out;
}

Span SoundingPart(const std::vector<double>& samples) {
    double peak = 0.0;
    for (double x : samples) {
        peak = std::max(peak, std::fabs(x));
    }
    if (peak == 0.0) return {};
    const auto loud = [threshold = peak / 100.0](double x) { return std::fabs(x) >= threshold; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
    return {static_cast<std::size_t>(first - samples.begin()), static_cast<std::size_t>(samples.rend() - last)};
}

double IntegratedLoudness(const std::vector<double>& samples, int rate) {
    const Span span = SoundingPart(samples);
    if (span.first == span.end) return -std::numeric_limits<double>::infinity();
    // The filters run over the whole cue, so the sounding part starts with their
    // state as the cue leaves it.
    const std::vector<double> weighted = KWeighted(samples, rate);
    double sum = 0.0;
    for (std::size_t i = span.first; i < span.end; ++i) {
        sum += weighted[i] * weighted[i];
    }
    return -0.691 + 10.0 * std::log10(sum / static_cast<double>(span.end - span.first));
}

}  // namespace cues
