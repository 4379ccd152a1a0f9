// The eight cue scores and what turns a score into a normalised cue.
#include "cuegen/cues.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "cuegen/loudness.h"
#include "cuegen/synth.h"

namespace cues {
namespace {

// Pitches in hertz (equal temperament, A4 = 440).
constexpr double G4 = 392.00, A4 = 440.00, B4 = 493.88, C5 = 523.25, D5 = 587.33, E5 = 659.26, G5 = 783.99,
                 C6 = 1046.50, E6 = 1318.51, B6 = 1975.53, WOOD = 1250.0;

using enum Timbre;

// The soft cues that answer no choice ("not now", a rest), this far below the suite's level.
constexpr double kQuietLu = kSoftCueLu;

struct Score {
    const char* file;
    double loudnessLu;  // relative to kCueLoudness, within kCueLoudnessSpread
    std::vector<Note> notes;
};

// clang-format off
const std::vector<Score> kScores = {
    // A friendly "hel-lo!": a soft flute rising a fifth, the mallet marking each step.
    {"success2.wav",   0.0, {{  0, 300, G4, 0.9, Flute}, {  0, 250, G4, 0.35, Mallet},
                             {260, 440, D5, 1.0, Flute}, {260, 300, D5, 0.35, Mallet}}},
    // A soft wooden tick, over in 40 ms.
    {"click.wav",      0.0, {{  0,  40, WOOD, 1.0, Wood}}},
    // A cheerful bounce: down, up again, and up to the octave.
    {"success1.wav",  +1.0, {{  0, 160, G5, 0.8, Mallet}, {130, 160, E5, 0.8, Mallet},
                             {260, 160, G5, 0.8, Mallet}, {390, 210, C6, 1.0, Mallet}}},
    // A gentle "uh-oh": two warm notes falling a minor third, the second sagging.
    // Above 400 Hz, where the small speakers of classroom boards still play.
    {"fail.wav",      -1.0, {{  0, 190, D5, 1.0, Reed}, {200, 220, B4, 1.0, Reed, 0.97}}},
    // A bright chime with a fifth ringing above.
    {"ting.wav",      +1.0, {{  0, 400, E6, 1.0, Bell}, {  0, 400, B6, 0.3, Bell}}},
    // "Well done!": a rising arpeggio that lands on a ringing chord.
    {"yes.wav",        0.0, {{  0, 200, C5, 1.0, Mallet}, {110, 200, E5, 1.0, Mallet}, {220, 200, G5, 1.0, Mallet},
                             {330, 470, C6, 1.0, Bell}, {330, 470, G5, 0.3, Mallet}, {330, 470, E5, 0.3, Mallet}}},
    // "Not yet" (no continent ticked): two soft taps on the same note.
    {"continent.wav",  0.0, {{  0, 180, A4, 1.0, Mallet}, {210, 190, A4, 0.9, Mallet}}},
    // "Not yet" (no times table ticked): a soft flute stepping down a third.
    {"table.wav",      0.0, {{  0, 190, E5, 1.0, Flute}, {200, 200, C5, 0.9, Flute}}},
    // "Not now" (a switch press ignored): one short, soft, low mallet tap, well below the picks.
    {"notnow.wav",  kQuietLu, {{  0, 120, G4, 1.0, Mallet}}},
    // Scanning rests: a soft flute sighing down a fifth, once.
    {"rest.wav",    kQuietLu, {{  0, 260, D5, 1.0, Flute}, {240, 420, G4, 0.9, Flute, 0.99}}},
};

// The scan sound's tick, which marks each turn of a switch user's scanning: a short,
// dry tap, well below the cues (kScanTickLoudnessLu), so that it never covers them.
const std::vector<Score> kScanScores = {
    {"scan-tick.wav", kScanTickLoudnessLu, {{  0,  25, 2 * WOOD, 1.0, Wood}}},
};
// clang-format on

// Scales the mix to `lkfs` and quantises it to 16 bits.
std::vector<std::int16_t> Normalise(const std::vector<double>& mix, double lkfs) {
    std::vector<std::int16_t> samples(mix.size(), 0);
    const double loudness = IntegratedLoudness(mix, kCueRate);
    if (!std::isfinite(loudness)) {
        return samples;
    }
    const double gain = 32768.0 * std::pow(10.0, (lkfs - loudness) / 20.0);
    for (std::size_t i = 0; i < mix.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(std::clamp(std::lround(mix[i] * gain), -32768L, 32767L));
    }
    return samples;
}

}  // namespace

const std::vector<std::string>& CueFileNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const Score& score : kScores) {
            list.emplace_back(score.file);
        }
        return list;
    }();
    return names;
}

const std::vector<std::string>& ScanCueFileNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const Score& score : kScanScores) {
            list.emplace_back(score.file);
        }
        return list;
    }();
    return names;
}

std::vector<std::int16_t> SynthesizeCue(const std::string& fileName) {
    for (const std::vector<Score>* scores : {&kScores, &kScanScores}) {
        for (const Score& score : *scores) {
            if (fileName == score.file) {
                return Normalise(RenderNotes(score.notes, kCueRate), kCueLoudness + score.loudnessLu);
            }
        }
    }
    return {};
}

double CueLoudness(const std::vector<std::int16_t>& samples) {
    std::vector<double> values(samples.size());
    std::transform(samples.begin(), samples.end(), values.begin(), [](std::int16_t x) { return x / 32768.0; });
    return IntegratedLoudness(values, kCueRate);
}

}  // namespace cues
