#include <gtest/gtest.h>

#include "client/framework/boot/GameStart.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/scenes/SceneBase.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/platform/device/DeviceInfo.h"
#include "client/platform/device/PermissionManager.h"
#include "client/platform/device/PhoneInfo.h"
#include "client/platform/device/ScreenOrientationTool.h"
#include "client/platform/diagnostics/CrashLogUpload.h"
#include "client/platform/diagnostics/DownloadEventTracking.h"
#include "client/platform/diagnostics/StopwatchHelper.h"
#include "client/platform/video/Subtitles.h"
#include "engine/base/File.h"
#include "engine/base/Text.h"
#include "engine/base/WallClock.h"
#include "engine/script/LuaState.h"
#include "engine/system/Device.h"
#include "engine/system/Input.h"
#include "engine/system/Settings.h"
#include "engine/system/WebRequest.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/LogCapture.h"
#include "tools/standins/Certificate.h"
#include "tools/standins/InstalledPackage.h"
#include "tools/standins/device/CrashLogService.h"
#include "tools/standins/device/Phone.h"

namespace GameFramework {
namespace {

using namespace Engine;

class DeviceTest : public testing::Test {
protected:
    // The phone's answers can be changed afterwards through the fields of `phone`, which later
    // calls read.
    void BecomeAndroid() {
        Device::SetProfile(DeviceProfile::Android);
        StandIns::InstalledPackage::Define();
        phone.Define();
    }

    // Declared before the client, so it is still there while the client is taken down.
    StandIns::Phone phone;
    Testing::TestClient client;
};

TEST_F(DeviceTest, FactsComeFromThePhoneOrFallBack) {
    client.Boot();
    // The three fallbacks are joined into one text, so a single comparison covers them all.
    EXPECT_EQ(DeviceInfo::GetCPUName() + DeviceInfo::GetIMEI() + PhoneInfo::GetSimNetworkState(), "NULL0");
    EXPECT_EQ(DeviceInfo::GetUseMemory(), -1);
    EXPECT_FALSE(DeviceInfo::UpdatePhotoAlbum("a.png"));

    BecomeAndroid();
    GameStart::Instance()->IsSDK = true;
    Device::Overrides().memoryMegabytes = 8192;
    Device::Overrides().reachability = Reachability::CarrierData;
    EXPECT_EQ(DeviceInfo::systemMemorySize(), 8192);
    // The two answers are joined: `4G` for carrier data, then `GMT+00:00`.
    EXPECT_EQ(PhoneInfo::GetSimNetworkState() + PhoneInfo::GetTimeZone(), "4GGMT+00:00");
    EXPECT_TRUE(DeviceInfo::UpdatePhotoAlbum("a.png"));
    EXPECT_EQ(phone.scanned, std::vector<std::string>{"a.png"});

    // The cutout mode is set only where the system's text gives API level 28 or more. `Android 9`
    // names no level and so leaves it at 0. The case that sets 1 comes last, because the phone
    // keeps the mode between rounds.
    for (const auto& [system, mode] :
         {std::pair{"Android 9", 0}, {"Android / API-27", 0}, {"Android / API-28 (x)", 1}}) {
        Device::Overrides().operatingSystem = system;
        DeviceInfo::SetNotchOption();
        client.Frames(1);
        EXPECT_EQ(phone.cutoutMode, mode) << system;
    }
}

TEST_F(DeviceTest, OnlyTheLatestRequestForAPermissionIsAnsweredAndOnce) {
    BecomeAndroid();
    std::string answers;
    // False means that the answer comes later, through the event; true means that the permission
    // was there already and the callback has been called.
    const auto ask = [&](const char* who) {
        return PermissionManager::RequestPermissions(
            1, [&answers, who](int code, bool granted) { answers += fmt::format("{} {} {};", who, code, granted); });
    };
    phone.grantsStoragePermission = false;
    EXPECT_FALSE(ask("first"));
    // The same code as before, so this callback takes the place of the first, which is never
    // called.
    EXPECT_FALSE(ask("second"));
    // A state that cannot be read throws and leaves the request waiting, since `second` still gets
    // its answer below.
    EXPECT_ANY_THROW(PermissionManager::OnRequestPermissionsResult(R"({"requestCode":"1","state":"maybe"})"));
    // The first event uses up the waiting callback, so the second finds nobody to tell.
    for (int twice = 0; twice < 2; ++twice) {
        EventDispatch::Instance().TriggerEvent(EventConst::REQUEST_PERMISSION_RESULT,
                                               std::string(R"({"requestCode":"1","state":"False"})"));
    }
    phone.hasStoragePermission = true;
    EXPECT_TRUE(ask("third"));
    EXPECT_EQ(answers, "second 1 false;third 1 true;");
    // Every request counts, also the one that was replaced and the one that was granted at once.
    EXPECT_EQ(PermissionManager::GetRequestsNumber(1), 3);
}

TEST_F(DeviceTest, TheScreenComesBackFromPortraitToTheSideItLeft) {
    using enum ScreenOrientation;
    client.EnterGame();
    ScreenOrientationTool::SetAutoRotation(true);
    Screen::SetOrientation(AutoRotation);
    // The device lies on its right side before the script runs; this is the side the screen has to
    // come back to.
    Screen::TurnDevice(LandscapeRight);
    client.Frames(2);
    // The way back is asked for inside the callback of the way there, so a change must be finished
    // before its callback runs. The script asks for `LandscapeLeft` but gets the side the screen
    // had left.
    client.Lua().DoString(R"(
        local tool = GameFramework.ScreenOrientationTool
        Calls = 0
        tool.ScreenOrientationChange(Engine.ScreenOrientation.Portrait, function()
            assert(tool.Width < tool.Height)
            tool.ScreenOrientationChange(Engine.ScreenOrientation.LandscapeLeft, function() Calls = Calls + 1 end)
        end))");
    client.Frames(5);
    EXPECT_EQ(ScreenOrientationTool::CurrentOrientation(), LandscapeRight);
    // Automatic rotation was on at the start, yet after the return it must not tip the screen back
    // into portrait.
    EXPECT_FALSE(Screen::AutoRotatesTo(Portrait));

    // Throws away the events of the rotation, so that the comparison below sees only what
    // `TriggerEvent` sends.
    client.TakeEvents();
    client.Lua().DoString("assert(Calls == 1) GameFramework.ScreenOrientationTool.TriggerEvent()");
    EXPECT_EQ(client.TakeEvents(), "9032(4)");
}

TEST_F(DeviceTest, OutsideTheLoginSceneTheBackKeyReachesTheScripts) {
    client.EnterGame();
    const auto scenes = SceneManager::Instance();
    scenes->curScene = scenes->GetSceneByType(SceneType::Login);
    // Relabelling the login scene is enough to make the client treat it as another one, without
    // loading a second scene.
    scenes->curScene->sceneType = SceneType::Character;
    client.TakeEvents();
    Input::Inject::KeyDown(Key::Escape);
    // Three frames pass and yet one event is expected: a single press must not be reported again
    // in each frame.
    client.Frames(3);
    EXPECT_EQ(client.TakeEvents(), "86()");
}

TEST_F(DeviceTest, CrashFilesGoUpOnlyUnderTheLauncherAndLargeOnesAreCut) {
    StandIns::CrashLogService service;
    Settings::Set("crashLog.url", service.Url("/logdata"));
    client.Boot();
    const std::filesystem::path folder = Device::PersistentFolder() + "/GameCrash";
    // Each opens with a byte-order mark, which is no part of the text sent.
    const std::string mark(Text::kByteOrderMark);
    // With the three bytes of the mark this file is exactly 512,000 bytes and is sent whole. The
    // next one has 512,004 and is cut.
    File::Write(folder / "ada_noon_12_rest", mark + std::string(511'997, 'a'));
    File::Write(folder / "big", mark + std::string(512'001, 'b'));
    // `IsQlr` is not set yet, so nothing may be sent and the folder must stay.
    CrashLogUpload::Instance().CheckAndUploadCrash();
    EXPECT_TRUE(exists(folder));

    GameStart::Instance()->IsQlr = true;
    CrashLogUpload::Instance().CheckAndUploadCrash();
    ASSERT_TRUE(client.RunUntil([] { return WebRequest::RunningCount() == 0; }, 1'000'000));
    EXPECT_FALSE(exists(folder));
    // The uploads may arrive in either order; the set sorts them, and `account=ada` comes before
    // `account=big`.
    std::set<std::string> bodies;
    for (const auto& request : service.Requests()) bodies.insert(request.body);
    ASSERT_EQ(bodies.size(), 2u);
    // The file name is split at its underscores into account, system time and time stamp, and
    // `rest` is ignored. The plain comparison keeps a failure from printing half a megabyte.
    EXPECT_TRUE(*bodies.begin() == "account=ada|system_time=noon|time_stamp=12|log=" + std::string(511'997, 'a') + "|");
    // `big` has no underscores, so the whole name becomes the account and the other two fields
    // stay empty.
    EXPECT_TRUE(bodies.rbegin()->starts_with("account=big|system_time=|time_stamp=|log======"));
    // The cut log holds a run of exactly 102,400 characters, set off from the rest by lines of
    // equals signs.
    EXPECT_NE(bodies.rbegin()->find("=\n" + std::string(102'400, 'b') + "\n="), std::string::npos);
}

TEST_F(DeviceTest, CrashFilesStayUntilAPrivateUploadIsTaken) {
    StandIns::CrashLogService service;
    client.Boot();
    GameStart::Instance()->IsQlr = true;
    const std::filesystem::path folder = Device::PersistentFolder() + "/GameCrash";
    File::Write(folder / "ada_1_2", "small");
    File::Write(folder / "bob_1_2", "refused");
    // Far larger than memory would bear, were it read whole.
    File::Write(folder / "cy_1_2", "");
    // 64 GiB by its size, but with nothing written, so on file systems that allow holes it takes
    // hardly any disk space.
    std::filesystem::resize_file(folder / "cy_1_2", std::uintmax_t{64} << 30);
    const auto upload = [&] {
        CrashLogUpload::Instance().CheckAndUploadCrash();
        EXPECT_TRUE(client.RunUntil([] { return WebRequest::RunningCount() == 0; }, 1'000'000));
    };

    // None of these may be used: no address at all, a public name that only begins like a loopback
    // address, another scheme, and an address whose real host, after the @, is `example.com`.
    for (const std::string& address : std::vector<std::string>{
             "", "http://127.example.com/logdata", "ftp://127.0.0.1/logdata", "http://127.0.0.1@example.com/logdata"}) {
        Settings::Set("crashLog.url", address);
        upload();
        EXPECT_EQ(service.Requests().size(), 0u) << address;
        // The distance to an empty iterator counts the files; all three must still be there.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 3) << address;
    }

    // A reply longer than any acknowledgement takes nothing.
    StandIns::CrashLogService talker;
    talker.Route("/logdata", [](const auto&) { return StandIns::HttpResponse::Text(std::string(1 << 20, 'k')); });
    Settings::Set("crashLog.url", talker.Url("/logdata"));
    upload();
    // All three files were offered, so it is the reply that keeps them in the folder.
    EXPECT_EQ(talker.Requests().size(), 3u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 3);

    Settings::Set("crashLog.url", service.Url("/logdata"));
    // The fault strikes once, so one of the three uploads fails. Which file that is depends on the
    // order of arrival, so only the numbers are checked.
    service.AddFault({.pathContains = "", .times = 1, .status = 500});
    upload();
    EXPECT_EQ(service.Requests().size(), 3u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    // Only the file that is left goes up again, which makes three requests and one more.
    upload();
    EXPECT_FALSE(exists(folder));
    EXPECT_EQ(service.Requests().size(), 4u);
    // Even the file of 64 GiB gives a small body. The bound leaves room for three pieces of
    // 102,400 characters, 307,200 in all, and the text around them.
    for (const auto& request : service.Requests()) EXPECT_LT(request.body.size(), 310'000u);
    Settings::Clear();
}

TEST_F(DeviceTest, ACrashFileGoesOverTlsOnlyToAPeerThatProvesItself) {
    const StandIns::Certificate certificate;
    StandIns::CrashLogService service(&certificate);
    client.Boot();
    GameStart::Instance()->IsQlr = true;
    const std::filesystem::path folder = Device::PersistentFolder() + "/GameCrash";
    File::Write(folder / "ada_1_2", "small");
    Settings::Set("crashLog.url", service.Url("/logdata"));
    // Makes sure that the service really speaks TLS; over plain HTTP the rounds below would prove
    // nothing.
    ASSERT_TRUE(service.Url().starts_with("https://"));

    // The refusal has to come first: it leaves the file in place for the second round, which sends
    // it once the certificate is trusted.
    for (const bool trusted : {false, true}) {
        if (trusted) Settings::Set("web.trustedCertificates", certificate.CertificateFile().string());
        CrashLogUpload::Instance().CheckAndUploadCrash();
        ASSERT_TRUE(client.RunUntil([] { return WebRequest::RunningCount() == 0; }, 1'000'000));
        // An unknown certificate ends the connection before any request is made, so the log does
        // not reach the service.
        EXPECT_EQ(service.Requests().size(), trusted ? 1u : 0u);
        EXPECT_EQ(exists(folder), !trusted);
    }
    Settings::Clear();
}

TEST_F(DeviceTest, ACrashFileFollowsARedirectOnlyOverTls) {
    const StandIns::Certificate certificate;
    StandIns::CrashLogService secure(&certificate);
    StandIns::CrashLogService plain;
    // 307 and 308 both keep the method and the body, so following either one would send the log on
    // to the new address.
    secure.Route("/to-plain",
                 [&](const auto&) { return StandIns::HttpResponse::Redirect(307, plain.Url("/logdata")); });
    secure.Route("/to-tls", [&](const auto&) { return StandIns::HttpResponse::Redirect(308, secure.Url("/logdata")); });
    Settings::Set("web.trustedCertificates", certificate.CertificateFile().string());
    client.Boot();
    GameStart::Instance()->IsQlr = true;
    const std::filesystem::path folder = Device::PersistentFolder() + "/GameCrash";
    File::Write(folder / "ada_1_2", "small");

    // The redirect to plain HTTP goes first, because the file must survive it to be there for the
    // one that is followed.
    for (const std::string path : {"/to-plain", "/to-tls"}) {
        Settings::Set("crashLog.url", secure.Url(path));
        CrashLogUpload::Instance().CheckAndUploadCrash();
        ASSERT_TRUE(client.RunUntil([] { return WebRequest::RunningCount() == 0; }, 1'000'000));
        EXPECT_EQ(plain.Requests().size(), 0u) << path;
        EXPECT_EQ(exists(folder), path == "/to-plain");
    }
    // One request to `/to-plain`, one to `/to-tls`, and one to `/logdata` where the second
    // redirect led.
    ASSERT_EQ(secure.Requests().size(), 3u);
    EXPECT_EQ(secure.Requests().back().body, "account=ada|system_time=1|time_stamp=2|log=small|");
    Settings::Clear();
}

TEST_F(DeviceTest, ADownloadReportsEachSizeOnceAndLeavesPausesOut) {
    using namespace DownloadEventTracking;
    std::int64_t seconds = 0;
    // The clock reads `seconds` at each call, so the test moves time by setting the variable
    // before each step.
    WallClock::SetSource([&] { return WallClock::kUnixEpochTicks + seconds * WallClock::kTicksPerSecond; });
    const Testing::LogCapture log;
    SetDownloadTotal(48);
    Start();
    seconds = 1, Stop();
    seconds = 61, Resume();
    // One second ran before the pause and three after it, so 12 mb in 4 s make 3 mb/s. Of 48 mb,
    // 36 remain and 25 % are done; the 60 s of the pause do not count.
    seconds = 64, UpdateDownloadProgress(true, 12);
    EXPECT_EQ(log.Count(R"({"stage":"0mb-12mb","speed":"3.000mb/s","time":"4 s","remainingDownload":"36 mb",)"
                        R"("progress":"25.000 %"})"),
              3);
    // All three lie beyond the total of 48, the last two by far, and must not bring back reports
    // already made.
    for (const float megabytes : {49.0f, 2000.0f, 3000.0f}) UpdateDownloadProgress(true, megabytes);
    EXPECT_EQ(log.Count("Resource update download  "), 11);
    // The source refers to a local variable, so it must not outlive this test.
    WallClock::SetSource({});
}

TEST(StopwatchTest, EndsPairWithStartsInOrder) {
    // Two starts and no end yet, so the first summary can only say that they do not match.
    StopwatchHelper::SWItem item{.key = "city", .startTime = {0, 1000}};
    EXPECT_EQ(item.Summary(), "city StartWatch和EndWatch不匹配");
    // Ends are paired with starts in order: 0 to 2000 and 1000 to 4000, which is 2 s and 3 s, or
    // 2.50 s on average. The end at 9000 has no start left and is ignored.
    for (const int end : {2000, 4000, 9000}) item.End(end);
    EXPECT_EQ(item.Summary(), "city:加载2次  平均耗时：02.50");
}

TEST_F(DeviceTest, TheStopwatchRewritesItsWholeFile) {
    StopwatchHelper& watch = StopwatchHelper::Instance();
    watch.StartWatch("city");
    watch.EndWatch("city");
    // A second end for one start adds nothing, and the end of `never`, which was not started,
    // gives no line at all.
    watch.EndWatch("city");
    watch.EndWatch("never");
    watch.StartWatch("world");
    // Longer than the new text, so anything left of the old content would show after the last
    // line.
    File::Write(StopwatchHelper::strWatchTimeLogPath(), std::string(4096, 'x'));
    watch.WriteAll2Text();
    EXPECT_EQ(File::ReadText(StopwatchHelper::strWatchTimeLogPath()),
              "--------------StopwatchHelper begin-----------------\n"
              "city:加载1次  平均耗时：00.00\n"
              "world StartWatch和EndWatch不匹配\n"
              "--------------StopwatchHelper end-----------------\n");
}

// In a block the first line is skipped, the second is read as the times and the others are the
// text, whatever they hold. A block without text gives no subtitle, as in the last case.
TEST(SubtitlesTest, BlocksAreReadByPosition) {
    // In the first case 01:01:01,001 is 3,661 s and 1 ms, or 3661001, and the line endings are
    // mixed. In the second, an extra empty line shifts the positions: `2` is read as the times,
    // which gives 0-0, and `TIMES` becomes text. Times that are malformed or too large also give
    // 0-0, and the text is kept.
    const std::pair<std::string, std::string> cases[] = {
        {"1\r\n00:00:01,000 --> 00:00:03,500\r\nA\r\nB\r\n\r\n2\r01:01:01,001 --> 02:00:00,000\n\rC\n",
         "1000-3500 A\nB|3661001-7200000 C|"},
        {"1\n00:00:01,000 --> 00:00:02,000\nA\n\n\n2\nTIMES\nB", "1000-2000 A|0-0 TIMES\nB|"},
        {"1\n00:00:xx,000 --> 00:00:02,000\nA\n\n2\n9999999:00:00,000 --> 0:0:1,0\nB", "0-0 A|0-0 B|"},
        {"1\n00:00:01,000 --> 00:00:02,000\n", ""}};
    for (const auto& [text, expected] : cases) {
        std::string read;
        for (const Subtitle& line : AnalysisSubtitles(text)) {
            read += fmt::format("{}-{} {}|", line.timeStartMs, line.timeEndMs, line.text);
        }
        EXPECT_EQ(read, expected);
    }
}

}  // namespace
}  // namespace GameFramework
