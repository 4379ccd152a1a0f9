// The pseudo-random generator: the classic C library one. Each draw sets
// state = state * 1103515245 + 12345 (mod 2^32) and returns bits 16 to 30 (0..32767).
#pragma once

namespace shell {

struct RandomState {
    unsigned state = 1;            // 32-bit state
    unsigned long long draws = 0;  // draws made since the program started
};
const RandomState& Generator();
void ResetRandom();  // state 1, no draws (the forced seed survives)

void SeedRandom(unsigned seed);
int NextRandom();  // 0..32767

// Seeds from the local time of day counted in milliseconds, or from the forced seed
// when a test has set one (which is then used up).
void SeedFromLocalTime();

// Tests: the next SeedFromLocalTime uses `seed` instead of the clock. It survives
// ResetRandom, so it can be set before a program starts (harness Options::beforeStart).
void ForceNextSeed(unsigned seed);

}  // namespace shell
