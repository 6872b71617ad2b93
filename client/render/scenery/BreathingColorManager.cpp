/*
 * Keeps a list of id and entry pairs and steps the entries on each update. Removal by id, by
 * entry, by object or on return to login goes through RemoveTargetByID, which restores colours;
 * Clear and the sweep of vanished targets only drop entries. m_Count mirrors the list's size, so
 * each insert or erase has to adjust it too.
 */
#include "client/render/scenery/BreathingColorManager.h"

#include <algorithm>

#include "client/framework/events/EventDispatch.h"
#include "client/render/scenery/BreathingColor.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;

static const ComponentClass<BreathingColorManager> kRegistered;

Handle<BreathingColorManager> BreathingColorManager::Instance() {
    if (!ms_Instance)
        ms_Instance = SceneObject::Create(std::string(kObjectName))->AddComponent<BreathingColorManager>();
    return ms_Instance;
}

void BreathingColorManager::OnCreate() {
    EventDispatch::Instance().AddEvent(EventConst::RETURN_LOGIN, this, &BreathingColorManager::OnReturnLogin);
}

void BreathingColorManager::OnReturnLogin() {
    // The ids are gathered first because RemoveTargetByID erases from the list, which would
    // invalidate a loop running over it.
    std::vector<int> ids;
    for (const auto& [id, entry] : m_DicBreathingColor) ids.push_back(id);
    for (const int id : ids) RemoveTargetByID(id);
}

std::shared_ptr<BreathingColor> BreathingColorManager::AddTarget(Handle<SceneObject> target) {
    const int id = ms_IDIndex;
    // After id INT_MAX - 1 the increment gives INT_MAX and the counter returns to 1, before
    // another step could overflow it.
    if (++ms_IDIndex == INT_MAX) ms_IDIndex = 1;
    auto entry = std::make_shared<BreathingColor>(id);
    entry->Bind(target);
    entry->Play();
    const auto same = std::ranges::find(m_DicBreathingColor, id, &Entry::first);
    if (same != m_DicBreathingColor.end()) {
        // The pair is reused, so the count stays as it is.
        same->second = entry;
    } else {
        m_DicBreathingColor.emplace_back(id, entry);
        ++m_Count;
    }
    return entry;
}

std::shared_ptr<BreathingColor> BreathingColorManager::Find(int id) const {
    const auto found = std::ranges::find(m_DicBreathingColor, id, &Entry::first);
    return found != m_DicBreathingColor.end() ? found->second : nullptr;
}

void BreathingColorManager::RemoveTargetByID(int id) {
    const auto found = std::ranges::find(m_DicBreathingColor, id, &Entry::first);
    if (found == m_DicBreathingColor.end()) return;
    // This copy keeps the entry alive once its pair is erased. Reset then has to precede Unbind,
    // which drops the material it writes to.
    const std::shared_ptr<BreathingColor> entry = found->second;
    m_DicBreathingColor.erase(found);
    --m_Count;
    entry->Stop();
    entry->Reset();
    entry->Unbind();
}

void BreathingColorManager::RemoveTarget(const std::shared_ptr<BreathingColor>& entry) {
    if (entry) RemoveTargetByID(entry->ID());
}

void BreathingColorManager::RemoveTargetByGO(Handle<SceneObject> target) {
    if (!target) return;
    for (const auto& [id, entry] : m_DicBreathingColor) {
        // Returning at once matters: the removal erases from the list this loop is walking.
        if (entry->Target() == target) return RemoveTargetByID(id);
    }
}

void BreathingColorManager::Clear() {
    for (const auto& [id, entry] : m_DicBreathingColor) entry->Unbind();
    m_DicBreathingColor.clear();
    m_Count = 0;
}

void BreathingColorManager::OnUpdate() {
    if (m_Count == 0) return;
    std::vector<int> gone;
    // A copy, as a step may reach scripts that add or remove entries.
    const std::vector<Entry> entries = m_DicBreathingColor;
    for (const auto& [id, entry] : entries) {
        if (!entry->Target()) {
            gone.push_back(id);
        } else {
            entry->Update();
        }
    }
    for (const int id : gone) {
        // Looked up again by id, since a step may already have removed the entry; skipping it then
        // keeps the count from dropping twice.
        const auto found = std::ranges::find(m_DicBreathingColor, id, &Entry::first);
        if (found == m_DicBreathingColor.end()) continue;
        m_DicBreathingColor.erase(found);
        --m_Count;
    }
}

}  // namespace GameFramework
