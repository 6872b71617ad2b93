/*
 * Takes the player from the login request to the main city, and back to the login screen. Events
 * drive the way in: connect, send the request, judge the response, enter the game. A good response
 * must first yield a cipher key; then the player data is stored and the scripts are told. A later
 * event enters the game, where PlayCGComplete makes the change of scene, after the opening video
 * or at once. Most refusals end in a message box whose button makes login possible again.
 * ReturnLogin is static and can be called from outside this flow.
 */
#include "client/ui/login/LoginProcess.h"

#include "client/audio/AudioManager.h"
#include "client/data/language/LanguageManager.h"
#include "client/framework/boot/AppConfigManager.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/boot/GameManager.h"
#include "client/framework/boot/GameStart.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/events/LuaCall.h"
#include "client/framework/events/LuaEventConst.h"
#include "client/framework/scenes/SceneBase.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/framework/scriptapi/LuaHelperCamera.h"
#include "client/framework/scriptapi/LuaHelperTracking.h"
#include "client/framework/scriptapi/LuaHelperUI.h"
#include "client/framework/tools/TimeTool.h"
#include "client/framework/tools/Util.h"
#include "client/network/NetworkManager.h"
#include "client/network/connection/EncryptAES.h"
#include "client/network/protocol/Messages.h"
#include "client/platform/console/LogOverlay.h"
#include "client/platform/device/ScreenOrientationTool.h"
#include "client/platform/sdk/CrashReporterAgent.h"
#include "client/platform/sdk/PerfMonitorAgent.h"
#include "client/platform/sdk/SDKLuaHelper.h"
#include "client/platform/sdk/SDKPlatform.h"
#include "client/platform/video/DeviceVideo.h"
#include "client/resources/update/TipStrings.h"
#include "client/resources/update/UpdateManager.h"
#include "client/ui/login/LoginView.h"
#include "client/ui/shell/MessageBoxWin.h"
#include "client/ui/shell/UIManager.h"
#include "engine/base/Log.h"
#include "engine/system/Device.h"

namespace GameFramework {

using namespace Agent;
using namespace Hzn::Framework::Managers;
using Engine::Text::Replace;
using Hzn::Framework::TipStrings;
using Messages::LoginResult;
namespace LuaHelper = Tool::LuaHelper;
namespace AudioManager = Melvane::AudioManager;

namespace {

constexpr float kAudioUnloadDelay = 0.5f;
constexpr float kAutomaticLoginDelay = 1;

/// The result's name, as the log gives it; a number that no result has is given as it is.
std::string NameOf(LoginResult result) {
    // Indexed by the result's number, so the order must follow the enum: 2 gives WORLD_CLOSE.
    // There are 11 names, so 11 is logged as a number, and so is a negative one, which turns into
    // a huge index.
    static constexpr std::string_view kNames[] = {
        "LOGIN_SUCCESS",  "TOKEN_EXPIRED",  "WORLD_CLOSE", "TIMESTAMP_VALID",   "PARAM_INVALID", "SERVER_IS_BUSY",
        "REGISTER_LIMIT", "SERVER_IS_FULL", "ACCOUNT_BAN", "ACCOUNT_INTRODUCE", "LOGIN_CD"};
    const auto index = static_cast<std::size_t>(result);
    return index < std::size(kNames) ? std::string(kNames[index]) : std::to_string(static_cast<int>(result));
}

}  // namespace

LoginProcess::LoginProcess() {
    EventDispatch& bus = EventDispatch::Instance();
    bus.AddEvent(EventConst::CONNECT_GAME_SERVER, this, &LoginProcess::ConnectGameServer);
    bus.AddEvent(EventConst::EVENT_START_GAME_LOGIN, this, &LoginProcess::OnLoginRequest);
    bus.AddEvent(EventConst::EVENT_LOGIN_RESPONSE, this, &LoginProcess::OnloginResponse);
    bus.AddEvent(EventConst::EVENT_LOGIN_COMPLETE, this, &LoginProcess::EnterGameScene);
}

// Must mirror the constructor, pair by pair: a handler left on the bus would still be called on
// this object after its end.
void LoginProcess::RemoveEvent() {
    EventDispatch& bus = EventDispatch::Instance();
    bus.RemoveEvent(EventConst::CONNECT_GAME_SERVER, this, &LoginProcess::ConnectGameServer);
    bus.RemoveEvent(EventConst::EVENT_START_GAME_LOGIN, this, &LoginProcess::OnLoginRequest);
    bus.RemoveEvent(EventConst::EVENT_LOGIN_RESPONSE, this, &LoginProcess::OnloginResponse);
    bus.RemoveEvent(EventConst::EVENT_LOGIN_COMPLETE, this, &LoginProcess::EnterGameScene);
}

void LoginProcess::ConnectGameServer() {
    NetworkManager::Instance()->ConnectGate();
}

// Appends to the list the details of device, platform and account that go with the login request.
// The collected data is merely logged here, not added.
void LoginProcess::OrbitkitParam(std::vector<Messages::OrbitkitParam>& params) {
    using enum Messages::SDKParam;
    const auto add = [&](Messages::SDKParam type, std::string value) {
        params.emplace_back().paramType = type;
        params.back().paramValue = std::move(value);
    };
    const DataManager& data = *DataManager::Instance();
    SDKPlatform& platform = SDKPlatform::Instance();
    if (const std::string collected = platform.GetCollectionData(); !collected.empty())
        Debug::Log("sdkParams = " + collected);
    add(op_id, platform.GetopId());
    add(gameop_id, platform.GetOpGameId());
    add(device_type, Engine::Device::OperatingSystem());
    add(device_os, AssetBundleUtility::GetPlatformName());
    add(device_id, platform.GetDeviceId());
    add(game_ver, AppConfigManager::Instance().Version());
    add(device, platform.GetDevice());
    add(account, data.Account);
    add(model, Engine::Device::Name());
    add(bundle_id, platform.GetPackageName());
    add(country, platform.GetCountry());
    add(region, platform.GetCountry());
    add(language, Data::LanguageName(data.m_languageMgr->currentLanguage()));
    add(timezone, Util::GetTimezone());
    add(user_id, data.UserID);
    add(vanto_id, platform.GetVTDeviceID());
    add(vanto_ad_id, platform.GetOAID());
    add(account_system, platform.AccountInfo);
}

// Reads the account, digest and timestamp from DataManager, so these must be in place before the
// event that leads here is raised.
void LoginProcess::OnLoginRequest() {
    const DataManager& data = *DataManager::Instance();
    Messages::LoginRequest request;
    request.serverid = AppConfigManager::Instance().serverID;
    request.timestamp = data.TimeStamp;
    request.clientIp = DataManager::ClientIP;
    // Our half of the key exchange. The server's half comes back in the response and goes to
    // EncryptAES::SetKey.
    request.clientpubkey = EncryptAES::GetDiffieHellmanKey();
    request.digest = data.Digest;
    request.account = data.Account;
    Debug::Log("开始登陆了");
    Debug::LogFormat("serverid:{0} account:{1} timestamp:{2} clientIp:{3}", *request.serverid, data.Account,
                     request.timestamp, request.clientIp);
    OrbitkitParam(request.orbitkitParams);
    // The state moves on before the message goes out, so that a response can't meet the earlier
    // state.
    GameManager::Instance()->ChangeLoginState(LOGIN_STATE::LOGIN_START);
    NetworkManager::Instance()->SendProtoBufMessage(request, false);
}

// Accept is reached only with a successful result and a usable key. In the other cases the view's
// coroutines are stopped before the player is told. A message that is null or of another type is
// logged, and changes nothing else.
void LoginProcess::OnloginResponse(const std::shared_ptr<Messages::Message>& message) {
    Debug::Log("登录返回了");
    const auto response = std::dynamic_pointer_cast<Messages::LoginResponse>(message);
    if (!response) return Debug::LogError("LoginResponse Deserialize Error!");
    if (response->result == LoginResult::LOGIN_SUCCESS) {
        // Without a cipher every later message would be refused unsent, so the game cannot go on.
        if (EncryptAES::SetKey(response->serverkey)) return Accept(*response);
        Debug::LogError("the server's key cannot be used, so nothing could be sent: the login fails");
        LoginView::Instance().KillCoroutines();
        return ShowAccountLogOut({});
    }
    Debug::Log("loginResponse.result fail " + NameOf(response->result));
    LoginView::Instance().KillCoroutines();
    ExplainRefusal(*response);
}

// Called once the cipher is set. The scripts hear of the login after the player data, the log
// switch and the login state are in place, so their handlers can rely on all three.
void LoginProcess::Accept(const Messages::LoginResponse& response) {
    DataManager::Instance()->SetPlayerData(response);
    SetLogSwitchOn(response.isLogSwitchOn);
    NetworkManager::reconnectTimes = 0;
    GameManager::Instance()->ChangeLoginState(LOGIN_STATE::LOGIN_RESPONSE);
    Util::RaiseLuaEvent(LuaEventConst::ON_GAME_LOGIN, SceneManager::Instance()->curScene->sceneType);
    CrashReporterAgent::Instance().SetReporterConfig();
}

// Picks the text for a refusal. Texts with placeholders are filled in here, since
// ShowAccountLogOut shows what it gets as it is.
void LoginProcess::ExplainRefusal(const Messages::LoginResponse& response) {
    auto& tips = TipStrings::Instance();
    switch (response.result) {
        case LoginResult::TOKEN_EXPIRED:
            return ShowAccountLogOut(tips.strServerState_3());
        case LoginResult::WORLD_CLOSE:
            return ShowAccountLogOut(tips.strServerMaintainTip());
        case LoginResult::TIMESTAMP_VALID:
            ShowAccountLogOut(tips.strTimestampIllegalityTip());
            // Here the SDK's own login is ended too, so the player has to sign in again rather
            // than retry with the same session.
            if (GameStart::Instance()->IsSDK) SDKAgent::Instance().OrbitkitLogout();
            return;
        case LoginResult::SERVER_IS_BUSY:
            return ShowAccountLogOut(tips.strServerBusy());
        case LoginResult::REGISTER_LIMIT:
            return ShowAccountLogOut(tips.strRegisteredLimit());
        case LoginResult::ACCOUNT_BAN:
            // The date first, since the reason is the server's text and might hold a placeholder.
            return ShowAccountLogOut(
                Replace(Replace(tips.strBanContent(), "{1}", SDKLuaHelper::GetUTCAnyDateTime(response.banEndTime)),
                        "{0}", response.gmKickReason));
        case LoginResult::LOGIN_CD:
            return ShowAccountLogOut(
                Replace(tips.strLoginLimitedCD(), "{0}",
                        SDKLuaHelper::GetUTCAnyDateTime(static_cast<int64_t>(response.loginCDTime))));
        // Results without a case, such as PARAM_INVALID, bring up no box; the caller has already
        // logged their name.
        default:
            return;
    }
}

// With the SDK the server decides whether logs are written; without it the local configuration
// does. The console is created only when logs are on, but its visibility follows the server either
// way: with no SDK, IsLog true and on false, logs are written while the console stays disabled.
void LoginProcess::SetLogSwitchOn(bool on) {
    const bool logs = GameStart::Instance()->IsSDK ? on : AppConfigManager::Instance().IsLog();
    if (const auto console = logs ? LogOverlay::FindOrCreate() : LogOverlay::Find()) console->SetEnabled(on);
    Debug::SetEnabled(logs);
}

// Empty content stands for the default text. RETURN_LOGIN is raised before the box appears, while
// the enter button is reset only when the player presses OK.
void LoginProcess::ShowAccountLogOut(const std::string& content) {
    auto& tips = TipStrings::Instance();
    const std::string text = content.empty() ? tips.strServerState_default() : content;
    EventDispatch::Instance().TriggerEvent(EventConst::RETURN_LOGIN);
    UIManager::Instance()->GetMessageBox()->PopMessageBox(tips.strWarmPrompt(), text, tips.strOk(),
                                                          [] { LoginView::Instance().ResetEnterGameBtn(); });
}

// The video needs both a jump mode other than None and a player who still has to see the opening.
// PlayCGComplete then runs when the video ends; otherwise it runs right here. The risk check
// doesn't wait for the video, so it may run while that is still playing.
void LoginProcess::EnterGameScene() {
    LoginTracking();
    LoginView& view = LoginView::Instance();
    view.KillCoroutines();
    const JumpMode jump = view.GetPlayVideoState();
    if (jump != JumpMode::None && DataManager::Instance()->m_playerData->needPlayCG) {
        view.ChangeState(LoginViewState::CG);
        AudioManager::PlaySound("CG_Music");
        AudioManager::PlaySound("CG_Vo");
        // The mode goes as a number, the form in which scripts pass it too.
        LuaHelper::PlayVideo(DeviceVideo::GUIDE_CG, static_cast<int>(jump), &PlayCGComplete);
    } else {
        LuaHelper::JumpLoginCG();
        PlayCGComplete();
    }
    if (GameStart::Instance()->IsSDK) SDKAgent::Instance().RiskCheck();
}

void LoginProcess::LoginTracking() {
    const DataManager& data = *DataManager::Instance();
    SDKAgent& agent = SDKAgent::Instance();
    // A new player's role is reported as created before it is reported as entering, so that each
    // service hears the two in their natural order.
    if (data.m_playerData->isNewPlayer) {
        SDKPlatform::Instance().OrbitkitCreateRole();
        agent.XSDKCreateRole();
        SDKLuaHelper::OrbitkitGAdCreateRole(data.Account);
        LuaHelper::EventTracking(EventTrackingEnum::CreateRole, "Createrole", "0", data.Account);
        agent.TriggerQuilloraAdvertEvent("active");
    }
    SDKPlatform::Instance().OrbitkitEnterGame();
    agent.XSDKEnterGame();
    agent.TriggerLoginAdvertEvent();
    LuaHelper::EventTracking(EventTrackingEnum::RoleLogin, "Rolelogin", "1", data.Account);
    agent.TriggerQuilloraAdvertEvent("login");
    agent.RoleReporting();
    agent.OrbitkitHasGuest();
    // There may be no monitor, and then the quality is left alone.
    if (const auto monitor = PerfMonitorAgent::Instance()) monitor->SetAutoQuality();
}

// Runs at the end of the video and also when there was none, so the stop sounds and the clean-up
// have to work with nothing playing.
void LoginProcess::PlayCGComplete() {
    AudioManager::PlaySound("CG_Music_Stop");
    AudioManager::PlaySound("CG_Vo_Stop");
    LuaHelper::DestroyCGComponent();
    SceneManager::Instance()->SwitchScene(SceneType::MainCity);
    // A script that fails to note the opening as seen costs the player nothing that follows.
    if (DataManager::Instance()->m_playerData->needPlayCG) {
        Engine::Log::Guard([] { Util::CallMethod("GuideManager.SaveStoryGuide", ""); });
    }
    SDKPlatform::Instance().OrbitkitOpenHomePage();
}

// Brings the player back to the login screen. Two things can hold it up, a portrait screen and a
// scene still loading. In each case it returns at once and calls itself again later with the same
// argument, so every condition is tested afresh and nothing below has been half done.
void LoginProcess::ReturnLogin(bool checkAndUpdate) {
    if (ScreenOrientationTool::CurrentOrientation() == Engine::ScreenOrientation::Portrait) {
        // The switch to landscape comes first, and the rest waits for its callback. That second
        // call passes this test once the screen is no longer portrait.
        return ScreenOrientationTool::ScreenOrientationChange(Engine::ScreenOrientation::LandscapeLeft,
                                                              [checkAndUpdate] { ReturnLogin(checkAndUpdate); });
    }
    // A scene that loads takes no switch, so the whole return waits for the load: the scripts then hear of it just
    // before the login screen comes, as at any other time, and it comes once, however often it was asked for. The
    // scripts may be waiting for a server that has gone: neither that load nor the leave waits for their word.
    if (const auto scenes = SceneManager::Instance()) {
        scenes->ExcuseScripts();
        if (scenes->IsSwitching()) return scenes->AfterSwitch([checkAndUpdate] { ReturnLogin(checkAndUpdate); });
    }
    // The state is reset before the scene changes and the scripts are told, so whatever those set
    // off already sees the player as logged out.
    GameManager::Instance()->ChangeLoginState(LOGIN_STATE::UNLOGIN);
    Data::LanguageManager::ResourcesInstance()->ReloadLanguage();
    SceneManager::Instance()->SwitchScene(SceneType::Login);
    LoginView::Instance().Show(LoginViewState::Login);
    LuaHelper::OpenMainCamera();
    // What follows must come whatever the scripts' handler does: without it, no update check, and no login after it.
    Util::TellScripts(LuaEventConst::ON_GAME_RETURN_LOGIN);

    const auto timers = Timer::TimeTool::Instance();
    // The unloading is scheduled only if GameManager reports that it gave the data up. Otherwise
    // the data stays loaded.
    if (GameManager::Instance()->LetGoOfAudioInitData())
        timers->Delay(kAudioUnloadDelay, &AudioManager::UnloadInitData);
    // The update check comes due after the audio unloading, at 1 against 0.5. Without
    // checkAndUpdate the login screen just stays, and no check is started from here.
    if (checkAndUpdate)
        timers->Delay(kAutomaticLoginDelay, [] { UpdateManager::CheckAndUpdate(UpdateTime::LoginLater); });
}

}  // namespace GameFramework
