#include "client/platform/device/DeviceAgent.h"

#include "client/framework/boot/Debug.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/events/LuaCall.h"
#include "client/framework/scenes/SceneBase.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/network/NetworkManager.h"
#include "client/network/protocol/Messages.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/platform/sdk/SDKLuaHelper.h"
#include "client/platform/video/DeviceVideo.h"
#include "client/resources/update/TipStrings.h"
#include "client/ui/login/LoginView.h"
#include "client/ui/notice/LoginNoticeWin.h"
#include "client/ui/notice/SuspensionNoticeWin.h"
#include "client/ui/shell/MessageBoxWin.h"
#include "client/ui/shell/UIManager.h"
#include "engine/base/Text.h"
#include "engine/gui/display/Stage.h"
#include "engine/gui/widgets/TextInput.h"
#include "engine/scene/Scene.h"
#include "engine/system/Application.h"
#include "engine/system/Input.h"

namespace GameFramework {

using namespace Engine;

namespace {

struct Player : Singleton<Player> {
    std::string id;
};

std::optional<SceneType> CurrentScene() {
    const auto scenes = SceneManager::Instance();
    if (!scenes || !scenes->curScene) return std::nullopt;
    return scenes->curScene->sceneType;
}

MessageBoxWin* MessageBox() {
    const auto ui = UIManager::Instance();
    return ui ? ui->GetMessageBox() : nullptr;
}

bool IsVideoPlaying() {
    const auto video = DeviceVideo::Current();
    return video && video->isPlaying();
}

void Quit() {
    Agent::SDKAgent& agent = Agent::SDKAgent::Instance();
    if (Agent::SDKLuaHelper::IsSDKLogin()) agent.TriggerGameExitAdvertEvent();
    // The player has just said yes, and is not to be asked again.
    agent.Launcher().NeedQuit = true;
    Application::Quit();
}

}  // namespace

Handle<DeviceAgent> DeviceAgent::Instance() {
    static Handle<DeviceAgent> instance;
    if (!instance) instance = Scene::FindComponent<DeviceAgent>();
    return instance;
}

const std::string& DeviceAgent::PlayerId() {
    return Player::Instance().id;
}

void DeviceAgent::SetPlayerId(std::string id) {
    Player::Instance().id = std::move(id);
}

void DeviceAgent::OnCreate() {
    EventDispatch::Instance().AddEvent(EventConst::EVENT_GM_COMMAND, this, &DeviceAgent::GMCommandSuccess);
    EventDispatch::Instance().AddEvent(EventConst::EXIT_GAME_APP, this, &DeviceAgent::PopupExitMessage);
}

void DeviceAgent::OnUpdate() {
    // Every frame, flip or none: the boxes keep themselves centred by it.
    EventDispatch::Instance().TriggerEvent(EventConst::EVENT_SCREEN_FLIP);
    OnAndroidBackspace();
    OnReturn();
}

void DeviceAgent::LowMemoryCallback() {
    EventDispatch::Instance().TriggerEvent(EventConst::EVENT_LOWMEMORY_CALLBACK);
}

void DeviceAgent::InitDevicesGrading() {
    const auto grading = RzDevicesGrading::Instance();
    if (!grading->IsInit()) grading->Init({this, &DeviceAgent::DelQualityChange}, {this, &DeviceAgent::LogCallback});
}

void DeviceAgent::DelQualityChange(RzDevicesGrading::DeviceGrade grade) {
    DeviceQuality::Instance().ChangeQuality(static_cast<QualityEnum>(grade));
}

int DeviceAgent::GetDeviceQuality() const {
    return static_cast<int>(RzDevicesGrading::Instance()->DeviceGradeInfo());
}

void DeviceAgent::SetDeviceQuality(int grade) {
    RzDevicesGrading::Instance()->SaveQuality2Preferences(grade);
}

void DeviceAgent::OnAndroidBackspace() {
    if (!Input::WasPressed(Key::Escape)) return;
    if (CurrentScene()) {
        if (LoginNoticeWin& notices = LoginNoticeWin::Instance(); notices.IsShowing()) {
            return CurrentScene() == SceneType::Login ? notices.SavePlayerDataAndClose() : notices.OnClose();
        }
        if (SuspensionNoticeWin::Instance().IsShowing()) return;
        if (GoBack()) return;
    } else if (MessageBoxWin* box = MessageBox(); box && box->Dismiss()) {
        // The quit question would take the place of the open one, whose asker would then wait for ever.
        return;
    }
    PopupExitMessage();
}

void DeviceAgent::OnWindowsEscape() {
    if (!Input::WasPressed(Key::Escape) || !CurrentScene()) return;
    if (LoginNoticeWin::Instance().IsShowing()) return LoginNoticeWin::Instance().OnClose();
    GoBack();
}

void DeviceAgent::OnReturn() {
    if (!Input::WasPressed(Key::Return) || !Gui::Stage::Exists()) return;
    if (std::dynamic_pointer_cast<Gui::TextInput>(Gui::Stage::Instance().Focus())) return;
    if (MessageBoxWin* box = MessageBox()) box->Accept();
}

bool DeviceAgent::GoBack() {
    if (MessageBoxWin* box = MessageBox(); box && box->Dismiss()) return true;
    const auto scene = CurrentScene();
    if (scene == SceneType::Login) {
        return LoginView::HasInstance() && LoginView::Instance().GetLoginState() == LoginViewState::CG;
    }

    const bool isOnMap = scene == SceneType::MainCity || scene == SceneType::OuterCity;
    if (!(isOnMap && IsVideoPlaying())) Util::RaiseLuaEvent(LuaEventConst::ON_CLICK_BTN_ESCAPE);
    return true;
}

void DeviceAgent::PopupExitMessage() {
    MessageBoxWin* box = MessageBox();
    if (!box) return;
    auto& tips = Hzn::Framework::TipStrings::Instance();
    // The launcher and the scripts ask at any time, also over a box that waits for its answer, such as a failed
    // reconnect's: kept, that box is still there for the player who stays.
    box->AskOverMessageBox(tips.strWarmPrompt(), tips.strQuit(), tips.strOk(), tips.strCancle(), &Quit,
                           {this, &DeviceAgent::CloseExitMessageBox});
}

void DeviceAgent::CloseExitMessageBox() {
    if (MessageBoxWin* box = MessageBox()) box->ClosePopMessageBox();
}

void DeviceAgent::OnSendGMCommand(const std::string& command) {
    std::vector<std::string> words = Text::Split(Text::Trim(command), ' ');
    if (words.size() < 2) return Debug::LogError("GM command is null!!!");
    words.resize(4);

    Messages::GmOrderRequest request;
    request.gmOrder = "/gm";
    request.firstOrder = words[1];
    request.secondOrder = words[2];
    request.targetParams = words[3];
    NetworkManager::Instance()->SendProtoBufMessage(request, true);
}

}  // namespace GameFramework
