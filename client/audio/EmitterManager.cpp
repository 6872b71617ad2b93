/*
 * Mirrors the emitters of the scene in the sound engine, with all its tables in one singleton.
 * Registering an emitter's object lists it for position updates, routes it to listeners and picks
 * where its reverb comes from; unregistering takes it out of those tables again. RefreshPositions
 * and RefreshEnvironments walk the tables and push poses and reverb sends to the engine. Emitters
 * in multi-position mode go another way: one shared object for each event reference sounds for
 * them, and it is sent the array of their poses. The global sends are kept once and pushed to the
 * objects that use them.
 */
#include "client/audio/EmitterManager.h"

#include <unordered_map>
#include <unordered_set>

#include "client/audio/AudioInitSettings.h"
#include "client/audio/ListenerManager.h"
#include "client/audio/MultiPositionEmitter.h"
#include "client/audio/MvEngineHelper.h"
#include "client/audio/SoundHost.h"
#include "client/audio/SpatialAudioManager.h"
#include "client/audio/components/AudioObjectEnvironmentData.h"
#include "client/audio/components/EmitterSound.h"
#include "client/framework/boot/Singleton.h"
#include "engine/physics/Collider.h"

namespace Melvane::EmitterManager {
namespace {

using Components::AudioEmitter3D;
using Components::EnvironmentSource;
using Engine::Handle;
using Engine::SoundResult;

struct State : GameFramework::Singleton<State> {
    AudioObject player;
    /// In the order they came; one that goes leaves an empty place, closed for all of them at the next pass, so that a
    /// crowd's emitters that come and go together cost no reading of all the others for each.
    std::vector<Handle<AudioEmitter3D>> positionObjects;
    /// The places in `positionObjects`, by the emitter's entity.
    std::unordered_map<uint64_t, size_t> positionSlots;
    // Counts the places that TakePositionObject emptied. An emitter destroyed without being
    // unregistered isn't counted, so its dead handle stays until a counted gap brings on the next
    // closing, and every walk over the list has to check for null.
    size_t positionGaps = 0;
    /// Those that send their position only once, registered since the last pass, with the version of their pose then.
    /// Whoever made them puts them in place afterwards, and they send it again if so.
    std::vector<std::pair<Handle<AudioEmitter3D>, uint32_t>> placedOnce;
    /// By the identity of the event reference.
    std::unordered_map<uint64_t, Handle<MultiPositionEmitter>> multiPositionEvents;
    // Holds the shared multi-position objects too, not just the objects of single emitters.
    std::unordered_set<AudioObject> registeredObjects;
    // An entry here is what makes an object answer true to IsEnvironmentAware and lets reverb
    // zones act on it.
    std::unordered_map<AudioObject, Components::AudioObjectEnvironmentData> environmentObjectsByObject;
    // These get the front part of `activeSends` whenever RefreshGlobalAuxSends runs.
    std::unordered_set<AudioObject> environmentObjectsGlobal;
    /// Oldest first.
    std::vector<Engine::AuxSend> activeSends;
};

State& Registry() {
    return State::Instance();
}

void LogRefusal(AudioAction action, const AudioObject& object, std::string_view message) {
    MvEngineHelper::DebugToProfiler(Severity::Error, AudioObjectType::Emitter, AudioTriggerSource::Code, action, "",
                                    object, message);
}

// Empties the place instead of erasing it, since erasing would shift the later emitters and make
// their entries in `positionSlots` wrong. With A, B and C in places 0, 1 and 2, taking B leaves A,
// null, C, and C is still found at 2. An emitter that isn't listed is passed over.
void TakePositionObject(const AudioEmitter3D& emitter) {
    State& registry = Registry();
    const auto slot = registry.positionSlots.find(emitter.Id().Key());
    if (slot == registry.positionSlots.end()) return;
    registry.positionObjects[slot->second] = nullptr;
    registry.positionSlots.erase(slot);
    ++registry.positionGaps;
}

// Packs the list and then numbers it afresh, because each emitter behind a gap has moved: A, null,
// C becomes A, C, and C goes from place 2 to 1. It must not run while something iterates over
// `positionObjects`.
void ClosePositionGaps() {
    State& registry = Registry();
    if (registry.positionGaps == 0) return;
    registry.positionGaps = 0;
    // Those destroyed without a word go too.
    std::erase_if(registry.positionObjects, [](const Handle<AudioEmitter3D>& emitter) { return !emitter; });
    registry.positionSlots.clear();
    for (size_t slot = 0; slot < registry.positionObjects.size(); ++slot)
        registry.positionSlots.emplace(registry.positionObjects[slot].Id().Key(), slot);
}

// AutoDetect without a collider ends up with the global sends, as reverb zones find an object only
// through the owner of a collider.
void ChooseEnvironment(const AudioEmitter3D& emitter) {
    const bool detected =
        emitter.EnvironmentSource == EnvironmentSource::AutoDetect && emitter.GetComponent<Engine::Collider>();
    const bool own = detected || emitter.EnvironmentSource == EnvironmentSource::EmitterObject;
    own ? UseEmitterEnvironment(emitter.Owner()) : UseListenerEnvironment(emitter.Owner());
}

// Null tells the callers that the event has no shared emitter: one of them then makes it, the
// others pass over the event or answer with nothing.
Handle<MultiPositionEmitter> SharedEmitterOf(const AudioEventRef& event) {
    const auto found = Registry().multiPositionEvents.find(event.Identity());
    return found == Registry().multiPositionEvents.end() ? nullptr : found->second;
}

// MultiPositionEmitter::OnCreate registers the object with the sound engine, so here it is only
// entered in the tables. The listeners are those of the first emitter; emitters that join later
// add their position but don't change the routing.
Handle<MultiPositionEmitter> MakeSharedEmitter(const AudioEventRef& event, const Components::EmitterSound& first) {
    const AudioObject object = Engine::SceneObject::Create(event.name + "(MultiPos Emitter)");
    const auto shared = Registry().multiPositionEvents[event.Identity()] = object->AddComponent<MultiPositionEmitter>();
    Registry().registeredObjects.insert(object);
    // Left to the default listener, which never moves, it would be heard from the world's origin.
    ListenerManager::AssignEmitterToListeners(object, true, first.Listeners);
    return shared;
}

/// Whether an emitter beside the shared one posts its own sounds on their object, which must then stay registered.
bool OthersSoundFromTheObjectOf(const Components::EmitterSound& component) {
    for (const auto& emitter : component.GetComponents<AudioEmitter3D>()) {
        if (emitter.Get() == &component) continue;
        const auto* sound = dynamic_cast<const Components::EmitterSound*>(emitter.Get());
        // A plain emitter or an EmitterSound in another mode needs the object. One in
        // MultiPositionMode doesn't, as its sounds come from a shared object as well.
        if (!sound || sound->MultiPositionType != Components::MultiPositionType::MultiPositionMode) return true;
    }
    return false;
}

// Sends the whole array each time, so it has to be called after each change to `Emitters`. The
// cast carries the number of the mode over, so both enums must give the same mode the same number.
void SendPositions(const MultiPositionEmitter& shared, const Components::EmitterSound& component) {
    Sound().SetPositions(SoundId(shared.Owner()), BuildMultiDirectionArray(shared.Emitters),
                         static_cast<Engine::MultiPositionMode>(component.MultiPositionType));
}

// Null for an object without reverb zones of its own. The pointer stays valid while other entries
// come and go, until UnregisterAudioObject erases this one.
Components::AudioObjectEnvironmentData* EnvironmentOf(const AudioObject& object) {
    const auto found = Registry().environmentObjectsByObject.find(object);
    return found == Registry().environmentObjectsByObject.end() ? nullptr : &found->second;
}

// Only the oldest sends up to the limit go out. If the limit were 4 and 5 were active, the fifth
// would wait in the list until an older one is removed.
void SendGlobalAux(const AudioObject& object) {
    const std::span sends(Registry().activeSends);
    Sound().SetAuxSends(SoundId(object),
                        sends.first(std::min(sends.size(), SpatialAudioManager::MaxEnvironmentsLimit)));
}

}  // namespace

AudioObject Player() {
    return Registry().player;
}

void SetPlayer(AudioObject player) {
    if (player == Registry().player) return;
    Registry().player = player;
    // Clearing comes before setting, so that an emitter below both the old and the new player ends
    // up under control.
    for (const auto& emitter : Registry().positionObjects) {
        if (emitter) emitter->SetUnderPlayerControl(false);
    }
    if (!player) return;
    for (const auto& emitter : player->GetComponentsInChildren<AudioEmitter3D>()) emitter->SetUnderPlayerControl(true);
}

bool IsObjectRegistered(const AudioObject& object) {
    return Registry().registeredObjects.contains(object);
}

// True means that the object is registered on return, be it by this call or by an earlier one.
// False means that the audio layer isn't running or that the engine refused.
bool RegisterAudioObject(AudioEmitter3D& emitter) {
    if (const auto settings = AudioInitSettings::Instance(); settings->AutoInitialize) settings->Initialize(false);
    if (!AudioInitSettings::Initialized()) return false;

    const AudioObject object = emitter.Owner();
    if (IsObjectRegistered(object)) return true;
    // Nothing is entered in the tables before the engine has accepted the object, so a refused one
    // leaves no trace and can be tried again.
    if (Sound().RegisterObject(SoundId(object)) == SoundResult::Fail) {
        LogRefusal(AudioAction::Register, object, "SonorObj fails to register");
        return false;
    }
    Registry().registeredObjects.insert(object);
    // RegisterMultiPositionEmitter can drop an object from `registeredObjects` while its emitter
    // keeps its place in the position list, so an emitter that registers again may be listed
    // already.
    if (emitter.IsUpdatePosition && !Registry().positionSlots.contains(emitter.Id().Key())) AddPositionObject(emitter);
    // An emitter that doesn't update its position is routed as not 3D, and its listener indices
    // are then not read.
    ListenerManager::AssignEmitterToListeners(object, emitter.IsUpdatePosition, emitter.Listeners);
    if (emitter.IsEnvironmentAware) ChooseEnvironment(emitter);
    return true;
}

void UnregisterAudioObject(AudioEmitter3D& emitter) {
    if (!AudioInitSettings::Initialized()) return;
    const AudioObject object = emitter.Owner();
    // After a refusal the tables stay as they were, and the object still counts as registered.
    if (Sound().UnregisterObject(SoundId(object)) == SoundResult::Fail) {
        return LogRefusal(AudioAction::Unregister, object, "SonorObj fails to unregister");
    }
    Registry().registeredObjects.erase(object);
    TakePositionObject(emitter);
    Registry().environmentObjectsGlobal.erase(object);
    Registry().environmentObjectsByObject.erase(object);
    ListenerManager::RemoveEmitterFromListeners(object);
}

// An emitter with a frequency other than Never joins the list that each pass walks. The others are
// sent at once and noted with their pose version for a single check at the next pass.
void AddPositionObject(AudioEmitter3D& emitter) {
    if (emitter.UpdateFrequency != Components::UpdateFrequency::Never) {
        // The size is read before the push, so it is the very place that the emitter is about to
        // get. Empty places count: with 5 places, one of them empty, the new emitter gets place 5.
        State& registry = Registry();
        // One sent every frame is listed once.
        if (!registry.positionSlots.try_emplace(emitter.Id().Key(), registry.positionObjects.size()).second) return;
        return registry.positionObjects.push_back(emitter);
    }
    emitter.SetObjectPosition();
    Registry().placedOnce.emplace_back(emitter, emitter.GetTransform().Version());
}

// Closes the gaps before it starts to iterate, then settles those placed once. An emitter noted at
// version 3 and since moved to version 4 is sent again; one still at 3 is not.
void RefreshPositions() {
    ClosePositionGaps();
    for (const auto& emitter : Registry().positionObjects) {
        if (emitter) emitter->UpdatePosition();
    }
    if (Registry().placedOnce.empty()) return;
    for (const auto& [emitter, version] : Registry().placedOnce) {
        if (emitter && emitter->GetTransform().Version() != version) emitter->SetObjectPosition();
    }
    // Cleared whether or not a position was sent again, so a move after this pass is no longer
    // picked up from here.
    Registry().placedOnce.clear();
}

// Can run between two passes, when the list still has empty places, hence the check.
void StopAll3DSounds() {
    for (const auto& emitter : Registry().positionObjects) {
        if (emitter) Sound().StopAll(SoundId(emitter->Owner()));
    }
}

// Joins the component's object to the shared emitter of each of its events, so an emitter with two
// events stands in two shared lists. The first to come for an event brings the shared object into
// being.
void RegisterMultiPositionEmitter(Components::EmitterSound& component) {
    const AudioObject object = component.Owner();
    // Its sounds come from the shared object. Its own object goes, unless another emitter sounds from it; gone, it
    // is registered again by the next emitter put on it, and sounds posted on it come from the global object.
    if (!OthersSoundFromTheObjectOf(component)) {
        Sound().UnregisterObject(SoundId(object));
        Registry().registeredObjects.erase(object);
    }
    for (const AudioEventRef& event : component.AudioEvents) {
        auto shared = SharedEmitterOf(event);
        if (!shared) shared = MakeSharedEmitter(event, component);
        // An object is listed once however often it registers, so that the array doesn't hold the
        // same pose twice.
        if (std::ranges::count(shared->Emitters, object) == 0) shared->Emitters.push_back(object);
        SendPositions(*shared, component);
    }
}

// While other objects remain, the shared one plays on with the shorter array. When the last has
// gone, it is ended along with its sounds.
void UnregisterMultiPositionEmitter(Components::EmitterSound& component) {
    for (const AudioEventRef& event : component.AudioEvents) {
        const auto shared = SharedEmitterOf(event);
        if (!shared) continue;
        std::erase(shared->Emitters, AudioObject(component.Owner()));
        if (!shared->Emitters.empty()) {
            SendPositions(*shared, component);
            continue;
        }
        const AudioObject object = shared->Owner();
        // The sounds are stopped and the table entry is erased while the object still exists.
        // OnAllEmittersDisabled then destroys it, and the OnDestroy of its component unregisters
        // it from the engine and the listeners.
        Sound().StopAll(SoundId(object));
        Registry().registeredObjects.erase(object);
        shared->OnAllEmittersDisabled();
        Registry().multiPositionEvents.erase(event.Identity());
    }
}

// New objects are pushed at the back, so the front is the one that has been listed longest. With A
// and B registered in that order, B becomes the first once A has left.
bool IsFirstMultiPosEmitter(const AudioEventRef& audioEvent, const AudioObject& object) {
    const auto shared = SharedEmitterOf(audioEvent);
    return shared && !shared->Emitters.empty() && shared->Emitters.front() == object;
}

AudioObject GetActualMultiPosEmitter(const AudioEventRef& audioEvent) {
    const auto shared = SharedEmitterOf(audioEvent);
    return shared ? AudioObject(shared->Owner()) : nullptr;
}

// Destroyed objects are left out, so the result can be shorter than the input and its indices need
// not match.
std::vector<Engine::SoundPose> BuildMultiDirectionArray(std::span<const AudioObject> objects) {
    std::vector<Engine::SoundPose> poses;
    for (const AudioObject& object : objects) {
        if (object) poses.push_back(PoseOf(object->GetTransform(), object->GetTransform().Position()));
    }
    return poses;
}

// Calling it again for the same object keeps the zones gathered so far, since try_emplace leaves
// an existing entry alone.
void UseEmitterEnvironment(const AudioObject& object) {
    Registry().environmentObjectsByObject.try_emplace(object);
}

// An object that joins while sends are active gets them at once, without waiting for the next
// change to the list.
void UseListenerEnvironment(const AudioObject& object) {
    Registry().environmentObjectsGlobal.insert(object);
    if (!Registry().activeSends.empty()) SendGlobalAux(object);
}

// False for objects on the global sends, although they have reverb too.
bool IsEnvironmentAware(const AudioObject& object) {
    return EnvironmentOf(object) != nullptr;
}

// Looks up the owner of the collider, so the collider must sit on the same object as the emitter.
// Objects without zones of their own are passed over.
void EnterReverbZone(Engine::Collider& zoneCollider, Engine::Collider& objectCollider) {
    if (auto* environment = EnvironmentOf(objectCollider.Owner())) environment->AddReverbZone(zoneCollider);
}

void ExitReverbZone(Engine::Collider& zoneCollider, Engine::Collider& objectCollider) {
    if (auto* environment = EnvironmentOf(objectCollider.Owner()))
        environment->RemoveReverbZone(zoneCollider, objectCollider);
}

void RefreshEnvironments() {
    for (auto& [object, environment] : Registry().environmentObjectsByObject) {
        if (object) environment.UpdateAuxSend(object, object->GetTransform().Position());
    }
}

// A bus that is already active keeps its first amount: added at 0.5 and again at 0.8, it stays at
// 0.5. Requests aren't counted, so a single removal takes the bus out however often it was added.
void AddAuxBus(const AuxBusRefExt& bus) {
    auto& sends = Registry().activeSends;
    if (std::ranges::count(sends, bus.ID, &Engine::AuxSend::busId) == 0) sends.push_back({bus.ID, bus.SendAmount});
}

// Refreshes once after the whole batch, not once for each bus.
void AddAuxBuses(std::span<const AuxBusRefExt> buses) {
    std::ranges::for_each(buses, AddAuxBus);
    RefreshGlobalAuxSends();
}

void RemoveAuxBus(const AuxBusRefExt& bus) {
    RemoveAuxBuses({&bus, 1});
}

void RemoveAuxBuses(std::span<const AuxBusRefExt> buses) {
    std::erase_if(Registry().activeSends, [&](const Engine::AuxSend& send) {
        return std::ranges::count(buses, send.busId, &AuxBusRefExt::ID) > 0;
    });
    // Removal may bring a send that was beyond the limit into the part that goes out. When the
    // last bus has gone, the empty list is sent as well.
    RefreshGlobalAuxSends();
}

void RefreshGlobalAuxSends() {
    std::ranges::for_each(Registry().environmentObjectsGlobal, SendGlobalAux);
}

}  // namespace Melvane::EmitterManager
