#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine::Gui {
class Component;
class TextField;
}  // namespace Engine::Gui

namespace GameFramework {

/// The log's newest lines, drawn over the game. While enabled it listens, and F12 or a third finger shows and hides it.
/// The login makes it when the log is on. It takes no touches.
class LogOverlay : public Engine::ScriptComponent {
public:
    static Engine::Handle<LogOverlay> Find();
    static Engine::Handle<LogOverlay> FindOrCreate();

    /// Empty while it is hidden.
    std::string ShownText() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    /// On any thread.
    void Hear(const Engine::LogEntry& entry);
    std::string Lines();
    void Show();
    void Hide();

    std::shared_ptr<Engine::Gui::Component> m_panel;
    std::shared_ptr<Engine::Gui::TextField> m_text;

    std::mutex m_mutex;
    std::deque<std::string> m_lines;
    std::optional<Engine::Log::Listener> m_listener;
};

}  // namespace GameFramework
