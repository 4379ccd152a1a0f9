/*
 * Runs Sumtales through the platform runtime and returns its result as the exit code.
 */
#include "bonds/sumtales.h"
#include "platform/runtime.h"

int main(int argc, char** argv) { return platform::RunProgram(bonds::SumtalesWinMain, argc, argv); }
