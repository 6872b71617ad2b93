#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace Engine {

/// A moment as a calendar shows it, in whichever zone its ticks were counted.
struct DateTime {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;

    /// Ticks outside the years 1 to 9999 are clamped to them.
    static DateTime FromTicks(int64_t ticks);
    /// Nothing when the fields name no real moment of the years 1 to 9999.
    std::optional<int64_t> ToTicks() const;

    bool operator==(const DateTime&) const = default;
};

/// The date and time of day. A tick is 100 ns, counted from the start of year 1. Any thread may ask.
namespace WallClock {

inline constexpr int64_t kTicksPerMillisecond = 10'000;
inline constexpr int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
inline constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
inline constexpr int64_t kUnixEpochTicks = 719'162 * kTicksPerDay;

int64_t UtcTicks();
int64_t LocalTicks();
int64_t UnixMilliseconds();
int64_t UnixSeconds();
DateTime LocalNow();
/// How far local time is ahead of UTC now.
std::chrono::seconds UtcOffset();
/// The UTC ticks of a local date and time, at the zone's distance from UTC on that date rather than today's.
int64_t LocalToUtc(int64_t localTicks);

/// Replace the machine's clock (by a source of UTC ticks) and its zone; an empty value restores either.
void SetSource(std::function<int64_t()> utcTicks);
void SetUtcOffset(std::optional<std::chrono::seconds> offset);

}  // namespace WallClock
}  // namespace Engine
