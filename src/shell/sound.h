// Sound cues: WAV files of the Sounds folder, played asynchronously; a new cue
// cuts off the one still playing.
#pragma once

namespace shell {

using SoundCue = const char*;

inline constexpr SoundCue kCueSuccess2 = "Sounds\\success2.wav";    // the program starts
inline constexpr SoundCue kCueClick = "Sounds\\click.wav";          // any choice
inline constexpr SoundCue kCueContinent = "Sounds\\continent.wav";  // Dazedizu: start with no continent
inline constexpr SoundCue kCueTable = "Sounds\\table.wav";          // Twintimes, Twinshare: no table
inline constexpr SoundCue kCueSuccess1 = "Sounds\\success1.wav";    // board starts; imperfect finish
inline constexpr SoundCue kCueFail = "Sounds\\fail.wav";            // a mismatch
inline constexpr SoundCue kCueTing = "Sounds\\ting.wav";            // a pair found
inline constexpr SoundCue kCueYes = "Sounds\\yes.wav";              // a perfect finish
inline constexpr SoundCue kCueNotNow = "Sounds\\notnow.wav";        // a switch press ignored (soft)
inline constexpr SoundCue kCueRest = "Sounds\\rest.wav";            // scanning rests (soft)

// PlaySoundA(cue, no module, SND_FILENAME | SND_ASYNC).
void PlayCue(SoundCue cue);

}  // namespace shell
