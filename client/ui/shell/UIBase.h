#pragma once

#include <memory>
#include <string>

#include "client/framework/boot/Singleton.h"
#include "engine/base/MainThread.h"
#include "engine/gui/widgets/Window.h"

namespace GameFramework {

/// A window of the host, built from a core package the first time it is shown.
class UIWindow {
public:
    virtual ~UIWindow() = default;

    bool IsShowing() const { return m_window && m_window->IsShowing(); }
    /// When the package lacks the component, that is logged and nothing shows.
    virtual void Show();
    virtual void Hide();
    /// Lets the window and its package go. The object is only to be dropped afterwards.
    virtual void ClearWindow();

    /// Null until it has been built.
    const std::shared_ptr<Engine::Gui::Window>& GetWindow() const { return m_window; }

protected:
    virtual std::string PkgName() const = 0;
    virtual std::string ResName() const = 0;
    /// These two run once, in this order, when the window has been built.
    virtual void RegisterEvent() {}
    virtual void Init() {}
    virtual void RemoveEvent() {}

    /// A child of the content that the window can't do without.
    template <class T = Engine::Gui::Widget>
    std::shared_ptr<T> Child(std::string_view name) const {
        if (auto child = m_window->ContentPane()->GetChild<T>(name)) return child;
        ThrowMissing(name);
    }
    std::shared_ptr<Engine::Gui::Controller> Controller(std::string_view name) const;

private:
    [[noreturn]] void ThrowMissing(std::string_view name) const;

    std::shared_ptr<Engine::Gui::Window> m_window;
};

/// A `UIWindow` of which there is one at a time. A reference to it goes stale at `Destroy`, and so do its delegates.
template <class T>
class UIBase : public UIWindow {
public:
    static T& Instance() {
        if (!s_instance) {
            s_instance = new T;
            ReleaseAtShutdown([] { delete std::exchange(s_instance, nullptr); });
        }
        return *s_instance;
    }
    static bool HasInstance() { return s_instance != nullptr; }

    /// The object itself lasts to the next frame, so that it may be destroyed from inside one of its own methods.
    static void Destroy() {
        if (!s_instance) return;
        s_instance->ClearWindow();
        s_instance->m_lifetime.End();
        KeepForAFrame(std::shared_ptr<UIWindow>(std::exchange(s_instance, nullptr)));
    }

    Engine::Lifetime::Watcher Watch() const { return m_lifetime.Watch(); }

private:
    static void KeepForAFrame(std::shared_ptr<UIWindow> window) {
        Engine::MainThread::Post([window] {});
    }

    static inline T* s_instance = nullptr;
    Engine::Lifetime m_lifetime;
};

}  // namespace GameFramework
