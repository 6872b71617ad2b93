#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/base/Stream.h"
#include "engine/sound/SoundTypes.h"

namespace Engine {

/// Interactive audio. The game names events and describes the world (objects, states, parameters); the banks decide
/// what is heard. Main thread only. Nothing is heard, and no callback runs, before the next `Update`.
///
/// Until `Start` every call is harmless and answers `NotInitialised`, or 0.
///
/// Spread over SoundEngine.cpp, SoundEngineEvents.cpp (events and voices), SoundEngineMixing.cpp (the mix).
class SoundEngine {
public:
    /// Opens a bank or a package by its file name; null when there is none.
    using FileOpener = std::function<std::shared_ptr<Stream>(const std::string& fileName)>;
    using BankCallback = std::function<void(SoundResult)>;

    /// No one sound is mixed on more channels than this, however often it plays at once: copies that start together
    /// only add up to a louder sound, and the rest of the game must still be heard. The others keep their time.
    static constexpr int kMostChannelsOfASound = 32;

    SoundEngine();
    ~SoundEngine();

    /// Works without a sound device too, silently. Does nothing the second time.
    void Start(FileOpener opener);
    bool IsInitialised() const { return m_state != nullptr; }
    /// Moves everything on by so much real time, updates the mixer, then runs the callbacks that are due.
    void Update(float seconds);
    /// Holds all sound and its time.
    void Suspend();
    void WakeUp();

    /// "NAME.bnk" is looked for in the packages, newest first, then through the opener; in each the current language's
    /// own "LANGUAGE/NAME.bnk" comes first.
    SoundResult LoadBank(const std::string& name);
    /// What still plays from the bank fades out quickly.
    SoundResult UnloadBank(const std::string& name);
    /// These answer whether the request was taken, and the callback how it went. Requests take effect in order, so a
    /// blocking call waits for those before it.
    SoundResult LoadBankAsync(const std::string& name, BankCallback callback);
    SoundResult UnloadBankAsync(const std::string& name, BankCallback callback);
    bool IsBankLoaded(std::string_view name) const;
    /// Moves on each time that a bank is loaded or unloaded: a name that the banks refused may be taken after that,
    /// and not before.
    uint64_t BankChanges() const;

    SoundResult LoadPackage(const std::string& fileName, SoundPackageId& id);
    /// The banks that were loaded from it stay.
    SoundResult UnloadPackage(SoundPackageId id);
    SoundResult UnloadAllPackages();
    /// Affects the banks loaded from now on.
    SoundResult SetLanguage(const std::string& language);

    /// 0 when no loaded bank has the event or the object is not registered. `callbackMask` adds up the
    /// `SoundCallbackType`s wanted. An event ends when its last sound has ended or been stopped.
    PlayingId PostEvent(std::string_view name, SoundObjectId object, uint32_t callbackMask = 0,
                        SoundCallback callback = {});
    /// Acts, with a linear fade, on all that postings of an event on an object are playing. `IdNotFound` when no bank
    /// that has been loaded declares the event: one whose bank has been unloaded since has nothing left to act on.
    SoundResult ExecuteAction(std::string_view name, SoundAction action, SoundObjectId object,
                              int fadeMilliseconds = 0);
    void StopAll(SoundObjectId object);
    void StopAll();
    /// How many postings of an event have not ended.
    int PlayingCount(std::string_view name) const;

    /// Loops that depend on the group change over; other sounds keep the variant that they began with.
    SoundResult SetState(std::string_view group, std::string_view value);
    SoundResult SetSwitch(std::string_view group, std::string_view value, SoundObjectId object);
    /// An object's own value holds over the global one.
    SoundResult SetParameter(std::string_view name, float value);
    SoundResult SetParameter(std::string_view name, float value, SoundObjectId object);
    /// The global value last set, or none before one was.
    std::optional<float> Parameter(std::string_view name) const;
    /// Plays the stingers that the sounds playing on an object have for it. Paused ones have none.
    SoundResult PostTrigger(std::string_view name, SoundObjectId object);
    /// Silences the buses that are marked as background music.
    void SetBackgroundMusicMuted(bool muted);

    /// Either succeeds when there is nothing to do. Unregistering ends the object's loops and lets the rest ring out.
    SoundResult RegisterObject(SoundObjectId object);
    SoundResult UnregisterObject(SoundObjectId object);
    SoundResult SetPosition(SoundObjectId object, const SoundPose& pose);
    SoundResult SetPositions(SoundObjectId object, std::span<const SoundPose> poses, MultiPositionMode mode);
    /// At most four.
    SoundResult SetAuxSends(SoundObjectId object, std::span<const AuxSend> sends);

    /// The default listeners hear every object that has none of its own. Of several, the one that hears a sound loudest
    /// decides how it is played.
    SoundResult AddDefaultListener(SoundObjectId listener);
    SoundResult SetListeners(SoundObjectId object, std::span<const SoundObjectId> listeners);
    SoundResult AddListener(SoundObjectId object, SoundObjectId listener);
    SoundResult RemoveListener(SoundObjectId object, SoundObjectId listener);
    SoundResult SetListenerVolume(SoundObjectId object, SoundObjectId listener, float volume);

private:
    struct State;
    template <class Change>
    SoundResult ChangeObject(SoundObjectId object, Change change);

    std::unique_ptr<State> m_state;
};

}  // namespace Engine
