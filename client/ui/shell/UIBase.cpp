/*
 * Builds a window at its first Show and after that only shows or hides it, until ClearWindow
 * disposes of it and returns its package use. Derived classes name the package and component, and
 * their setup hooks run before the window is first shown.
 */
#include "client/ui/shell/UIBase.h"

#include <stdexcept>

#include <fmt/format.h>

#include "client/ui/shell/UIManager.h"
#include "engine/gui/packages/Package.h"
#include "engine/gui/widgets/Root.h"

namespace GameFramework {

using namespace Engine;

void UIWindow::Show() {
    if (!m_window) {
        UIManager::Instance()->LoadCorePack(PkgName());
        const auto content = Gui::Package::CreateObject<Gui::Component>(PkgName(), ResName());
        // The use just taken is returned, and as m_window stays null, the next Show tries again.
        if (!content) return UIManager::Instance()->UnLoadCorePack(PkgName());
        m_window = std::make_shared<Gui::Window>();
        m_window->SetContentPane(content);
        UIManager::FitWindow(*m_window);
        m_window->AddRelation(Gui::Root::Instance(), Gui::RelationType::Size);
        RegisterEvent();
        Init();
    }
    m_window->Show();
}

void UIWindow::Hide() {
    if (m_window) m_window->Hide();
}

void UIWindow::ClearWindow() {
    if (!m_window) return;
    UIManager::Instance()->UnLoadCorePack(PkgName());
    RemoveEvent();
    m_window->Dispose();
}

// Needs a built window, so RegisterEvent and Init are the earliest places to call it.
std::shared_ptr<Gui::Controller> UIWindow::Controller(std::string_view name) const {
    if (auto controller = m_window->ContentPane()->GetController(name)) return controller;
    ThrowMissing(name);
}

void UIWindow::ThrowMissing(std::string_view name) const {
    throw std::runtime_error(fmt::format("{}/{} lacks \"{}\", or it is of another kind", PkgName(), ResName(), name));
}

}  // namespace GameFramework
