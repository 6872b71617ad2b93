/*
 * Takes the login window from the logo through the resource update to the login page, driven
 * mainly by events on the shared bus. The ready event fades the logo out, the end of that fade
 * starts the first update phase, and the end of the game's initialisation switches to the login
 * scene and page. The state outlives the window: ChangeState records it even when there is no
 * window, and Show() hands it back when one is opened again. Widgets are looked up by name on use,
 * so helpers that can run without a window test for it first.
 */
#include "client/ui/login/LoginView.h"

#include "client/audio/AudioInitSettings.h"
#include "client/audio/components/AudioListener3D.h"
#include "client/camera/CameraController.h"
#include "client/camera/CameraListenerPosition.h"
#include "client/framework/boot/AppConfigManager.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/framework/tools/TimeTool.h"
#include "client/platform/device/DeviceAgent.h"
#include "client/platform/sdk/SDKAgent.h"
#include "client/platform/video/CgView.h"
#include "client/platform/video/DeviceVideo.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/resources/manager/ResourceMgr.h"
#include "client/resources/update/TipStrings.h"
#include "client/resources/update/UpdateListener.h"
#include "client/resources/update/UpdateManager.h"
#include "client/ui/login/LoginProcess.h"
#include "client/ui/shell/MessageBoxWin.h"
#include "client/ui/shell/UIManager.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/graphics/Camera.h"
#include "engine/gui/display/SceneObjectWrapper.h"
#include "engine/gui/display/Stage.h"
#include "engine/gui/widgets/Button.h"
#include "engine/gui/widgets/Controller.h"
#include "engine/gui/widgets/Gauge.h"
#include "engine/gui/widgets/Graph.h"
#include "engine/gui/widgets/List.h"
#include "engine/gui/widgets/Root.h"
#include "engine/gui/widgets/TextInput.h"
#include "engine/motion/Tween.h"
#include "engine/system/Application.h"
#include "engine/system/Preferences.h"

namespace GameFramework {

using namespace Engine;
using namespace Hzn::Framework::Managers;

namespace {

constexpr float kLogoSeconds = 3;
/// The height in design units that the background is authored for.
constexpr float kBackgroundHeight = 680;
constexpr float kPromptDelay = 0.6f;
constexpr float kPromptSeconds = 1.5f;
constexpr float kPromptRise = 200;

// Held outside the view because a static method makes it before there is a window; Show destroys
// it.
Handle<SceneObject> defaultBackgroundImage;

/// Gives the player an ear on the ground that the camera looks at.
void AddCenterAudio() {
    const Handle<Camera> camera = Camera::Main();
    // A centre that is already recorded ends the call, so a repeated OnGameInitComplete doesn't
    // add a second listener.
    if (!camera || CameraController::Instance().CenterAudio) return;
    const Handle<SceneObject> centre = SceneObject::Create("CenterAudio", camera->GetTransform());
    // The object stays inactive until both components are on it and Index is set, so it never
    // becomes active half made.
    centre->SetActive(false);
    centre->AddComponent<CameraListenerPosition>();
    centre->AddComponent<Melvane::Components::AudioListener3D>()->Index = 1;
    centre->SetActive(true);
    CameraController::Instance().CenterAudio = centre->GetTransform();
}

}  // namespace

// Meant to run once before Show: a second call would replace the handle, and Show destroys just
// the picture that the handle holds. A failed load leaves the handle unchanged.
void LoginView::CreateDefaultBackgroundImage() {
    const auto picture = BuiltInResources::Load<ObjectTemplate>("loginBg/defaultBackgroundImage");
    if (picture) defaultBackgroundImage = picture->Instantiate();
}

void LoginView::Show(LoginViewState state) {
    UIWindow::Show();
    // Must come before ChangeState, because the development login page fills its server list from
    // what is loaded here.
    LoadServerConfig();
    // The result is dropped; the call is made for the instance itself, which has to be there to
    // hear the login events.
    LoginProcess::Intance();
    ChangeState(state);
    // The update announces the version once; a window rebuilt on a return to login, as a new language brings, would
    // otherwise show no version line.
    if (GetWindow()) OnShowVersonInfo();
    // The boot picture and the video view go last, when the window already has its page to show in
    // their place.
    Engine::Destroy(defaultBackgroundImage);
    CgView::Instance().Hide();
    if (const auto video = DeviceVideo::Current()) video->RevertCullingMask();
}

void LoginView::RegisterEvent() {
    // The subscriptions end with this object.
    EventDispatch& bus = EventDispatch::Instance();
    bus.AddEvent(EventConst::EVENT_AUTOUPDATE_READY, this, &LoginView::OnAutoUpdataReady);
    bus.AddEvent(EventConst::EVENT_AUTOUPDATE_VESION, this, &LoginView::OnShowVersonInfo);
    bus.AddEvent(EventConst::EVENT_GAME_ININ_COMPLETE, this, &LoginView::OnGameInitComplete);
    bus.AddEvent(EventConst::LOGIN_PROGRESS_BAR_UPDATE, this, &LoginView::AutoUpdataProgress);
    bus.AddEvent(EventConst::LOGIN_PROGRESS_BAR_TEXT, this, &LoginView::AutoUpdataContent);
    bus.AddEvent(EventConst::LOGIN_POP_MESSAGEBOX, this, &LoginView::AutoPopUpMeaagaeBox);
    // The handler is the one StartUpdate calls, so this event brings the loading page back even
    // from the login page.
    bus.AddEvent(EventConst::START_DOWNLAOD_FILE, this, &LoginView::OnAutoUpdataStart);
    // Entering the Login state runs OnShowLogin again, so in the platform modes a logout leads
    // straight into a new platform login.
    bus.AddEvent(EventConst::SDK_LOGOUT_SUCCESS, this, [this] { ChangeState(LoginViewState::Login); });
    bus.AddEvent(EventConst::CONNECT_GAME_SERVER, this, &LoginView::StartConnectGameServer);
    // ShowNoticesOrConnect raises this event, so an automatic start takes the same path as a press
    // of button_enter.
    bus.AddEvent(EventConst::START_AUTO_LOGIN_CONNECT, this, &LoginView::OnStartAutoLoginConnect);
}

void LoginView::Init() {
    // The window opens with these hidden, and the login page later shows what its run mode needs.
    // n84 is the waiting sheet.
    for (const char* name : {"button_login", "button_enter", "promptPanel", "inputPanel", "server_list", "n84"}) {
        SetVisible(name, false);
    }
    Child("button_login")->OnClick().Add(this, &LoginView::OnStartShowSDKLogin);
    Child("button_enter")->OnClick().Add(this, &LoginView::OnStartAutoLoginConnect);
    // Return plays, as the button does: in the name field, and wherever no text input has the keyboard, as after a
    // tick of the box beside the field, which takes the keyboard from it. Tab there gives the name field the keyboard,
    // so that a player at a keyboard can log in without the mouse; a phone has no Tab to open its keyboard unasked.
    Child<Gui::TextInput>("inputUseID")->OnSubmit().Add(this, &LoginView::PlayOnReturn);
    Gui::Stage::Instance().OnKeyDown().Add(this, [this](Gui::EventContext& event) {
        const auto input = std::dynamic_pointer_cast<Gui::TextInput>(Gui::Stage::Instance().Focus());
        // The name field answers Return through OnSubmit, and going on here as well could answer
        // one key press twice.
        if (input && input->IsFocused()) return;
        if (event.input.key == Key::Return) PlayOnReturn();
        if (event.input.key == Key::Tab) TypeTheName();
    });
    Child("changeservice")->OnClick().Add(this, [this] { SetVisible("server_list", true); });
    Child<Gui::List>("server_list")->OnClickItem().Add(this, [this] {
        // The row number serves directly as an index into serverList, because OnShowCommonLogin
        // adds the rows in that list's order.
        ClickServerList(Child<Gui::List>("server_list")->SelectedIndex());
        SetVisible("server_list", false);
    });
    Child<Gui::Button>("check_guide")->SetSelected(Preferences::GetInt(kGuideCheckKey) == 1);
    SetBackground();
}

void LoginView::PlayOnReturn() {
    // While the waiting sheet covers the button, a login is under way, and a second one would start the game twice
    // over one connection; a window over the login screen has the keys to itself.
    if (!GetWindow() || !Child("button_enter")->IsShown() || Child("n84")->IsShown()) return;
    if (Gui::Root::Instance().TopWindow() != GetWindow()) return;
    OnStartAutoLoginConnect();
}

void LoginView::TypeTheName() {
    // As for Return, a window over the login screen has the keys to itself, and the field shows only at the login.
    if (!GetWindow() || Gui::Root::Instance().TopWindow() != GetWindow()) return;
    const auto name = Child<Gui::TextInput>("inputUseID");
    if (name->IsShown() && name->Touchable()) name->RequestFocus();
}

void LoginView::SetBackground() {
    const auto source = BuiltInResources::Load<ObjectTemplate>("loginBg/login_bg");
    // A missing background is logged and the login goes on without it.
    if (!source) return Debug::LogError("动态加载登录界面背资源失败");
    const auto holder = Child<Gui::Graph>("loginbackground");
    const Handle<SceneObject> background = source->Instantiate();
    holder->SetNativeObject(std::make_shared<Gui::SceneObjectWrapper>(background));
    // The factor comes from the height alone: a holder 1360 units high gives 1360 / 680 = 2.
    background->GetTransform().SetLocalScale(Vector3(holder->Height() / kBackgroundHeight));
}

void LoginView::ClearWindow() {
    UIWindow::ClearWindow();
    // The wait for the server is a routine of GameManager, not of this window, so it is stopped
    // explicitly. Left running, it would end an attempt whose window is gone.
    KillCoroutines();
}

void LoginView::SetVisible(std::string_view child, bool visible) {
    if (GetWindow()) Child(child)->SetVisible(visible);
}

void LoginView::SetPage(std::string_view controller, int page) {
    if (GetWindow()) Controller(controller)->SetSelectedIndex(page);
}

void LoginView::ShowChannelLogo(std::string_view loader) {
    const std::string url = Agent::SDKAgent::Instance().GetLoginChannelLogo();
    // Without a channel logo the loader keeps the icon it has.
    if (!url.empty()) Child(loader)->SetIcon(url);
}

void LoginView::ChangeState(LoginViewState state) {
    // Stored before the window test, so that a change made without a window isn't lost; the next
    // Show() passes it back in.
    m_curState = state;
    if (!GetWindow()) return;
    // The enum value is the page number, so the order of LoginViewState must match the pages of
    // the controller.
    SetPage("login_state", static_cast<int>(state));
    // Each change of page clears the waiting sheet and the guide page. A caller that wants the
    // sheet must show it afterwards, and OnShowCommonLogin sets its own guide page below.
    SetVisible("n84", false);
    SetPage("guide_swtich", 0);
    if (state == LoginViewState::Loading) {
        ShowChannelLogo("loginLogo");
        AutoUpdataContent(Hzn::Framework::TipStrings::Instance().strCheckRes());
    } else if (state == LoginViewState::Login) {
        // More than a change of display: in the platform modes this can go on to log in by itself.
        OnShowLogin();
        if (const auto agent = DeviceAgent::Instance()) agent->InitDevicesGrading();
    }
}

void LoginView::OnAutoUpdataReady() {
    ShowChannelLogo("loginLogo_name");
    const std::shared_ptr<Gui::Widget> logo = Child("loginLogo_name");
    logo->SetAlpha(1);
    ChangeState(LoginViewState::Logo);
    // The update waits for the fade to end. As progress goes from 0 to 1 the alpha falls from 1 to
    // 0, so 0.25 gives 0.75. The lambda holds the widget by shared pointer while the tween needs
    // it.
    Tweens::Custom(logo->GetSceneObject(), kLogoSeconds, [logo](float progress) { logo->SetAlpha(1 - progress); })
        .SetEase(Ease::CubicOut)
        .OnComplete(Action(this, &LoginView::StartUpdate));
}

void LoginView::StartUpdate() {
    OnAutoUpdataStart();
    const AppConfigManager& config = AppConfigManager::Instance();
    // Init and the listener come before CheckAndUpdate, so the first phase starts with its
    // settings and with someone to hear it. OnStartAutoLoginConnect starts the second phase,
    // LoginLater.
    UpdateManager::GetInstance()
        ->Init({.IsUpdateResource = config.IsUpdateResource(),
                .isAbMode = ResourceMgr::IS_AB_MODE,
                .Version = config.Version(),
                .platform = AssetBundleUtility::GetPlatformName(),
                .versionListKey = config.VersionListKey()})
        .AddListener(std::make_shared<UpdateListener>());
    UpdateManager::CheckAndUpdate(UpdateTime::LoginFront);
}

void LoginView::OnAutoUpdataStart() {
    SetVisible("loginbackground", true);
    if (const auto video = DeviceVideo::Current()) video->CloseVideoAndHideJumpView();
    ChangeState(LoginViewState::Loading);
}

void LoginView::OnShowVersonInfo() {
    const std::vector<std::string> application = Text::Split(UpdateManager::localAppVer(), '.');
    const std::string resources = UpdateManager::localResVer();
    const bool known = application.size() >= 4 && !resources.empty();
    SetVisible("appVersion", known);
    if (!known) return;
    std::string& version = AppConfigManager::Instance().showVersion;
    version =
        fmt::format("{}.{}.{}.{}", application[0], application[1], application[2], Text::Split(resources, '.').back());
    Child("appVersion")->SetText("Version: " + version);
}

void LoginView::OnGameInitComplete() {
    Melvane::AudioInitSettings::Instance()->Initialize(false);
    AddCenterAudio();
    SceneManager::Instance()->SwitchScene(SceneType::Login);
    OnShowVersonInfo();
    if (Gui::Component* parent = GetWindow()->Parent()) parent->SetVisible(true);
    // Skipped when the login page is already up, since entering it again would run OnShowLogin,
    // and with it the platform login, a second time.
    if (m_curState != LoginViewState::Login) ChangeState(LoginViewState::Login);
}

void LoginView::AutoPopUpMeaagaeBox(const std::vector<std::string>& texts, const Action& ok, const Action& cancel) {
    MessageBoxWin& box = *UIManager::Instance()->GetMessageBox();
    // With a cancel action four texts are read, without one three. at() throws when there are
    // fewer, so the sender's texts must match its actions.
    if (cancel) return box.PopMessageBox(texts.at(0), texts.at(1), texts.at(2), texts.at(3), ok, cancel);
    box.PopMessageBox(texts.at(0), texts.at(1), texts.at(2), ok);
}

// The argument is the new visibility: false hides the three backgrounds and true brings them back.
void LoginView::HideBgTexture(bool visible) {
    for (const char* name : {"loginbackground", "loginBg", "inputBg"}) SetVisible(name, visible);
}

void LoginView::AutoUpdataProgress(float progress) {
    // The gauge counts in hundredths, so 0.25 becomes 25.
    if (GetWindow()) Child<Gui::Gauge>("updata_progress")->SetValue(progress * 100);
}

void LoginView::AutoUpdataContent(const std::string& text) {
    if (GetWindow()) Child("updata_content")->SetText(text);
}

void LoginView::OnShowError() {
    Show();
    // Follows Show, because a window in the Loading state has just written its checking text
    // there.
    AutoUpdataContent({});
    SetVisible("updata_progress", false);
}

void LoginView::OnMessageReminding(const std::string& text) {
    const auto floatUp = [this, text] {
        // The window may have been closed during the delay, so the test belongs here and not
        // before the timer.
        if (!GetWindow()) return;
        const std::shared_ptr<Gui::Widget> panel = Child("promptPanel");
        // Centred across and halfway down: a root of 1136 by 640 with a panel 336 wide gives x =
        // 400 and y = 320, and the tween then takes y to 120.
        const Vector2 whole = Gui::Root::Instance().Size(), start((whole.x - panel->Width()) / 2, whole.y / 2);
        Child("promptPanel.info")->SetText(text);
        panel->SetPosition(start);
        panel->SetVisible(true);
        Tweens::Custom(panel->GetSceneObject(), kPromptSeconds,
                       [=](float t) { panel->SetY(start.y - kPromptRise * t); })
            .SetEase(Ease::CubicOut)
            .OnComplete([panel] { panel->SetVisible(false); });
    };
    Timer::TimeTool::Instance()->Delay(kPromptDelay, {this, floatUp});
}

void LoginView::OnDeleteResourcesAndQuit() {
    ResourceLoader::DeleteAllResourceFiles();
    // This also forgets the saved user, server and guide tick, so the next start finds none of
    // them.
    Preferences::DeleteAll();
    Application::Quit();
}

}  // namespace GameFramework
