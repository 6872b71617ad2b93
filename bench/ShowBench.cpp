/*
 * Times whole frames of a show scene: one skinned figure that sways while its neck follows the
 * camera. Skeleton, Body and Sway build the bones, the mesh and the animation separately, and they
 * fit together only because they share the bone count, the bone order, the spacing and the names.
 * ShowFrame joins them under a hero object, then steps the scene at a thirtieth of a second per
 * frame.
 */
#include <cmath>

#include "bench/Comparison.h"
#include "bench/Fill.h"
#include "client/scenes/show/AnimatorHeadLookAtCtrl.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/SkinnedRenderer.h"
#include "engine/motion/Animator.h"
#include "engine/motion/AnimatorController.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/system/Window.h"

namespace {

using namespace Engine;

constexpr int kBones = 60;
constexpr int kRings = 100;
constexpr int kAround = 100;  ///< kRings * kAround = 10,000 vertices.
constexpr float kHeight = 1.8f;
constexpr float kRadius = 0.25f;

/// A chain of bones up the figure, each a little above the one before.
std::vector<Handle<Transform>> Skeleton(Transform& root) {
    std::vector<Handle<Transform>> bones;
    Handle<Transform> parent = root;
    for (int index = 0; index < kBones; ++index) {
        const auto bone = SceneObject::Create("Bone" + std::to_string(index), parent);
        // Positions are relative to the parent, so each bone adds 1.8 / 60 = 0.03 and bone 10
        // stands at 0.3.
        bone->GetTransform().SetLocalPosition({0, index == 0 ? 0 : kHeight / kBones, 0});
        bones.push_back(bone->GetTransform());
        parent = bone->GetTransform();
    }
    return bones;
}

/// A closed tube of rings, each ring bound to the two bones nearest its height.
std::shared_ptr<Mesh> Body() {
    MeshData data;
    for (int ring = 0; ring < kRings; ++ring) {
        const float y = kHeight * static_cast<float>(ring) / (kRings - 1);
        // Maps the rings onto bones 0 to 59. Ring 50 gives 50 * 59 / 99 = 29.8, so it is bound to
        // bones 29 and 30 with weights of about 0.2 and 0.8.
        const float along = static_cast<float>(ring) * (kBones - 1) / (kRings - 1);
        const auto lower = static_cast<uint16_t>(std::floor(along));
        // The top ring lands exactly on bone 59, which has none above it. Without the limit it
        // would name bone 60, outside the skeleton.
        const auto upper = static_cast<uint16_t>(std::min<int>(lower + 1, kBones - 1));
        const float share = along - static_cast<float>(lower);
        // Swells and narrows between 0.1 and 0.25 along the height, never reaching zero.
        const float radius = kRadius * (0.7f + 0.3f * std::sin(3.0f * y));
        for (int step = 0; step < kAround; ++step) {
            const float angle = 2 * Math::kPi * static_cast<float>(step) / kAround;
            data.positions.emplace_back(radius * std::cos(angle), y, radius * std::sin(angle));
            data.normals.emplace_back(std::cos(angle), 0, std::sin(angle));
            data.skin.push_back({{lower, upper, 0, 0}, {1 - share, share, 0, 0}});
        }
    }
    for (int ring = 0; ring + 1 < kRings; ++ring) {
        for (int step = 0; step < kAround; ++step) {
            // The remainder joins the last step of a ring to its first: step 99 asks for 100 and
            // gets 0, which closes the tube.
            const auto at = [](int r, int s) { return static_cast<uint32_t>(r * kAround + s % kAround); };
            data.indices.insert(data.indices.end(), {at(ring, step), at(ring + 1, step), at(ring + 1, step + 1),
                                                     at(ring, step), at(ring + 1, step + 1), at(ring, step + 1)});
        }
    }
    for (int bone = 0; bone < kBones; ++bone) {
        // Undoes the bone's resting height, so that the unposed figure keeps its shape. It must
        // agree with the spacing in Skeleton: bone 10 is moved down by 0.3.
        data.bindPoses.push_back(Math::Compose({0, -kHeight * bone / kBones, 0}, {1, 0, 0, 0}, Vector3(1)));
    }
    return Mesh::Create(std::move(data));
}

/// A sway that moves every bone, so that each frame skins anew.
std::shared_ptr<AnimatorController> Sway() {
    std::vector<AnimationTrack> tracks;
    // Starts at 1, so Bone0 has no track and the base of the figure stays put.
    for (int index = 1; index < kBones; ++index) {
        std::string path;
        // A track names its bone by the full chain from the animated object: for index 3 the path
        // is Bone0/Bone1/Bone2/Bone3.
        for (int part = 1; part <= index; ++part) path += (part > 1 ? "/Bone" : "Bone") + std::to_string(part);
        tracks.push_back({.path = "Bone0/" + path,
                          .property = "euler",
                          .times = {0, 1, 2},
                          .values = {{0, 0, 0, 0}, {2, 3, 1, 0}, {0, 0, 0, 0}}});
    }
    // The length of 2 matches the last key, whose value equals the first, so the sway repeats
    // without a jump.
    auto clip = std::make_shared<AnimationClip>(AnimationClipData{2, true, std::move(tracks), {}});
    clip->SetName("Idle");
    auto controller = std::make_shared<AnimatorController>();
    controller->states.push_back({.name = "Idle", .clip = clip});
    return controller;
}

void ShowFrame(benchmark::State& state) {
    const Window window({.offscreen = true});
    // Middle quality: no real-time shadows in the show scene.
    Lighting::Current().shadows = ShadowQuality::Off;
    const auto camera = SceneObject::Create("ShowCamera");
    camera->GetTransform().SetPosition({0, 1.1f, 3.6f});
    // Half a turn, because the camera stands on the positive z side and has to look back at the
    // figure.
    camera->GetTransform().SetEulerAngles({4, 180, 0});
    camera->AddComponent<Camera>()->SetFieldOfView(40);
    SceneObject::Create("Sun")->AddComponent<Light>();

    const auto hero = SceneObject::Create("Hero");
    const auto body = SceneObject::Create("body", hero->GetTransform());
    const std::vector<Handle<Transform>> bones = Skeleton(body->GetTransform());
    const auto skin = SceneObject::Create("Skin", body->GetTransform())->AddComponent<SkinnedRenderer>();
    skin->SetSharedMesh(Body());
    skin->SetSharedMaterial(Material::Create("Engine/Lit"));
    // The order here is what the mesh's bone indices and bind poses refer to.
    skin->SetBones(bones);
    // The animator sits on the body, the parent of Bone0, because the track paths start there.
    body->AddComponent<Animator>()->SetController(Sway());

    const auto look = hero->AddComponent<GameFramework::AnimatorHeadLookAtCtrl>();
    GameFramework::BendingSegment neck;
    // The neck runs from bone 52 to bone 59, the top eight of the chain, which the sway also
    // moves.
    neck.firstTransform = bones[kBones - 8];
    neck.lastTransform = bones[kBones - 1];
    look->segments = {neck};
    look->HeadTargetObj = camera->GetTransform();
    look->enableLookAt = true;

    Bench::TimeFrames(state, [] { Scene::Step(1.0 / 30); });
    // Taken from the last frame drawn, before the scene is cleared.
    state.counters["draws"] = Graphics::LastFrame().draws;
    Scene::Reset();
}

const Bench::Comparison showFrame("show.frame", 6.0, ShowFrame, Bench::Fill);

}  // namespace
