#pragma once

#include "client/audio/components/MvPhysicsHandler.h"

namespace Melvane::Components {

/// Every frame, every fourth, every ninth, or once when the emitter is registered.
enum class UpdateFrequency { High, Mid, Low, Never };
/// `AutoDetect` is the emitter's own environment if its object has a collider, else the global one.
enum class EnvironmentSource { AutoDetect, Global, EmitterObject };

/// Makes its object one that sounds can play on, from its creation to its destruction, enabled or not.
class AudioEmitter3D : public MvPhysicsHandler {
public:
    Engine::Vector3 Position() const;
    /// Whether it plays the player's variants of its sounds; see `EmitterManager::SetPlayer`.
    bool UnderPlayerControl() const { return m_underPlayerControl; }
    void SetUnderPlayerControl(bool underPlayerControl) { m_underPlayerControl = underPlayerControl; }

    /// Once a frame; it sends the position as often as `UpdateFrequency` says, and at the first call whatever it says.
    void UpdatePosition();
    virtual void SetObjectPosition();
    /// Before registration, for subclasses to force their settings.
    virtual void Init() {}
    virtual std::vector<AudioEventRef> GetEvents() const { return {}; }

    void Reflect(Engine::Fields& fields) override;
    void OnCreate() override;
    void OnDestroy() override;
    void HandleDisableEvent() override;

    /// In fact on being disabled, every sound on the object stops.
    bool StopOnDestroy = true;
    /// Without this its sounds have no place.
    bool IsUpdatePosition = true;
    Components::UpdateFrequency UpdateFrequency = Components::UpdateFrequency::High;
    /// Turned with the object, but not scaled.
    Engine::Vector3 PositionOffset{};
    /// Who hears it; see `ListenerManager`.
    std::string Listeners = "0";
    bool IsEnvironmentAware = false;
    Components::EnvironmentSource EnvironmentSource = Components::EnvironmentSource::AutoDetect;

protected:
    static std::vector<AudioEventRef> Joined(const auto& first, const auto& second) {
        std::vector<AudioEventRef> events(first.begin(), first.end());
        events.insert(events.end(), second.begin(), second.end());
        return events;
    }

private:
    bool RegisterToSonor() const { return IsUpdatePosition || IsEnvironmentAware || StopOnDestroy; }

    bool m_underPlayerControl = false;
    bool m_registeredToSonor = false;
    uint8_t m_frameCounter = 0;
    bool m_hasSentPosition = false;
    uint32_t m_sentVersion = 0;
    Engine::Vector3 m_sentOffset{};
};

}  // namespace Melvane::Components
