// The scan sound: what a pupil hears as each button's turn begins - nothing, a soft
// tick, or the button's caption spoken.
//
// The spoken captions are cue files made when the suite is built (one file per
// piece: a word, a number, a name; a sum is its three pieces played as one), kept
// in the Sounds folder's "speech" folder under a key made from their words. At run
// time nothing is synthesised: a turn's caption is looked up, its pieces are played
// through the cue service as one sound, and a caption with a piece missing plays
// nothing. The next turn's sound, or any cue, cuts off what still plays.
#pragma once

#include <string>
#include <vector>

#include "shell/scanner.h"
#include "shell/sound.h"

namespace shell {

struct Switch;

enum class ScanSound { Off, Tick, Speak };

// The sound of each turn in this program (the frame's from the handover, the
// Chooser's from its settings); Off until set.
void SetScanSound(ScanSound sound);
ScanSound CurrentScanSound();
// The handed-over scan sound (GetGamePreferences), else Off.
ScanSound HandedScanSound();

// The soft tick that marks a turn, quieter than the cues.
inline constexpr SoundCue kCueScanTick = "Sounds\\scan-tick.wav";

// The words a button's caption is spoken as, one piece per cue file: a sum "7 + 5"
// is {"seven", "plus", "five"}, "12 / 3" {"twelve", "divided by", "three"}, a
// number "17 " {"seventeen"}, a name its own words ("N.Ireland": "Northern
// Ireland"). Empty for a caption of nothing but spaces.
std::vector<std::string> SpokenPieces(const char* caption);

// The pieces joined by spaces: "seven plus five".
std::string SpokenPhrase(const char* caption);

// The file name (without ".wav") of a piece: its letters and digits in lower case,
// every run of anything else one '-', each byte outside ASCII as two hex digits
// ("divided by" -> "divided-by", "Bogota\xC3\xA1" -> "bogotac3a1").
std::string SpeechKey(const std::string& piece);

// The cue name the programs ask the sound service for: "Sounds\speech\KEY.wav".
std::string SpeechCue(const std::string& piece);

// Called at each step of a switch's scanner, once the step is taken: a turn that
// begins here is sounded, unless a cue (a pick's) still plays, which is never cut
// off: the caption is then spoken at the first step after the cue has ended, while
// the same turn lasts; a tick is then left out. Nothing with the scan sound off.
void SoundTheTurn(const Switch& s, const BoardView& view, const ScanStep& step);

}  // namespace shell
