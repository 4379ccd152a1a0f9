// The shell's program-wide state and its reset.
#include "shell/state.h"

namespace shell {

FrameState frame;
ScannerState scanner;
MatchBoard matchBoard;
RandomState randomState;

void ResetShell() {
    frame = FrameState{};
    scanner = ScannerState{};
    matchBoard = MatchBoard{};
    randomState = RandomState{};
}

}  // namespace shell
