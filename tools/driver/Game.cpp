/*
 * Boots the client and plays it as a person would, by frames, taps and keys. The waits drive the
 * pilot until a condition on the client's own state holds, and throw when that takes too long. On
 * the way to the login screen and into the game, PassBoxesUntil answers the message boxes that
 * come up. Meanwhile the log listener gathers unexpected errors, which the caller collects with
 * TakeProblems.
 */
#include "tools/driver/Game.h"

#include <algorithm>

#include "client/framework/boot/Boot.h"
#include "client/framework/boot/GameManager.h"
#include "client/framework/lua/LuaManager.h"
#include "client/framework/scenes/SceneBase.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/platform/video/CgView.h"
#include "client/platform/video/DeviceVideo.h"
#include "client/ui/login/LoginView.h"
#include "client/ui/notice/LoginNoticeWin.h"
#include "client/ui/shell/MessageBoxWin.h"
#include "client/ui/shell/UIManager.h"
#include "engine/base/Text.h"
#include "tools/pack/release/Release.h"

namespace Driver {

using namespace Engine;
using namespace GameFramework;

namespace {

/// The scene that has finished entering, if any.
std::optional<SceneType> SettledScene() {
    const auto scenes = SceneManager::Instance();
    if (!scenes || !scenes->curScene || scenes->curScene->isLoading) return std::nullopt;
    return scenes->curScene->sceneType;
}

std::shared_ptr<Gui::Component> OpenNotices() {
    const LoginNoticeWin& window = LoginNoticeWin::Instance();
    return window.IsShowing() ? window.GetWindow()->ContentPane() : nullptr;
}

}  // namespace

// The order of the members matters: the listener needs the mutex and the lists declared before it,
// and precedes the services and the pilot so as to hear them start. ApplicationOptions reads
// m_options and m_services, so the pilot comes last.
Game::Game(GameOptions options)
    : m_options(std::move(options)),
      m_listener([this](const LogEntry& entry) { Hear(entry); }),
      m_services(m_options),
      m_pilot(ApplicationOptions()) {
    m_services.Introduce();
    Boot();
}

Engine::ApplicationOptions Game::ApplicationOptions() const {
    Engine::ApplicationOptions application = m_options.application;
    application.profile = m_options.Profile();
    application.package = Pack::Release(m_options.release).Package(application.profile);
    m_services.AddArguments(application);
    return application;
}

void Game::WaitFor(std::string_view what, const std::function<bool()>& condition, double realSeconds) {
    if (!m_pilot.Until(condition, realSeconds)) throw std::runtime_error(fmt::format("gave up waiting for {}", what));
}

void Game::PassBoxesUntil(std::string_view what, const std::function<bool()>& condition) {
    const auto openBox = []() -> std::shared_ptr<Gui::Component> {
        const MessageBoxWin* box = UIManager::Instance() ? UIManager::Instance()->GetMessageBox() : nullptr;
        return box && box->IsShowing() ? box->GetWindow()->ContentPane() : nullptr;
    };
    for (;;) {
        // An open box is dealt with even if the condition holds too, so a normal return means that
        // no box was in the way. Each turn of the loop gets the full patience anew.
        WaitFor(what, [&] { return openBox() || condition(); });
        const auto box = openBox();
        if (!box) return;
        // A question, such as whether to download, gets a yes. A notice is a failure that no waiting will mend.
        if (!box->GetChild("button_cancle")->IsShown()) {
            throw std::runtime_error("the client says: " + box->GetChild("content")->Text());
        }
        m_pilot.Frames(1);
        OnQuestion.Raise();
        Tap(*box->GetChild("button_ok"));
    }
}

void Game::ReachLogin() {
    PassBoxesUntil("the login screen", [] { return SettledScene() == SceneType::Login; });
    WaitFor("the login window", [] { return LoginView::Instance().GetLoginState() == LoginViewState::Login; });
    // Long enough for the player's eye, and for what the return to this screen set going.
    m_pilot.Seconds(1);
}

void Game::LogIn() {
    ReachLogin();
    if (Mode() == LoginMode::Dev) {
        const auto part = [](const char* name) {
            return LoginView::Instance().GetWindow()->ContentPane()->GetChild(name);
        };
        // A user ID that is already filled in is kept.
        if (part("inputUseID")->Text().empty()) {
            Tap(*part("inputUseID"));
            m_pilot.Type("ada");
        }
        Tap(*part("button_enter"));
    } else {
        // Notices may come up, or the game may start without them, so either ends the wait.
        PassBoxesUntil("the platform's login", [this] { return OpenNotices() || IsInGame(); });
        if (const auto notices = OpenNotices()) {
            m_pilot.Frames(1);
            Tap(*notices->GetChild("btnClose"));
        }
    }
    const auto isInVideo = [] { return CgView::HasInstance() && CgView::Instance().IsShowing(); };
    // A video may come before the game, so this wait also ends at one that can be skipped; the
    // last wait is then for the game itself.
    PassBoxesUntil("the first scene of the game",
                   [&] { return (IsInGame() && !DeviceVideo::Current()->HidesGame()) || isInVideo(); });
    if (isInVideo()) Tap(*CgView::Instance().GetWindow()->ContentPane()->GetChild("btn_skip"));
    PassBoxesUntil("the first scene of the game", [this] { return IsInGame(); });
}

void Game::Tap(const Gui::Widget& widget) {
    const Vector2 middle = widget.LocalToGlobal(widget.Size() / 2.0f);
    m_pilot.Tap(Pilot::FromTop(middle.x, middle.y));
}

bool Game::IsInGame() const {
    // Lua is asked first, before the managers are touched. A scene that is missing or still
    // loading counts as Login here, so it makes the answer no.
    return LuaManager::IsRunning() && GameManager::Instance()->LoginState() == LOGIN_STATE::LOGINED &&
           SettledScene().value_or(SceneType::Login) != SceneType::Login && !UIManager::Instance()->IsCovered();
}

void Game::Expect(std::string part) {
    const std::scoped_lock lock(m_logMutex);
    m_expected.push_back(std::move(part));
}

std::string Game::TakeProblems() {
    const std::scoped_lock lock(m_logMutex);
    return std::exchange(m_problems, {});
}

void Game::Hear(const LogEntry& entry) {
    if (entry.kind == LogKind::Info || entry.kind == LogKind::Warning) return;
    const std::scoped_lock lock(m_logMutex);
    const auto excuses = [&](const std::string& part) { return Text::Contains(entry.text, part); };
    // Matching happens as the entry arrives, so Expect has no effect on errors already gathered.
    // With nothing expected, none_of is true and the error is kept.
    if (std::ranges::none_of(m_expected, excuses)) m_problems += entry.text + '\n';
}

}  // namespace Driver
