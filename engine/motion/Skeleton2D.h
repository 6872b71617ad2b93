#pragma once

#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/motion/AnimationClip.h"
#include "engine/scene/Component.h"

namespace Engine {

class Sprite;
class SpriteRenderer;

/// A flat figure of jointed pictures, and its movements. Authored as "NAME.skeleton"; see docs/motion.md.
class Skeleton2D : public DataAsset {
public:
    struct Bone {
        void Reflect(Fields& fields);

        /// What animations know it by, as "body/arm". Its parent is listed before it.
        std::string path;
        Vector2 position{};
        /// Degrees, anticlockwise.
        float rotation = 0;
        Vector2 scale{1};
        std::shared_ptr<Sprite> sprite;
        Color color{1, 1, 1, 1};
    };

    void Reflect(Fields& fields) override;
    void OnFieldsChanged() override;

    /// Later ones are drawn over earlier ones.
    std::vector<Bone> bones;
    std::vector<std::shared_ptr<AnimationClip>> animations;
};

/// Shows a skeleton in its object's xy plane, and plays its first animation whenever the object becomes active.
/// The bones are objects below the child "Skeleton".
class SkeletonAnimation : public Component {
public:
    const std::shared_ptr<Skeleton2D>& Skeleton() const { return m_skeleton; }
    void SetSkeleton(std::shared_ptr<Skeleton2D> skeleton);
    /// False when there is no such animation.
    bool Play(std::string_view animation);

    /// Tints every bone.
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color);
    /// While it isn't, it is neither moved nor drawn.
    bool IsValid() const { return m_isValid; }
    void SetValid(bool valid);

    void Reflect(Fields& fields) override;
    void OnFieldsChanged() override { SetColor(m_color); }
    void OnCreate() override { Build(); }
    void OnDestroy() override { Engine::Destroy(m_figure); }

    /// At the end of an animation, and of each of its loops.
    Event<> completed;

private:
    void Build();

    std::shared_ptr<Skeleton2D> m_skeleton;
    Color m_color{1, 1, 1, 1};
    int m_sortingOrder = 0;
    bool m_isValid = true;
    Handle<SceneObject> m_figure;
};

}  // namespace Engine
