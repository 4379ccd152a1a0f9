// KERNEL32: the local time, MulDiv and the two string helpers; the program's folder.
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>

#include "platform/backend.h"
#include "platform/core.h"
#include "platform/winapi.h"

// Seconds and milliseconds come from one clock reading, so they belong to the same instant. A null
// `time` is ignored.
void GetLocalTime(SYSTEMTIME* time) {
    if (time == nullptr) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    // The C library counts years from 1900 and months from 0, while SYSTEMTIME holds the full year
    // and months from 1.
    time->wYear = static_cast<WORD>(local.tm_year + 1900);
    time->wMonth = static_cast<WORD>(local.tm_mon + 1);
    time->wDayOfWeek = static_cast<WORD>(local.tm_wday);  // 0: Sunday
    time->wDay = static_cast<WORD>(local.tm_mday);
    time->wHour = static_cast<WORD>(local.tm_hour);
    time->wMinute = static_cast<WORD>(local.tm_min);
    time->wSecond = static_cast<WORD>(local.tm_sec);
    time->wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
}

// number x numerator / denominator in 64 bits, rounded to the nearest integer with
// halves away from zero; -1 when the denominator is 0 or the result does not fit.
int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    // Magnitudes are taken in unsigned arithmetic, where even the most negative int can be negated
    // without overflow.
    const std::uint64_t p = product < 0 ? 0 - static_cast<std::uint64_t>(product) : static_cast<std::uint64_t>(product);
    const std::uint64_t d = denominator < 0 ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(denominator))
                                            : static_cast<std::uint64_t>(denominator);
    // Adds half before dividing, doubled to stay in whole numbers: 7 x 1 / 2 gives (14 + 2) / 4 =
    // 4, and -7 gives -4. 2 * p is at most 2^63, so the sum fits.
    const std::uint64_t quotient = (2 * p + d) / (2 * d);
    // A negative result may reach one further, down to the smallest int.
    const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    if (quotient > limit) return -1;
    return static_cast<int>(negative ? -static_cast<std::int64_t>(quotient) : static_cast<std::int64_t>(quotient));
}

// `dest` must have room for the text and its terminating zero, and must not overlap `src`.
LPSTR lstrcpyA(LPSTR dest, LPCSTR src) {
    if (dest == nullptr || src == nullptr) return nullptr;
    return std::strcpy(dest, src);
}

int lstrlenA(LPCSTR text) { return text == nullptr ? 0 : static_cast<int>(std::strlen(text)); }

DWORD GetTickCount() { return static_cast<DWORD>(platform::CurrentBackend().NowMs()); }

namespace platform {

// Resolved at the first call and kept for the whole run, so the reference stays valid. If the link
// cannot be read the path is empty, which callers must check for.
const std::filesystem::path& ProgramFolder() {
    static const std::filesystem::path folder = [] {
        std::error_code error;
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
        return error ? std::filesystem::path() : exe.parent_path();
    }();
    return folder;
}

}  // namespace platform
