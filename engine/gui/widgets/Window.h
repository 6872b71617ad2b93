#pragma once

#include "engine/gui/widgets/Component.h"

namespace Engine::Gui {

/// Shows a component, its content pane, over the root. A touch brings it before the other windows.
///
/// The pane's child "closeButton" hides it and its child "dragArea" drags it; both may also lie in a child "frame".
class Window : public Component {
public:
    const std::shared_ptr<Component>& ContentPane() const { return m_pane; }
    /// The window takes the pane's size, and from then on the pane follows the window's. The old pane is only removed.
    void SetContentPane(std::shared_ptr<Component> pane);

    /// While it shows, the root covers all that lies below it, and that cannot be touched.
    bool Modal() const { return m_modal; }
    void SetModal(bool modal);

    void Show();
    void Hide();
    /// Without the hide animation.
    void HideImmediately() { RemoveFromParent(); }
    bool IsShowing() const { return Parent() != nullptr; }
    /// Before the other windows of its sorting order.
    void BringToFront();

protected:
    /// Once, before it is first shown.
    virtual void OnInit() {}
    /// An override that animates calls OnShown, or HideImmediately, when it has finished.
    virtual void DoShowAnimation() { OnShown(); }
    virtual void DoHideAnimation() { HideImmediately(); }
    virtual void OnShown() {}
    virtual void OnHide() {}

    void OnEvent(EventContext& context) override;

private:
    bool IsFromPart(const EventContext& context, const std::string& name) const;

    std::shared_ptr<Component> m_pane;
    bool m_modal = false;
    bool m_initialised = false;
};

}  // namespace Engine::Gui
