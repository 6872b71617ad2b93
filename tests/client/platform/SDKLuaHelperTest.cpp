#include <gtest/gtest.h>

#include "client/platform/sdk/SDKLuaHelper.h"
#include "engine/base/WallClock.h"
#include "engine/system/Device.h"
#include "engine/system/Native.h"
#include "tests/support/common/LogCapture.h"
#include "tools/standins/InstalledPackage.h"
#include "tools/standins/device/Phone.h"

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

TEST(SDKLuaHelperTest, AskingForTheStoreOrARestartNeverFails) {
    const Testing::LogCapture log;
    Device::SetProfile(DeviceProfile::Windows);
    EXPECT_NO_THROW(Restart());
    EXPECT_NO_THROW(RequestReviewAndroid());
    EXPECT_EQ(log.Count("not on Android"), 2);
    EXPECT_TRUE(log.Errors().empty());

    // An Android whose side lacks the classes.
    Device::SetProfile(DeviceProfile::Android);
    EXPECT_NO_THROW(RequestReviewAndroid());
    EXPECT_EQ(log.Errors().size(), 1u);

    StandIns::InstalledPackage::Define();
    StandIns::Phone phone;
    phone.Define();
    Restart();
    EXPECT_EQ(phone.restarts, 1);
    Native::Reset();
}

}  // namespace
}  // namespace GameFramework::Agent::SDKLuaHelper
