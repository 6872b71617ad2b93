#pragma once

#include <memory>

#include "engine/base/Color.h"
#include "engine/base/Object.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Material;
class SceneObject;
}  // namespace Engine

namespace GameFramework {

/// One object whose material colour and colour intensity swing from a source value to a target value and back, over
/// and over. It pulses the object's own copy of the material, so neighbours that share it are left alone. Made by
/// scripts, alone or through BreathingColorManager; main thread only.
class BreathingColor : public Engine::Object {
public:
    static constexpr std::string_view COLOR_PROP_NAME = "_Color";
    static constexpr std::string_view COLOR_INTENSITY_PROP_NAME = "_ColorIntensity";

    explicit BreathingColor(int id) : m_ID(id) {}

    /// Takes the first renderer on the object or its active descendants, and starts the swing from its values.
    void Bind(Engine::Handle<Engine::SceneObject> target);
    /// Forgets the object without restoring its colour.
    void Unbind();
    /// Stops and writes back the values found when bound.
    void Reset();
    /// From phase 0; while playing it changes nothing.
    void Play();
    /// The last values written stay.
    void Stop() { m_IsPlaying = false; }
    /// One step by the frame's time.
    void Update();

    int ID() const { return m_ID; }
    Engine::Handle<Engine::SceneObject> Target() const { return m_GOTarget; }
    bool IsPlaying() const { return m_IsPlaying; }
    /// Radians of phase a second: a whole swing takes pi / speed seconds. One that is no number, or infinite, would
    /// leave the phase so for good; it is refused with a warning.
    float Speed() const { return m_Speed; }
    void SetSpeed(float speed);
    const Engine::Color& SourceColor() const { return m_SourceColor; }
    void SetSourceColor(const Engine::Color& color) { m_SourceColor = color; }
    float SourceColorIntensity() const { return m_SourceColorIntensity; }
    void SetSourceColorIntensity(float intensity) { m_SourceColorIntensity = intensity; }
    const Engine::Color& TargetColor() const { return m_TargetColor; }
    void SetTargetColor(const Engine::Color& color) { m_TargetColor = color; }
    float TargetColorIntensity() const { return m_TargetColorIntensity; }
    void SetTargetColorIntensity(float intensity) { m_TargetColorIntensity = intensity; }

    const std::shared_ptr<Engine::Material>& Material() const { return m_Mat; }

private:
    int m_ID;
    Engine::Handle<Engine::SceneObject> m_GOTarget;
    std::shared_ptr<Engine::Material> m_Mat;
    Engine::Color m_InitColor = Engine::Color::White();
    float m_InitColorIntensity = 0;
    bool m_HasColorProp = false;
    bool m_HasColorIntensityProp = false;
    bool m_IsPlaying = false;
    float m_Speed = 0;
    float m_CurrDeltaT = 0;
    Engine::Color m_CurrColor = Engine::Color::White();
    float m_CurrColorIntensity = 0;
    Engine::Color m_SourceColor = Engine::Color::White();
    float m_SourceColorIntensity = 0;
    Engine::Color m_TargetColor = Engine::Color::White();
    float m_TargetColorIntensity = 1;
};

}  // namespace GameFramework
