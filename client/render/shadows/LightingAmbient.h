#pragma once

#include <memory>
#include <string_view>

#include "engine/base/Color.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class ReflectionProbe;
class Texture;
}  // namespace Engine

namespace GameFramework {

/// The ambient colour of a lit set, published as "_AmbienceColor" on its first frame; also gives a reflection probe
/// without a baked picture a fallback cube map.
class LightingAmbient : public Engine::ScriptComponent {
public:
    void Reflect(Engine::Fields& fields) override;
    void OnStart() override;
    void OnEnable() override;
    /// An HTML colour, "#RGB" to "#RRGGBBAA" or a name; a text that is none changes nothing. Published later.
    void SetAmbientColor(std::string_view text);

    Engine::Color m_LightingAmbient{0.4044f, 0.4564f, 0.5f, 1};
    Engine::Handle<Engine::ReflectionProbe> m_RefProbe;
    std::shared_ptr<Engine::Texture> refMap;
};

}  // namespace GameFramework
