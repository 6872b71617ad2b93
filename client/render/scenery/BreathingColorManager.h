#pragma once

#include <climits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/ScriptComponent.h"

namespace GameFramework {

class BreathingColor;

/// Owns the breathing colours that scripts start, by id, and steps them once a frame. It lives on an object of its
/// own, made on first use; once that object is gone the next use makes a new, empty manager, while ids keep counting.
class BreathingColorManager : public Engine::ScriptComponent {
public:
    static constexpr std::string_view kObjectName = "BreathgingColorManager";

    static Engine::Handle<BreathingColorManager> Instance();

    /// A new entry bound to the object and playing, with speed 0 until a script sets it. Ids run from 1 to
    /// INT_MAX - 1 and then start again, replacing an entry that still holds the id.
    std::shared_ptr<BreathingColor> AddTarget(Engine::Handle<Engine::SceneObject> target);
    /// Stops the entry, restores its object's colours and drops it. Unknown ids are ignored.
    void RemoveTargetByID(int id);
    void RemoveTarget(const std::shared_ptr<BreathingColor>& entry);
    /// The first entry bound to the object only.
    void RemoveTargetByGO(Engine::Handle<Engine::SceneObject> target);
    /// Drops every entry, leaving each colour as it last was.
    void Clear();

    int Count() const { return m_Count; }
    std::shared_ptr<BreathingColor> Find(int id) const;

    void OnCreate() override;
    void OnUpdate() override;
    /// The game has ended, and with it the scripts that would have stopped their entries: each is removed as
    /// RemoveTargetByID does, so that the objects that outlive the game (the city) show their own colours again.
    void OnReturnLogin();

    /// The id that the next entry takes.
    static int NextID() { return ms_IDIndex; }
    static void SetNextID(int id) { ms_IDIndex = id; }

private:
    using Entry = std::pair<int, std::shared_ptr<BreathingColor>>;

    static inline Engine::Handle<BreathingColorManager> ms_Instance;
    static inline int ms_IDIndex = 1;

    std::vector<Entry> m_DicBreathingColor;  ///< In the order in which ids were first stored.
    int m_Count = 0;
};

}  // namespace GameFramework
