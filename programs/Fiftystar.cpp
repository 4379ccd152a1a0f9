// Fiftystar: the U.S. state capitals game, on the real window system.
#include "capitals/fiftystar.h"
#include "platform/runtime.h"

int main(int argc, char** argv) { return platform::RunProgram(capitals::FiftystarWinMain, argc, argv); }
