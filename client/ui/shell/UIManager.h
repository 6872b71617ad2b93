#pragma once

#include <memory>
#include <string>

#include "client/data/language/LanguageId.h"
#include "client/framework/boot/Manager.h"
#include "client/framework/events/Action.h"
#include "engine/base/Math.h"

namespace Engine {
class Texture;
namespace Gui {
class Component;
class DisplayObject;
class EventContext;
class Loader;
class Widget;
class Window;
}  // namespace Gui
}  // namespace Engine

namespace GameFramework {

class LoadingBase;
class LoadingWin;
class LoginView;
class MessageBoxWin;
class RiskLogoutWin;
class TransitionWin;
enum class QualityEnum : std::int32_t;

/// What the host does to the GUI: fits the root to the screen, keeps the few shared windows and layers, and passes a
/// few events on to the scripts. The game's own windows are the scripts' business; there is no window stack here.
///
/// Spread over UIManager.cpp and UIManagerLayout.cpp (layout).
class UIManager : public Manager {
public:
    static constexpr float kDesignWidth = 1334;
    static constexpr float kDesignHeight = 750;
    /// The sorting order of what must lie above all that the scripts show.
    static constexpr int kTopmost = std::numeric_limits<int>::max();

    static Engine::Handle<UIManager> Instance() { return uiManager(); }

    UIManager();
    ~UIManager() override;

    /// Sets up the root, before the other managers exist.
    void PreStartUp(bool loginShow);
    /// Makes the shared windows.
    void StartUp();
    /// At every entry into the game.
    void OnInit(const Action& onComplete);
    using Manager::OnInit;
    void OnReturnLogin() override;
    void OnUpdate() override;

    // Null before `StartUp`.
    LoadingWin* GetLoading() const { return m_loadingWin.get(); }
    TransitionWin* GeTransitionWin() const { return m_transitionWin.get(); }
    MessageBoxWin* GetMessageBox() const { return m_messageBoxWin.get(); }
    RiskLogoutWin* GetRiskLogoutBox() const { return m_RiskLogoutWin.get(); }
    static LoginView& GetLogin();

    /// Covers the screen, and calls back when it is covered. `type` is a `SceneLoadingType`.
    std::shared_ptr<LoadingBase> StartLoading(int type, const std::string& uiPackageName, Action onCovered,
                                              bool isAuto);
    /// Uncovers it, and calls back when that is done.
    void StopLoading(Action onUncovered);
    void LoadingComplete() { m_nowLoading.reset(); }
    /// A loading screen is up, or has not quite gone.
    bool IsCovered() const { return m_nowLoading != nullptr; }
    void VisibleLoading(bool visible);

    /// The built-in packages share one count: only the unload that brings it to zero removes its package.
    void LoadCorePack(const std::string& packName);
    void UnLoadCorePack(const std::string& packName);

    /// Lays the root out for the screen's size and orientation.
    void onStageSizeChange();
    /// A new quality changes the resolution, which takes a moment.
    void OnQualityChange(QualityEnum quality);
    /// Sizes it to the root, and its child "anchorsPoint" to the safe zone.
    static void FitWindow(Engine::Gui::Window& window);
    static void FitUI(Engine::Gui::Component& component);
    /// The width that no notch or rounded corner cuts into, in design units.
    static float SafetyZone() { return m_safetyZone; }
    /// The screen in pixels, as of the last landscape layout.
    float OrgRootWidth() const { return m_orgRootSize.x; }
    float OrgRootHeight() const { return m_orgRootSize.y; }

    /// Shows a texture that the scene is rendered into beneath all windows, or with null hides it.
    void SetSceneRT(const std::shared_ptr<Engine::Texture>& texture);

    // The scripts' layer "UI_HUD", if they have made it.
    static void ShowHUDLayer(bool show);
    static void SetHUDLayerScale(bool small);
    static bool GetHUDVisible();

    static void SetUIMultiTouchEnabled(const std::string& name, bool enabled);
    /// The font that stands in for the default one in the current language.
    static std::string GetCurrentLanguage();
    static std::string GetLanguageFont(Data::LanguageId language);
    static void DisposeAllLuaUI();
    static void PassChatBottomReturnKeyPress();

    /// How far down a letterboxed root lies, in design units.
    float ScreenAdaptationOffsetY = 0;
    /// Tells the scripts the path of every widget that is clicked.
    bool m_needMonitor = false;

private:
    static constexpr float kLeastSafetyZone = 1504;

    void ConnectToolkit();
    void MeasureSafetyZone();
    void LayOutLandscape();
    void LayOutPortrait();
    void ShowBars();
    /// Lays the layer of the scene's picture over the whole screen, wherever the root stands.
    void PlaceSceneLayer();
    void CreatEffectLayer();
    Engine::Routine LayOutAfterQualityChange();

    void OnTouchBeginScreen(Engine::Gui::EventContext& context);
    void MonitorUIClick(std::shared_ptr<Engine::Gui::DisplayObject> target);

    static inline float m_safetyZone = kLeastSafetyZone;

    std::shared_ptr<LoadingWin> m_loadingWin;
    std::shared_ptr<TransitionWin> m_transitionWin;
    std::shared_ptr<LoadingBase> m_nowLoading;
    std::unique_ptr<MessageBoxWin> m_messageBoxWin;
    std::unique_ptr<RiskLogoutWin> m_RiskLogoutWin;
    std::shared_ptr<Engine::Gui::Loader> m_sceneRT;
    Engine::Handle<Engine::SceneObject> m_clickEffect;
    double m_lastClickTime = 0;
    Engine::Vector2 m_orgRootSize{kDesignWidth, kDesignHeight};
    int m_coreUses = 0;
};

}  // namespace GameFramework
