// cuegen FOLDER: writes the suite's eight sound cues as WAV files into FOLDER.
#include <cstdio>
#include <string>

#include "cuegen/cues.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: cuegen FOLDER (writes the eight cue WAV files into FOLDER)\n");
        return 2;
    }
    std::string why;
    if (!cues::WriteCueFiles(argv[1], why)) {
        std::fprintf(stderr, "cuegen: %s\n", why.c_str());
        return 1;
    }
    return 0;
}
