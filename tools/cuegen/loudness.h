// Loudness of a short cue as listeners hear it: the K-weighting of the broadcast
// loudness meters (a high-frequency shelf and a low cut), averaged over the part
// of the cue that sounds. Cues are far shorter than a meter's 400 ms blocks, so
// no gating: the leading and trailing near-silence is left out instead.
#pragma once

#include <cstddef>
#include <vector>

namespace cues {

// The samples (full scale is 1.0) through the two K-weighting filters at `rate`.
std::vector<double> KWeighted(const std::vector<double>& samples, int rate);

// Where the cue sounds: from its first to its last sample at or above 1/100 of its
// peak (-40 dB). Empty ([0, 0)) for silence.
struct Span {
    std::size_t first = 0;
    std::size_t end = 0;
};
Span SoundingPart(const std::vector<double>& samples);

// -0.691 + 10 log10(mean square of the K-weighted samples over the sounding part),
// in LKFS (a full-scale 997 Hz sine reads -3.01). Silence reads -infinity.
double IntegratedLoudness(const std::vector<double>& samples, int rate);

}  // namespace cues
