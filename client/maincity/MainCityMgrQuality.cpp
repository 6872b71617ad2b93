// The city controller's quality: its post effects, and the materials and textures of its buildings for the level.

#include <algorithm>
#include <unordered_set>

#include "client/camera/CameraController.h"
#include "client/data/records/CityRecords.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/tools/TimeTool.h"
#include "client/maincity/CityObjectFactory.h"
#include "client/maincity/MainCityMgr.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/render/posteffects/AfterEffectControl.h"
#include "client/render/posteffects/EffectSwitch.h"
#include "client/resources/manager/ResourceLoader.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/graphics/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using namespace Engine;
using Hzn::Framework::Managers::ResourceLoader;

namespace GameFramework {
namespace {

constexpr float kResetDelay = 0.5f;

bool ShowsVariant(std::string_view name, QualityEnum quality) {
    if (name == "HM") return quality != QualityEnum::Low;
    if (name == "ML") return quality == QualityEnum::Low || quality == QualityEnum::Middle;
    if (name == "L") return quality == QualityEnum::Low;
    if (name == "H") return IsHighOrPerfect(quality);
    return name == "HML" || name == "appoint";
}

bool HasVariants(const Transform& building) {
    constexpr std::string_view kVariants[] = {"HM", "ML", "L", "HML", "H"};
    return std::ranges::any_of(building.Children(), [&](const Handle<Transform>& child) {
        return std::ranges::find(kVariants, std::string_view(child->Name())) != std::end(kVariants);
    });
}

}  // namespace

void MainCityMgr::ChangeQuality(QualityEnum quality) {
    if (!IsCurrentScene()) return;
    m_appliedQuality = quality;
    objectFactory->ChangeQuality(quality);
    SetMainCityPostEffects(quality);
    SetNormalMatQuality(quality);
    SetHMLBuildQuality(quality);
    EnableAfterEffectControl(true);
}

void MainCityMgr::SetMainCityPostEffects(QualityEnum quality) {
    if (const auto effects = EffectSwitch::Instance()) effects->SetMainCityPostEffects(IsHighOrPerfect(quality));
}

void MainCityMgr::EnableAfterEffectControl(bool enable) {
    const Handle<Camera> camera = CameraController::Instance().mainCamera();
    const Handle<AfterEffectControl> after = camera ? camera->GetComponent<AfterEffectControl>() : nullptr;
    if (!after) return;
    const bool enabled = enable && IsHighOrPerfect(DeviceQuality::Instance().GetCurrentQuality());
    const auto effects = EffectSwitch::Instance();
    if (!effects || !effects->HoldsAfterEffect(enabled)) after->SetEnabled(enabled);
}

void MainCityMgr::ResetQuality() {
    const Action apply(this, [this] { ChangeQuality(DeviceQuality::Instance().GetCurrentQuality()); });
    Timer::TimeTool::Instance()->Delay(kResetDelay, apply);
}

void MainCityMgr::AddInnerBuildToCityChild(Transform& building) {
    building.SetParent(cityBuildRoot->GetTransform());
    GetNormalMat(building.Owner());
    mHMLBuildList.push_back(building);
    // One built or upgraded while the city is open shows the level's variants, as the others do, rather than all of
    // them over one another until the level changes. What has no variants (the placement grid) stays as it came.
    if (m_appliedQuality && HasVariants(building)) SetVariants(building, *m_appliedQuality);
}

void MainCityMgr::SetHMLBuildQuality(QualityEnum quality) {
    std::erase(mHMLBuildList, nullptr);
    // What has no variants (the placement grid) would have every child hidden, as a name of none of them.
    for (const Handle<Transform>& building : std::vector(mHMLBuildList)) {
        if (building && HasVariants(*building)) SetVariants(*building, quality);
    }
}

void MainCityMgr::SetVariants(const Transform& building, QualityEnum quality) {
    for (const Handle<Transform>& child : building.Children()) {
        const std::string& name = child->Name();
        if (name != "effect" && name != "skin_prop") child->Owner().SetActive(ShowsVariant(name, quality));
    }
}

void MainCityMgr::GetNormalMat(SceneObject& object) {
    // The record names the materials; the scripts may place their buildings before a late one has come.
    if (m_settingsPending) {
        return AfterSettings({this, [this, building = Handle<SceneObject>(object)] {
                                  if (building) GetNormalMat(*building);
                              }});
    }
    const QualityEnum quality = DeviceQuality::Instance().GetCurrentQuality();
    for (const Handle<Renderer>& renderer : object.GetComponentsInChildren<Renderer>(true)) {
        for (const MaterialPointer& material : renderer->SharedMaterials()) {
            if (!material) continue;
            material->SetInstancingEnabled(CityObjectFactory::SupportsInstancing());
            if (!sceneSetings || !sceneSetings->normalMats.contains(material->Name())) continue;
            if (std::ranges::find(mNormalMats, material) != mNormalMats.end()) continue;
            mNormalMats.push_back(material);
            if (IsHighOrPerfect(quality)) SetQualityTextures(material, quality);
        }
    }
}

void MainCityMgr::SetNormalMatQuality(QualityEnum quality) {
    std::erase_if(mNormalMats, [](const MaterialPointer& material) { return material->IsDestroyed(); });
    CollectOwnCopies();
    for (const MaterialPointer& material : std::vector(mNormalMats)) SetQualityTextures(material, quality);
}

void MainCityMgr::CollectOwnCopies() {
    if (!sceneSetings || !rootObj) return;
    // A renderer given a copy of its material for itself alone, to breathe or to take a texture of its own, draws with
    // that copy, which bears its material's name: it takes the level's textures as the material does.
    std::unordered_set<MaterialPointer> known(mNormalMats.begin(), mNormalMats.end());
    for (const Handle<Renderer>& renderer : rootObj->GetComponentsInChildren<Renderer>(true)) {
        for (const MaterialPointer& material : renderer->SharedMaterials()) {
            if (!material || !sceneSetings->normalMats.contains(material->Name()) || m_glow.IsCopy(material)) continue;
            if (known.insert(material).second) mNormalMats.push_back(material);
        }
    }
}

void MainCityMgr::SetQualityTextures(const MaterialPointer& material, QualityEnum quality) {
    const auto textures = sceneSetings->normalMats.find(material->Name());
    if (textures == sceneSetings->normalMats.end()) return;
    if (!IsHighOrPerfect(quality)) ++m_qualityTexturesDropped;
    // A building that glows shows a copy of the material, which takes the level's textures with it.
    const auto set = [this, material](const std::string& property, const std::shared_ptr<ImageTexture>& texture) {
        material->SetTexture(property, texture);
        if (const MaterialPointer copy = m_glow.CopyOf(material)) copy->SetTexture(property, texture);
    };
    for (const auto& entry : textures->second) {
        if (!IsHighOrPerfect(quality)) {
            set(entry.first, nullptr);
            continue;
        }
        // A texture that answers after the quality dropped below High would bring it back.
        const auto arrive = [this, set, entry, visit = cityLifeRefObject,
                             asked = m_qualityTexturesDropped](std::shared_ptr<ImageTexture> texture) {
            if (!visit || asked != m_qualityTexturesDropped) return;
            if (!texture) return Debug::LogError(entry.second + "  加载失败!");
            set(entry.first, texture);
        };
        // Called back once, also when a version without the texture refuses the read. The visit holds each bundle
        // once, however often the level changes.
        const bool held = !m_qualityTexturesHeld.insert(entry.second).second;
        ResourceLoader::ReadSimpleResSyncOnce<ImageTexture>(held ? nullptr : cityLifeRefObject, entry.second,
                                                            {this, arrive});
    }
}

}  // namespace GameFramework
