// A generator for the draw tests, apart from the program's own: the classic C
// library sequence, state = state x 1103515245 + 12345 (mod 2^32), each draw
// bits 16..30 of the new state.
#pragma once

#include <cstdint>

namespace pairs_test {

inline std::uint32_t& GeneratorState() {
    static std::uint32_t state = 1;
    return state;
}
inline void Seed(std::uint32_t seed) { GeneratorState() = seed; }
inline int Draw() {
    GeneratorState() = GeneratorState() * 1103515245u + 12345u;
    return static_cast<int>((GeneratorState() >> 16) & 0x7FFF);
}

}  // namespace pairs_test
