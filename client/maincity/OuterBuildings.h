#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "client/maincity/instancing/DrawMeshInstancingData.h"
#include "engine/base/OrderedMap.h"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace GameFramework {

/// The outer buildings that the scripts place round the city, drawn as one instanced batch per resource in the order
/// the resources first came, and the glow of one instance while it fades in or out. The city controller holds it and
/// decides when batches may be built; the buildings stay the scripts' to destroy, and one that has gone is skipped.
class OuterBuildings {
public:
    /// Notes `building` at `positionId` as one of resource `resId`, in place of what stood there and off the plot it
    /// stood on; `Refresh` puts it in a batch.
    void Add(Engine::Transform& building, int resId, int positionId);
    /// Takes resource `resId` off the plot; a building of another resource that stands there now stays.
    void Remove(int resId, int positionId);
    /// Builds the batches again from each building's instance part, which it hides; a building that has left them
    /// shows its part again.
    void Refresh();
    /// One frame of the glow, then every batch.
    void Draw();
    /// Fades in (or out) the instance that is a part of `object`; nothing when none is.
    void StartGlow(Engine::SceneObject& object, bool on, float duration);
    /// Forgets the buildings, their batches and a glow under way.
    void Clear();
    const std::vector<DrawMeshInstancingData>& Batches() const { return outerBuildingInstancingData; }

private:
    /// A batch, and an instance in it.
    struct transformBuildIndex {
        size_t buildTypeIndex = 0;
        size_t buildIndex = 0;
    };

    void StepGlow(DrawMeshInstancingData& batch);
    /// Lights the glowing instance at `value` and the others of its batch at 0.
    void ShowGlow(DrawMeshInstancingData& batch, float value) const;
    /// After a rebuild: the glowing instance's new place, where it goes on glowing.
    void FollowGlow();
    /// None while the game stands still.
    std::optional<float> GlowStep() const;

    std::vector<DrawMeshInstancingData> outerBuildingInstancingData;
    std::unordered_map<int, Engine::Handle<Engine::Transform>> dicPisitionIdOuterBuilding;
    Engine::OrderedMap<int, std::vector<int>> dicBuildIdPostionId;
    std::unordered_map<Engine::Handle<Engine::Transform>, transformBuildIndex> dicTransformBuildIndex;
    /// The instance parts in the batches, batch by batch.
    std::vector<Engine::Handle<Engine::Transform>> m_parts;

    transformBuildIndex m_lightInstanceBuildIndex;
    /// The instance part whose glow was last changed; its place moves when the batches are built again.
    Engine::Handle<Engine::Transform> m_glowingPart;
    /// None while no instance's glow is changing.
    std::optional<float> targetInstanceLigtValue;
    float curInstanceLigtValue = 0;
    /// Glow added each frame, over a change of `m_glowDuration` seconds.
    std::optional<float> onceAddValue;
    float m_glowDuration = 0;
};

}  // namespace GameFramework
