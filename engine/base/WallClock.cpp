/*
 * Converts between ticks and calendar fields, and tells the present time in UTC, in local time and
 * as Unix time. UtcTicks is the root: the Unix functions subtract the epoch from it, and
 * LocalTicks adds UtcOffset. A replaced source or offset takes the place of the system's, and one
 * mutex guards both. That mutex isn't recursive, so no function here calls another that locks it
 * while holding it.
 */
#include "engine/base/WallClock.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <mutex>

namespace Engine {
namespace {

namespace chrono = std::chrono;
using Ticks = chrono::duration<int64_t, std::ratio<1, WallClock::kTicksPerSecond>>;

constexpr int kLastYear = 9999;
// The years 1 to 9999 have 3,652,059 days, so this is the last tick of 31 December 9999.
constexpr int64_t kLastTick = 3'652'059 * WallClock::kTicksPerDay - 1;

std::mutex overridesMutex;
std::function<int64_t()> source;
std::optional<chrono::seconds> fixedOffset;

bool Within(int value, int low, int high) {
    return value >= low && value <= high;
}

}  // namespace

DateTime DateTime::FromTicks(int64_t ticks) {
    const chrono::sys_time<Ticks> moment(Ticks(std::clamp<int64_t>(ticks, 0, kLastTick) - WallClock::kUnixEpochTicks));
    // Rounds down rather than towards zero, which matters before 1970: one tick before the epoch
    // belongs to 31 December 1969, at 23:59:59.999.
    const auto midnight = chrono::floor<chrono::days>(moment);
    const chrono::year_month_day date(midnight);
    // What is finer than a millisecond is dropped here, so ToTicks gives back the ticks rounded
    // down to a whole millisecond.
    const chrono::hh_mm_ss time(chrono::floor<chrono::milliseconds>(moment - midnight));
    return {static_cast<int>(date.year()),
            static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())),
            static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()),
            static_cast<int>(time.seconds().count()),
            static_cast<int>(time.subseconds().count())};
}

std::optional<int64_t> DateTime::ToTicks() const {
    if (!Within(year, 1, kLastYear) || !Within(month, 1, 12) || !Within(day, 1, 31) || !Within(hour, 0, 23) ||
        !Within(minute, 0, 59) || !Within(second, 0, 59) || !Within(millisecond, 0, 999)) {
        return std::nullopt;
    }
    const chrono::year_month_day date = chrono::year(year) / month / day;
    // The range check lets days up to 31 through for every month; this refuses the likes of 30
    // February, and 29 February outside leap years.
    if (!date.ok()) return std::nullopt;
    const Ticks sinceEpoch = chrono::sys_days(date).time_since_epoch() + chrono::hours(hour) + chrono::minutes(minute) +
                             chrono::seconds(second) + chrono::milliseconds(millisecond);
    return WallClock::kUnixEpochTicks + sinceEpoch.count();
}

namespace WallClock {

int64_t UtcTicks() {
    const std::scoped_lock lock(overridesMutex);
    // Runs under the lock, so a source must not call back into functions that take it, such as
    // UtcOffset.
    if (source) return source();
    return kUnixEpochTicks + chrono::floor<Ticks>(chrono::system_clock::now().time_since_epoch()).count();
}

int64_t LocalTicks() {
    return UtcTicks() + Ticks(UtcOffset()).count();
}

int64_t UnixMilliseconds() {
    return (UtcTicks() - kUnixEpochTicks) / kTicksPerMillisecond;
}

int64_t UnixSeconds() {
    return (UtcTicks() - kUnixEpochTicks) / kTicksPerSecond;
}

DateTime LocalNow() {
    return DateTime::FromTicks(LocalTicks());
}

chrono::seconds UtcOffset() {
    // Read before locking, because UnixSeconds takes the same mutex through UtcTicks.
    const std::time_t now = UnixSeconds();
    const std::scoped_lock lock(overridesMutex);
    if (fixedOffset) return *fixedOffset;
    std::tm local{};
    localtime_r(&now, &local);
    return chrono::seconds(local.tm_gmtoff);
}

int64_t LocalToUtc(int64_t localTicks) {
    {
        // The block frees the lock before the fallback further down, where UtcOffset takes it
        // again.
        const std::scoped_lock lock(overridesMutex);
        if (fixedOffset) return localTicks - Ticks(*fixedOffset).count();
    }
    const DateTime date = DateTime::FromTicks(localTicks);
    std::tm fields{};
    fields.tm_year = date.year - 1900;
    fields.tm_mon = date.month - 1;
    fields.tm_mday = date.day;
    fields.tm_hour = date.hour;
    fields.tm_min = date.minute;
    fields.tm_sec = date.second;
    fields.tm_isdst = -1;  // the zone's rules say whether summer time holds on that date
    // mktime returns -1 both on failure and for the second before 1970, so errno has to tell them
    // apart.
    errno = 0;
    const std::time_t seconds = std::mktime(&fields);
    if (seconds == -1 && errno != 0) return localTicks - Ticks(UtcOffset()).count();
    // mktime works in whole seconds, so the fraction is added back from the input. The second
    // modulo keeps it from being negative: -1 tick gives 9,999,999.
    const int64_t withinSecond = (localTicks % kTicksPerSecond + kTicksPerSecond) % kTicksPerSecond;
    return kUnixEpochTicks + static_cast<int64_t>(seconds) * kTicksPerSecond + withinSecond;
}

void SetSource(std::function<int64_t()> utcTicks) {
    const std::scoped_lock lock(overridesMutex);
    source = std::move(utcTicks);
}

void SetUtcOffset(std::optional<chrono::seconds> offset) {
    const std::scoped_lock lock(overridesMutex);
    fixedOffset = offset;
}

}  // namespace WallClock
}  // namespace Engine
