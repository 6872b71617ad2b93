#include "client/maincity/OuterBuildings.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/base/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using Engine::Handle;
using Engine::Transform;

namespace {

constexpr std::string_view kInstancePart = "instance_";
constexpr float kInstanceGlow = 5;

/// Only the first child with several children of its own is searched.
Handle<Transform> InstancePartOf(const Transform& building) {
    for (const Handle<Transform>& model : building.Children()) {
        if (model->ChildCount() < 2) continue;
        for (const Handle<Transform>& part : model->Children()) {
            if (part->Name().starts_with(kInstancePart)) return part;
        }
        break;
    }
    return nullptr;
}

}  // namespace

void OuterBuildings::Add(Transform& building, int resId, int positionId) {
    // A plot holds one building: placed again under another resource, it leaves the batch of the one before, which
    // would otherwise draw what stands there now a second time, and with its own mesh.
    for (auto& [otherId, others] : dicBuildIdPostionId) {
        if (otherId != resId) std::erase(others, positionId);
    }
    // And a building stands on one plot: placed on another, it leaves the one before, where it would be drawn again.
    const Handle<Transform> placed(building);
    std::erase_if(dicPisitionIdOuterBuilding, [&](const auto& plot) {
        if (plot.first == positionId || plot.second != placed) return false;
        for (auto& [otherId, others] : dicBuildIdPostionId) std::erase(others, plot.first);
        return true;
    });
    std::vector<int>& positions = dicBuildIdPostionId[resId];
    if (std::ranges::find(positions, positionId) == positions.end()) positions.push_back(positionId);
    dicPisitionIdOuterBuilding[positionId] = building;
}

void OuterBuildings::Remove(int resId, int positionId) {
    // A plot that another resource's building took over keeps it: that building, its part hidden, would vanish.
    if (!dicBuildIdPostionId.contains(resId) || std::erase(dicBuildIdPostionId[resId], positionId) == 0) return;
    dicPisitionIdOuterBuilding.erase(positionId);
}

void OuterBuildings::Refresh() {
    dicTransformBuildIndex.clear();
    outerBuildingInstancingData.clear();
    const std::vector<Handle<Transform>> drawn = std::exchange(m_parts, {});
    for (const auto& [resId, positions] : dicBuildIdPostionId) {
        std::vector<Handle<Transform>> parts;
        for (const int positionId : positions) {
            const auto building = dicPisitionIdOuterBuilding.find(positionId);
            if (building == dicPisitionIdOuterBuilding.end() || !building->second) continue;
            const Handle<Transform> part = InstancePartOf(*building->second);
            if (!part) continue;
            part->Owner().SetActive(false);
            dicTransformBuildIndex[part] = {outerBuildingInstancingData.size(), parts.size()};
            parts.push_back(part);
        }
        if (!parts.empty()) outerBuildingInstancingData.emplace_back(parts);
        m_parts.insert(m_parts.end(), parts.begin(), parts.end());
    }
    // A building that no batch draws any more, taken off its plot or put out of it, is still the scripts': it is drawn
    // whole again where it stands.
    for (const Handle<Transform>& part : drawn) {
        if (part && !dicTransformBuildIndex.contains(part)) part->Owner().SetActive(true);
    }
    FollowGlow();
}

void OuterBuildings::FollowGlow() {
    // Left where it was, the glow would go on to light whichever instance took that place, and stay there.
    const auto place = m_glowingPart ? dicTransformBuildIndex.find(m_glowingPart) : dicTransformBuildIndex.end();
    if (place == dicTransformBuildIndex.end()) {
        m_glowingPart = nullptr;
        targetInstanceLigtValue.reset();
        curInstanceLigtValue = 0;
        return;
    }
    m_lightInstanceBuildIndex = place->second;
    // A change under way shows at the next draw; one that is over shows at once, as it did before the rebuild.
    if (!targetInstanceLigtValue && curInstanceLigtValue != 0) {
        ShowGlow(outerBuildingInstancingData[m_lightInstanceBuildIndex.buildTypeIndex], curInstanceLigtValue);
    }
}

void OuterBuildings::Draw() {
    // A building that the scripts destroyed without taking it off its plot would go on being drawn where it stood.
    if (std::ranges::any_of(m_parts, [](const Handle<Transform>& part) { return !part; })) Refresh();
    if (targetInstanceLigtValue && m_lightInstanceBuildIndex.buildTypeIndex < outerBuildingInstancingData.size()) {
        StepGlow(outerBuildingInstancingData[m_lightInstanceBuildIndex.buildTypeIndex]);
    }
    for (const DrawMeshInstancingData& batch : outerBuildingInstancingData) batch.Draw();
}

void OuterBuildings::StepGlow(DrawMeshInstancingData& batch) {
    if (!onceAddValue && !(onceAddValue = GlowStep())) return;
    float value = curInstanceLigtValue + *onceAddValue;
    if (*onceAddValue > 0 ? value > *targetInstanceLigtValue : value < *targetInstanceLigtValue) {
        value = *std::exchange(targetInstanceLigtValue, {});
    }
    if (m_lightInstanceBuildIndex.buildIndex >= batch.matrix.size()) return;
    ShowGlow(batch, curInstanceLigtValue = value);
}

void OuterBuildings::ShowGlow(DrawMeshInstancingData& batch, float value) const {
    std::vector<float> glows(batch.matrix.size());
    glows.at(m_lightInstanceBuildIndex.buildIndex) = value;
    batch.props.emplace().SetFloatArray("_GlowIntensity", glows);
}

void OuterBuildings::StartGlow(Engine::SceneObject& object, bool on, float duration) {
    for (const Handle<Transform>& part : object.GetComponentsInChildren<Transform>(true)) {
        const auto place = dicTransformBuildIndex.find(part);
        if (place == dicTransformBuildIndex.end()) continue;
        // One that shows no glow has none to fade: it would flare up to the full glow first.
        if (!on && (part != m_glowingPart || (!targetInstanceLigtValue && curInstanceLigtValue == 0))) return;
        m_lightInstanceBuildIndex = place->second;
        m_glowingPart = part;
        targetInstanceLigtValue = on ? kInstanceGlow : 0;
        curInstanceLigtValue = on ? 0 : kInstanceGlow;
        m_glowDuration = duration;
        onceAddValue = GlowStep();
        return;
    }
}

std::optional<float> OuterBuildings::GlowStep() const {
    const float sign = *targetInstanceLigtValue > curInstanceLigtValue ? 1 : -1;
    if (!(m_glowDuration > 0)) return sign * kInstanceGlow;
    // Fixed for the whole change from the time of one frame. While the game stands still that is nothing, which would
    // never reach the target even once time moves again: the step is taken in the first frame in which it does.
    const float delta = Engine::Time::Delta();
    if (delta == 0) return std::nullopt;
    return sign * delta * kInstanceGlow / m_glowDuration;
}

void OuterBuildings::Clear() {
    dicPisitionIdOuterBuilding.clear();
    dicBuildIdPostionId.clear();
    outerBuildingInstancingData.clear();
    m_parts.clear();
    // A glow under way belongs to the visit: kept, it would light the instance in its place in the next.
    targetInstanceLigtValue.reset();
    curInstanceLigtValue = 0;
    m_glowingPart = nullptr;
}

}  // namespace GameFramework
