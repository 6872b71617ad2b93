#pragma once

#include <optional>
#include <string>
#include <vector>

#include "client/sprites/flipbook/SpriteAnimation.h"
#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Camera;
class Material;
}  // namespace Engine

namespace GameFramework {

class SpriteAnimationManager;

/// A world unit drawn as two flip-books of one animation in one of eight directions: a base layer, and a tinted one
/// over it. Its owner calls `Play` whenever the unit's animation changes; both layers stop when it goes. Each layer
/// follows the unit, and one whose atlas is still being read for another read plays once the atlas has come. The layers
/// are not the unit's children: they are drawn only while the unit is shown, and keep their time while it is hidden.
class WorldSpriteAnimator : public Engine::ScriptComponent {
public:
    /// Diagonals of the screen plane.
    static const Engine::Vector3 LEFT_DOWN, RIGHT_DOWN, LEFT_UP, RIGHT_UP;

    /// The same animation again changes nothing, whatever the facing; only x and z of the facing count. Told before its
    /// object was first shown, it plays once the object is shown.
    void Play(const std::string& animationName, const Engine::Vector3& facing);
    /// 1 right-down, 2 down, 3 left-down and so round to 8 right; 0 for no facing. Renumbered when the settings say.
    int GetDirectionIndex() const;

    void Reflect(Engine::Fields& fields) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnDestroy() override;

    std::optional<std::vector<int>> REAL_INDICES;
    float DEGREE_THRESHOLD = 25;
    float COS_THRESHOLD = 0.9063078f;
    float FrameTime = SpriteAnimation::kFrameTime;
    Engine::Color ExtraColor{1, 0, 0, 1};
    std::shared_ptr<Engine::Material> SharedMaterial;
    std::shared_ptr<Engine::Material> ExtraSharedMaterial;
    std::string _altas;
    std::string _extraAltas;

    const std::shared_ptr<SpriteAnimation>& BaseLayer() const { return _anim0; }
    const std::shared_ptr<SpriteAnimation>& ExtraLayer() const { return _anim1; }

private:
    /// Plays the animation and facing last given.
    void PlayStored();
    void DoPlayAnimation();
    void Stop();
    /// Draws the layers or not; drawn, they are put where the unit is.
    void ShowLayers(bool shown);
    void FollowUnit();

    Engine::Handle<SpriteAnimationManager> _animationManager;
    std::shared_ptr<SpriteAnimation> _anim0;
    std::shared_ptr<SpriteAnimation> _anim1;
    int _directionNum = 0;
    Engine::Vector3 direction{};
    std::string _animName;
    std::string _sb;
    Engine::Handle<Engine::Camera> _cam;
    /// A layer's atlas was still being read when it was to play.
    bool m_waitingForFrames = false;
};

}  // namespace GameFramework
