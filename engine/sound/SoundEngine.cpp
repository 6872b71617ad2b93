/*
 * Takes the game's calls and passes them to the `State` that `Start` creates: banks, packages and
 * language go to its library, suspension to its output. Settings of an object are made through
 * `ChangeObject`, which is given a function that edits the `SoundObject`. The functions that test
 * `m_state` themselves do nothing before `Start`, and report that as NotInitialised, false or 0
 * where they return something.
 */
#include "engine/sound/SoundEngine.h"

#include <algorithm>

#include "engine/sound/SoundEngineState.h"

namespace Engine {

using enum SoundResult;

std::string_view ToString(SoundResult result) {
    switch (result) {
        case Success:
            return "Success";
        case Fail:
            return "Fail";
        case NotInitialised:
            return "NotInitialised";
        case IdNotFound:
            return "IdNotFound";
        case ObjectNotRegistered:
            return "ObjectNotRegistered";
        case InvalidParameter:
            return "InvalidParameter";
        case FileNotFound:
            return "FileNotFound";
        case InvalidFile:
            return "InvalidFile";
        case NotLoaded:
            return "NotLoaded";
        case BankAlreadyLoaded:
            return "BankAlreadyLoaded";
    }
    // Reached only by a value that no case lists. Leaving out `default` lets a compiler warn when
    // a new result is not handled above.
    return "Unknown";
}

SoundEngine::SoundEngine() = default;
SoundEngine::~SoundEngine() = default;

void SoundEngine::Start(FileOpener opener) {
    // A second call changes nothing: the first state stays, with the opener it was given.
    if (!m_state) m_state = std::make_unique<State>(std::move(opener));
}

void SoundEngine::Suspend() {
    // A suspension asked for before `Start` is not remembered.
    if (m_state) m_state->output->SetSuspended(true);
}

void SoundEngine::WakeUp() {
    if (m_state) m_state->output->SetSuspended(false);
}

SoundResult SoundEngine::LoadBank(const std::string& name) {
    return m_state ? m_state->library.Load(name) : NotInitialised;
}

SoundResult SoundEngine::UnloadBank(const std::string& name) {
    return m_state ? m_state->library.Unload(name) : NotInitialised;
}

SoundResult SoundEngine::LoadBankAsync(const std::string& name, BankCallback callback) {
    // On this path the callback is dropped without being called, so the caller must look at the
    // result.
    if (!m_state) return NotInitialised;
    m_state->library.LoadAsync(name, std::move(callback));
    // Says only that the request was handed to the library, not that the bank has loaded.
    return Success;
}

SoundResult SoundEngine::UnloadBankAsync(const std::string& name, BankCallback callback) {
    if (!m_state) return NotInitialised;
    m_state->library.UnloadAsync(name, std::move(callback));
    return Success;
}

bool SoundEngine::IsBankLoaded(std::string_view name) const {
    return m_state && m_state->library.Holds(name);
}

uint64_t SoundEngine::BankChanges() const {
    return m_state ? m_state->library.Changes() : 0;
}

SoundResult SoundEngine::LoadPackage(const std::string& fileName, SoundPackageId& id) {
    return m_state ? m_state->library.LoadPackage(fileName, id) : NotInitialised;
}

SoundResult SoundEngine::UnloadPackage(SoundPackageId id) {
    if (!m_state) return NotInitialised;
    return m_state->library.UnloadPackage(id) ? Success : NotLoaded;
}

SoundResult SoundEngine::UnloadAllPackages() {
    if (!m_state) return NotInitialised;
    m_state->library.UnloadAllPackages();
    return Success;
}

SoundResult SoundEngine::SetLanguage(const std::string& language) {
    if (!m_state) return NotInitialised;
    // A refused name leaves the current language as it was.
    if (!SoundLibrary::IsPlainName(language)) return InvalidParameter;
    m_state->library.SetLanguage(language);
    return Success;
}

SoundResult SoundEngine::RegisterObject(SoundObjectId object) {
    if (!m_state) return NotInitialised;
    if (object == 0) return Fail;
    auto& entry = m_state->objects[object];
    // Registering an object again keeps the existing one, with its poses, sends and listeners. Id
    // 0 is refused above, before the lookup could create an entry for it.
    if (!entry) entry = std::make_shared<SoundObject>();
    entry->id = object;
    return Success;
}

SoundResult SoundEngine::UnregisterObject(SoundObjectId object) {
    if (!m_state) return NotInitialised;
    m_state->objects.erase(object);
    std::erase(m_state->defaultListeners, object);
    // One-shot sounds are left to finish, but a loop would go on without end, so it is faded out.
    // A voice that is already stopping keeps its own fade. The object is read through the posting
    // after its entry has been erased, so the posting must not depend on the map to find it.
    m_state->StopVoices(State::kQuickFade, [&](const State::Posting& posting, const SoundVoice& voice) {
        return posting.object->id == object && voice.Loops() && !voice.IsStopping();
    });
    return Success;
}

SoundResult SoundEngine::SetPosition(SoundObjectId object, const SoundPose& pose) {
    return SetPositions(object, {&pose, 1}, MultiPositionMode::Single);
}

SoundResult SoundEngine::SetPositions(SoundObjectId object, std::span<const SoundPose> poses, MultiPositionMode mode) {
    if (poses.empty()) return InvalidParameter;
    const bool several = mode == MultiPositionMode::Sources || mode == MultiPositionMode::Directions;
    return ChangeObject(object, [&](SoundObject& target) {
        // Only Sources and Directions keep every pose; any other mode keeps the first, so three
        // poses given with Single leave one. The check for an empty span above makes `begin() + 1`
        // valid.
        target.poses.assign(poses.begin(), several ? poses.end() : poses.begin() + 1);
        target.mode = mode;
    });
}

SoundResult SoundEngine::SetAuxSends(SoundObjectId object, std::span<const AuxSend> sends) {
    // Too many sends are refused as a whole, leaving the old ones in place; an empty span clears
    // them.
    if (sends.size() > SoundOutput::kMaxSends) return InvalidParameter;
    return ChangeObject(object, [&](SoundObject& target) { target.sends.assign(sends.begin(), sends.end()); });
}

SoundResult SoundEngine::AddDefaultListener(SoundObjectId listener) {
    return ChangeObject(listener, [&](SoundObject&) {
        // Erasing first keeps each listener in the list once and moves it to the end: adding 1 to
        // {1, 2} gives {2, 1}.
        std::erase(m_state->defaultListeners, listener);
        m_state->defaultListeners.push_back(listener);
    });
}

SoundResult SoundEngine::SetListeners(SoundObjectId object, std::span<const SoundObjectId> listeners) {
    return ChangeObject(object,
                        [&](SoundObject& target) { target.listeners.emplace(listeners.begin(), listeners.end()); });
}

SoundResult SoundEngine::AddListener(SoundObjectId object, SoundObjectId listener) {
    return ChangeObject(object, [&](SoundObject& target) {
        // An object without its own list starts from an empty one here, not from the defaults:
        // with defaults {1, 2}, adding 3 gives {3}.
        if (!target.listeners) target.listeners.emplace();
        std::erase(*target.listeners, listener);
        target.listeners->push_back(listener);
    });
}

SoundResult SoundEngine::RemoveListener(SoundObjectId object, SoundObjectId listener) {
    return ChangeObject(object, [&](SoundObject& target) {
        // Here the defaults are copied first, so that removing 1 from {1, 2} leaves {2}. From then
        // on the object has its own list, which later changes to the defaults do not alter.
        if (!target.listeners) target.listeners = m_state->defaultListeners;
        std::erase(*target.listeners, listener);
    });
}

SoundResult SoundEngine::SetListenerVolume(SoundObjectId object, SoundObjectId listener, float volume) {
    // The volume is stored as given, whether or not the listener is in the object's list, and
    // replaces an earlier one.
    return ChangeObject(object, [&](SoundObject& target) { target.listenerVolumes[listener] = volume; });
}

}  // namespace Engine
