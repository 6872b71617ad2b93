/*
 * Keeps one mapping for each listener index: a sound object, the components that can steer it and
 * the emitters routed to it. Init builds the mappings and has to run first, as lookups before it
 * find nothing. After that, emitters and listener components may come in either order, because an
 * emitter is noted even while its index has no component and is connected when one arrives.
 * UpdateListenerPositions moves each sound object to its leading component.
 */
#include "client/audio/ListenerManager.h"

#include <unordered_set>

#include "client/audio/GlobalAudioEmitter.h"
#include "client/audio/MvEngineHelper.h"
#include "client/audio/SoundHost.h"
#include "client/audio/components/AudioListener3D.h"
#include "client/framework/boot/Singleton.h"
#include "engine/base/Text.h"

namespace Melvane::ListenerManager {
namespace {

using Components::AudioListener3D;
using Engine::Handle;

// Together with the default listener this gives indices 0 to 254, which all fit the uint8_t that
// SetListenerVolume takes.
constexpr int kMaxAlternativeListeners = 254;

struct ListenerMapping {
    AudioObject ListenerObject;
    Engine::SoundObjectId ID = 0;
    /// The last one leads.
    std::vector<Handle<AudioListener3D>> Listeners;
    // Kept even while the mapping has no component, so that AssignAudioListener knows whom to
    // connect.
    std::unordered_set<AudioObject> Emitters;

    // With A and then B assigned, B leads; when B is removed, A leads again.
    Handle<AudioListener3D> Leader() const { return Listeners.empty() ? nullptr : Listeners.back(); }
};

struct State : GameFramework::Singleton<State> {
    std::vector<ListenerMapping> listenerMappings;
};

std::vector<ListenerMapping>& Mappings() {
    return State::Instance().listenerMappings;
}

/// Null before start-up, and after a log line for an index that doesn't exist.
ListenerMapping* MappingAt(std::string_view indexText, const AudioObject& asker) {
    if (Mappings().empty()) return nullptr;
    const auto index = Engine::Text::Parse<size_t>(indexText);
    // Text that isn't a number is treated like an index out of range: with 3 mappings, "2" is
    // found, while "3" and "x" are logged.
    if (index && *index < Mappings().size()) return &Mappings()[*index];
    MvEngineHelper::DebugToProfiler(Severity::Error, AudioObjectType::Listener, AudioTriggerSource::Code,
                                    AudioAction::Register, indexText, asker, "Listener index out of range");
    return nullptr;
}

// The pointers lead into the vector of mappings and are good only until Init builds it anew.
std::vector<ListenerMapping*> MappingsAt(std::string_view indices, const AudioObject& asker) {
    std::vector<ListenerMapping*> mappings;
    for (const std::string& index : Engine::Text::Split(indices, ',')) {
        if (ListenerMapping* mapping = MappingAt(index, asker)) mappings.push_back(mapping);
    }
    return mappings;
}

}  // namespace

// Can be called again: the old sound objects are unregistered, and the emitters and components
// noted in the old mappings are forgotten. A count of 2 makes indices 0, 1 and 2, and a negative
// count makes just the default. The global object must exist by now, as its transform is used for
// each listener.
void Init(int alternativeListenersCount) {
    for (const ListenerMapping& mapping : Mappings()) Sound().UnregisterObject(mapping.ID);
    Mappings().clear();
    for (int index = 0; index <= std::clamp(alternativeListenersCount, 0, kMaxAlternativeListeners); ++index) {
        const std::string name = index == 0 ? "Default 3D Listener" : fmt::format("Alternative Listener #{}", index);
        const AudioObject object =
            Engine::SceneObject::Create(name, GlobalAudioEmitter::GlobalObject()->GetTransform());
        Sound().RegisterObject(SoundId(object));
        Mappings().push_back({object, SoundId(object), {}, {}});
    }
}

void AssignAudioListener(AudioListener3D& listener) {
    ListenerMapping* mapping = MappingAt(std::to_string(listener.Index), listener.Owner());
    if (!mapping) return;
    // Only the step from no component to the first one needs new routes. A further component just
    // takes the lead on the same sound object.
    if (mapping->Listeners.empty()) {
        for (const AudioObject& emitter : mapping->Emitters) Sound().AddListener(SoundId(emitter), mapping->ID);
    }
    mapping->Listeners.push_back(listener);
}

void RemoveAudioListener(AudioListener3D& listener) {
    for (ListenerMapping& mapping : Mappings()) {
        // Being empty isn't enough: the mapping must have lost its last component in this very
        // call, or alternatives that were empty before would have their routes removed again each
        // time.
        const bool wasLast = std::erase(mapping.Listeners, Handle(listener)) > 0 && mapping.Listeners.empty();
        if (!wasLast || &mapping == &Mappings().front()) continue;
        for (const AudioObject& emitter : mapping.Emitters) Sound().RemoveListener(SoundId(emitter), mapping.ID);
    }
}

// With two mappings, "0,2" logs the 2 and routes the emitter to index 0 alone. If no index exists,
// an empty list is still sent.
void AssignEmitterToListeners(const AudioObject& emitter, bool is3D, std::string_view listenerIndices) {
    if (!is3D) {
        Sound().AddListener(SoundId(emitter), SoundId(GlobalAudioEmitter::GlobalObject()));
        return;
    }
    std::vector<Engine::SoundObjectId> ids;
    for (ListenerMapping* mapping : MappingsAt(listenerIndices, emitter)) {
        mapping->Emitters.insert(emitter);
        ids.push_back(mapping->ID);
    }
    Sound().SetListeners(SoundId(emitter), ids);
}

// Changes only the notes kept here. Its callers unregister the object from the sound engine
// themselves.
void RemoveEmitterFromListeners(const AudioObject& emitter) {
    for (ListenerMapping& mapping : Mappings()) mapping.Emitters.erase(emitter);
}

std::vector<Handle<AudioListener3D>> GetListenersFromString(std::string_view listenerIndices) {
    std::vector<Handle<AudioListener3D>> leaders;
    // There is no asker, so the log line for a bad index names no object.
    for (const ListenerMapping* mapping : MappingsAt(listenerIndices, nullptr)) {
        if (const auto leader = mapping->Leader()) leaders.push_back(leader);
    }
    return leaders;
}

// A mapping without a leader is skipped, so its sound object stays at the last pose it was sent.
void UpdateListenerPositions() {
    for (const ListenerMapping& mapping : Mappings()) {
        if (const auto leader = mapping.Leader())
            Sound().SetPosition(mapping.ID, {leader->Position(), leader->GetForward(), leader->GetUp()});
    }
}

void SetListenerVolume(const AudioObject& emitter, uint8_t listenerIndex, float volume) {
    if (const ListenerMapping* mapping = MappingAt(std::to_string(listenerIndex), emitter)) {
        Sound().SetListenerVolume(SoundId(emitter), mapping->ID, volume);
    }
}

Engine::Vector3 DefaultListenerPosition() {
    // Before Init there is no front mapping to ask, so the empty case is tested first.
    const Handle<AudioListener3D> leader = Mappings().empty() ? nullptr : Mappings().front().Leader();
    return leader ? leader->Position() : Engine::Vector3();
}

}  // namespace Melvane::ListenerManager
