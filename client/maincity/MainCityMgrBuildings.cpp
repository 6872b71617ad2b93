#include <algorithm>

#include "client/audio/AudioManager.h"
#include "client/framework/tools/TimeTool.h"
#include "client/maincity/CityObjectFactory.h"
#include "client/maincity/MainCityMgr.h"
#include "engine/base/Time.h"
#include "engine/graphics/Material.h"
#include "engine/motion/Tween.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using namespace Engine;

namespace GameFramework {
namespace {

constexpr std::string_view kClickSound = "UI_Building_Click";
constexpr std::string_view kInstancePart = "instance_";
constexpr float kInstanceGlow = 5;

/// A property by which a material can glow.
struct Glow {
    const char* property;
    float off;
    float on;
};

constexpr Glow kGlows[] = {{"_GlowIntensity", 0, 3}, {"_ColorIntensity", 1, 5}};

const Glow* GlowOf(const Material& material) {
    const auto found =
        std::ranges::find_if(kGlows, [&](const Glow& glow) { return material.HasProperty(glow.property); });
    return found == std::end(kGlows) ? nullptr : found;
}

/// For a material that cannot glow it only takes the time.
Tween& TweenGlow(const std::shared_ptr<Material>& material, bool on, float duration) {
    const Glow* glow = GlowOf(*material);
    if (!glow) return Tweens::Custom(nullptr, duration, {});
    return Tweens::Value(nullptr, duration, on ? glow->off : glow->on, on ? glow->on : glow->off,
                         [material, glow](float value) { material->SetFloat(glow->property, value); });
}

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

void MainCityMgr::AddOuterBuildToCityChild(Transform& building, int resId, int positionId) {
    building.SetParent(cityBuildRoot->GetTransform());
    std::vector<int>& positions = dicBuildIdPostionId[resId];
    if (std::ranges::find(positions, positionId) == positions.end()) positions.push_back(positionId);
    dicPisitionIdOuterBuilding[positionId] = building;
    GetNormalMat(building.Owner());
    RefreshInstanceDatas();
}

void MainCityMgr::RemoveOuterBuild(int resId, int positionId) {
    if (dicBuildIdPostionId.contains(resId)) std::erase(dicBuildIdPostionId[resId], positionId);
    dicPisitionIdOuterBuilding.erase(positionId);
    RefreshInstanceDatas();
}

void MainCityMgr::RefreshInstanceDatas() {
    if (isLoading || !CityObjectFactory::SupportsInstancing()) return;
    dicTransformBuildIndex.clear();
    outerBuildingInstancingData.clear();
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
    }
}

void MainCityMgr::DrawOuterBuildings() {
    if (targetInstanceLigtValue && m_lightInstanceBuildIndex.buildTypeIndex < outerBuildingInstancingData.size()) {
        StepInstanceGlow(outerBuildingInstancingData[m_lightInstanceBuildIndex.buildTypeIndex]);
    }
    for (const DrawMeshInstancingData& batch : outerBuildingInstancingData) batch.Draw();
}

void MainCityMgr::StepInstanceGlow(DrawMeshInstancingData& batch) {
    float value = curInstanceLigtValue + onceAddValue;
    if (onceAddValue > 0 ? value > *targetInstanceLigtValue : value < *targetInstanceLigtValue) {
        value = *std::exchange(targetInstanceLigtValue, {});
    }
    std::vector<float> glows(batch.matrix.size());
    if (m_lightInstanceBuildIndex.buildIndex >= glows.size()) return;
    glows[m_lightInstanceBuildIndex.buildIndex] = curInstanceLigtValue = value;
    batch.props.emplace().SetFloatArray("_GlowIntensity", glows);
}

void MainCityMgr::HightLightBase(SceneObject& object, float duration) {
    Melvane::AudioManager::PlaySound(kClickSound);
    const Handle<Transform> rim = object.GetTransform().Find("baseRimLight");
    if (!rim) return;
    rim->Owner().SetActive(true);
    Timer::TimeTool::Instance()->Delay(duration, [rim] {
        if (rim) rim->Owner().SetActive(false);
    });
}

void MainCityMgr::HightLightBuild(SceneObject& object, bool on, float duration) {
    if (on) Melvane::AudioManager::PlaySound(kClickSound);
    std::erase_if(m_tweenHighLightIdList, [](int id) { return !Tweens::Find(id); });
    StartInstanceGlow(object, on, duration);
    for (const Handle<Renderer>& renderer : object.GetComponentsInChildren<Renderer>()) {
        if (on) {
            LightUp(*renderer, duration);
        } else {
            FadeOut(renderer, duration);
        }
    }
}

void MainCityMgr::StartInstanceGlow(SceneObject& object, bool on, float duration) {
    for (const Handle<Transform>& part : object.GetComponentsInChildren<Transform>(true)) {
        const auto place = dicTransformBuildIndex.find(part);
        if (place == dicTransformBuildIndex.end()) continue;
        m_lightInstanceBuildIndex = place->second;
        targetInstanceLigtValue = on ? kInstanceGlow : 0;
        curInstanceLigtValue = on ? 0 : kInstanceGlow;
        const float step = duration > 0 ? Time::Delta() * kInstanceGlow / duration : kInstanceGlow;
        onceAddValue = on ? step : -step;
        return;
    }
}

MainCityMgr::MaterialPointer MainCityMgr::GetHightLightMat(const MaterialPointer& material) {
    MaterialPointer& copy = mDicHightLightMats[material];
    if (!copy) copy = material->Clone();
    return copy;
}

void MainCityMgr::LightUp(Renderer& renderer, float duration) {
    std::vector<MaterialPointer> materials = renderer.SharedMaterials();
    dicMRMat.try_emplace(renderer, materials);
    for (MaterialPointer& material : materials) {
        if (!material || !GlowOf(*material)) continue;
        material = GetHightLightMat(material);
        m_tweenHighLightIdList.push_back(TweenGlow(material, true, duration).Id());
    }
    renderer.SetSharedMaterials(std::move(materials));
}

void MainCityMgr::FadeOut(Handle<Renderer> renderer, float duration) {
    const Action restore(this, [this, renderer] {
        if (renderer && dicMRMat.contains(renderer)) renderer->SetSharedMaterials(dicMRMat.at(renderer));
    });
    for (const MaterialPointer& material : renderer->SharedMaterials()) {
        if (material) m_tweenHighLightIdList.push_back(TweenGlow(material, false, duration).OnComplete(restore).Id());
    }
}

}  // namespace GameFramework
