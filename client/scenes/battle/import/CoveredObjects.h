#pragma once

#include <utility>
#include <vector>

#include "engine/scene/Handle.h"

namespace Engine {
class SceneObject;
}

namespace GameFramework {

/// The outermost objects that an importer made (those whose parent it did not make), switched off while its scene
/// lies hidden beneath another and on again, each as it was, when the scene is shown. A ground's objects stand at the
/// top of the tree, where the scene root's switching does not reach them, and the scene above would show them among
/// its own. One made while hidden goes off as it comes. Held by its importer, or shared with its late reads.
class CoveredObjects {
public:
    bool Hidden() const { return m_hidden; }
    /// Call once its own activation is set.
    void Made(const Engine::Handle<Engine::SceneObject>& object);
    void SetShown(bool shown);
    /// What was made has gone; the hidden state stays.
    void Forget();

private:
    void SwitchOff(const Engine::Handle<Engine::SceneObject>& object);

    bool m_hidden = false;
    std::vector<Engine::Handle<Engine::SceneObject>> m_made;
    /// With whether each was active itself.
    std::vector<std::pair<Engine::Handle<Engine::SceneObject>, bool>> m_off;
};

}  // namespace GameFramework
