// The pseudo-random generator: the classic C library one. Each draw sets
// state = state * 1103515245 + 12345 (mod 2^32) and returns bits 16 to 30 (0..32767).
#pragma once

namespace shell {

void SeedRandom(unsigned seed);
int NextRandom();  // 0..32767

// Seeds from the local time of day counted in milliseconds, or from the forced seed
// when a test has set one (which is then used up).
void SeedFromLocalTime();

// Tests: the next SeedFromLocalTime uses `seed` instead of the clock. It survives
// ResetShell, so it can be set before a program starts (harness Options::beforeStart).
void ForceNextSeed(unsigned seed);
void ClearForcedSeed();

}  // namespace shell
