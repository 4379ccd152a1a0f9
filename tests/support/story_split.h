// Test helper: can the numbers left on a board still all be used up in stories?
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <tuple>

namespace bonds_test {

// counts[v]: how many numbers of value v (1..9) are left.
using ValueCounts = std::array<int, 10>;

class StorySplitter {
public:
    explicit StorySplitter(int target) : target_(target) {}

    // True when a split was found: the numbers `counts` can all be taken, the
    // current story (whose total is already `runningTotal`) first, so that every
    // story reaches the target exactly and nothing is left. A split is looked for
    // largest numbers first, which finds one at once when there is one; proving
    // that there is none can take long, so a search that runs past its budget
    // answers false too (a player using it only waits longer).
    bool CanFinish(ValueCounts counts, int runningTotal) {
        budget_ = kBudget;
        return Search(counts, target_ - runningTotal, 9) == Found::Yes;
    }

private:
    enum class Found { Yes, No, GaveUp };
    static constexpr long kBudget = 3000;

    // `need`: what the current story still lacks; `largest`: the largest value this
    // story may take next (a story's numbers are tried largest first, so each split
    // is visited once).
    Found Search(ValueCounts& counts, int need, int largest) {
        bool empty = true;
        for (int v = 1; v <= 9; ++v) empty = empty && counts[v] == 0;
        if (empty) return need == target_ ? Found::Yes : Found::No;
        if (--budget_ < 0) return Found::GaveUp;
        const auto key = std::make_tuple(Pack(counts), need, largest);
        if (failed_.count(key) != 0) return Found::No;
        bool gaveUp = false;
        for (int v = need < largest ? need : largest; v >= 1; --v) {
            if (counts[v] == 0) continue;
            counts[v] -= 1;
            const Found found = need == v ? Search(counts, target_, 9) : Search(counts, need - v, v);
            counts[v] += 1;
            if (found == Found::Yes) return Found::Yes;
            gaveUp = gaveUp || found == Found::GaveUp;
        }
        if (gaveUp) return Found::GaveUp;
        failed_.insert(key);
        return Found::No;
    }

    static std::uint64_t Pack(const ValueCounts& counts) {
        std::uint64_t packed = 0;
        for (int v = 1; v <= 9; ++v) packed = packed << 7 | static_cast<std::uint64_t>(counts[v]);
        return packed;
    }

    int target_;
    long budget_ = 0;
    std::set<std::tuple<std::uint64_t, int, int>> failed_;
};

}  // namespace bonds_test
