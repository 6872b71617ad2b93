#include "client/framework/scriptapi/LuaHelperRender.h"

#include <cstdint>
#include <unordered_map>

#include "client/camera/CameraController.h"
#include "client/framework/boot/Singleton.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/scenes/SceneBase.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/framework/tools/AfterEffectData.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/render/posteffects/AfterEffectControl.h"
#include "client/render/posteffects/EffectSwitch.h"
#include "client/render/posteffects/RapidBlurEffect.h"
#include "client/render/shadows/ConmmanderLightController.h"
#include "client/resources/manager/ResourceLoader.h"
#include "engine/base/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SkinnedRenderer.h"
#include "engine/motion/Skeleton2D.h"
#include "engine/motion/TrailRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework::Tool::LuaHelper {

using namespace Engine;
using Hzn::Framework::Managers::ResourceLoader;

namespace {

constexpr std::string_view kSnowPlanePath =
    "Assets/ResourcesAssets/MainCity4/ModelPrefab/base_scene/SnowCameraPlane.prefab";
constexpr std::string_view kSnowPlaneName = "SnowCameraPlane";
const Vector3 kSnowPlanePosition{0, -1.42f, 7.28f};
const PropertyId kMainTex("_MainTex");

bool LowOrMiddle() {
    const QualityEnum quality = DeviceQuality::Instance().GetCurrentQuality();
    return quality == QualityEnum::Low || quality == QualityEnum::Middle;
}

bool OnWorldMap() {
    const auto scenes = SceneManager::Instance();
    return scenes && scenes->curScene && scenes->curScene->sceneType == SceneType::OuterCity;
}

Handle<Camera> MainCamera() {
    return CameraController::Instance().mainCamera();
}

/// Counts the removals of the snow plane, so that a plane that comes after one has been asked for stays away.
uint64_t s_snowPlaneRemovals = 0;

Handle<Transform> SnowPlaneOf(const Handle<Camera>& camera) {
    return camera ? camera->GetTransform().Find(kSnowPlaneName) : nullptr;
}

Hzn::Framework::Managers::ReadCallback<SceneObject> PlaceSnowPlane() {
    return [asked = s_snowPlaneRemovals](Handle<SceneObject> plane, int) {
        if (!plane) return;
        const Handle<Camera> main = MainCamera();
        // Another read came first, or it was taken away meanwhile.
        if (!main || SnowPlaneOf(main) || asked != s_snowPlaneRemovals) return plane->Destroy();
        plane->GetTransform().SetParent(main->GetTransform());
        plane->GetTransform().SetLocalPosition(kSnowPlanePosition);
    };
}

/// The last of the requests of one kind made for each object, by the object's key, while it is still to answer.
using LastAsked = std::unordered_map<uint64_t, uint64_t>;

/// Loads an asset by path and ties its bundle's life to the asset itself, then hands it on, unless a later request of
/// the same kind was made for the object: a read answers late while another read loads its bundle, and would take the
/// place of what was asked for since.
template <class T, class Apply>
void ReadAndApply(Handle<SceneObject> target, const std::string& path, Apply apply) {
    static LastAsked lastAsked;
    static uint64_t requests = 0;
    const uint64_t key = target.Id().Key();
    const uint64_t request = lastAsked[key] = ++requests;
    const auto answer = [target, key, request, path, apply](std::shared_ptr<T> asset, int) {
        const auto last = lastAsked.find(key);
        if (last == lastAsked.end() || last->second != request) return;
        lastAsked.erase(last);
        if (!asset) return;
        ResourceLoader::AddLifeRef(asset, path);
        if (target) apply(*target, asset);
    };
    ResourceLoader::ReadSimpleResSync<T>(nullptr, path, answer);
}

}  // namespace

void SetMaterialTexture(Handle<SceneObject> gameObject, const std::string& texturePath) {
    if (!gameObject) return;
    ReadAndApply<ImageTexture>(gameObject, texturePath, [](SceneObject& object, std::shared_ptr<ImageTexture> texture) {
        for (const Handle<Renderer>& renderer : object.GetComponentsInChildren<Renderer>(true)) {
            if (renderer->SharedMaterial()) renderer->OwnMaterial()->SetTexture(kMainTex, texture);
        }
    });
}

void SetMaterial(Handle<SceneObject> gameObject, const std::string& materialPath) {
    if (!gameObject) return;
    ReadAndApply<Material>(gameObject, materialPath, [](SceneObject& object, std::shared_ptr<Material> material) {
        for (const Handle<Renderer>& renderer : object.GetComponentsInChildren<Renderer>(true))
            renderer->SetSharedMaterial(material);
    });
}

namespace {

Material* FirstMeshMaterial(const Handle<SceneObject>& gameObject) {
    if (!gameObject) return nullptr;
    const Handle<Renderer> first = gameObject->GetComponentInChildren<Renderer>(true);
    if (!first || !first->GetComponent<MeshRenderer>()) return nullptr;
    const Handle<MeshRenderer> mesh = first->GetComponent<MeshRenderer>();
    return mesh->SharedMaterial() ? mesh->OwnMaterial().get() : nullptr;
}

Handle<SkinnedRenderer> SkinnedOf(const Handle<SceneObject>& object) {
    return object ? object->GetComponent<SkinnedRenderer>() : nullptr;
}

void SetTilingOffset(const Handle<SkinnedRenderer>& renderer, const Vector2& tiling, const Vector2& offset) {
    if (!renderer || !renderer->SharedMaterial()) return;
    const std::shared_ptr<Material> material = renderer->OwnMaterial();
    material->SetTextureScale(kMainTex, tiling);
    material->SetTextureOffset(kMainTex, offset);
}

}  // namespace

void SetRenderShaderValue(Handle<SceneObject> gameObject, const std::string& posName, float posX, float posY,
                          float posZ, float posW) {
    if (Material* material = FirstMeshMaterial(gameObject)) material->SetVector(posName, {posX, posY, posZ, posW});
}

void SetRenderShaderValue(Handle<SceneObject> gameObject, const std::string& posName, int pos) {
    if (Material* material = FirstMeshMaterial(gameObject)) material->SetInt(posName, pos);
}

void SetSkinnedMeshRendererMaterialTilingOffset(Handle<SceneObject> gameObject, float tillingX, float tillingY,
                                                float offsetX, float offsetY) {
    SetTilingOffset(SkinnedOf(gameObject), {tillingX, tillingY}, {offsetX, offsetY});
}

void SetSkinnedMeshRendererMaterialTilingOffset(Handle<SceneObject> gameObject, std::string_view nodeName,
                                                float tillingX, float tillingY, float offsetX, float offsetY) {
    if (!gameObject) return;
    const Handle<Transform> node = gameObject->GetTransform().Find(nodeName);
    if (node) SetTilingOffset(SkinnedOf(&node->Owner()), {tillingX, tillingY}, {offsetX, offsetY});
}

void InitTrailRenderer(Handle<SceneObject> tChild) {
    if (!tChild) return;
    for (const Handle<TrailRenderer>& trail : tChild->GetComponentsInChildren<TrailRenderer>(false)) trail->Clear();
}

void SetBoxCollider(const Vector3& box, Handle<SceneObject> trans) {
    if (!trans) return;
    trans->GetOrAddComponent<BoxCollider>()->SetSize(box);
}

void UpdateLightBuffer(Handle<SceneObject> mainLight, Handle<SceneObject> secLight) {
    ImageEffects::ConmmanderLightController::UpdateLightBuffer(mainLight ? &mainLight->GetTransform() : nullptr,
                                                               secLight ? &secLight->GetTransform() : nullptr);
}

void DialogueSkeletonFadeIn(Handle<SceneObject> gameObj, float alpha) {
    if (!gameObj || gameObj->GetTransform().ChildCount() == 0) return;
    const Handle<Transform> first = gameObj->GetTransform().Child(0);
    const Handle<SkeletonAnimation> skeleton = first ? first->GetComponent<SkeletonAnimation>() : nullptr;
    if (!skeleton) return;
    Color color = skeleton->GetColor();
    color.a = alpha;
    skeleton->SetColor(color);
}

void AddSkeletonCompeleteCallBack(Handle<SceneObject> obj, Action callBack) {
    if (!obj) return;
    const Handle<SkeletonAnimation> skeleton = obj->GetComponentInChildren<SkeletonAnimation>(true);
    if (!skeleton || !skeleton->Skeleton()) return;
    skeleton->completed.Add(skeleton.Get(), [skeleton, callBack] {
        if (!callBack) return;
        if (skeleton) skeleton->SetValid(false);
        // On its own: a script whose callback fails is told so, and the others that wait for this end still hear.
        Log::Guard(callBack);
    });
}

void SetMainCameraPostEffectsAndAfterEffect(bool active) {
    if (const auto effects = EffectSwitch::Instance()) effects->SetMainCameraPostEffectsAndAfterEffect(active);
}

void SetAfterEffect(std::string_view ctrlJson) {
    if (OnWorldMap() && LowOrMiddle()) return;
    const Handle<Camera> camera = MainCamera();
    const Handle<AfterEffectControl> after = camera ? camera->GetComponent<AfterEffectControl>() : nullptr;
    if (!after) return;
    const AfterEffectData data = AfterEffectData::FromJson(ctrlJson);
    if (data.enableWhiteBalance) {
        // Off and on again, so that the enable pushes every value.
        if (after->Enabled()) after->SetEnabled(false);
        after->enableWhiteBalance = true;
        after->SetTemperature(data.temperature);
        after->SetTint(data.tint);
    }
    after->SetEnabled(data.enabled);
    if (!data.enabled) return;
    after->SetGradualColor({data.colorR, data.colorG, data.colorB, data.colorA});
    after->Set_fGradualStart(data.gradualStart);
    after->Set_fGradualEnd(data.gradualEnd);
    after->Set_fGradualExp(data.gradualExp);
}

void SetRapidBlurEffect(int samNum, float spreadSize, int iterations) {
    const Handle<RapidBlurEffect> blur = RapidBlurEffect::Instance();
    if (!blur) return;
    blur->SetEnabled(true);
    blur->SetBlur(samNum, spreadSize, iterations);
}

void OpenBlurWhenOpenDialogue() {
    const Handle<RapidBlurEffect> blur = RapidBlurEffect::Instance();
    if (!blur) return;
    blur->SetEnabled(true);
    blur->OpenBlur();
}

void CloseBlurWhenCloseDialogue() {
    const Handle<RapidBlurEffect> blur = RapidBlurEffect::Instance();
    if (!blur) return;
    blur->SetEnabled(false);
    blur->CloseBlur();
}

namespace {

void RemoveSnowPlane() {
    ++s_snowPlaneRemovals;
    // At once, so that one asked for again within the frame is not taken for this one.
    if (const Handle<Transform> plane = SnowPlaneOf(MainCamera())) plane->Owner().DestroyNow();
}

/// The main camera outlives the game whose scripts put the plane on it: the next game starts without it, and a plane
/// still being read for the last one stays away.
struct SnowPlaneAtLogin : Singleton<SnowPlaneAtLogin> {
    SnowPlaneAtLogin() {
        EventDispatch::Instance().AddEvent(EventConst::RETURN_LOGIN, this, &SnowPlaneAtLogin::OnReturnLogin);
    }
    void OnReturnLogin() { RemoveSnowPlane(); }
};

}  // namespace

void SetSnowCameraPlane(bool isAdd) {
    SnowPlaneAtLogin::Instance();
    if (!isAdd || !LowOrMiddle()) return RemoveSnowPlane();
    // One plane at most: asked for again before or after it has come, it is not added twice.
    if (!SnowPlaneOf(MainCamera()))
        ResourceLoader::ReadSimpleRes<SceneObject>(nullptr, kSnowPlanePath, PlaceSnowPlane());
}

}  // namespace GameFramework::Tool::LuaHelper
