// The shell's program-wide state and its reset.
#include "shell/state.h"

namespace shell {

FrameState frame;
Scanner scanner;
MatchBoard matchBoard;
RandomState randomState;

void ResetShell() {
    frame = FrameState{};
    scanner = Scanner{};
    matchBoard = MatchBoard{};
    randomState = RandomState{};
}

}  // namespace shell
