// Twinminus: the shared pairs game with its own constants, on the real window system.
#include "pairs/pairs.h"
#include "platform/runtime.h"

int main(int argc, char** argv) { return platform::RunProgram(TwinminusWinMain, argc, argv); }
