// speech-list: prints every piece the scan sound speaks, once, as "KEY<TAB>WORDS"
// lines sorted by key; the build speaks each WORDS into Sounds/speech/KEY.wav.
#include <cstdio>
#include <map>
#include <string>

#include "shell/scan_sound.h"
#include "speech/captions.h"

int main() {
    std::map<std::string, std::string> pieces;
    for (const std::string& caption : speech::ScannedCaptions()) {
        for (const std::string& piece : shell::SpokenPieces(caption.c_str())) {
            const std::string key = shell::SpeechKey(piece);
            auto [at, added] = pieces.emplace(key, piece);
            if (!added && at->second != piece) {
                std::fprintf(stderr, "speech-list: \"%s\" and \"%s\" would share the file %s.wav\n", at->second.c_str(),
                             piece.c_str(), key.c_str());
                return 1;
            }
        }
    }
    for (const auto& [key, words] : pieces) std::printf("%s\t%s\n", key.c_str(), words.c_str());
    return 0;
}
