#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "client/audio/AudioManager.h"

namespace Engine {
class Fields;
}

// How templates and data assets name the things of the sound project. An invalid reference does nothing, silently.
namespace Melvane {

enum class AudioEventAction { Play, Stop };
inline constexpr std::string_view kAudioEventActionNames = "Play Stop";

/// An event's name tells its channel.
enum class AudioChannel { Music, Voice, Sound };
AudioChannel ChannelOf(std::string_view eventName);
/// The name of a sound effect, or of its variant for the player's own emitters.
std::string SoundVariant(std::string_view eventName, bool playerControl);

struct AudioBaseType {
    using Guid = std::array<uint8_t, 16>;

    AudioBaseType() = default;
    AudioBaseType(const AudioBaseType&) = default;
    AudioBaseType& operator=(const AudioBaseType&) = default;
    virtual ~AudioBaseType() = default;

    virtual bool Equals(const AudioBaseType& other) const { return ID == other.ID && name == other.name; }
    virtual bool IsValid() const { return ID != 0 && !name.empty(); }
    void SetupReference(std::string objectName, int id, const Guid& guid = {});
    void Reflect(Engine::Fields& fields);

    /// For the editing tools.
    Guid valueGuid{};
    /// Calls go by name, so but for an auxiliary bus any number other than 0 will do.
    int ID = 0;
    std::string name;
};

/// A state or a switch, with its group.
struct AudioBaseGroupType : AudioBaseType {
    bool Equals(const AudioBaseType& other) const override;
    bool IsValid() const override { return AudioBaseType::IsValid() && groupID != 0; }
    std::string FullName() const { return groupName + "/" + name; }
    void SetupGroupReference(std::string objectGroupName, int id, const Guid& guid = {});
    void Reflect(Engine::Fields& fields);

    Guid groupGuid{};
    int groupID = 0;
    std::string groupName;
};

struct AudioEventRef : AudioBaseType {
    void Post(AudioObject soundSource, AudioTriggerSource trigger = AudioManager::kCode,
              bool playerControl = false) const;
    /// Music is not stopped this way.
    void Stop(AudioObject soundSource, float fadeOutTime = AudioManager::kDefaultFade,
              AudioTriggerSource trigger = AudioManager::kCode, bool playerControl = false) const;

    /// Shared by plain copies, which stand for the same reference. Each one read from a template has its own.
    uint64_t Identity() const { return m_identity; }

private:
    static inline uint64_t s_lastIdentity = 0;
    uint64_t m_identity = ++s_lastIdentity;
};

struct AudioEventRefExt : AudioEventRef {
    bool Equals(const AudioBaseType& other) const override;
    /// Stops it with its own fade, if `StopOnDisable` says so.
    void StopIfAsked(AudioObject soundSource, AudioTriggerSource trigger, bool playerControl = false) const;
    void Reflect(Engine::Fields& fields);

    bool StopOnDisable = false;
    float FadeOutTime = AudioManager::kDefaultFade;
};

struct AuxBusRef : AudioBaseType {};

struct AuxBusRefExt : AuxBusRef {
    bool Equals(const AudioBaseType& other) const override;
    /// Opens and closes a send for every emitter that uses the listener's environment.
    void Set() const;
    void Reset() const;
    void Reflect(Engine::Fields& fields);

    float SendAmount = 1;
};

struct BankRef : AudioBaseType {
    virtual void Load(AudioObject source, AudioTriggerSource trigger = AudioManager::kCode) const;
    virtual void Unload(AudioObject source, AudioTriggerSource trigger = AudioManager::kCode) const;
};

struct BankRefExt : BankRef {
    bool Equals(const AudioBaseType& other) const override;
    void Load(AudioObject source, AudioTriggerSource trigger = AudioManager::kCode) const override;
    void Unload(AudioObject source, AudioTriggerSource trigger = AudioManager::kCode) const override;
    void Reflect(Engine::Fields& fields);

    /// Not posted when the bank was loaded already, nor when it is no longer loaded once the load has been reported,
    /// nor when every source that took it through this reference has let go of it meanwhile or is gone. Otherwise
    /// posted once, from the first source that still holds it.
    std::vector<AudioEventRef> LoadFinishEvents;
    bool UnloadOnDisable = true;
    bool UseCounter = true;

private:
    struct Hold {
        AudioObject source;
        bool hadSource = false;
        bool Gone() const { return hadSource && !source; }
    };
    /// The sources that hold the bank through this reference, in the order they took it: several share a trigger.
    /// Copies share the list; it ends with the last of them.
    std::shared_ptr<std::vector<Hold>> m_holds = std::make_shared<std::vector<Hold>>();
};

struct RTPCRef : AudioBaseType {
    void SetValue(float value, AudioObject object, AudioTriggerSource trigger = AudioManager::kCode) const;
};

struct StateRef : AudioBaseGroupType {
    void SetValue(AudioObject source, AudioTriggerSource trigger = AudioManager::kCode) const;
};

struct StateRefExt : StateRef {
    bool Equals(const AudioBaseType& other) const override;
    /// Takes the group back to its previous state.
    void Reset(AudioObject source, AudioTriggerSource trigger = AudioManager::kCode) const;
    void Reflect(Engine::Fields& fields);

    bool ResetOnDisable = true;
};

struct SwitchRef : AudioBaseGroupType {
    void SetValue(AudioObject object, AudioTriggerSource trigger = AudioManager::kCode) const;
};

struct TriggerRef : AudioBaseType {
    void Post(AudioObject object, AudioTriggerSource trigger = AudioManager::kCode) const;
};

/// Whether any reference in these lists is valid.
bool AnyValid(const auto&... lists) {
    return (std::ranges::any_of(lists, &AudioBaseType::IsValid) || ...);
}

}  // namespace Melvane
