// The preferences a launcher hands over, seen in the games themselves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/backend/headless.h"
#include "platform/handover.h"
#include "pairs/pairs.h"
#include "support/harness.h"

namespace {

// Every case starts and ends with no GAMES_* preference in the environment.
class HandedOver : public testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear() {
        for (const char* name : {platform::kDisplayVariable, platform::kScanningVariable, platform::kBlinksVariable,
                                 platform::kScanStepVariable, platform::kSwitchGuardVariable,
                                 platform::kVolumeVariable, platform::kFeedbackVariable}) {
            unsetenv(name);
        }
    }
};

// The greeting cue's loudest sample, with GAMES_VOLUME as given (nullptr: unset).
int GreetingPeak(const char* volume) {
    if (volume != nullptr) setenv(platform::kVolumeVariable, volume, 1);
    harness::Program game(TwinplusWinMain);
    const int peak = static_cast<const platform::HeadlessBackend&>(platform::CurrentBackend()).LastPcmPeak();
    EXPECT_EQ(game.CuesSince(0).size(), 1u) << "the greeting is played whatever the volume";
    unsetenv(platform::kVolumeVariable);
    return peak;
}

TEST_F(HandedOver, VolumeScalesWhatTheGameSoundsLike) {
    const int full = GreetingPeak(nullptr);
    ASSERT_GT(full, 1000);
    EXPECT_EQ(GreetingPeak("100"), full);
    EXPECT_NEAR(GreetingPeak("50"), full / 2, 1);
    EXPECT_EQ(GreetingPeak("0"), 0) << "sound off";
    EXPECT_EQ(GreetingPeak("loud"), full) << "a value out of range is ignored";
}

}  // namespace
