/*
 * Brings up the GUI toolkit and then serves what the screens share: loading covers, built-in
 * packages, the HUD layer and events for the scripts. PreStartUp comes first and connects fonts,
 * hooks and stage events; StartUp makes the shared windows that StartLoading chooses from; OnInit
 * runs at each entry into the game. A loading screen is held in m_nowLoading, where OnUpdate
 * drives it, until the end callback that StopLoading arranges clears it. A return to login closes
 * the scripts' windows and restores touch input.
 */
#include "client/ui/shell/UIManager.h"

#include "client/audio/AudioManager.h"
#include "client/data/language/LanguageFontManager.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/boot/GameManager.h"
#include "client/framework/events/LuaCall.h"
#include "client/framework/events/LuaEventConst.h"
#include "client/framework/scenes/SceneType.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/resources/manager/UIResCollector.h"
#include "client/ui/loading/LoadingWin.h"
#include "client/ui/loading/TransitionWin.h"
#include "client/ui/login/LoginView.h"
#include "client/ui/shell/GLoaderExtensions.h"
#include "client/ui/shell/MessageBoxWin.h"
#include "client/ui/shell/RiskLogoutWin.h"
#include "engine/graphics/Camera.h"
#include "engine/gui/UIConfig.h"
#include "engine/gui/display/Stage.h"
#include "engine/gui/display/StageCamera.h"
#include "engine/gui/packages/ObjectFactory.h"
#include "engine/gui/packages/Package.h"
#include "engine/gui/packages/UIPackageNameIDHelper.h"
#include "engine/gui/text/Font.h"
#include "engine/gui/text/FontManager.h"
#include "engine/gui/widgets/List.h"
#include "engine/gui/widgets/Root.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;
using namespace Engine::Gui;
using Data::LanguageFontManager;
using Hzn::Framework::Managers::ResourceLoader;

namespace {

constexpr std::string_view kHudLayer = "UI_HUD";
constexpr float kSmallHudScale = 0.01f;

/// Packages that most windows share stay loaded this many times as long as others.
constexpr std::pair<const char*, float> kUnloadSpeeds[] = {{"CommonIcon", 2}, {"ComponentUI", 2}, {"CommonBg", 2},
                                                           {"CommonUI", 2},   {"ItemIcon", 4},    {"HeroIcon", 4}};

void RegisterFonts() {
    const std::pair<std::string_view, std::string_view> fonts[] = {
        {LanguageFontManager::UI_SRC_DEFAULT_FONT_FILENAME, LanguageFontManager::UI_SRC_DEFAULT_FONTNAME},
        {LanguageFontManager::UI_SRC_SPECIAL_FONT_FILENAME, LanguageFontManager::UI_SRC_SPECIAL_FONTNAME},
        {"Cloud_Regular", "Cloud"}};
    for (const auto& [asset, family] : fonts) {
        FontManager::RegisterFont(FontManager::GetFont(std::string(asset)), std::string(family));
    }
    UIConfig::defaultFont = LanguageFontManager::UI_SRC_DEFAULT_FONTNAME;
}

void InstallLoader() {
    ObjectFactory::SetLoaderFactory([] { return std::make_shared<GLoaderExtensions>(); });
}

std::string NamePart(const Widget& widget) {
    const auto* list = dynamic_cast<const List*>(widget.Parent());
    // An unnamed list child is known by its item's index and not by its place among the children,
    // since the two can differ.
    if (list && widget.Name().empty()) return std::to_string(list->ChildIndexToItemIndex(list->IndexOf(widget)));
    return dynamic_cast<const Gui::Component*>(&widget) ? widget.Name() : std::string();
}

/// From below the root's layer down to the widget.
std::string ClickPath(const Widget& widget) {
    std::string path = NamePart(widget);
    for (const Widget* parent = widget.Parent(); parent; parent = parent->Parent()) {
        path = NamePart(*parent) + (path.empty() ? "" : "/") + path;
    }
    // Drops the two topmost parts: "root/layer/window/ok" becomes "window/ok". When no slash is
    // left, find gives npos, npos + 1 wraps to 0 and nothing is erased, so "root/layer" still
    // keeps "layer".
    for (int level = 0; level < 2; ++level) path.erase(0, path.find('/') + 1);
    return path;
}

}  // namespace

// Defined here because the unique_ptr members need MessageBoxWin and RiskLogoutWin to be complete
// types, and the header only declares them.
UIManager::UIManager() = default;
UIManager::~UIManager() = default;

void UIManager::PreStartUp(bool loginShow) {
    RegisterFonts();
    ConnectToolkit();
    Gui::Stage& stage = Gui::Stage::Instance();
    stage.GetRoot().Display()->SetName("UIRoot");
    // A notice is on "Video" whether a video plays or not, and a view stays on "VUI" after it has been captured.
    Gui::StageCamera::Main()->SetCullingMask(static_cast<int>(Layers::Mask({"UI", "VUI", "Video"})));
    // The layout comes first, because beside a notch the safe zone is measured from the root's
    // width, which the layout sets. A root 1624 wide on a screen of 2436 pixels with a notch of
    // 132 gives 1624 * (1 - 264 / 2436) = 1448.
    onStageSizeChange();
    MeasureSafetyZone();

    stage.OnResized().Add(this, &UIManager::onStageSizeChange);
    stage.OnTouchBegin().Add(this, &UIManager::OnTouchBeginScreen);
    stage.m_monitorUIClickEvent.Add(this, &UIManager::MonitorUIClick);
    stage.m_passInputAreaHeightValueEvent.Add(
        this, [](float height) { Util::RaiseLuaEvent(LuaEventConst::INPUT_AREA_HEIGHT_REFRESH_EVENT, height); });
    GLoaderExtensions::OnUrlTextureLoadFinishEvent().Add(
        this, [](std::string url) { Util::RaiseLuaEvent(LuaEventConst::URL_TEXTURE_LOAD_FINISH, url); });
    // A new quality may bring another resolution, which the layout must follow once it has taken effect.
    DeviceQuality::Instance().RegisterAction({this, &UIManager::OnQualityChange});
    // Must precede the login view, as the factory can only affect loaders created after it is set.
    InstallLoader();
    if (loginShow) LoginView::Instance().Show();
}

void UIManager::ConnectToolkit() {
    UIConfig::loadPackage = [](const std::string& name) { ResourceLoader::ReadUIOld(name, "GUI/" + name, {}, true); };
    UIConfig::unloadPackage = [](const std::string& name) { ResourceLoader::UnloadUIForce(name, "GUI/" + name); };
    UIConfig::routineHost = []() -> Handle<ScriptComponent> { return gameManager(); };
    UIPackageNameIDHelper::Instance().readAsset = [](const std::string& path, UIPackageNameIDHelper::Receiver receive) {
        ResourceLoader::ReadSimpleResSync<UIPackageNameIDAsset>(
            nullptr, path, [receive](std::shared_ptr<UIPackageNameIDAsset> asset, int) { receive(std::move(asset)); });
    };
}

void UIManager::StartUp() {
    m_loadingWin = std::make_shared<LoadingWin>();
    m_transitionWin = std::make_shared<TransitionWin>();
    m_messageBoxWin = std::make_unique<MessageBoxWin>();
    m_RiskLogoutWin = std::make_unique<RiskLogoutWin>();
}

void UIManager::OnInit(const Action& onComplete) {
    for (const auto& [package, speed] : kUnloadSpeeds) UIResCollector::Instance()->RegisterUnloadSpeed(package, speed);
    InstallLoader();
    onComplete();
}

void UIManager::OnReturnLogin() {
    // The scripts' windows close first, so that the collection that follows can take what they
    // alone were using.
    DisposeAllLuaUI();
    UIResCollector::Instance()->ForceCollectNow();
    Gui::Stage& stage = Gui::Stage::Instance();
    stage.SetTouchable(true);
    stage.GetRoot().SetTouchable(true);
    // DisposeAllLuaUI has cleared this handler along with the scripts' own; without it a touch
    // would no longer move or restart the click effect.
    stage.OnTouchBegin().Add(this, &UIManager::OnTouchBeginScreen);
}

void UIManager::DisposeAllLuaUI() {
    for (TouchDispatcher* top : std::initializer_list<TouchDispatcher*>{&Gui::Stage::Instance(), &Root::Instance()}) {
        top->OnClick().Clear();
        top->OnTouchBegin().Clear();
        top->OnTouchEnd().Clear();
    }
    Util::RaiseLuaEvent("CLOSE_LUA_UI");
}

void UIManager::OnUpdate() {
    // The copy keeps the screen alive should its own update end it, since LoadingComplete then
    // drops the manager's reference.
    if (const std::shared_ptr<LoadingBase> screen = m_nowLoading) screen->Update();
}

LoginView& UIManager::GetLogin() {
    return LoginView::Instance();
}

std::shared_ptr<LoadingBase> UIManager::StartLoading(int type, const std::string& uiPackageName, Action onCovered,
                                                     bool isAuto) {
    std::shared_ptr<LoadingBase> screen;
    std::string name = std::to_string(type);
    if (type == static_cast<int>(SceneLoadingType::Loading)) {
        screen = m_loadingWin;
        name = "Loading";
    } else if (type == static_cast<int>(SceneLoadingType::Transition)) {
        screen = m_transitionWin;
        name = "Transition";
    }
    Debug::LogWarning("UIManager.Instance.StartLoading: " + name);
    // Reached by an unknown type, and also by a known one asked for before StartUp has made its
    // window. A plain LoadingBase stands in, so the callers still get a screen.
    if (!screen) {
        Debug::LogWarning("调用到了不存在的场景切换类型");
        screen = std::make_shared<LoadingBase>(static_cast<SceneLoadingType>(type));
    }
    // A screen that this one takes the place of ends first, or it would stay over the new view with nobody left to stop
    // it. The manager has forgotten it already, so its own step must not forget the new one.
    while (m_nowLoading && m_nowLoading != screen) {
        const std::shared_ptr<LoadingBase> dropped = std::exchange(m_nowLoading, nullptr);
        dropped->endCallBack.Remove(this, &UIManager::LoadingComplete);
        // If a callback run by this puts up yet another screen, the loop's next turn ends that one
        // too.
        dropped->Abandon();
    }
    // Set before the screen starts, so that an onCovered that runs at once already finds it and
    // can call StopLoading.
    m_nowLoading = screen;
    screen->StartLoading(uiPackageName, std::move(onCovered), isAuto);
    VisibleLoading(true);
    // A screen that has already been and gone has let the new scene start its music.
    if (m_nowLoading == screen) Melvane::AudioManager::PlayMusic("Music_Stop");
    return screen;
}

void UIManager::StopLoading(Action onUncovered) {
    Debug::LogWarningFormat("{0}  StopLoading     nowLoading:{1}", static_cast<bool>(onUncovered),
                            m_nowLoading != nullptr);
    const std::shared_ptr<LoadingBase> screen = m_nowLoading;
    if (!screen) return onUncovered();
    // The manager forgets the screen before the caller hears of the end, and only once.
    screen->endCallBack.Remove(this, &UIManager::LoadingComplete);
    std::vector<Action> waiting = screen->endCallBack.Handlers();
    // Handlers A, LoadingComplete, B become LoadingComplete, A, B. Were A to run first and start a
    // new screen, LoadingComplete would then forget that one. The removal above keeps a repeated
    // stop from listing it twice.
    screen->endCallBack.Assign({this, &UIManager::LoadingComplete});
    for (Action& callback : waiting) screen->endCallBack.Add(std::move(callback));
    screen->StopLoading(std::move(onUncovered));
}

void UIManager::VisibleLoading(bool visible) {
    if (m_nowLoading) m_nowLoading->VisibleLoading(visible);
}

void UIManager::LoadCorePack(const std::string& packName) {
    ++m_coreUses;
    Package::AddPackage("GUI/" + packName);
}

void UIManager::UnLoadCorePack(const std::string& packName) {
    // The clamp keeps an unload too many from making the count negative: from -1, a later load and
    // unload would end at -1 again and never reach the removal.
    m_coreUses = std::max(m_coreUses - 1, 0);
    // Loading P and then Q makes the count 2. Unloading P leaves 1 and removes nothing; unloading
    // Q then reaches 0 and removes Q alone.
    if (m_coreUses == 0) Package::RemovePackage("GUI/" + packName);
}

void UIManager::ShowHUDLayer(bool show) {
    if (const auto hud = Root::Instance().GetChild(kHudLayer)) hud->GetSceneObject()->SetActive(show);
}

void UIManager::SetHUDLayerScale(bool small) {
    const auto hud = Root::Instance().GetChild(kHudLayer);
    // Unlike ShowHUDLayer, this leaves the active state alone and only scales: at 0.01, a layer
    // 1334 units wide shrinks to about 13.
    if (hud) hud->GetSceneObject()->GetTransform().SetLocalScale(Vector3(small ? kSmallHudScale : 1));
}

bool UIManager::GetHUDVisible() {
    const auto hud = Root::Instance().GetChild<Gui::Component>(kHudLayer);
    // The layer and its child "mount" must both exist and be visible; a missing one counts as
    // hidden.
    const auto mount = hud && hud->Visible() ? hud->GetChild("mount") : nullptr;
    return mount && mount->Visible();
}

void UIManager::SetUIMultiTouchEnabled(const std::string& /*name*/, bool enabled) {
    // The setting belongs to the whole stage, so the last call wins, whatever name it passes.
    Gui::Stage::Instance().SetMultiTouchEnabled(enabled);
}

std::string UIManager::GetCurrentLanguage() {
    return LanguageFontManager::Instance()->GetReplaceFontName();
}

std::string UIManager::GetLanguageFont(Data::LanguageId language) {
    // This must stay the family name under which RegisterFonts registers the "Cloud_Regular"
    // asset.
    return language == Data::LanguageId::th ? "Cloud" : "";
}

void UIManager::PassChatBottomReturnKeyPress() {
    Util::RaiseLuaEvent(LuaEventConst::CHAT_BOTTOM_RETURN_KEY_PRESS);
}

void UIManager::MonitorUIClick(std::shared_ptr<DisplayObject> target) {
    // With monitoring off the widget stays null and no path is built. A display object without an
    // owning widget is passed over in the same way.
    const std::shared_ptr<Widget> widget = m_needMonitor && target ? target->Owner() : nullptr;
    if (widget) Util::RaiseLuaEvent(LuaEventConst::UI_CLICK_TEST, ClickPath(*widget));
}

}  // namespace GameFramework
