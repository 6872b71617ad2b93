#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Lifetime.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Material;
class Renderer;
}  // namespace Engine

namespace GameFramework {

/// The glow of a building that the player picks: each material of a renderer that can glow gives way to a glowing
/// copy, one copy for each shared material, whose glow is tweened up; fading tweens it down and gives the renderer its
/// own materials back. The city controller holds it for its life; the renderers are the scene's.
class BuildingGlow {
public:
    using MaterialPointer = std::shared_ptr<Engine::Material>;

    /// Callbacks owned by the glow end with it.
    Engine::Lifetime::Watcher Watch() const { return m_lifetime.Watch(); }

    void LightUp(Engine::Renderer& renderer, float duration);
    void FadeOut(Engine::Handle<Engine::Renderer> renderer, float duration);
    /// The glowing copy of a shared material, or null while it has none.
    MaterialPointer CopyOf(const MaterialPointer& material) const;
    /// Forgets the tweens that have ended.
    void ForgetEndedTweens();
    /// Stops every tween and forgets the copies and the materials they replaced.
    void Clear();

    /// One of the glowing copies.
    bool IsCopy(const MaterialPointer& material) const;

private:
    /// Gives a renderer whose fade has ended its own materials back, and forgets them.
    void Restore(const Engine::Handle<Engine::Renderer>& renderer);
    MaterialPointer GetHightLightMat(const MaterialPointer& material);

    /// One glowing copy of each shared material, and the materials that the copies replaced.
    std::unordered_map<MaterialPointer, MaterialPointer> mDicHightLightMats;
    /// The materials of each renderer that glows, until its fade has ended.
    std::unordered_map<Engine::Handle<Engine::Renderer>, std::vector<MaterialPointer>> dicMRMat;
    /// Counts each renderer's light-ups: a fade gives the renderer its own materials back only if it has not been lit
    /// again since the fade began.
    std::unordered_map<Engine::Handle<Engine::Renderer>, int> m_lightUps;
    std::vector<int> m_tweenHighLightIdList;
    Engine::Lifetime m_lifetime;
};

}  // namespace GameFramework
