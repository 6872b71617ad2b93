// Dates and times as the scripts show them.

#include "client/framework/tools/Util.h"
#include "client/platform/sdk/SDKLuaHelper.h"
#include "client/platform/sdk/Session.h"
#include "engine/base/Text.h"
#include "engine/base/WallClock.h"

namespace GameFramework::Agent::SDKLuaHelper {

using namespace Engine;

namespace {

constexpr std::int64_t kMillisecondsPerHour = 3'600'000;
/// Past the calendar's end either way, and far from overflowing as ticks.
constexpr std::int64_t kFarthestMilliseconds = 400'000'000'000'000;

int DeviceZone() {
    return Text::Parse<int>(Util::GetTimezone()).value_or(0);
}

int ZoneOrDevice(int zone) {
    return zone == -1 ? DeviceZone() : zone;
}

DateTime Shifted(std::int64_t unixMilliseconds, std::int64_t hours) {
    const auto bounded = [](std::int64_t time) {
        return std::clamp(time, -kFarthestMilliseconds, kFarthestMilliseconds);
    };
    const std::int64_t shifted = bounded(bounded(unixMilliseconds) + hours * kMillisecondsPerHour);
    return DateTime::FromTicks(WallClock::kUnixEpochTicks + shifted * WallClock::kTicksPerMillisecond);
}

/// The server's own time, moved by as much as the zone differs from the device's.
DateTime ServerTimeIn(std::int64_t zone) {
    const auto player = Session::PlayerOrBlank();
    return Shifted(player->serverTimestamp, zone + player->timeZone - DeviceZone());
}

std::string Labelled(const DateTime& time, int zone) {
    return fmt::format("UTC{:+} {}-{}-{} {}:{:02}", zone, time.year, time.month, time.day, time.hour, time.minute);
}

}  // namespace

std::string GetUTCTime(int timeZone) {
    const DateTime time = ServerTimeIn(ZoneOrDevice(timeZone));
    return fmt::format("{0}:{1}", time.hour, time.minute);
}

std::string GetUTCDateTime(int timeZone) {
    const int zone = ZoneOrDevice(timeZone);
    return Labelled(ServerTimeIn(zone), zone);
}

std::string GetUTCAnyDateTime(std::int64_t unixMilliseconds) {
    return Labelled(Shifted(unixMilliseconds, DeviceZone()), DeviceZone());
}

std::string GetIPhoneTime() {
    const DateTime now = WallClock::LocalNow();
    return fmt::format("{0}-{1}-{2}-{3}-{4}", now.year, now.month, now.day, now.hour, now.minute);
}

bool IsCrossTheDay(const std::string& pastTime) {
    const std::vector<std::string> parts = Text::Split(pastTime, '-');
    const auto part = [&](size_t index) {
        const auto number = index < parts.size() ? Text::Parse<int>(parts[index]) : std::nullopt;
        if (!number) throw std::invalid_argument("\"" + pastTime + "\" is not year-month-day-hour");
        return *number;
    };
    const int year = part(0), month = part(1), day = part(2), hour = part(3);
    // Field by field, not as dates: the scripts' daily limits are tuned to this.
    const DateTime now = WallClock::LocalNow();
    return now.year > year || now.month > month || now.day > day || now.hour < hour;
}

}  // namespace GameFramework::Agent::SDKLuaHelper
