// KERNEL32 helpers: MulDiv, the string helpers and the local time.
#include <gtest/gtest.h>

#include <climits>
#include <ctime>

#include "platform/winapi.h"

namespace {

TEST(KernelTest, MulDivRoundsToNearestWithHalvesAwayFromZero) {
    struct Case {
        int a, b, c, expected;
    };
    const Case cases[] = {
        {17, 96, 96, 17},           // a button of size 17 in pixels at 96 dpi
        {17, 120, 96, 21},          // 21.25
        {24, 120, 72, 40},          // 24 points at 120 dpi
        {5, 1, 2, 3},               // 2.5: half away from zero
        {-5, 1, 2, -3},             // -2.5
        {5, -1, 2, -3},
        {5, 1, -2, -3},
        {-5, -1, -2, -3},
        {-5, -1, 2, 3},
        {7, 1, 3, 2},               // 2.33
        {8, 1, 3, 3},               // 2.67
        {-7, 1, 3, -2},
        {-8, 1, 3, -3},
        {0, 5, 7, 0},
        {1, 1, 0, -1},              // no divisor
        {0, 0, 0, -1},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // the product needs 64 bits
        {65536, 65536, 2, -1},      // 2^31 does not fit
        {-65536, 65536, 2, INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << "MulDiv(" << c.a << ", " << c.b << ", " << c.c << ")";
    }
}

TEST(KernelTest, StringHelpersCopyAndMeasureAndIgnoreNull) {
    char buffer[16] = "xxxxxxxxxxxxxxx";
    EXPECT_EQ(lstrcpyA(buffer, "Quito"), buffer);
    EXPECT_STREQ(buffer, "Quito");
    EXPECT_EQ(lstrlenA(buffer), 5);
    EXPECT_EQ(lstrlenA(""), 0);
    EXPECT_EQ(lstrlenA(nullptr), 0);
    EXPECT_EQ(lstrcpyA(nullptr, "Quito"), nullptr);
    EXPECT_EQ(lstrcpyA(buffer, nullptr), nullptr);
    EXPECT_STREQ(buffer, "Quito") << "a null source leaves the buffer alone";
}

// The seconds before and after are read from the clock GetLocalTime reads: time()
// may read a coarser clock that lags it by a few milliseconds across a second.
std::time_t RealtimeSeconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

TEST(KernelTest, LocalTimeIsNowToTheMillisecond) {
    const std::time_t before = RealtimeSeconds();
    SYSTEMTIME t{};
    GetLocalTime(&t);
    const std::time_t after = RealtimeSeconds();
    std::tm local{};
    localtime_r(&before, &local);
    EXPECT_EQ(t.wYear, local.tm_year + 1900);
    EXPECT_EQ(t.wMonth, local.tm_mon + 1);
    EXPECT_EQ(t.wDayOfWeek, local.tm_wday);
    EXPECT_LE(t.wMilliseconds, 999);
    EXPECT_LE(t.wHour, 23);
    if (before == after) {  // no second boundary crossed in between
        EXPECT_EQ(t.wDay, local.tm_mday);
        EXPECT_EQ(t.wHour, local.tm_hour);
        EXPECT_EQ(t.wMinute, local.tm_min);
        EXPECT_EQ(t.wSecond, local.tm_sec);
    }
    // Two readings a few milliseconds apart differ in their milliseconds.
    SYSTEMTIME u{};
    bool changed = false;
    for (int i = 0; i < 200 && !changed; ++i) {
        GetLocalTime(&u);
        changed = u.wMilliseconds != t.wMilliseconds || u.wSecond != t.wSecond;
        struct timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
    EXPECT_TRUE(changed);
}

}  // namespace
