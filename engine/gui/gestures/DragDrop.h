#pragma once

#include <any>
#include <memory>
#include <string>

#include "engine/base/Object.h"

namespace Engine::Gui {

class Component;
class EventContext;
class Loader;
class Widget;

/// Carries a stand-in, the agent, above everything under a touch. Where the touch ends, the innermost widget that
/// listens for `Drop` gets the source and the data. It is usually started from a source's `DragStart`, after
/// `PreventDefault`.
class DragDrop : public Object {
public:
    bool IsDragging() const { return m_agent != nullptr; }
    /// Ends the drag without a drop.
    void Cancel();

protected:
    /// Does nothing while no touch is down. With `owns`, the agent is disposed of afterwards.
    void Carry(const std::shared_ptr<Widget>& agent, bool owns, const std::shared_ptr<Widget>& source, std::any data,
               int touchId);
    const std::shared_ptr<Widget>& Carried() const { return m_agent; }

private:
    void Drop(EventContext& end);

    std::shared_ptr<Widget> m_agent;
    std::weak_ptr<Widget> m_source;
    std::any m_data;
    bool m_ownsAgent = false;
    bool m_agentWasTouchable = false;
};

/// Drags a picture.
class DragDropManager : public DragDrop {
public:
    /// A new one after the scene is reset.
    static const std::shared_ptr<DragDropManager>& Instance();

    /// The same loader for every drag, which the game may size and style.
    const std::shared_ptr<Loader>& Agent();
    /// A `touchId` of -1 is the first touch that is down.
    void StartDrag(const std::shared_ptr<Widget>& source, const std::string& iconUrl, std::any data, int touchId = -1);

private:
    std::shared_ptr<Loader> m_loader;
};

/// Drags a whole component.
class DragDropComManager : public DragDrop {
public:
    /// A new one after the scene is reset.
    static const std::shared_ptr<DragDropComManager>& Instance();

    /// None between drags.
    const std::shared_ptr<Widget>& Agent() const { return Carried(); }
    /// The agent stays the caller's, and has no parent afterwards.
    void StartDrag(const std::shared_ptr<Widget>& source, Component& agent, std::any data, int touchId = -1);
    /// The agent is built for this drag.
    void StartDrag(const std::shared_ptr<Widget>& source, const std::string& url, std::any data, int touchId = -1);
};

}  // namespace Engine::Gui
