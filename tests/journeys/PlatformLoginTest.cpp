#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "client/framework/boot/AppConfigManager.h"
#include "client/framework/boot/GameManager.h"
#include "client/framework/data/DataManager.h"
#include "client/platform/orbitkit/Orbitkit.h"
#include "client/platform/sdk/SDKAgent.h"
#include "client/platform/sdk/SDKPlatform.h"
#include "client/platform/sdk/SDKShareHelper.h"
#include "client/platform/sdk/Session.h"
#include "client/ui/notice/LoginNoticeWin.h"
#include "client/ui/notice/NoticeService.h"
#include "client/ui/notice/SuspensionNoticeWin.h"
#include "engine/base/File.h"
#include "engine/base/Text.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/gui/display/Picture.h"
#include "engine/gui/widgets/List.h"
#include "engine/gui/widgets/Loader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/system/Desktop.h"
#include "engine/system/Device.h"
#include "engine/system/Image.h"
#include "engine/system/Settings.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/journey/Journey.h"
#include "tools/standins/platform/CrashReporter.h"

namespace GameFramework {
namespace {

using namespace Engine;
using namespace Testing;
using Driver::LoginMode;
using Texts = std::vector<std::string>;

// Changes nothing but the login mode in the sample's options. The test of the notices is the one
// that asks for a larger screen than the default.
Driver::GameOptions InMode(LoginMode mode, int width = 640, int height = 360) {
    Driver::GameOptions options = SampleGame(width, height);
    options.mode = mode;
    return options;
}

// Counts the texts that hold the part, not its occurrences: a text that holds it twice counts
// once. The result is signed, so it is compared with plain numbers, unlike the sizes of the lists.
auto CountContaining(const Texts& texts, std::string_view part) {
    return std::ranges::count_if(texts, [&](const std::string& text) { return Text::Contains(text, part); });
}

// Works for any window class with a static Instance that offers IsShowing and GetWindow. The
// content pane is fetched only after the window shows and one more frame has run, and callers then
// look up its children by name.
template <class Window>
std::shared_ptr<Gui::Component> Await(Driver::Game& game) {
    game.WaitFor("a notice window", [] { return Window::Instance().IsShowing(); });
    game.GetPilot().Frames(1);
    return Window::Instance().GetWindow()->ContentPane();
}

// One login carries all the steps here, from the ticket to the final logout, and later counts
// depend on what earlier steps sent. The log capture is made before the game so that it also
// covers the boot and the login.
TEST(PlatformLoginTest, TheSdksTicketLogsInAndItsAnswersReachTheScripts) {
    LogCapture log;
    Driver::Game game(InMode(LoginMode::Sdk));
    Driver::Services& services = game.GetServices();
    StandIns::PlatformSdk& sdk = services.sdk;
    game.LogIn();

    // The body of a frame is raw bytes, so it is turned into a string before the search. Any one
    // frame with the ticket is enough.
    const auto frames = services.game.Received();
    EXPECT_TRUE(std::ranges::any_of(frames, [&](const auto& frame) {
        return Text::Contains(std::string(frame.body.begin(), frame.body.end()), sdk.Ticket());
    }));
    // The ticket belongs in the message to the game server alone: neither the log nor the
    // parameters of any recorded SDK call may repeat it.
    EXPECT_FALSE(log.Contains(sdk.Ticket()));
    for (const auto& call : sdk.Journal()) EXPECT_FALSE(Text::Contains(call.params, sdk.Ticket())) << call.name;
    EXPECT_EQ(DataManager::ClientIP, "203.0.113.7");
    // The account has a blank in it, which must be escaped on the wire and signed raw.
    game.WaitFor("the role reports", [&] { return services.publisher.Accepted().size() == 3; });

    // The exception counted after the script is looked for in the log, so logging is switched on
    // before the malformed answer goes out.
    Log::SetEnabled(true);
    sdk.SendRaw("not JSON");
    // The handlers are registered before the SDK is called, because the answers come during the
    // frames that follow and each is kept in "heard" under its event's number. An event that never
    // came leaves nil there and fails its assert. The pcall wants an error, since the key "a" is
    // given twice.
    game.RunScript(R"lua(
        local sdk, heard = GameFramework.Agent.SDKLuaHelper, {}
        for _, id in ipairs {63, 82, 83, 84, 90, 100} do GameEvent.On(id, function(value) heard[id] = value end) end
        sdk.OrbitkitGuestUpgrade()
        sdk.Pay [[{"price": 6, "productId": "p", "productName": "n", "productDesc": "d", "pointRate": 10,
                   "pointName": "gems", "orderTitle": "t", "payExtraJson": "x"}]]
        sdk.GetPhoneAutheInfo()
        sdk.ShowPhoneAuthenticationPanel()
        sdk.GetPaymentProductInfo("gems_100")
        sdk.OpenBrowser("page", "a#1#b", "c#2")
        Driver.Frames(4)
        assert(heard[100] == "google" and heard[63] and heard[82] == true and heard[83] == true and heard[90])
        assert(heard[84]:find("gems_100"))
        assert(not pcall(sdk.OrbitkitInvoke, "a#1#a#2", "m#f"))
        sdk.OrbitkitInvoke("m#no", "", "m#f")
        sdk.OrbitkitInvoke("m#hasIt", "a#1#b#2", "m#f#m#g")

        -- The picture is of the interface alone.
        require("Windows.Gallery").Open()
        Driver.Frames(8)
        local shared
        sdk.ZEBFullScreenShotShare(GameFramework.Agent.SharePlatformType.Line, function() shared = true end)
        Driver.Frames(6)
        assert(shared))lua");
    EXPECT_EQ(log.Count("OnException code:-100"), 1);
    // Three invocations name m#f, yet one call is expected: the repeated key must raise before
    // anything is sent, and the one that opens with m#no must add no call. In the last, "a#1#b#2"
    // is read in pairs, as a with 1 and b with 2.
    EXPECT_EQ(sdk.CallsOf("m/f"), Texts{R"({"a":"1","b":"2"})"});
    // "a#1#b" has three pieces and so leaves a key without a value; nothing of it reaches
    // "extend", not even a. "c#2" is a whole pair and does.
    EXPECT_EQ(sdk.CallsOf("h5sdk/openH5View"), Texts{R"({"h5url":"page","extend":{"c":"2"}})"});
    // The script gave the price as the number 6, and the SDK must get it as text.
    EXPECT_EQ(CountContaining(sdk.CallsOf("platform/pay"), R"({"price":"6",)"), 1);
    EXPECT_EQ(CountContaining(sdk.CallsOf("mobsharesdk/mobShare"), R"({"platform":"11","title")"), 1);

    const auto thumbnail =
        Image::Decode(File::ReadBytes(Agent::SDKShareHelper::GetCaptureScreenFileTempPath()).value());
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->width, 128);
    // A picture of one flat colour has at most four different byte values, one for each channel,
    // so more than twenty proves that something was really drawn.
    EXPECT_GT(std::set(thumbnail->pixels.begin(), thumbnail->pixels.end()).size(), 20u);

    // The flag is written into the script as a Lua true or false. "saved" starts as nil, which
    // equals neither, so the assert also fails when no callback comes at all. Each run fills a new
    // loader from a capture before it asks for the save.
    const auto saveToAlbum = [&](bool grants) {
        services.phone.grantsStoragePermission = grants;
        game.RunScript(fmt::format("local expected = {}", grants) + R"lua(
            local sdk, loader, saved = GameFramework.Agent.SDKLuaHelper, Gui.Loader.New()
            sdk.ZEBSetFullScreenShotLoader(100.9, 50.2, loader)
            Driver.Frames(4)
            sdk.UpdatePhotoAlbum(loader, function() saved = true end, function() saved = false end)
            Driver.Frames(4)
            assert(saved == expected))lua");
    };
    // This complaint belongs to the refused save, so it must be announced before that call.
    game.Expect("权限未开放");
    saveToAlbum(false);
    saveToAlbum(true);
    // Two saves were asked for and one file was scanned, so the refused one left nothing behind.
    // The height of 50.2 asked for above becomes 50 whole pixels.
    ASSERT_EQ(services.phone.scanned.size(), 1u);
    EXPECT_EQ(Image::Decode(File::ReadBytes(services.phone.scanned[0]).value()).value().height, 50);

    game.Expect("a script's complaint");
    game.RunScript(R"(GameFramework.Tool.LuaHelper.RreportError("a script's complaint"))");
    // The file is parsed as a whole, so it must hold exactly one JSON value at this point; a
    // second report in it would make the parse throw.
    const std::string reports =
        File::ReadText(Device::PersistentFolder() + "/" + StandIns::CrashReporter::kFileName).value();
    EXPECT_EQ(nlohmann::json::parse(reports)["extras"]["OpId"], "2225");

    // A host's network errors are reported once in five seconds; another host's are its own.
    const auto gameReports = [&] { return CountContaining(sdk.CallsOf("stats/reportNetworkInfo"), "ZEBGL Game"); };
    // Earlier steps may have reported errors already, so only the growth of this count is checked.
    const auto reportedBefore = gameReports();
    auto& platform = Agent::SDKPlatform::Instance();
    // An address counts as its host, whatever its path, query, user or port.
    for (const char* host : {"castle.test", "castle.test", "keep.test", "castle.test", "https://tower.test/api?id=1",
                             "https://tower.test/api?id=2", "HTTP://who@Tower.test:8080/x", "https://[::1]:9/a"})
        platform.OrbitkitReportNetworkError(host, "down", "refused");
    // Of the eight calls four count: the first for castle.test, the one for keep.test, the first
    // for tower.test and the one for [::1]. The other two for tower.test differ only in query,
    // user, port, path or letter case, and the repeats of castle.test fall within the five
    // seconds.
    EXPECT_EQ(gameReports() - reportedBefore, 4);
    // The host decides whether to report, but the report itself carries the address in full, here
    // the first one given for that host.
    EXPECT_EQ(CountContaining(sdk.CallsOf("stats/reportNetworkInfo"), "https://tower.test/api?id=1"), 1);

    // The monitor reported the first quality, and the way from the login into the city with its time.
    const Texts monitored = sdk.CallsOf("stats/reportCustomData");
    EXPECT_EQ(CountContaining(monitored, R"("extra_event_id":"603","loading_step":"Initial Qualitysetting")"), 1);
    EXPECT_EQ(CountContaining(monitored, R"("extra_event_id":"612","loading_step":"Inner Login to City")"), 1);
    // The time lies in JSON that is itself a text inside the outer JSON, which is why its quotes
    // are escaped. One call alone may carry it.
    EXPECT_EQ(CountContaining(monitored, R"(\"milliSecond\":\")"), 1);

    // The logout is waited for before the next login, so that the second one starts from the
    // logged-out state and proves that the same game can be entered again.
    Agent::SDKAgent::Instance().OrbitkitLogout();
    game.WaitFor("the logout", [] { return GameManager::Instance()->LoginState() == LOGIN_STATE::UNLOGIN; });
    game.LogIn();
    EXPECT_EQ(game.TakeProblems(), "");
}

// The edition is switched on the running game, first to domestic and later to overseas, and the
// same triggers are compared under both. Expected values come from the session's own player.
TEST(PlatformLoginTest, ADomesticEditionNamesThePlayerToTheSdk) {
    Driver::Game game(InMode(LoginMode::Sdk));
    StandIns::PlatformSdk& sdk = game.GetServices().sdk;
    game.LogIn();
    auto& agent = Agent::SDKAgent::Instance();
    // Reads the latest tracked event. With none recorded it gives an empty value, so the
    // comparison of keys fails instead of the test reading past an empty list.
    const auto tracked = [&] {
        const Texts calls = sdk.CallsOf("advert/track");
        return calls.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json::parse(calls.back());
    };
    const auto keys = [](const nlohmann::ordered_json& params) {
        Texts names;
        for (const auto& [name, value] : params.items()) names.push_back(name);
        return names;
    };
    // The order counts as well as the names: the JSON type used here keeps the keys as they were
    // sent, and the lists are compared item by item.
    const Texts identity = {"event_id", "osdk_user_id", "serverId",   "level",
                            "roleId",   "roleType",     "roleCareer", "roleName"};

    agent.SetGameDistributionArea(Agent::GameDistributionArea::GDA_Domestic);
    const auto player = Agent::Session::Player();
    ASSERT_TRUE(player);
    agent.TriggerLoginAdvertEvent();
    auto params = tracked();
    EXPECT_EQ(keys(params), identity);
    EXPECT_EQ(params["event_id"], "ad_login");
    EXPECT_EQ(params["osdk_user_id"], Agent::Session::Account());
    EXPECT_EQ(params["serverId"], player->ServerID);
    EXPECT_EQ(params["roleId"], player->PlayerID());
    EXPECT_EQ(params["roleName"], player->Name);
    // The login event sends this as a number, while the three events below send their unknowns as
    // text.
    EXPECT_EQ(params["roleType"], -1);

    // Register, level-up and exit give the unknowns as text; level-up and exit share one id.
    for (const auto& [trigger, id, level] :
         {std::tuple<std::function<void()>, std::string, nlohmann::ordered_json>{
              [&] { agent.TriggerRegisterAdvertEvent(); }, "ad_register", player->MainCastleLevel},
          {[&] { agent.TriggerLevenUpAdvertEvent("12"); }, "ad_levelup", "12"},
          {[&] { agent.TriggerGameExitAdvertEvent(); }, "ad_levelup", player->MainCastleLevel}}) {
        // A trigger that sent nothing would leave the previous event to be read again. The id
        // tells most of them apart; for the exit, which shares its id with the level-up, the level
        // does, as it is the castle's and no longer "12".
        trigger();
        params = tracked();
        EXPECT_EQ(keys(params), identity) << id;
        EXPECT_EQ(params["event_id"], id);
        EXPECT_EQ(params["level"], level) << id;
        EXPECT_EQ(params["roleCareer"], "-1") << id;
    }
    agent.TriggerAdvertEvent("ad_custom", "a|1|b|2");
    params = tracked();
    EXPECT_EQ(params["a"], "1");
    // "a|1|b|2" adds two pairs to the eight identity fields, which makes ten.
    EXPECT_EQ(keys(params).size(), identity.size() + 2);
    EXPECT_EQ(params["roleType"], -1);

    // Roles go to the SDK in place of the publisher's server list, with numbers as numbers.
    agent.RoleReporting();
    for (const char* query : {"xsdk/queryServers", "xsdk/queryLastRole", "xsdk/queryRoles"})
        EXPECT_EQ(sdk.CallsOf(query).size(), 1u) << query;
    agent.XSDKEnterGame();
    const Texts entered = sdk.CallsOf("xsdk/enterGame");
    ASSERT_EQ(entered.size(), 1u);
    params = nlohmann::ordered_json::parse(entered[0]);
    // As with the adverts, names and order must both match.
    EXPECT_EQ(keys(params), Texts({"opid", "vt_game_id", "osdk_user_id", "level", "role_id", "role_name", "server_id",
                                   "vip_grade", "roleCreateTime"}));
    EXPECT_EQ(params["role_id"], player->PlayerID());
    EXPECT_EQ(params["level"], player->MainCastleLevel);
    agent.XSDKSetUpdateInterval();
    EXPECT_EQ(sdk.CallsOf("xsdk/setUpdateInterval"), Texts{R"({"seconds":60})"});

    // The overseas edition sends no register or exit event, and a custom one carries no identity.
    agent.SetGameDistributionArea(Agent::GameDistributionArea::GDA_Overseas);
    const auto before = sdk.CallsOf("advert/track").size();
    agent.TriggerRegisterAdvertEvent();
    agent.TriggerGameExitAdvertEvent();
    EXPECT_EQ(sdk.CallsOf("advert/track").size(), before);
    agent.TriggerAdvertEvent("ad_custom", "a|1|b");
    // "a|1|b" has an odd number of pieces, so none of it is sent and the event's id stands alone.
    EXPECT_EQ(tracked().dump(), R"({"event_id":"ad_custom"})");
    agent.XSDKSetUpdateInterval();
    // The one call is still the domestic one: the overseas edition must add none.
    EXPECT_EQ(sdk.CallsOf("xsdk/setUpdateInterval").size(), 1u);
    EXPECT_EQ(game.TakeProblems(), "");
}

// Three parts share one login: pictures picked in the file dialog, shares with their answers and
// toasts, and captures through the scene's camera. The first picture file written here is used
// again by the shares.
TEST(PlatformLoginTest, PicturesComeFromADialogOrACaptureAndOneShareIsPendingAtATime) {
    Driver::Game game(InMode(LoginMode::Sdk));
    game.LogIn();

    // The dialog's files are read in order into one picture, up to the first empty path.
    const std::string folder = Device::PersistentFolder();
    File::Write(folder + "/square.png", Image{3, 3, Bytes(3 * 3 * 4, 200)}.EncodePng());
    File::Write(folder + "/wide.png", Image{5, 2, Bytes(5 * 2 * 4, 90)}.EncodePng());
    std::optional<Desktop::FileQuestion> asked;
    Desktop::Paths chosen;
    // The dialog is replaced by a handler that notes the question and answers with whatever
    // "chosen" holds, so the paths must be set before the texture is asked for.
    Desktop::SetFileDialog([&](const Desktop::FileQuestion& question) {
        asked = question;
        return chosen;
    });
    // The callback writes to a local of this lambda, so the lambda must not return before the
    // answer is there. It gives the width of the texture, which tells the two files apart, and
    // whether loading succeeded.
    const auto open = [&](Desktop::Paths paths) {
        chosen = std::move(paths);
        std::optional<std::pair<int, bool>> answer;
        Agent::SDKAgent::Instance().SetOpenTexture([&](std::shared_ptr<ImageTexture> texture, bool loaded) {
            answer = {texture->Width(), loaded};
        });
        game.WaitFor("the dialog's answer", [&] { return answer.has_value(); });
        return *answer;
    };
    // Without a file the callback still gets a texture, one pixel wide, along with false. A
    // missing file, below, ends the same way.
    EXPECT_EQ(open({}), std::pair(1, false));
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->title, "Open file");
    EXPECT_EQ(asked->filterName, "Image Files");
    EXPECT_EQ(asked->extensions, Texts({"jpg", "png"}));
    EXPECT_FALSE(asked->multiple);
    // Both files are read into the same picture, so the last one's width of 5 remains. With an
    // empty path between them the reading stops after the square, and the width is 3.
    EXPECT_EQ(open({folder + "/square.png", folder + "/wide.png"}), std::pair(5, true));
    EXPECT_EQ(open({folder + "/square.png", "", folder + "/wide.png"}), std::pair(3, true));
    EXPECT_EQ(open({folder + "/none.png"}), std::pair(1, false));
    // The handler refers to locals of this test, so it is taken out once the last question has
    // been answered.
    Desktop::SetFileDialog(nullptr);

    // A one-view share takes the callbacks that the scripts pass for success and failure, and calls neither.
    game.RunScript(R"lua(
        local sdk, view, called = GameFramework.Agent.SDKLuaHelper, Gui.Component.New(), {}
        sdk.ZebMailScreenShotShare(GameFramework.Agent.SharePlatformType.All, view, 64, 36,
            function() called.done = true end, function() called.success = true end,
            function() called.failure = true end)
        Driver.Frames(4)
        assert(called.done and not called.success and not called.failure))lua");
    const Texts shares = game.GetServices().sdk.CallsOf("mobsharesdk/mobShare");
    ASSERT_EQ(shares.size(), 1u);
    // Sharing to all platforms is expressed by leaving the field out.
    EXPECT_FALSE(Text::Contains(shares[0], "platform"));
    EXPECT_EQ(Image::Decode(File::ReadBytes(Agent::SDKShareHelper::GetCaptureScreenFileTempPath()).value())->width, 64);

    // One share is pending at a time: an answer goes to the latest request, with the message as JSON text.
    StandIns::PlatformSdk& sdk = game.GetServices().sdk;
    auto& agent = Agent::SDKAgent::Instance();
    Texts heard;
    // The name is copied into the callback, which runs after this lambda has returned; the list of
    // what was heard outlives it and is held by reference.
    const auto share = [&](std::string name) {
        agent.ZEBLocalPhotoShare(Agent::SharePlatformType::Line, folder + "/square.png",
                                 [&heard, name](int code, std::string message) {
                                     heard.push_back(fmt::format("{} {} {}", name, code, message));
                                 });
    };
    const auto toastsBefore = sdk.CallsOf("tools/alert").size();
    // No frame runs between these two, so the second request replaces the first before any answer
    // arrives, and the first's callback is never heard.
    share("first");
    share("second");
    game.GetPilot().Frames(3);
    sdk.FailNext("mobsharesdk/mobShare", 5);
    share("third");
    game.GetPilot().Frames(3);
    EXPECT_EQ(heard, Texts({R"(second 1 "success")", R"(third 5 "failure")"}));
    // Three toasts for two callbacks: the replaced request still had its answer shown to the
    // player.
    EXPECT_EQ(sdk.CallsOf("tools/alert").size() - toastsBefore, 3u);
    // A picture that can't be fetched ends the share at once, with code 2 and no toast.
    const auto sharesBefore = sdk.CallsOf("mobsharesdk/mobShare").size();
    std::optional<int> failed;
    agent.ZEBNetworkPhotoShare(Agent::SharePlatformType::Line, game.GetServices().pictures.PictureUrl(404),
                               [&](int code, std::string) { failed = code; });
    game.WaitFor("the failed download", [&] { return failed.has_value(); });
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(sdk.CallsOf("mobsharesdk/mobShare").size(), sharesBefore);
    EXPECT_EQ(sdk.CallsOf("tools/alert").size() - toastsBefore, 3u);

    // The scene's camera, even switched off, renders from another place for the picture and is then put back.
    const Handle<SceneObject> named = Scene::Find("MainCamera");
    // The camera is looked up by its name first, and by its tag if no object has that name.
    const Handle<Camera> camera = (named ? named : Scene::FindWithTag(Camera::kMainTag))->GetComponent<Camera>();
    ASSERT_TRUE(camera);
    const Vector3 position = camera->GetTransform().Position();
    const Quaternion rotation = camera->GetTransform().Rotation();
    // No frame is run in here, so the capture must be complete when the call returns. Position and
    // rotation are compared with those taken before the first capture, which would reveal even a
    // small drift over several of them.
    const auto capture = [&] {
        const auto loader = std::make_shared<Gui::Loader>();
        bool done = false;
        Agent::SDKShareHelper::Set3DCarmeaRTLoader(position + Vector3(0, 2, -4), {30, 10, 0}, *loader,
                                                   [&] { done = true; });
        EXPECT_TRUE(done);
        EXPECT_EQ(camera->GetTransform().Position(), position);
        EXPECT_EQ(camera->GetTransform().Rotation(), rotation);
        const auto texture = std::dynamic_pointer_cast<RenderTexture>(loader->GetPicture()->NativeTexture());
        const Image picture = texture->ReadPixels();
        return std::set(picture.pixels.begin(), picture.pixels.end()).size();
    };
    EXPECT_GT(capture(), 20u);
    camera->SetEnabled(false);
    EXPECT_GT(capture(), 20u);
    // The capture must leave a camera that was off still off, though it had to render with it.
    EXPECT_FALSE(camera->Enabled());
    camera->SetEnabled(true);
    EXPECT_EQ(game.TakeProblems(), "");
}

// The opening's end tells the scripts to note it as seen; a script that fails there cost the player the platform's
// home page, which comes after it.
TEST(PlatformLoginTest, AnOpeningWhoseNoteAScriptFailsToKeepStillOpensTheHomePage) {
    LogCapture log;
    Driver::Game game(InMode(LoginMode::Sdk));
    StandIns::PlatformSdk& sdk = game.GetServices().sdk;
    game.LogIn();
    // The login may have opened the home page already, so one more opening is what counts.
    const auto opened = sdk.CallsOf("platform/openHomePage").size();
    game.Expect("the note fails");
    game.RunScript(R"(
        GuideManager.SaveStoryGuide = function() error("the note fails") end
        LuaHelper.DataMgr().m_playerData.needPlayCG = true
        LuaHelper.EnterGame())");
    // The game is already in the city from the login, so waiting for the city alone could succeed
    // before the opening had run. The log line shows that the opening reached its end.
    game.WaitFor("the end of the opening", [&] { return log.Contains("the note fails"); });
    game.WaitFor("the city", [&] { return game.IsInGame(); });
    EXPECT_EQ(sdk.CallsOf("platform/openHomePage").size(), opened + 1);
    EXPECT_EQ(game.TakeProblems(), "");
}

// The failure is handed straight to the bridge's callback once the login screen is up. The box's
// only tested button must then end the application.
TEST(PlatformLoginTest, AnSdkThatFailsToStartLeavesOnlyTheWayOut) {
    Driver::Game game(InMode(LoginMode::Sdk));
    game.ReachLogin();
    // The bridge passes on only the first answer to "init", which the stand-in sent during the boot.
    OrbitkitV4::Orbitkit::getInstance().callbackImp->OnCallBack("platform", "init", R"({"code": -1, "msg": "down"})");
    EXPECT_EQ(AwaitBox(game), "The account service did not start. Please restart the game.");
    TapInBox(game, "button_ok");
    game.GetPilot().Frames(2);
    EXPECT_TRUE(game.GetPilot().App().HasQuit());
}

// The stages follow one another in one game: two failed logins, the notices and their tick for the
// day, then the maintenance notice and its end, and last the replies and addresses that must be
// refused.
TEST(PlatformLoginTest, FailedLoginsRetryAndNoticesShowOnceADayUnlessMaintenanceWins) {
    Driver::Game game(InMode(LoginMode::Sdk, 1280, 720));
    Driver::Services& services = game.GetServices();
    // Both answers are queued before the login screen is reached, since the SDK is asked for a
    // login on arrival. The first fails by its code, the second has a good code but a ticket that
    // cannot be decoded. Each ends in a box whose button tries again, and the third attempt gets
    // the usual answer.
    services.sdk.AnswerNextWith("platform/login", R"({"code": -1, "data": {"osdk_ticket": "half a secret"}})");
    services.sdk.AnswerNextWith("platform/login", R"({"code": 1, "data": {"osdk_ticket": "no Base64"}})");
    game.ReachLogin();
    for (int failure = 0; failure < 2; ++failure) {
        AwaitBox(game);
        TapInBox(game, "button_ok");
    }
    // A failed login may be reported to the monitor, but not with the ticket from its answer.
    EXPECT_EQ(CountContaining(services.sdk.CallsOf("stats/reportCustomData"), "half a secret"), 0);

    const auto notices = Await<LoginNoticeWin>(game);
    const auto titles = notices->GetChild<Gui::List>("list");
    game.WaitFor("the notices", [&] { return titles->ItemCount() > 0; });
    EXPECT_EQ(titles->ItemCount(), 3);
    const auto paragraph =
        std::dynamic_pointer_cast<Gui::Component>(notices->GetChild<Gui::List>("scrollList")->GetChildAt(0));
    const auto banner = paragraph->GetChild<Gui::Loader>("url");
    // The banner is downloaded, so its native texture appears some time after the list is filled.
    game.WaitFor("the banner", [&] { return banner->GetPicture() && banner->GetPicture()->NativeTexture(); });
    game.GetPilot().Frames(1);
    SavePicture(game, "notices");
    game.Tap(*titles->GetChildAt(1));
    EXPECT_EQ(notices->GetChild("title")->Text(), "Harvest fair");
    // This tick is what keeps the notices away at the next login of the day.
    game.Tap(*notices->GetChild("check_open"));
    game.LogIn();

    const auto logOut = [&] {
        Agent::SDKAgent::Instance().OrbitkitLogout();
        game.WaitFor("the logout", [&] { return !game.IsInGame(); });
    };
    logOut();
    // Nothing is tapped here: the game must log in again by itself, which a notice window would
    // hold up.
    game.WaitFor(
        "a login that no notice holds up", [&] { return game.IsInGame(); }, 60);

    services.publisher.SetMaintenance("Back soon", "The masons are at work on the walls until noon.");
    SuspensionNoticeWin::Instance().GetSuspensionNotice();
    // The answer must be in before the logout, because the login that follows decides by it
    // whether to show the maintenance notice.
    game.WaitFor("the maintenance notice", [] { return SuspensionNoticeWin::Instance().IsNeedShow(); });
    logOut();
    const auto maintenance = Await<SuspensionNoticeWin>(game);
    SavePicture(game, "maintenance");
    EXPECT_EQ(maintenance->GetChild("stop_title")->Text(), "Back soon");

    // Once it is dismissed and the walls are mended, nothing of it is left to show.
    SuspensionNoticeWin::Instance().OnClose();
    services.publisher.SetMaintenance("", "");
    SuspensionNoticeWin::Instance().GetSuspensionNotice();
    // An empty notice gives no sign that could be waited for, so the reply simply gets ten frames
    // to arrive.
    game.GetPilot().Frames(10);
    EXPECT_FALSE(SuspensionNoticeWin::Instance().IsNeedShow());
    SuspensionNoticeWin::Instance().Show();
    EXPECT_EQ(Await<SuspensionNoticeWin>(game)->GetChild("stop_title")->Text(), "");
    SuspensionNoticeWin::Instance().OnClose();

    // A reply longer than any notice fails the query; a notice address that is no web address names no notice.
    const auto reported = [&] {
        return CountContaining(services.sdk.CallsOf("stats/reportNetworkInfo"), "ZEBGL Game");
    };
    const auto reportedBefore = reported();
    services.publisher.SetMaintenance("Long", std::string(5 << 20, 'x'));
    SuspensionNoticeWin::Instance().GetSuspensionNotice();
    // A reply of 5 << 20 characters, which is 5,242,880, has to be given up, and the network error
    // reported for it is the sign that this has happened.
    game.WaitFor("the refused reply", [&] { return reported() == reportedBefore + 1; });
    EXPECT_FALSE(SuspensionNoticeWin::Instance().IsNeedShow());
    auto& config = AppConfigManager::Instance();
    // The configuration is shared by the whole game, so the old address is kept and put back; the
    // last check on the address needs it.
    const std::string address = std::exchange(config.noticeAddress, "file:///etc/hostname");
    EXPECT_EQ(NoticeService::NoticesUrl("en"), "");
    EXPECT_EQ(NoticeService::MaintenanceUrl("en"), "");
    config.noticeAddress = address;
    EXPECT_NE(NoticeService::NoticesUrl("en"), "");
    EXPECT_EQ(game.TakeProblems(), "");
}

// Covers the traffic in both directions: the login, heartbeats and role reports, then the messages
// sent on request, the advert upload, and finally a message that the launcher sends on its own.
TEST(PlatformLoginTest, TheLauncherLogsInAndHearsHeartbeatsAndReports) {
    Driver::Game game(InMode(LoginMode::Launcher));
    Driver::Services& services = game.GetServices();
    StandIns::Launcher& launcher = services.launcher;
    game.LogIn();
    EXPECT_EQ(DataManager::Instance()->Account, StandIns::Launcher::kAccount);
    // The very first message is compared to the letter, so the order of the fields and the numbers
    // written as text are part of what the launcher relies on.
    EXPECT_EQ(launcher.Received().front(),
              R"({"account":"desk-player","g_id":"397","s_id":"1","op_id":"2225","msg_id":"9"})");
    game.WaitFor("the role reports and adverts", [&] { return services.publisher.Accepted().size() >= 4; });
    EXPECT_EQ(CountContaining(services.publisher.Accepted(), "advert:login"), 1);

    // Each echo proves that all before it has arrived.
    const auto heartbeats = [&] {
        const auto echoes = std::ranges::count(launcher.Received(), "echo");
        launcher.SendHeartbeat();
        game.WaitFor("the echo", [&] { return std::ranges::count(launcher.Received(), "echo") > echoes; });
        return std::ranges::count(launcher.Received(), "0");
    };
    const auto before = heartbeats();
    game.GetPilot().Seconds(10);
    // Ten seconds bring about two heartbeats, one in five seconds; one to three are accepted
    // because the count may start or end close to a beat.
    EXPECT_NEAR(heartbeats() - before, 2, 1);

    // The search runs on a copy, so that the result and the end it is compared with belong to the
    // same list.
    const Texts heard = launcher.Received();
    const auto report = std::ranges::find_if(heard, [](const auto& text) { return Text::Contains(text, "Rolelogin"); });
    ASSERT_NE(report, heard.end());
    EXPECT_EQ(nlohmann::json::parse(*report).size(), 40u);

    // Senders that the sample's scripts don't use yet. Each message opens with the launcher's two ids.
    auto& agent = Agent::SDKAgent::Instance();
    agent.ReStartGame(true);
    agent.OpenNewWindow("https://example.test/news");
    agent.ZebMsgNotify("n7", "Harvest", "Fields are ripe", "icon.png", "Go", 3, false);
    agent.CustomWindowSize(1280, 720);
    agent.PayGoodsQlr(nlohmann::ordered_json::parse(
        R"({"price": "6", "productId": "p1", "productName": "Gems", "playerId": "42", "playerName": "Ada",
            "serverId": "1", "serverName": "North", "currency": "EUR", "payExtraJson": "x"})"));
    // Each fragment ends with the closing brace, so a further field at the end of a message would
    // be noticed. Flags travel as "1" and "0" and numbers as text. The payment stands last because
    // it was sent last, and the wait below looks for it before the others are checked.
    const std::vector<std::string> sent = {
        R"("msg_id":"4","needupdate":"1"})", R"("msg_id":"11","url":"https://example.test/news"})",
        R"("msg_id":"12","notify_id":"n7","wnd_title":"Harvest","wnd_text":"Fields are ripe","icon_url":"icon.png",)"
        R"("button_text":"Go","leve":"3","activewnd_show":"0"})",
        R"("msg_id":"14","width":"1280","height":"720"})",
        R"("msg_id":"13","money":"6","goods_id":"p1","goods_name":"Gems","role_id":"42","role_name":"Ada",)"
        R"("server_id":"1","server_name":"North","currency":"EUR","game_id":"397","extra":"x"})"};
    game.WaitFor("the messages", [&] { return CountContaining(launcher.Received(), sent.back()) == 1; });
    for (const std::string& message : sent) {
        const Texts heardNow = launcher.Received();
        const auto found =
            std::ranges::find_if(heardNow, [&](const auto& text) { return Text::Contains(text, message); });
        ASSERT_NE(found, heardNow.end()) << message;
        EXPECT_TRUE(found->starts_with(R"({"qlr_id":")")) << *found;
    }

    // The advert upload carries the service's key: never in the clear to another machine.
    const LogCapture log;
    // With a plain http address the upload must be refused and logged once. The true address is
    // then put back, and the same event is accepted; the count growing by exactly one shows that
    // the refused one did not get through.
    const std::string advertUrl = Settings::Text("publisher.advertUrl");
    const auto adverts = [&] { return CountContaining(services.publisher.Accepted(), "advert:level"); };
    const auto advertsBefore = adverts();
    Settings::Set("publisher.advertUrl", "http://adverts.example/v1/upload_event");
    agent.TriggerQuilloraAdvertEvent("level");
    Settings::Set("publisher.advertUrl", advertUrl);
    EXPECT_EQ(log.Count("no https address"), 1);
    agent.TriggerQuilloraAdvertEvent("level");
    game.WaitFor("the advert", [&] { return adverts() == advertsBefore + 1; });

    // The wording of the box is left open; it just may not be empty.
    launcher.Send(R"({"msg_id": "15"})");
    EXPECT_NE(AwaitBox(game), "");
    EXPECT_EQ(game.TakeProblems(), "");
}

}  // namespace
}  // namespace GameFramework
