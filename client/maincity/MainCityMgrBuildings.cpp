#include <algorithm>

#include "client/audio/AudioManager.h"
#include "client/framework/tools/TimeTool.h"
#include "client/maincity/CityObjectFactory.h"
#include "client/maincity/MainCityMgr.h"
#include "engine/graphics/Material.h"
#include "engine/motion/Tween.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using namespace Engine;

namespace GameFramework {
namespace {

constexpr std::string_view kClickSound = "UI_Building_Click";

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

}  // namespace

void MainCityMgr::AddOuterBuildToCityChild(Transform& building, int resId, int positionId) {
    building.SetParent(cityBuildRoot->GetTransform());
    m_outerBuildings.Add(building, resId, positionId);
    GetNormalMat(building.Owner());
    RefreshInstanceDatas();
}

void MainCityMgr::RemoveOuterBuild(int resId, int positionId) {
    m_outerBuildings.Remove(resId, positionId);
    RefreshInstanceDatas();
}

void MainCityMgr::RefreshInstanceDatas() {
    if (isLoading || !CityObjectFactory::SupportsInstancing()) return;
    m_outerBuildings.Refresh();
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
    m_outerBuildings.StartGlow(object, on, duration);
    for (const Handle<Renderer>& renderer : object.GetComponentsInChildren<Renderer>()) {
        if (on) {
            LightUp(*renderer, duration);
        } else {
            FadeOut(renderer, duration);
        }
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
