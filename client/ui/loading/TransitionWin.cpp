/*
 * Covers the screen with an animated window from the package the caller names. Both halves end
 * inside the call that begins them, so no Update is needed: starting shows the window and reports,
 * stopping disposes of it and reports. Without a package name or its content there is no window,
 * but the callbacks still run.
 */
#include "client/ui/loading/TransitionWin.h"

#include "client/ui/shell/UIManager.h"
#include "engine/gui/packages/Package.h"
#include "engine/gui/widgets/Root.h"
#include "engine/gui/widgets/Transition.h"
#include "engine/gui/widgets/Window.h"
#include "engine/system/Screen.h"

namespace GameFramework {

using namespace Engine;
using namespace Engine::Gui;

void TransitionWin::LasyInit() {
    // Close clears the package name, so each new use has to name its package again.
    if (m_window || m_uiPackageName.empty()) return;
    const auto content = Package::CreateObject<Gui::Component>(m_uiPackageName, "Transition");
    if (!content) return;
    m_window = std::make_shared<Gui::Window>();
    m_window->SetContentPane(content);
    m_window->SetSortingOrder(UIManager::kTopmost);
    m_window->Center();
    if (const auto backdrop = content->GetChild("bg")) {
        // Pixels become design units, with one unit added: 1920 pixels at a scale of 1.5 give
        // 1281.
        backdrop->SetSize(Vector2(Screen::Width(), Screen::Height()) / Root::Instance().ContentScaleFactor() + 1.0f);
    }
}

void TransitionWin::FirstHalfBegin() {
    LasyInit();
    if (m_window) {
        m_window->Show();
        const Gui::Component& content = *m_window->ContentPane();
        if (const auto turn = content.GetTransition("turn")) turn->Play();
        const auto emblem = content.GetChild<Gui::Component>("n35");
        // The emblem goes straight to the end of its entry, since the cover counts as complete
        // when this method returns.
        if (const auto entry = emblem ? emblem->GetTransition("trnIn") : nullptr) entry->Stop(/*toEnd=*/true);
    }
    FirstHalfComplete();
}

void TransitionWin::LastHalfBegin() {
    Close();
    LastHalfComplete();
}

void TransitionWin::Close() {
    // The member is null before the window is disposed of, so nothing called on the way finds a
    // dying window.
    if (const auto window = std::exchange(m_window, nullptr)) window->Dispose();
    m_uiPackageName.clear();
}

void TransitionWin::SetBackGround(const std::vector<std::string>& urls) {
    LoadingBase::SetBackGround(urls);
    const auto backdrop = m_window ? m_window->ContentPane()->GetChild("bg") : nullptr;
    if (backdrop && !m_bgUrl.empty()) backdrop->SetIcon(m_bgUrl);
}

void TransitionWin::VisibleLoading(bool visible) {
    if (m_window) visible ? m_window->Show() : m_window->Hide();
}

}  // namespace GameFramework
