#pragma once

#include <memory>

namespace Engine::Gui {
class Component;
class Graph;
class TextField;
}  // namespace Engine::Gui

class UIResCollector;

/// A list over the whole screen of the loaded UI packages, their users and their memory, for finding what leaks.
/// It shows for as long as it lives.
class UIResOverlay {
public:
    UIResOverlay();
    ~UIResOverlay();

    void Refresh(const UIResCollector& collector);

private:
    std::shared_ptr<Engine::Gui::Graph> m_background;
    std::shared_ptr<Engine::Gui::Component> m_scrollView;
    std::shared_ptr<Engine::Gui::TextField> m_label;
};
