// Note rendering for the cue scores: a few soft instrument colours, each a set of
// partials under an attack-decay-release envelope.
#pragma once

#include <vector>

namespace cues {

enum class Timbre {
    Wood,    // a short wooden tick: inharmonic, dies within a few milliseconds
    Mallet,  // a soft marimba-like bar: round fundamental, quick decay
    Bell,    // a bright glockenspiel chime: inharmonic partials, long ring
    Flute,   // a breathy held tone with a gentle vibrato
    Reed,    // a warm, hollow held tone for the low "uh-oh"
};

struct Note {
    double startMs;
    double lengthMs;  // including the release to silence
    double hertz;
    double level;  // relative loudness, 0..1; the whole cue is normalised afterwards
    Timbre timbre;
    double glide = 1.0;  // pitch at the end of the note relative to its start
};

// Mixes the notes into one buffer at `rate`; every note starts and ends at zero.
std::vector<double> RenderNotes(const std::vector<Note>& notes, int rate);

}  // namespace cues
