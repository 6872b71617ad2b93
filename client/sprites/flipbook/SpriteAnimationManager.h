#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/framework/boot/Manager.h"
#include "client/sprites/flipbook/SpriteAnimation.h"
#include "engine/base/Math.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Camera;
}

namespace GameFramework {

/// Plays flip-books on single sprite renderers, for the whole client (framework slot 8). A frame is drawn only while
/// its renderer is in view of the main camera, but unseen ones keep their time. A manager like the others, it takes
/// part in the framework's fan-outs, though none of its hooks has anything to do.
class SpriteAnimationManager : public Manager {
public:
    using SpriteAnimationPointer = std::shared_ptr<SpriteAnimation>;

    /// None when the atlas lacks the animation. Shows frame 1 at once, facing the way the camera looks.
    SpriteAnimationPointer PlayAnimation(const std::string& atlas, const std::string& animation, int loop,
                                         const Engine::Vector3& position);
    /// Does nothing for one that is not playing. Takes the same time however many play.
    void StopAnimation(const SpriteAnimationPointer& animation);
    /// Also destroys every pool.
    void StopAllAnimations();

    /// Where the pools keep their objects; made on the first frame, or when a pool needs it.
    Engine::Transform& RootNode();
    /// In the order they were played.
    const std::vector<SpriteAnimationPointer>& Playing() {
        CloseGaps();
        return m_animations;
    }

    void OnUpdate() override;
    void OnDestroy() override { StopAllAnimations(); }

private:
    /// Takes the stopped animations' places out of the list, keeping the order of the others.
    void CloseGaps();
    /// One frame's step of one animation: its next picture when its frame time has passed, or its end.
    void Advance(const SpriteAnimationPointer& animation, float seconds);

    /// A stopped animation leaves an empty place, closed once for all of them at the next frame, so that a crowd
    /// that stops in one frame does not move the list up for each.
    std::vector<SpriteAnimationPointer> m_animations;
    size_t m_gaps = 0;
    bool m_stepping = false;
    Engine::Handle<Engine::Camera> m_mainCamera;
    Engine::Handle<Engine::SceneObject> m_rootNodeTrans;
};

}  // namespace GameFramework
