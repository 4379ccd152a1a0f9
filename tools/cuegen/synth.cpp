// Additive synthesis of the cue notes. Plain arithmetic only, no randomness: the
// same score gives the same samples on every build.
#include "cuegen/synth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace cues {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Partial {
    double ratio;      // frequency relative to the note's pitch
    double amplitude;  // relative to the fundamental
    double decay;      // multiplies the timbre's decay time (higher partials die sooner)
};

struct Colour {
    Timbre timbre;
    double attackMs;   // rise from silence, raised-cosine
    double decayMs;    // exponential decay time constant
    double releaseMs;  // fall to silence at the note's end, raised-cosine
    double vibratoHz;
    double vibratoDepth;  // relative pitch swing
    std::vector<Partial> partials;
};

// clang-format off
const std::vector<Colour> kColours = {
    // timbre          attack decay release vibrato       partials {ratio, amplitude, decay}
    {Timbre::Wood,      0.4,    6.0,  8.0,  0.0, 0.0,    {{1.0, 1.0, 1.0}, {1.58, 0.55, 0.7}, {2.93, 0.3, 0.45}}},
    {Timbre::Mallet,    2.0,  130.0, 30.0,  0.0, 0.0,    {{1.0, 1.0, 1.0}, {3.93, 0.3, 0.3}, {9.8, 0.06, 0.12}}},
    {Timbre::Bell,      1.0,  260.0, 40.0,  0.0, 0.0,    {{1.0, 1.0, 1.0}, {2.76, 0.4, 0.55}, {5.40, 0.2, 0.3}, {8.93, 0.08, 0.18}}},
    {Timbre::Flute,    28.0,  700.0, 60.0,  5.5, 0.004,  {{1.0, 1.0, 1.0}, {2.0, 0.22, 1.0}, {3.0, 0.07, 1.0}}},
    {Timbre::Reed,     14.0,  450.0, 45.0,  0.0, 0.0,    {{1.0, 1.0, 1.0}, {2.0, 0.45, 0.8}, {3.0, 0.28, 0.6}, {4.0, 0.1, 0.5}}},
};
// clang-format on

const Colour& ColourOf(Timbre timbre) {
    return *std::find_if(kColours.begin(), kColours.end(),
                         [timbre](const Colour& colour) { return colour.timbre == timbre; });
}

// Raised-cosine ramp from 0 to 1 as x goes from 0 to 1.
double Ramp(double x) { return x >= 1.0 ? 1.0 : 0.5 - 0.5 * std::cos(kPi * x); }

void AddNote(const Note& note, int rate, std::vector<double>& mix) {
    const Colour& colour = ColourOf(note.timbre);
    const auto first = static_cast<std::size_t>(std::lround(note.startMs * rate / 1000.0));
    const auto frames = static_cast<std::size_t>(std::lround(note.lengthMs * rate / 1000.0));
    const double attack = colour.attackMs * rate / 1000.0;
    const double release = std::min(colour.releaseMs * rate / 1000.0, frames / 2.0);
    std::vector<double> phase(colour.partials.size(), 0.0);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double progress = static_cast<double>(i) / static_cast<double>(frames);
        double pitch = note.hertz * std::pow(note.glide, progress);
        if (colour.vibratoHz > 0.0) {
            pitch *= 1.0 + colour.vibratoDepth * std::sin(2.0 * kPi * colour.vibratoHz * t);
        }
        const double envelope = Ramp(i / attack) * Ramp((frames - 1 - i) / release);
        double value = 0.0;
        for (std::size_t p = 0; p < colour.partials.size(); ++p) {
            const Partial& partial = colour.partials[p];
            const double level = partial.amplitude * std::exp(-t * 1000.0 / (colour.decayMs * partial.decay));
            value += level * std::sin(phase[p]);
            phase[p] += 2.0 * kPi * pitch * partial.ratio / rate;
        }
        mix[first + i] += note.level * envelope * value;
    }
}

}  // namespace

std::vector<double> RenderNotes(const std::vector<Note>& notes, int rate) {
    double endMs = 0.0;
    for (const Note& note : notes) {
        endMs = std::max(endMs, note.startMs + note.lengthMs);
    }
    std::vector<double> mix(static_cast<std::size_t>(std::lround(endMs * rate / 1000.0)) + 1, 0.0);
    for (const Note& note : notes) {
        AddNote(note, rate, mix);
    }
    return mix;
}

}  // namespace cues
