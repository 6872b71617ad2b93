// The login screen of each run mode, and the start of the login from it.

#include <nlohmann/json.hpp>

#include "client/audio/AudioManager.h"
#include "client/data/language/LanguageManager.h"
#include "client/framework/boot/AppConfigManager.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/boot/GameManager.h"
#include "client/framework/boot/GameStart.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/events/LuaCall.h"
#include "client/framework/scenes/SceneBase.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/framework/scriptapi/LuaHelperTracking.h"
#include "client/framework/scriptapi/LuaHelperUI.h"
#include "client/framework/tools/TimeTool.h"
#include "client/framework/tools/Util.h"
#include "client/platform/sdk/SDKAgent.h"
#include "client/platform/sdk/SDKPlatform.h"
#include "client/platform/sdk/Session.h"
#include "client/platform/video/DeviceVideo.h"
#include "client/resources/update/TipStrings.h"
#include "client/resources/update/UpdateManager.h"
#include "client/ui/login/LoginProcess.h"
#include "client/ui/login/LoginView.h"
#include "client/ui/notice/LoginNoticeWin.h"
#include "client/ui/notice/SuspensionNoticeWin.h"
#include "client/ui/shell/MessageBoxWin.h"
#include "client/ui/shell/UIManager.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/assets/TextAsset.h"
#include "engine/gui/widgets/Button.h"
#include "engine/gui/widgets/List.h"
#include "engine/system/Preferences.h"
#include "engine/system/Settings.h"

namespace GameFramework {

using namespace Engine;
using namespace Hzn::Framework::Managers;
using Agent::Session::IsLauncherMode;
using Agent::Session::IsSdkMode;
using Tool::LuaHelper::EventTracking;

namespace {

constexpr float kPlatformPause = 0.5f;
/// The operator whose login screen has a customer-service page.
constexpr std::string_view kServiceOperator = "2778";
constexpr float kServerPatience = 10;

// In this mode the account and the server come from the window's own fields.
bool IsDevelopmentMode() {
    return !IsSdkMode() && !IsLauncherMode();
}

bool IsOnLoginScene() {
    const std::shared_ptr<SceneBase> scene = SceneManager::Instance()->curScene;
    // Before there is a current scene the answer is no.
    return scene && scene->sceneType == SceneType::Login;
}

void PlayLoginVideo() {
    Tool::LuaHelper::PlayVideo(DeviceVideo::LOGIN_CG, static_cast<int>(JumpMode::CannotJump), {});
}

// Sleeps for ten seconds and then ends the attempt. It doesn't check whether the server has
// answered, so whoever hears the answer must stop it through KillCoroutines; otherwise the player
// is told that the server didn't respond.
Routine SetLoginButtonLock() {
    co_await Seconds(kServerPatience);
    Agent::SDKPlatform::Instance().ReportGameServerError("登录socket连接失败");
    LoginProcess::ShowAccountLogOut(Hzn::Framework::TipStrings::Instance().strServerNoResponse());
}

// Lets the file write a port as a number or as a string: 8001 and "8001" both give the text 8001.
// A missing key gives an empty text.
std::string AnyAsText(const nlohmann::ordered_json& object, const char* key) {
    if (!object.contains(key)) return {};
    return object[key].is_string() ? object[key].get<std::string>() : object[key].dump();
}

}  // namespace

void LoginView::OnShowLogin() {
    ShowChannelLogo("loginLogo");
    // Back to the plain page first; ShowPlatformLogin turns to the service page for the one
    // operator that has it.
    SetPage("service_swtich", 0);
    const bool korean = Agent::SDKAgent::Instance().IsSouthKoreaLanguage();
    SetVisible("Onestore", korean);
    SetVisible("OnestoreGrade", korean);
    if (!IsDevelopmentMode()) return ShowPlatformLogin();

    SetVisible("button_login", false);
    SetVisible("button_enter", true);
    PlayLoginVideo();
    OnShowCommonLogin();
}

void LoginView::ShowPlatformLogin() {
    Agent::SDKAgent& agent = Agent::SDKAgent::Instance();
    if (GameStart::OpId() == kServiceOperator) SetPage("service_swtich", 1);
    SetVisible("inputPanel", false);
    if (IsSdkMode()) {
        // In SDK mode the channel overrides what OnShowLogin chose by language; in launcher mode
        // the language's choice stands.
        SetVisible("Onestore", agent.IsSouthKoreaChannel());
        SetVisible("OnestoreGrade", false);
    }
    // The order matters: a player who is already logged in goes straight on, then a launcher login
    // is taken up, and just when neither applies does the player see the button and the login
    // page.
    if (agent.OrbitkitIsLogin()) return OnStartGameLogin();
    if (agent.HasLauncherLogin()) return ContinueLauncherLogin();
    SetVisible("button_login", true);
    SetVisible("button_enter", false);
    // The login page opens by itself after the pause, while the button stays for opening it again.
    Timer::TimeTool::Instance()->Delay(kPlatformPause, {this, [this] {
                                                            Agent::SDKAgent::Instance().OrbitkitOpenLoginPage();
                                                            OnStartShowSDKLogin();
                                                        }});
}

void LoginView::ContinueLauncherLogin() {
    // Either side may call first, and the call that finds both conditions met goes through. The
    // exchange stands last so that a call that comes too early doesn't use up the flag. Nothing
    // resets the flag, so this happens once for each view object.
    if (!IsShowing() || m_curState != LoginViewState::Login || std::exchange(m_launcherLoginBegun, true)) return;
    Agent::SDKAgent::Instance().ReconnectToken();
    OnStartGameLogin();
}

void LoginView::OnStartShowSDKLogin() {
    if (!IsSdkMode()) return;
    EventTracking(EventTrackingEnum::AccountPromptSucceed, "Account prompt succeed", "1", std::string("显示SDK登录页"));
    Agent::SDKAgent::Instance().OrbitkitLogin();
}

void LoginView::OnStartGameLogin() {
    // CONNECT_SUC is set when the start is made, before the game server has answered, so it also
    // turns away a second start while the first is under way.
    if (GameManager::Instance()->LoginState() == LOGIN_STATE::CONNECT_SUC) return;
    // Asked for before the pause, because ShowNoticesOrConnect looks at the result after it.
    SuspensionNoticeWin::Instance().GetSuspensionNotice();
    SetVisible("button_login", false);
    SetVisible("button_enter", false);
    PlayLoginVideo();
    Timer::TimeTool::Instance()->Delay(kPlatformPause, {this, &LoginView::ShowNoticesOrConnect});
}

// A suspension notice takes precedence over the login notice, and neither branch connects in the
// same pass. Once AutoShowLoginNotice returns true the flag is cleared and a later pass connects;
// while it returns false the next pass asks again.
void LoginView::ShowNoticesOrConnect() {
    LoginNoticeWin::Instance().OnClose();
    if (SuspensionNoticeWin::Instance().IsNeedShow()) {
        SuspensionNoticeWin::Instance().Show();
    } else if (m_showNotice) {
        m_showNotice = !LoginNoticeWin::Instance().AutoShowLoginNotice();
    } else {
        EventDispatch::Instance().TriggerEvent(EventConst::START_AUTO_LOGIN_CONNECT);
    }
}

void LoginView::OnStartAutoLoginConnect() {
    // Nothing is started, and no sheet shown, until the development fields are filled in.
    if (IsDevelopmentMode() && !TakeDevelopmentAccount()) return;
    // The platform's own window can log out and in again in the middle of the game.
    if (!IsSdkMode() || IsOnLoginScene()) {
        if (IsLauncherMode()) LoginNoticeWin::Instance().OnClose();
        if (!IsDevelopmentMode()) EventTracking(EventTrackingEnum::ClickStartGame, "Click Start Game", "1");
        // Set before the update check, so that OnStartGameLogin already refuses another start
        // while the update runs.
        GameManager::Instance()->ChangeLoginState(LOGIN_STATE::CONNECT_SUC);
        UpdateManager::CheckAndUpdate(UpdateTime::LoginLater);
    }
    Melvane::AudioManager::PlaySound("UI_Button_StartGame");
    // While the sheet shows, PlayOnReturn does nothing; ResetEnterGameBtn or a change of state
    // takes it away.
    SetVisible("n84", true);
}

void LoginView::StartConnectGameServer() {
    // Must come before the sheet is shown, because ChangeState hides it. This runs OnShowLogin
    // again, but with the login state at CONNECT_SUC the OnStartGameLogin it may reach returns at
    // once.
    ChangeState(LoginViewState::Login);
    SetVisible("n84", true);
    // An earlier wait is stopped before its handle is overwritten; otherwise it would run on and
    // cut the new attempt short.
    KillCoroutines();
    m_timeOut = GameManager::Instance()->StartRoutine(SetLoginButtonLock());
}

void LoginView::ResetEnterGameBtn() {
    // Stopped first, so that the wait can't bring up its own message after the refusal.
    KillCoroutines();
    SetVisible("n84", false);
    // Away from the login scene the notices aren't wanted, so just the wait and the sheet are
    // reset.
    if (!IsOnLoginScene()) return;
    Tool::LuaHelper::ShowLoginNotice();
    SuspensionNoticeWin::Instance().GetSuspensionNotice();
}

JumpMode LoginView::GetPlayVideoState() const {
    if (!DeviceVideo::Current()) return JumpMode::None;
    const auto answer = Util::CallMethod("GuideManager.JudgeJumpCG", "");
    // An empty answer from the script counts as no, so the video plays with its skip button unless
    // the first value is true.
    return !answer.empty() && answer.front().ToBool() ? JumpMode::None : JumpMode::ShowJumpBtn;
}

void LoginView::LoadServerConfig() {
    if (IsSdkMode()) return;
    auto& servers = AppConfigManager::Instance().serverList;
    // Show calls this each time, so without the clearing the servers would be listed twice after a
    // return to login.
    servers.clear();
    // An installation may name the one server to use in place of the build's.
    if (const std::string address = Settings::Text("gameServer"); Text::Contains(address, ":")) {
        // Divides at the last colon, so a host with colons of its own stays whole: a:b:8001 gives
        // a:b and 8001. The full text serves as the name when none is set.
        const size_t colon = address.rfind(':');
        servers.push_back(
            {address.substr(0, colon), address.substr(colon + 1), Settings::Text("gameServerName", address)});
        return;
    }
    const auto file = BuiltInResources::Load<TextAsset>("serverConfig");
    if (!file) return;
    // A malformed file gives a discarded value instead of an exception; it has no serverAddress,
    // so the list stays empty. The ordered type keeps the file's order, which becomes the order of
    // the rows and the meaning of serverIndex.
    for (const auto& regions : nlohmann::ordered_json::parse(file->Text(), nullptr, /*allow_exceptions=*/false)) {
        for (const auto& region : regions) {
            if (!region.contains("serverAddress")) continue;
            for (const auto& server : region["serverAddress"]) {
                servers.push_back({AnyAsText(server, "ip"), AnyAsText(server, "port"), AnyAsText(server, "name")});
            }
        }
    }
}

void LoginView::OnShowCommonLogin() {
    SetVisible("inputPanel", true);
    SetPage("guide_swtich", 1);
    const auto& servers = AppConfigManager::Instance().serverList;
    if (servers.empty()) return;

    const auto list = Child<Gui::List>("server_list");
    // The old rows go back to the pool first, or each return to this page would add the servers
    // again.
    list->RemoveChildrenToPool();
    Child("inputUseID")->SetText(Preferences::GetString("UserID"));
    // Emptied so that TakeDevelopmentAccount finds no server until ClickServerList has chosen one.
    Child("serverName")->SetText({});
    for (int index = 0; const auto& [host, port, name] : servers) {
        const auto item = std::dynamic_pointer_cast<Gui::Component>(list->AddItemFromPool());
        if (const auto label = item ? item->GetChild("server") : nullptr) label->SetText(name);
        // The last that holds the saved name is chosen; with none, the player chooses, even among one.
        if (Text::Contains(name, Preferences::GetString("ServerID"))) ClickServerList(index);
        ++index;
    }
}

void LoginView::ClickServerList(int index) {
    AppConfigManager& config = AppConfigManager::Instance();
    // An index outside the list, such as -1 for no selection, leaves the earlier choice as it is.
    if (index < 0 || index >= std::ssize(config.serverList)) return;
    const auto& [host, port, name] = config.serverList[index];
    config.serverIndex = index;
    config.serverHost = host;
    // A port that can't be read as a number becomes 0.
    config.serverPort = Text::Parse<int>(port).value_or(0);
    Child("serverName")->SetText(name);
}

bool LoginView::TakeDevelopmentAccount() {
    const std::string user = Child("inputUseID")->Text(), server = Child("serverName")->Text();
    // Tested before anything is stored, so a refused attempt leaves the saved user and server
    // alone.
    if (user.empty() || server.empty()) {
        // In the player's language where the tables hold these wordings, and as they stand where they don't.
        const Data::LanguageManager& language = *Data::LanguageManager::ResourcesInstance();
        UIManager::Instance()->GetMessageBox()->PopMessageBox(
            language.ConvertZHCNStringToLocal("温馨提示"),
            language.ConvertZHCNStringToLocal("请输入用户名或选择服务器"), language.ConvertZHCNStringToLocal("确定"));
        return false;
    }
    AppConfigManager& config = AppConfigManager::Instance();
    config.SetTestCloseGuide(Child<Gui::Button>("check_guide")->Selected());
    config.serverID.clear();
    Preferences::SetInt(kGuideCheckKey, config.TestCloseGuide());
    // In one write, so that a kill on the way never leaves the next player this user with the last one's server.
    Preferences::SetStrings({{"UserID", user}, {"ServerID", server}});

    DataManager& data = *DataManager::Instance();
    data.Account = user;
    data.TimeStamp = static_cast<int32_t>(Util::GetTimeStamp());
    // Cleared so that a digest from an earlier login doesn't stay beside the new account.
    data.Digest.clear();
    DataManager::ClientIP = Util::GetIPv4();
    return true;
}

}  // namespace GameFramework
