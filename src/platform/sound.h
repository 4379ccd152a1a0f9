// The sound service's decoding, for the backends and tests (PlaySoundA is in winapi.h).
#pragma once

#include <string>

#include "platform/backend.h"

namespace platform {

// The short beep played in place of a cue file that is missing or unreadable.
const Pcm& DefaultSoundPcm();

// Reads a WAV file and converts it to the device format (kAudioRate, S16, stereo),
// within the limits of a cue (cue_decode.h). On failure returns false and says why in `why`.
bool DecodeWav(const std::string& path, Pcm& out, std::string& why);

}  // namespace platform
