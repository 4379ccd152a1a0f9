/*
 * Runs the demo through the platform runtime and returns its result as the exit code.
 */
#include "demo/demo.h"
#include "platform/runtime.h"

int main(int argc, char** argv) { return platform::RunProgram(demo::DemoWinMain, argc, argv); }
