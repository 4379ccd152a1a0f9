// The classic C library generator, seeded from the local time of day in ms.
#include "shell/random.h"

#include "platform/winapi.h"

namespace shell {

namespace {
RandomState randomState;

// Kept apart from the program state so that a test can force it before a start.
bool seedForced = false;
unsigned forcedSeed = 0;
}  // namespace

const RandomState& Generator() { return randomState; }

void ResetRandom() { randomState = RandomState{}; }

void SeedRandom(unsigned seed) { randomState.state = seed; }

int NextRandom() {
    randomState.state = randomState.state * 1103515245u + 12345u;  // unsigned: wraps mod 2^32
    ++randomState.draws;
    return static_cast<int>((randomState.state >> 16) & 0x7FFF);
}

void SeedFromLocalTime() {
    if (seedForced) {
        seedForced = false;
        SeedRandom(forcedSeed);
        return;
    }
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const unsigned ms = ((static_cast<unsigned>(now.wHour) * 60u + now.wMinute) * 60u + now.wSecond) * 1000u +
                        now.wMilliseconds;
    SeedRandom(ms);
}

void ForceNextSeed(unsigned seed) {
    seedForced = true;
    forcedSeed = seed;
}

}  // namespace shell
