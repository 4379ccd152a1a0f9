/*
 * Holds the board table, one row per target, and looks rows up by position. A row's count must
 * equal its run, its extras and one 1 per unit of the target: for 14 that is 72 + 8 + 14 = 94. The
 * values must also add up to a multiple of the target, or the board could not be cleared: for 14,
 * 360 + 46 + 14 = 420, which makes 30 stories.
 */
#include "bonds/targets.h"

#include <cstdio>
#include <cstdlib>

namespace bonds {
namespace {

// clang-format off
constexpr TargetRow kRows[kTargetCount] = {
//  target count extras                                                           step height stories
    { 5,   45,  0, {},                                                              90, 60, 21},
    { 6,   46,  0, {},                                                              90, 60, 21},
    { 7,   55,  0, {},                                                              75, 60, 25},
    { 8,   64,  0, {},                                                              63, 55, 29},
    { 9,   73,  0, {},                                                              55, 50, 33},
    {10,   82,  0, {},                                                              49, 45, 37},
    {11,   99, 16, {5, 5, 5, 5, 6, 6, 4, 4, 7, 7, 3, 3, 8, 8, 2, 2},                 44, 38, 41},
    {12,   96, 12, {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3},                             44, 38, 33},
    {13,   98, 13, {2, 5, 7, 1, 6, 7, 3, 4, 7, 3, 4, 2, 5},                          44, 38, 33},
    {14,   94,  8, {8, 3, 7, 4, 9, 2, 6, 7},                                         44, 38, 30},
    {15,   87,  0, {},                                                              49, 45, 25},
    {16,  100, 12, {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3},                             44, 38, 25},
    {17,  100, 11, {1, 5, 6, 2, 4, 6, 3, 3, 6, 6, 6},                                44, 38, 25},
    {18,  102, 12, {8, 1, 9, 7, 2, 9, 6, 3, 9, 5, 4, 9},                             40, 35, 25},
    {19,  107, 16, {9, 3, 8, 4, 7, 5, 6, 6, 5, 7, 4, 8, 3, 9, 6, 6},                 40, 35, 25},
    {20,  108, 16, {9, 6, 8, 7, 7, 8, 6, 9, 7, 8, 8, 7, 9, 6, 9, 6},                 40, 35, 25},
};
// clang-format on

}  // namespace

const TargetRow& TargetRowFor(int target) {
    // Ends the program on a target without a row, because the index below would fall outside the
    // table.
    if (target < kFirstTarget || target > kLastTarget) {
        std::fprintf(stderr, "Sumtales: no board for target %d: targets run from %d to %d\n", target,
                     kFirstTarget, kLastTarget);
        std::abort();
    }
    // Target 9 reads kRows[4]. The row's own target field is not compared, so the rows must stay
    // in ascending order without gaps.
    return kRows[target - kFirstTarget];
}

}  // namespace bonds
