/*
 * Carries a widget under a finger and delivers data to whatever it is dropped on. Both managers
 * start through `Carry`, which puts the agent on the root and listens for the end of its drag;
 * `Drop` then takes the data, clears the drag through `Cancel` and looks for a receiver. One
 * manager reuses a single icon loader, the other carries a component given to it or built from a
 * URL. Each carries one agent at a time.
 */
#include "engine/gui/gestures/DragDrop.h"

#include <utility>

#include "engine/gui/display/Stage.h"
#include "engine/gui/packages/ObjectFactory.h"
#include "engine/gui/packages/Package.h"
#include "engine/gui/widgets/Loader.h"
#include "engine/gui/widgets/Root.h"
#include "engine/scene/Scene.h"

namespace Engine::Gui {
namespace {

constexpr float kAgentSize = 96;

/// Never freed: at exit the scene that its agent points into may be gone.
template <class T>
std::shared_ptr<T>& Slot() {
    static auto& manager = *new std::shared_ptr<T>;
    return manager;
}

template <class T>
const std::shared_ptr<T>& InstanceOf() {
    if (!Slot<T>()) Slot<T>() = std::make_shared<T>();
    return Slot<T>();
}

// The next call to `Instance` after a reset makes a fresh manager.
const FrameHook kResetHook(FramePhase::Reset, [] {
    Slot<DragDropManager>().reset();
    Slot<DragDropComManager>().reset();
});

}  // namespace

void DragDrop::Carry(const std::shared_ptr<Widget>& agent, bool owns, const std::shared_ptr<Widget>& source,
                     std::any data, int touchId) {
    Cancel();
    Stage& stage = Stage::Instance();
    const std::vector<int> down = stage.TouchIds();
    // A negative id takes the first touch that is down. If there is none, nothing is carried,
    // though the earlier drag has already been cancelled.
    const auto touch = touchId < 0 ? down.begin() : std::ranges::find(down, touchId);
    if (!agent || agent->IsDestroyed() || touch == down.end()) return;

    m_agent = agent;
    m_ownsAgent = owns;
    m_source = source;
    m_data = std::move(data);
    m_agentWasTouchable = agent->Touchable();

    Root& root = stage.GetRoot();
    agent->SetTouchable(false);
    agent->SetSortingOrder(std::numeric_limits<int>::max());
    root.AddChild(agent);
    // Centres the agent's box on the finger wherever its pivot is: with position and box corner
    // both at (10, 10), size 96 and the finger at (300, 200), it moves to (262, 152).
    agent->SetPosition(agent->Position() + root.GlobalToLocal(stage.TouchPosition(*touch)) - agent->Box().Min() -
                       agent->Size() / 2.0f);
    agent->On(EventType::DragEnd).Add(this, &DragDrop::Drop);
    agent->StartDrag(*touch);
}

void DragDrop::Cancel() {
    // Emptied first, so a handler that cancels again during the clean-up finds nothing to do.
    const auto agent = std::exchange(m_agent, nullptr);
    if (!agent) return;
    m_data.reset();
    // Removed before the drag is stopped, so that stopping cannot count as a drop.
    agent->On(EventType::DragEnd).Remove(this, &DragDrop::Drop);
    agent->StopDrag();
    agent->RemoveFromParent();
    agent->SetSortingOrder(0);
    agent->SetTouchable(m_agentWasTouchable);
    if (m_ownsAgent) agent->Dispose();
}

void DragDrop::Drop(EventContext& end) {
    const auto drop = std::make_shared<EventContext>(EventType::Drop);
    drop->input = end.input;
    drop->item = m_source.lock();
    // Moved out before `Cancel`, which discards the data.
    drop->data = std::move(m_data);
    Cancel();

    const auto under = Stage::Instance().ObjectAt(end.input.position);
    // Only the nearest widget with a drop listener, from the one hit upwards, gets the event.
    Widget* target = under ? under->Owner().get() : nullptr;
    while (target && !target->HasListener(EventType::Drop)) target = target->Parent();
    if (target) target->Dispatch(drop);
}

const std::shared_ptr<DragDropManager>& DragDropManager::Instance() {
    return InstanceOf<DragDropManager>();
}

const std::shared_ptr<Loader>& DragDropManager::Agent() {
    if (!m_loader || m_loader->IsDestroyed()) {
        m_loader = ObjectFactory::NewLoader();
        m_loader->SetName("DragAgent");
        m_loader->SetSize(Vector2(kAgentSize));
        m_loader->SetFill(FillType::Scale);
        // So that an idle agent keeps no package in use.
        m_loader->On(EventType::RemovedFromStage).Add(m_loader.get(), [loader = m_loader.get()] {
            loader->SetUrl({});
        });
    }
    return m_loader;
}

void DragDropManager::StartDrag(const std::shared_ptr<Widget>& source, const std::string& iconUrl, std::any data,
                                int touchId) {
    Carry(Agent(), false, source, std::move(data), touchId);
    // Set after `Carry`, because cancelling an earlier drag takes this same loader off the stage,
    // which clears its URL.
    if (IsDragging()) Agent()->SetUrl(iconUrl);
}

const std::shared_ptr<DragDropComManager>& DragDropComManager::Instance() {
    return InstanceOf<DragDropComManager>();
}

void DragDropComManager::StartDrag(const std::shared_ptr<Widget>& source, Component& agent, std::any data,
                                   int touchId) {
    Carry(SharedFrom(&agent), false, source, std::move(data), touchId);
}

void DragDropComManager::StartDrag(const std::shared_ptr<Widget>& source, const std::string& url, std::any data,
                                   int touchId) {
    Carry(Package::CreateObjectFromUrl(url), true, source, std::move(data), touchId);
}

}  // namespace Engine::Gui
