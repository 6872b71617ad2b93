#include "client/sprites/flipbook/WorldSpriteAnimator.h"

#include <cmath>
#include <span>

#include "client/camera/CameraController.h"
#include "client/data/world/WorldConfigKVMgr.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/boot/Framework.h"
#include "client/sprites/SpriteContent.h"
#include "client/sprites/flipbook/SpriteAnimationManager.h"
#include "client/sprites/flipbook/SpriteAnimationPool.h"
#include "engine/base/Math.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/scene/Fields.h"

namespace GameFramework {

using namespace Engine;

namespace {

const ComponentClass<WorldSpriteAnimator> kRegistered;
constexpr int kDirections = 8;

/// The settings' renumbering, none unless it has an entry for every direction number.
std::optional<std::vector<int>> Renumbering(std::span<const std::int32_t> order) {
    if (order.size() <= kDirections) return std::nullopt;
    return std::vector<int>(order.begin(), order.end());
}

}  // namespace

const Vector3 WorldSpriteAnimator::LEFT_DOWN = Math::Normalize(Vector3(-1, -1, 0));
const Vector3 WorldSpriteAnimator::RIGHT_DOWN = Math::Normalize(Vector3(1, -1, 0));
const Vector3 WorldSpriteAnimator::LEFT_UP = Math::Normalize(Vector3(-1, 1, 0));
const Vector3 WorldSpriteAnimator::RIGHT_UP = Math::Normalize(Vector3(1, 1, 0));

void WorldSpriteAnimator::Reflect(Fields& fields) {
    fields("ExtraColor", ExtraColor);
    fields("SharedMaterial", SharedMaterial);
    fields("ExtraSharedMaterial", ExtraSharedMaterial);
    fields("_altas", _altas);
    fields("_extraAltas", _extraAltas);
}

void WorldSpriteAnimator::OnCreate() {
    Data::WorldConfigKVMgr& settings = SpriteContent::Settings();
    REAL_INDICES = Renumbering(settings.GetIntArrValue("SORIDER_SPRITE_ANIMA_ORDER"));
    DEGREE_THRESHOLD = settings.GetFloatValue("INTERNAL_ANGLE", 25);
    COS_THRESHOLD = std::cos(DEGREE_THRESHOLD * Math::kDegreesToRadians);
    FrameTime = settings.GetFloatValue("SPRITE_ANI_FRAME_TIME", SpriteAnimation::kFrameTime);
    _animationManager = Framework::Instance().GetManager<SpriteAnimationManager>(ManagerType::SpriteAnim);
    _cam = CameraController::Instance().mainCamera();
    // One told its animation before its object was first shown plays it now, with the settings just read.
    if (!_animName.empty()) PlayStored();
}

void WorldSpriteAnimator::Play(const std::string& animationName, const Vector3& facing) {
    if (animationName == _animName) return;
    direction = facing;
    _animName = animationName;
    if (IsCreated()) PlayStored();
}

void WorldSpriteAnimator::PlayStored() {
    _directionNum = GetDirectionIndex();
    _sb = _animName + "-" + std::to_string(_directionNum);
    DoPlayAnimation();
}

int WorldSpriteAnimator::GetDirectionIndex() const {
    const float a = direction.x, b = direction.z;
    const auto along = [this, a, b](const Vector3& diagonal) {
        return std::abs(a * diagonal.x + b * diagonal.y) > COS_THRESHOLD;
    };
    const bool wide = std::abs(a) > std::abs(b);
    int number = 0;
    if (a < 0 && b <= 0) {
        number = along(LEFT_DOWN) ? 3 : wide ? 4 : 2;
    } else if (a >= 0 && b < 0) {
        number = along(RIGHT_DOWN) ? 1 : wide ? 8 : 2;
    } else if (a <= 0 && b > 0) {
        number = along(LEFT_UP) ? 5 : wide ? 4 : 6;
    } else if (a > 0 && b >= 0) {
        number = along(RIGHT_UP) ? 7 : wide ? 8 : 6;
    }
    return REAL_INDICES ? (*REAL_INDICES)[number] : number;
}

void WorldSpriteAnimator::Stop() {
    if (_animationManager) {
        _animationManager->StopAnimation(std::exchange(_anim0, {}));
        _animationManager->StopAnimation(std::exchange(_anim1, {}));
    }
    _anim0 = _anim1 = nullptr;
}

void WorldSpriteAnimator::DoPlayAnimation() {
    Stop();
    if (!_animationManager) return;
    const Vector3 place = GetTransform().Position();
    // A layer without an atlas is not drawn, nor one whose atlas can't be read: the other plays all the same.
    const auto play = [this, &place](const std::string& atlas) -> std::shared_ptr<SpriteAnimation> {
        if (atlas.empty()) return nullptr;
        try {
            return _animationManager->PlayAnimation(atlas, _sb, -1, place);
        } catch (const std::runtime_error& error) {
            Debug::LogException(error, atlas);
            return nullptr;
        }
    };
    _anim0 = play(_altas);
    _anim1 = play(_extraAltas);
    // A layer whose atlas another read is still loading plays once the atlas has come.
    m_waitingForFrames =
        (!_anim0 && SpriteAnimationPool::IsLoading(_altas)) || (!_anim1 && SpriteAnimationPool::IsLoading(_extraAltas));
    const auto dress = [](const std::shared_ptr<SpriteAnimation>& layer, int order, float frameTime,
                          const std::shared_ptr<Material>& material) {
        if (!layer || !layer->Renderer) return;
        layer->Renderer->SetSortingOrder(order);
        layer->FrameTime = frameTime;
        if (material) layer->Renderer->SetSharedMaterial(material);
    };
    dress(_anim0, 0, FrameTime, SharedMaterial);
    dress(_anim1, 1, FrameTime,
          SharedMaterial ? (ExtraSharedMaterial ? ExtraSharedMaterial : SharedMaterial) : nullptr);
    if (_anim1 && _anim1->Renderer) _anim1->Renderer->SetColor(ExtraColor);
    // Told while the unit is hidden, it is not drawn before the unit is shown.
    if (!IsActiveAndEnabled()) ShowLayers(false);
}

void WorldSpriteAnimator::ShowLayers(bool shown) {
    for (const auto& layer : {_anim0, _anim1}) {
        if (layer && layer->Renderer) layer->Renderer->SetEnabled(shown);
    }
    if (shown) FollowUnit();
}

void WorldSpriteAnimator::FollowUnit() {
    // Each layer that plays, alone too, as when the other's atlas lacks the animation.
    for (const auto& layer : {_anim0, _anim1}) {
        if (!layer || !layer->Renderer) continue;
        layer->Renderer->GetTransform().SetPosition(GetTransform().Position());
        layer->Renderer->GetTransform().SetLocalScale(GetTransform().LocalScale());
    }
}

// The layers hang under the flip-book manager, not under the unit: a unit that its pool takes back, or whose scene
// lies hidden, would otherwise leave its picture drawn where it stood, still walking.
void WorldSpriteAnimator::OnEnable() {
    ShowLayers(true);
}

void WorldSpriteAnimator::OnDisable() {
    ShowLayers(false);
}

void WorldSpriteAnimator::OnUpdate() {
    if (m_waitingForFrames && !SpriteAnimationPool::IsLoading(_altas) && !SpriteAnimationPool::IsLoading(_extraAltas))
        DoPlayAnimation();
    FollowUnit();
}

void WorldSpriteAnimator::OnDestroy() {
    Stop();
}

}  // namespace GameFramework
