#pragma once

#include <vector>

#include "client/framework/events/Action.h"
#include "client/ui/login/JumpMode.h"
#include "client/ui/shell/UIBase.h"
#include "engine/scene/Routine.h"

namespace GameFramework {

/// The pages of the window's controller "login_state".
enum class LoginViewState { Logo, Login, Loading, CG };

/// The login window: the logo, the update's progress, and the login screen of the run mode. It starts both update
/// phases; `LoginProcess` does the talking. It is destroyed when the login scene is left.
///
/// Spread over LoginView.cpp and LoginViewStart.cpp (each run mode and the start of the login).
class LoginView : public UIBase<LoginView> {
public:
    /// Something to look at from the boot until the window exists.
    static void CreateDefaultBackgroundImage();

    void Show() override { Show(m_curState); }
    void Show(LoginViewState state);
    void ChangeState(LoginViewState state);
    LoginViewState GetLoginState() const { return m_curState; }
    void ClearWindow() override;

    /// The platform has accepted the player: on to the notices, and from there to the game server.
    void OnStartGameLogin();
    /// Starts the login once both the login screen is up and the launcher has named the player, in either order.
    void ContinueLauncherLogin();
    /// Shows or hides the platform's login button.
    void OnSetOrbitkitLoginState(bool visible) { SetVisible("button_login", visible); }
    /// Stops waiting for the game server.
    void KillCoroutines() { m_timeOut.Stop(); }
    /// After a refusal's box: lets the player try again.
    void ResetEnterGameBtn();
    /// How the opening video may be left, or `None` when it is not to play.
    JumpMode GetPlayVideoState() const;

    /// Shows or hides what would cover the login video.
    void HideBgTexture(bool visible);
    /// From 0 to 1.
    void AutoUpdataProgress(float progress);
    void AutoUpdataContent(const std::string& text);
    void OnShowError();
    /// A line that floats up and away.
    void OnMessageReminding(const std::string& text);
    static void OnDeleteResourcesAndQuit();

private:
    /// The preference that remembers the tick of the box that skips the prologue.
    static constexpr std::string_view kGuideCheckKey = "check_guide_key";

    std::string PkgName() const override { return "CoreUI"; }
    std::string ResName() const override { return "Login"; }
    void RegisterEvent() override;
    void Init() override;
    void SetBackground();
    /// Both do nothing while there is no window.
    void SetVisible(std::string_view child, bool visible);
    void SetPage(std::string_view controller, int page);
    void ShowChannelLogo(std::string_view loader);

    // Up to the login screen.
    void OnAutoUpdataReady();
    void StartUpdate();
    void OnAutoUpdataStart();
    void OnShowVersonInfo();
    void OnGameInitComplete();
    void AutoPopUpMeaagaeBox(const std::vector<std::string>& texts, const Action& ok, const Action& cancel);

    // From it.
    void OnShowLogin();
    void ShowPlatformLogin();
    void OnStartShowSDKLogin();
    void ShowNoticesOrConnect();
    void OnStartAutoLoginConnect();
    /// Return plays as the button does, while it can be pressed.
    void PlayOnReturn();
    /// Tab gives the name field the keyboard, while it shows.
    void TypeTheName();
    void StartConnectGameServer();

    // Development mode.
    static void LoadServerConfig();
    void OnShowCommonLogin();
    void ClickServerList(int index);
    /// False, after a box, when the id or the server is missing.
    bool TakeDevelopmentAccount();

    LoginViewState m_curState = LoginViewState::Logo;
    Engine::RoutineHandle m_timeOut;
    /// The login notice may still open by itself.
    bool m_showNotice = true;
    bool m_launcherLoginBegun = false;
};

}  // namespace GameFramework
