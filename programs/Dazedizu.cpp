// Dazedizu: the world capitals game, on the real window system.
#include "capitals/dazedizu.h"
#include "platform/runtime.h"

int main(int argc, char** argv) { return platform::RunProgram(capitals::DazedizuWinMain, argc, argv); }
