#pragma once

#include "client/audio/components/MvComponent.h"
#include "engine/physics/ContactListener.h"

namespace Melvane::Components {

/// A trigger volume that gives a reverb to the emitters inside it that use their own environment.
class ReverbZone : public MvComponent, public Engine::ContactListener {
public:
    Engine::Handle<Engine::Collider> Collider() const { return m_collider; }
    float GetAuxSendValueForPosition(const Engine::Vector3& /*position*/) const { return AuxBus.SendAmount; }

    void Reflect(Engine::Fields& fields) override;
    bool IsValid() const override { return AuxBus.IsValid(); }
    void OnCreate() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    /// Once it applies, no further zone does.
    bool ExcludeOthers = false;
    /// It applies only where no other zone does.
    bool IsDefault = false;
    AuxBusRefExt AuxBus;
    /// Lower comes first.
    uint8_t Priority = 0;

private:
    void Log(AudioAction action, const std::string& message);

    Engine::Handle<Engine::Collider> m_collider;
};

/// Negative when `a` comes first. Two zones never compare equal: of the same priority, `a` comes second.
struct ReverbZonePriorityCompare {
    virtual ~ReverbZonePriorityCompare() = default;
    virtual int Compare(const ReverbZone& a, const ReverbZone& b) const;
};

/// The order of selection: zones that exclude others, then ordinary ones, then defaults; each by priority.
struct ReverbZoneCompareAlgorithm : ReverbZonePriorityCompare {
    int Compare(const ReverbZone& a, const ReverbZone& b) const override;
};

}  // namespace Melvane::Components
