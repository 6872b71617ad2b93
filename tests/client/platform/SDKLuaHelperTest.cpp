#include <gtest/gtest.h>

#include "client/platform/sdk/SDKLuaHelper.h"
#include "engine/base/WallClock.h"

namespace GameFramework::Agent::SDKLuaHelper {
namespace {

using namespace Engine;

TEST(SDKLuaHelperTest, ShowsTimesInTheDevicesZoneAndTellsANewDay) {
    const auto setClock = [](DateTime utc) { WallClock::SetSource([utc] { return *utc.ToTicks(); }); };
    WallClock::SetUtcOffset(std::chrono::hours(8));
    EXPECT_EQ(GetUTCAnyDateTime(1'709'769'900'000), "UTC+8 2024-3-7 8:05");
    EXPECT_NO_THROW(GetUTCAnyDateTime(INT64_MAX));

    WallClock::SetUtcOffset(std::chrono::hours(0));
    for (const auto& [now, isNewDay] :
         {std::pair<DateTime, bool>{{2024, 5, 20, 1}, true}, {{2024, 5, 20, 23, 50}, false}, {{2024, 6, 1}, true}}) {
        setClock(now);
        EXPECT_EQ(IsCrossTheDay("2024-5-20-23-10"), isNewDay) << GetIPhoneTime();
    }
    EXPECT_THROW(IsCrossTheDay("2024-5-20"), std::invalid_argument);
    WallClock::SetSource(nullptr);
    WallClock::SetUtcOffset(std::nullopt);
}

TEST(SDKLuaHelperTest, EncodesInTheNamedEncodingOrLeavesTheText) {
    EXPECT_EQ(EncodeBase64String("utf-8", "é"), "w6k=");
    EXPECT_EQ(EncodeBase64String("unicode", "a"), "YQA=");
    EXPECT_EQ(EncodeURLString("gb2312", "中 a"), "%D6%D0%20a");
    EXPECT_EQ(EncodeBase64String("no such encoding", "é"), "é");
}

}  // namespace
}  // namespace GameFramework::Agent::SDKLuaHelper
