#pragma once

#include <memory>
#include <optional>
#include <string>

#include "client/framework/events/Action.h"
#include "engine/base/Lifetime.h"

namespace Engine::Gui {
class Window;
}

namespace GameFramework {

/// What the two shared boxes have in common: the component "BombView", above everything, from a pop until its close.
class ModalBox {
public:
    ModalBox(const ModalBox&) = delete;
    ModalBox& operator=(const ModalBox&) = delete;

    bool IsShowing() const;
    /// What the back key does to an open box. It answers as the cross of a box that has one, and as the only button of
    /// one that hasn't, so that no question is dropped unanswered and its asker left waiting. False when it is closed.
    bool Dismiss();
    /// What Return does to an open box: it answers as the first button, the one lit as the answer to give. False when
    /// it is closed.
    bool Accept();
    /// Null while it is closed.
    const std::shared_ptr<Engine::Gui::Window>& GetWindow() const { return m_window; }
    Engine::Lifetime::Watcher Watch() const { return m_lifetime.Watch(); }

protected:
    struct Face {
        std::string title;
        std::string content;
        std::string okText;
        Action onOk;
        /// With this there are two buttons and a cross.
        Action onCancel{};
        std::string cancelText{};
    };

    ModalBox();
    ~ModalBox() = default;

    /// An open box takes the new face in place of the old. Nothing shows when the component can't be built.
    void Pop(const Face& face);
    /// A question asked over the open box, which comes back when the question is declined (unless the answer puts up a
    /// box of its own), so that what it asked is still answered. Asked again, it stays over the same box.
    void PopOver(Face question);
    /// Also drops a box that waits under a question.
    void Close(bool withSound = true);

private:
    bool Build();
    void Fit();
    void Show(const Face& face);

    std::shared_ptr<Engine::Gui::Window> m_window;
    Action m_onBack;
    Face m_face;
    std::optional<Face> m_under;
    Engine::Lifetime m_lifetime;
};

}  // namespace GameFramework
