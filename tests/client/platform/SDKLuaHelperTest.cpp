/*
 * Calls the helpers that Lua scripts use for times, text encoding, the store, the photo album and
 * screen captures, mostly in situations where the work cannot be done. What counts then is that
 * the script still gets an answer: a text, a log line or a callback, and no exception. Clock,
 * device profile, native classes and scene are shared by the whole process, so the tests set what
 * they need first, and several reset part of it at their end.
 */
#include <set>

#include <gtest/gtest.h>

#include "client/platform/device/PermissionManager.h"
#include "client/platform/sdk/SDKLuaHelper.h"
#include "client/platform/sdk/SDKShareHelper.h"
#include "engine/base/WallClock.h"
#include "engine/gui/widgets/Loader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/ScriptComponent.h"
#include "engine/system/Device.h"
#include "engine/system/Native.h"
#include "tests/support/common/LogCapture.h"
#include "tools/standins/InstalledPackage.h"
#include "tools/standins/device/Phone.h"

namespace GameFramework::Agent::SDKLuaHelper {
namespace {

using namespace Engine;

TEST(SDKLuaHelperTest, ShowsTimesInTheDevicesZoneAndTellsANewDay) {
    // The time is captured by value, because the source is called long after this lambda has
    // returned.
    const auto setClock = [](DateTime utc) { WallClock::SetSource([utc] { return *utc.ToTicks(); }); };
    WallClock::SetUtcOffset(std::chrono::hours(8));
    // The number is in milliseconds and stands for 0:05 UTC on 7 March 2024, so eight hours ahead
    // gives 8:05. The minutes are padded to two digits, the month, day and hour are not.
    EXPECT_EQ(GetUTCAnyDateTime(1'709'769'900'000), "UTC+8 2024-3-7 8:05");
    EXPECT_NO_THROW(GetUTCAnyDateTime(INT64_MAX));

    WallClock::SetUtcOffset(std::chrono::hours(0));
    // The saved time is 23:10 on 20 May. 23:50 that evening is no new day, but 1:00 on the same
    // date, which lies before the saved time, counts as one.
    for (const auto& [now, isNewDay] :
         {std::pair<DateTime, bool>{{2024, 5, 20, 1}, true}, {{2024, 5, 20, 23, 50}, false}, {{2024, 6, 1}, true}}) {
        setClock(now);
        EXPECT_EQ(IsCrossTheDay("2024-5-20-23-10"), isNewDay) << GetIPhoneTime();
    }
    EXPECT_THROW(IsCrossTheDay("2024-5-20"), std::invalid_argument);
    // Source and offset would outlast this test, so both are cleared for those that follow.
    WallClock::SetSource(nullptr);
    WallClock::SetUtcOffset(std::nullopt);
}

TEST(SDKLuaHelperTest, EncodesInTheNamedEncodingOrLeavesTheText) {
    EXPECT_EQ(EncodeBase64String("utf-8", "é"), "w6k=");
    // "unicode" means UTF-16 with the low byte first: the letter a becomes the bytes 61 00, hence
    // "YQA=".
    EXPECT_EQ(EncodeBase64String("unicode", "a"), "YQA=");
    // The Chinese character becomes its two GB2312 bytes D6 D0, and the space becomes %20 rather
    // than a plus sign.
    EXPECT_EQ(EncodeURLString("gb2312", "中 a"), "%D6%D0%20a");
    EXPECT_EQ(EncodeBase64String("no such encoding", "é"), "é");
}

TEST(SDKLuaHelperTest, AskingForTheStoreOrARestartNeverFails) {
    const Testing::LogCapture log;
    Device::SetProfile(DeviceProfile::Windows);
    EXPECT_NO_THROW(Restart());
    EXPECT_NO_THROW(RequestReviewAndroid());
    // Restart and RequestReviewAndroid each log this once, and not as an error.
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

TEST(SDKLuaHelperTest, AnAlbumSaveAnsweredWhenTheLoaderShowsNothingFails) {
    const Testing::LogCapture log;
    Device::SetProfile(DeviceProfile::Android);
    StandIns::InstalledPackage::Define();
    StandIns::Phone phone;
    phone.Define();
    const auto loader = std::make_shared<Gui::Loader>();
    std::string heard;
    UpdatePhotoAlbum(
        *loader, [&] { heard += "saved "; }, [&] { heard += "failed "; });
    // Neither callback has run, since the save waits for the permission to be answered.
    EXPECT_EQ(heard, "");
    // The owner answers late, and by then there is no picture to save.
    EXPECT_NO_THROW(PermissionManager::OnRequestPermissionsResult(R"({"requestCode":"1","state":"true"})"));
    EXPECT_EQ(heard, "failed ");
    EXPECT_TRUE(phone.scanned.empty());
    EXPECT_EQ(log.Count("not saved"), 1);
    Native::Reset();
}

struct Host : ScriptComponent {};

TEST(SDKLuaHelperTest, ACaptureWithNoCameraToTakeItStillCallsBack) {
    const Testing::LogCapture log;
    const Handle<Host> host = SceneObject::Create()->AddComponent<Host>();
    const auto loader = std::make_shared<Gui::Loader>();
    // A set, because the order in which the captures call back does not matter here, just that
    // each one does.
    std::set<std::string> heard;
    const auto note = [&](std::string what) { return [&heard, what] { heard.insert(what); }; };
    host->StartRoutine(SDKShareHelper::ZEBSetFullScreenShotHandle(100, 50, loader, note("loader")));
    host->StartRoutine(SDKShareHelper::ZEBSetFullScreenShotHandle(
        100, 50, [&](const Bytes& png) { heard.insert(png.empty() ? "no bytes" : "bytes"); }));
    host->StartRoutine(
        SDKShareHelper::ZebMailScreenShotHandle(SharePlatformType::All, 64, 36, note("shared"), note("not shared")));
    SDKShareHelper::Set3DCarmeaRTLoader({}, {}, *loader, note("scene"));
    // The routines go on as the scene steps, so a few frames are run to bring each to its
    // callback.
    for (int frame = 0; frame < 4; ++frame) Scene::Step(1.0 / 30);
    EXPECT_EQ(heard, std::set<std::string>({"loader", "no bytes", "not shared", "scene"}));
    EXPECT_FALSE(loader->GetPicture());
    // One for each capture: the three routines and the direct call to Set3DCarmeaRTLoader.
    EXPECT_EQ(log.Count("Nothing to capture"), 4);

    // A loader that shows nothing shares nothing, and its script hears back all the same.
    EXPECT_NO_THROW(ZEBFullScreenShotShare(SharePlatformType::All, *loader, note("loader shared")));
    EXPECT_TRUE(heard.contains("loader shared"));
    EXPECT_EQ(log.Count("Nothing to share"), 1);
    Scene::Reset();
}

}  // namespace
}  // namespace GameFramework::Agent::SDKLuaHelper
