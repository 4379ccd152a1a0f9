// Sound cues through the platform's asynchronous player.
#include "shell/sound.h"

#include "platform/winapi.h"

namespace shell {

void PlayCue(SoundCue cue) { PlaySoundA(cue, nullptr, SND_FILENAME | SND_ASYNC); }

}  // namespace shell
