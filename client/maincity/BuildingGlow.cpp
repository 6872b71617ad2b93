#include "client/maincity/BuildingGlow.h"

#include <algorithm>
#include <utility>

#include "client/framework/events/Action.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"
#include "engine/motion/Tween.h"

namespace GameFramework {

using Engine::Material;
using Engine::Tween;
namespace Tweens = Engine::Tweens;

namespace {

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

/// A material that glows above its rest fades from where it stands to its rest; one at rest has nothing to fade.
Tween* TweenOwnGlow(const std::shared_ptr<Material>& material, float duration) {
    const Glow* glow = GlowOf(*material);
    if (!glow) return nullptr;
    const float from = material->GetFloat(glow->property);
    if (from == glow->off) return nullptr;
    return &Tweens::Value(nullptr, duration, from, glow->off,
                          [material, glow](float value) { material->SetFloat(glow->property, value); });
}

}  // namespace

bool BuildingGlow::IsCopy(const MaterialPointer& material) const {
    return std::ranges::any_of(mDicHightLightMats, [&](const auto& entry) { return entry.second == material; });
}

BuildingGlow::MaterialPointer BuildingGlow::GetHightLightMat(const MaterialPointer& material) {
    // A renderer lit again before its fade ended still holds the copy, which is then its own glowing copy.
    if (IsCopy(material)) return material;
    MaterialPointer& copy = mDicHightLightMats[material];
    if (!copy) copy = material->Clone();
    return copy;
}

BuildingGlow::MaterialPointer BuildingGlow::CopyOf(const MaterialPointer& material) const {
    const auto copy = mDicHightLightMats.find(material);
    return copy == mDicHightLightMats.end() ? nullptr : copy->second;
}

void BuildingGlow::LightUp(Engine::Renderer& renderer, float duration) {
    std::vector<MaterialPointer> materials = renderer.SharedMaterials();
    // Its own, unless it still shows copies, lit again before its fade ended: what the scripts gave it since an earlier
    // glow is what the fade gives back.
    if (std::ranges::none_of(materials, [this](const MaterialPointer& material) { return IsCopy(material); }))
        dicMRMat.insert_or_assign(renderer, materials);
    ++m_lightUps[renderer];
    for (MaterialPointer& material : materials) {
        if (!material || !GlowOf(*material)) continue;
        material = GetHightLightMat(material);
        m_tweenHighLightIdList.push_back(TweenGlow(material, true, duration).Id());
    }
    renderer.SetSharedMaterials(std::move(materials));
}

void BuildingGlow::FadeOut(Engine::Handle<Engine::Renderer> renderer, float duration) {
    const auto saved = dicMRMat.find(renderer);
    if (saved == dicMRMat.end()) return;
    const Action restore(this, [this, renderer, lightUps = m_lightUps[renderer]] {
        if (m_lightUps[renderer] == lightUps) Restore(renderer);
    });
    // Only what glows fades. A renderer that holds none of it (never lit, or its fade is over) has its own materials,
    // which others share: faded, they would flare up on every building that draws with them.
    bool fades = false;
    const std::vector<MaterialPointer>& materials = renderer->SharedMaterials();
    for (size_t slot = 0; slot < materials.size(); ++slot) {
        const MaterialPointer& material = materials[slot];
        if (!material) continue;
        Tween* tween = nullptr;
        if (IsCopy(material)) {
            tween = &TweenGlow(material, false, duration);
        } else if (slot >= saved->second.size() || material != saved->second[slot]) {
            // A copy that the scripts had the renderer make of its glowing one, to breathe or to take a texture of its
            // own: it glows as the copy did when it was made, and fades from there.
            tween = TweenOwnGlow(material, duration);
        }
        if (!tween) continue;
        m_tweenHighLightIdList.push_back(tween->OnComplete(restore).Id());
        fades = true;
    }
    if (!fades) Restore(renderer);
}

void BuildingGlow::Restore(const Engine::Handle<Engine::Renderer>& renderer) {
    const auto saved = dicMRMat.find(renderer);
    if (saved == dicMRMat.end()) return;
    // The renderer's own come back where its glowing copies stand; what the scripts gave it while it glowed stays.
    if (renderer) {
        std::vector<MaterialPointer> materials = renderer->SharedMaterials();
        for (size_t slot = 0; slot < materials.size() && slot < saved->second.size(); ++slot) {
            if (IsCopy(materials[slot])) materials[slot] = saved->second[slot];
        }
        renderer->SetSharedMaterials(std::move(materials));
    }
    dicMRMat.erase(saved);
}

void BuildingGlow::ForgetEndedTweens() {
    std::erase_if(m_tweenHighLightIdList, [](int id) { return !Tweens::Find(id); });
}

void BuildingGlow::Clear() {
    for (const int tween : std::exchange(m_tweenHighLightIdList, {})) Tweens::Stop(tween);
    mDicHightLightMats.clear();
    dicMRMat.clear();
    m_lightUps.clear();
}

}  // namespace GameFramework
