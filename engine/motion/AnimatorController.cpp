/*
 * Holds the states and transitions that an Animator plays and answers its lookups by name. The
 * animator remembers states by their index here, so the list must keep its order while one is
 * playing. OnFieldsChanged refuses a transition to a state that does not exist, which lets the
 * animator use the index from FindState without a test.
 */
#include "engine/motion/AnimatorController.h"

#include <algorithm>

#include "engine/scene/Fields.h"

namespace Engine {

const DataClass<AnimatorController> kRegistered;

void AnimatorController::Transition::Reflect(Fields& fields) {
    fields("to", to);
    fields("when", when);
    fields("exitTime", exitTime);
    fields("fade", fade);
}

void AnimatorController::State::Reflect(Fields& fields) {
    fields("name", name);
    fields("clip", clip);
    fields("speed", speed);
    fields("transitions", transitions);
    fields("behaviours", behaviours);
}

std::optional<size_t> AnimatorController::FindState(std::string_view name) const {
    // The first of several states with one name wins.
    const auto found = std::ranges::find(states, AnimatorStateInfo::Bare(name), &State::name);
    return found == states.end() ? std::nullopt : std::optional<size_t>(found - states.begin());
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorController::Clips() const {
    std::vector<std::shared_ptr<AnimationClip>> clips;
    for (const State& state : states) {
        // A clip used by several states is listed once.
        if (state.clip && std::ranges::count(clips, state.clip) == 0) clips.push_back(state.clip);
    }
    return clips;
}

std::shared_ptr<AnimationClip> AnimatorController::FindClip(std::string_view name) const {
    // Compares the clip's own name, not the state's.
    const auto found =
        std::ranges::find_if(states, [&](const State& state) { return state.clip && state.clip->Name() == name; });
    return found == states.end() ? nullptr : found->clip;
}

void AnimatorController::Reflect(Fields& fields) {
    fields("states", states);
    fields("fromAnyState", fromAnyState);
}

void AnimatorController::OnFieldsChanged() {
    const auto check = [this](const Transition& transition) {
        if (!FindState(transition.to))
            throw FormatError("a transition leads to \"" + transition.to + "\", which is no state");
    };
    // Throws at the first transition that leads nowhere; those from any state are checked first.
    std::ranges::for_each(fromAnyState, check);
    for (const State& state : states) std::ranges::for_each(state.transitions, check);
}

}  // namespace Engine
