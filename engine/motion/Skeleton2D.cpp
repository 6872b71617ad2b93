/*
 * Checks a skeleton's list of bones and turns it into a tree of objects that an animation player
 * moves. `OnFieldsChanged` rejects a list whose order or names would not build, and `Build` relies
 * on that when it looks up each bone's parent. Colour and validity are kept in the component as
 * well as passed to the figure, so they can be set before there is one and survive a rebuild.
 */
#include "engine/motion/Skeleton2D.h"

#include <set>

#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/motion/AnimationPlayer.h"
#include "engine/scene/Fields.h"

namespace Engine {

namespace {

const DataClass<Skeleton2D> kSkeleton;
const ComponentClass<SkeletonAnimation> kAnimation;
const PropertyId kTint = "_Color";
constexpr std::string_view kFigureName = "Skeleton";

/// Empty for a bone at the top.
std::string_view ParentOf(std::string_view path) {
    // "body/arm" gives "body", and "body" gives an empty path.
    const size_t slash = path.rfind('/');
    return path.substr(0, slash == std::string_view::npos ? 0 : slash);
}

}  // namespace

void Skeleton2D::Bone::Reflect(Fields& fields) {
    fields("path", path);
    fields("position", position);
    fields("rotation", rotation);
    fields("scale", scale);
    fields("sprite", sprite);
    fields("color", color);
}

void Skeleton2D::Reflect(Fields& fields) {
    fields("bones", bones);
    fields("animations", animations);
}

void Skeleton2D::OnFieldsChanged() {
    // The empty path stands for the figure itself, so top bones find a parent. It also makes a
    // bone without a path count as a duplicate.
    std::set<std::string_view> known{""};
    for (const Bone& bone : bones) {
        if (!known.contains(ParentOf(bone.path)) || !known.insert(bone.path).second) {
            throw FormatError("the bone \"" + bone.path +
                              "\" needs a name of its own, and its parent listed before it");
        }
    }
}

void SkeletonAnimation::SetSkeleton(std::shared_ptr<Skeleton2D> skeleton) {
    m_skeleton = std::move(skeleton);
    // Before creation the skeleton is only stored, and `OnCreate` builds from it.
    if (IsCreated()) Build();
}

bool SkeletonAnimation::Play(std::string_view animation) {
    return m_figure && m_figure->GetComponent<AnimationPlayer>()->Play(animation);
}

void SkeletonAnimation::SetColor(const Color& color) {
    m_color = color;
    if (!m_figure) return;
    for (const auto& renderer : m_figure->GetComponentsInChildren<SpriteRenderer>(true))
        renderer->Properties().SetColor(kTint, color);
}

void SkeletonAnimation::SetValid(bool valid) {
    m_isValid = valid;
    if (m_figure) m_figure->SetActive(valid);
}

void SkeletonAnimation::Reflect(Fields& fields) {
    fields("skeleton", m_skeleton);
    fields("color", m_color);
    fields("sortingOrder", m_sortingOrder);
}

void SkeletonAnimation::Build() {
    // Its own earlier figure, or the one that came with a clone.
    if (const Handle<Transform> old = GetTransform().Find(kFigureName)) old->Owner().DestroyNow();
    if (!m_skeleton) return;

    m_figure = SceneObject::Create(std::string(kFigureName), GetTransform());
    // Kept inactive until `SetValid` at the end, so that the player has its clips by the time it
    // becomes active.
    m_figure->SetActive(false);
    int order = m_sortingOrder;
    for (const Skeleton2D::Bone& bone : m_skeleton->bones) {
        // Without a slash, `rfind` gives `npos`, and adding 1 wraps it to 0, so the whole path is
        // the name.
        const auto object = SceneObject::Create(bone.path.substr(bone.path.rfind('/') + 1),
                                                m_figure->GetTransform().Find(ParentOf(bone.path)));
        object->SetLayer(Owner().Layer());
        object->GetTransform().SetLocalPose({bone.position, 0}, Math::FromEuler(0, 0, bone.rotation), {bone.scale, 1});
        if (!bone.sprite) continue;
        const auto renderer = object->AddComponent<SpriteRenderer>();
        renderer->SetSprite(bone.sprite);
        renderer->SetColor(bone.color);
        // Only bones with a sprite use up an order: from 5, three pictures get 5, 6 and 7 however
        // many bare joints lie between them.
        renderer->SetSortingOrder(order++);
    }
    const auto player = m_figure->AddComponent<AnimationPlayer>();
    player->SetClips(m_skeleton->animations);
    player->completed.Add(this, [this] { completed.Raise(); });
    SetColor(m_color);
    SetValid(m_isValid);
}

}  // namespace Engine
