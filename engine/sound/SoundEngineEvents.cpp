// Events, states, switches and parameters: what the game asks for, and the voices that it starts and stops.
#include <algorithm>

#include "engine/sound/SoundEngineState.h"

namespace Engine {
namespace {

// Stands for a group without a value: `Choose` reads an unset group as this, and `Accepts` takes
// it for each declared group even where the bank doesn't list it.
constexpr std::string_view kNone = "None";

// An empty view means that the group was not found. Otherwise the view points into the map's own
// string, so it must be used before that entry changes.
std::string_view ValueIn(const auto& values, const std::string& group) {
    const auto found = values.find(group);
    return found == values.end() ? std::string_view() : found->second;
}

}  // namespace

using enum SoundResult;

PlayingId SoundEngine::PostEvent(std::string_view name, SoundObjectId object, uint32_t callbackMask,
                                 SoundCallback callback) {
    if (!m_state) return 0;
    const auto& events = m_state->library.Declared().events;
    const auto entry = events.find(name);
    const auto target = m_state->objects.find(object);
    if (entry == events.end() || target == m_state->objects.end()) return 0;

    // 0 is the answer for a failed posting, so the counter steps over it when it wraps round.
    if (++m_state->lastPlayingId == 0) ++m_state->lastPlayingId;
    // Without a callback the mask becomes 0, so `Advance` never queues a call to an empty
    // function. The posting shares ownership of the object, which therefore stays valid for its
    // voices after the object leaves `objects`.
    m_state->postings.push_back({m_state->lastPlayingId,
                                 std::string(name),
                                 target->second,
                                 callback ? callbackMask : 0,
                                 std::move(callback),
                                 {}});
    // The posting is already in the list, so a Stop that follows a Play in the same event also
    // reaches the voice just made. An event that makes no voice leaves an empty posting, which the
    // next `Advance` reports as ended and removes.
    for (const auto& action : entry->second.event->actions) {
        m_state->Perform(action, entry->second.bank, m_state->postings.back());
    }
    return m_state->lastPlayingId;
}

SoundResult SoundEngine::ExecuteAction(std::string_view name, SoundAction action, SoundObjectId object,
                                       int fadeMilliseconds) {
    if (!m_state) return NotInitialised;
    const float fade = static_cast<float>(fadeMilliseconds) / 1000;
    // An event whose bank has been unloaded plays nothing since, which an action on it finds as it would any other.
    bool known = m_state->library.Knows(name);
    for (auto& posting : m_state->postings) {
        if (posting.eventName != name || posting.object->id != object) continue;
        known = true;
        for (const auto& voice : posting.voices) {
            // Whatever is neither Stop nor Pause resumes the voice.
            action == SoundAction::Stop ? voice->Stop(fade) : voice->SetPaused(action == SoundAction::Pause, fade);
        }
    }
    return known ? Success : IdNotFound;
}

void SoundEngine::StopAll(SoundObjectId object) {
    // Matches by id in the postings and not through `objects`, so it also reaches what still plays
    // on an object that is no longer registered.
    if (m_state) m_state->StopVoices(0, [&](const auto& posting, const auto&) { return posting.object->id == object; });
}

void SoundEngine::StopAll() {
    if (m_state) m_state->StopVoices(0, [](const auto&, const auto&) { return true; });
}

int SoundEngine::PlayingCount(std::string_view name) const {
    // Postings leave the list only in `Advance`, so one that has just been stopped still counts
    // until then.
    return m_state ? static_cast<int>(std::ranges::count(m_state->postings, name, &State::Posting::eventName)) : 0;
}

SoundResult SoundEngine::SetState(std::string_view group, std::string_view value) {
    if (!m_state) return NotInitialised;
    if (!m_state->Accepts(group, value, false)) return IdNotFound;
    m_state->states[std::string(group)] = value;
    // Must follow the assignment, as `Choose` reads `states` to find each loop's new variant.
    m_state->ChooseLoopsAgain();
    return Success;
}

SoundResult SoundEngine::SetSwitch(std::string_view group, std::string_view value, SoundObjectId object) {
    // Before `Start` there are no groups to check against, so this falls through to
    // `ChangeObject`, which answers `NotInitialised`.
    if (m_state && !m_state->Accepts(group, value, true)) return IdNotFound;
    return ChangeObject(object, [&](SoundObject& target) {
        target.switches[std::string(group)] = value;
        m_state->ChooseLoopsAgain();
    });
}

SoundResult SoundEngine::SetParameter(std::string_view name, float value) {
    if (!m_state) return NotInitialised;
    if (std::isnan(value)) return InvalidParameter;
    // The name isn't checked against the banks, so a value set before its bank is loaded is kept,
    // and from then on goes before the bank's initial one.
    m_state->parameters[std::string(name)] = value;
    return Success;
}

std::optional<float> SoundEngine::Parameter(std::string_view name) const {
    if (!m_state) return std::nullopt;
    const auto found = m_state->parameters.find(name);
    return found != m_state->parameters.end() ? std::optional(found->second) : std::nullopt;
}

SoundResult SoundEngine::SetParameter(std::string_view name, float value, SoundObjectId object) {
    if (std::isnan(value)) return InvalidParameter;
    return ChangeObject(object, [&](SoundObject& target) { target.parameters[std::string(name)] = value; });
}

SoundResult SoundEngine::PostTrigger(std::string_view name, SoundObjectId object) {
    return ChangeObject(object, [&](SoundObject& target) {
        for (auto& posting : m_state->postings) {
            if (posting.object.get() != &target) continue;
            // Stingers are added to the list being walked. The count is taken first so that they
            // aren't visited themselves, and an index is used because growing the vector
            // invalidates iterators; `voice` refers to the voice itself, which doesn't move.
            for (size_t index = 0, count = posting.voices.size(); index < count; ++index) {
                const SoundVoice& voice = *posting.voices[index];
                // A stinger goes with the sound as it plays: none over one that is stopping or paused.
                if (voice.IsStopping() || voice.IsPaused() || !voice.Variant()) continue;
                for (const auto& stinger : voice.Definition().stingers) {
                    if (stinger.trigger != name) continue;
                    // The stinger joins the same posting, so the event ends only after it too. It
                    // gets no variant, which is what keeps a later trigger from hanging stingers
                    // on a stinger.
                    const SoundBank::Clip* clip = &voice.Bank()->clips[stinger.clip];
                    posting.voices.push_back(
                        std::make_unique<SoundVoice>(voice.Bank(), voice.Definition(), nullptr, clip, false, 0));
                }
            }
        }
    });
}

void SoundEngine::SetBackgroundMusicMuted(bool muted) {
    if (m_state) m_state->backgroundMusicMuted = muted;
}

void SoundEngine::State::Perform(const SoundBank::Action& action, const std::shared_ptr<LoadedSoundBank>& bank,
                                 Posting& posting) {
    using enum SoundBank::Action::Kind;
    switch (action.kind) {
        case Play:
        case Loop:
            // `FindSound` is dereferenced unchecked: the target must be a sound of the action's
            // own bank.
            posting.voices.push_back(
                MakeVoice(bank, *bank->FindSound(action.target), *posting.object, action.kind == Loop, action.fade));
            return;
        case Stop:
            // Compares the sound's name, so voices from other events and other banks stop as well,
            // provided that they play on this object.
            return StopVoices(action.fade, [&](const Posting& other, const SoundVoice& voice) {
                return other.object == posting.object && voice.Definition().name == action.target;
            });
        case StopBus:
            // Covers every object. A voice on bus "Steps" with parent "Effects" stops for either
            // name, because the climb passes both.
            return StopVoices(action.fade, [&](const Posting&, const SoundVoice& voice) {
                bool below = false;
                ClimbBuses(voice.Definition().bus,
                           [&](const std::string& name, auto) { below = below || name == action.target; });
                return below;
            });
        case Mute:
        case Unmute:
            // A bus not muted before gets a new fade at level 1, so its first Mute starts from
            // full volume. The entry belongs to the name and not to a bank, so it outlasts an
            // unload.
            return busMutes[action.target].MoveTo(action.kind == Mute ? 0 : 1, action.fade);
    }
}

// The first variant whose conditions all hold wins, so order in the bank matters: one without
// conditions always holds and hides those after it. The object's switch goes before the global
// state. With neither set, a condition on "None" holds.
const SoundBank::Variant* SoundEngine::State::Choose(const SoundBank::Sound& sound, const SoundObject& object) const {
    const auto holds = [&](const SoundBank::Condition& condition) {
        std::string_view value = ValueIn(object.switches, condition.group);
        if (value.empty()) value = ValueIn(states, condition.group);
        return (value.empty() ? kNone : value) == condition.value;
    };
    const auto chosen = std::ranges::find_if(
        sound.variants, [&](const auto& variant) { return std::ranges::all_of(variant.conditions, holds); });
    return chosen == sound.variants.end() ? nullptr : &*chosen;
}

std::unique_ptr<SoundVoice> SoundEngine::State::MakeVoice(const std::shared_ptr<LoadedSoundBank>& bank,
                                                          const SoundBank::Sound& sound, const SoundObject& object,
                                                          bool loops, float fadeIn) {
    const SoundBank::Variant* variant = Choose(sound, object);
    const bool hasClips = variant && !variant->clips.empty();
    // With three clips, a random 7 picks index 1. The check for clips also keeps the remainder
    // from dividing by zero; without a clip the voice is still made, with a null one.
    const SoundBank::Clip* clip = hasClips ? &bank->clips[variant->clips[random() % variant->clips.size()]] : nullptr;
    return std::make_unique<SoundVoice>(bank, sound, variant, clip, loops, fadeIn);
}

void SoundEngine::State::ChooseLoopsAgain() {
    for (Posting& posting : postings) {
        // The count is fixed first so that the replacements added below aren't examined in turn.
        for (size_t index = 0, count = posting.voices.size(); index < count; ++index) {
            SoundVoice& old = *posting.voices[index];
            const SoundBank::Sound& sound = old.Definition();
            // A loop whose choice is unchanged is left alone and plays on without a break.
            // Stopping ones are skipped, or each further change would replace them again.
            if (!old.Loops() || old.IsStopping() || Choose(sound, *posting.object) == old.Variant()) continue;
            // Old and new overlap for `crossfade` seconds within one posting, so the event doesn't
            // end in between.
            posting.voices.push_back(MakeVoice(old.Bank(), sound, *posting.object, true, sound.crossfade));
            posting.voices.back()->ContinueFrom(old);
            old.Stop(sound.crossfade);
        }
    }
}

bool SoundEngine::State::Accepts(std::string_view group, std::string_view value, bool isSwitch) const {
    const auto found = library.Declared().groups.find(group);
    // A state can't be set through a switch group or the other way round, and a group that no
    // loaded bank declares is refused.
    if (found == library.Declared().groups.end() || found->second->isSwitch != isSwitch) return false;
    return value == kNone || std::ranges::count(found->second->values, value) > 0;
}

// Only tells voices to stop and removes none, so the lists keep their shape while `PostEvent` is
// still working on one; `Advance` drops voices once they have ended.
void SoundEngine::State::StopVoices(float fade, const std::function<bool(const Posting&, const SoundVoice&)>& matches) {
    for (Posting& posting : postings) {
        for (const auto& voice : posting.voices) {
            if (matches(posting, *voice)) voice->Stop(fade);
        }
    }
}

}  // namespace Engine
