#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/motion/AnimationClip.h"

namespace Engine {

class Animator;

/// Where an animator stands in one state.
struct AnimatorStateInfo {
    static constexpr std::string_view kLayerPrefix = "Base Layer.";

    /// By "Idle" or "Base Layer.Idle".
    bool IsName(std::string_view stateName) const { return !name.empty() && Bare(stateName) == name; }
    static std::string_view Bare(std::string_view stateName) {
        return stateName.substr(stateName.starts_with(kLayerPrefix) ? kLayerPrefix.size() : 0);
    }

    /// Empty when there is no state.
    std::string name;
    /// Lengths of the clip played, so the whole part counts loops. It goes on rising after a clip has ended.
    float normalizedTime = 0;
    /// Seconds.
    float length = 0;
};

/// Code attached to a state. Each animator works with clones of its own, so a subclass, which must be a registered
/// `DataClass`, may keep what it likes. A state is left when it has faded out.
class StateBehaviour : public DataAsset {
public:
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&) {}
    /// The animator's object went inactive in the state, or the animator was destroyed in it: the state is left
    /// unexited, and an animator that comes back starts again from the default state.
    virtual void OnStateAbandoned(Animator&, const AnimatorStateInfo&) {}
};

/// The states of an animator, in one layer, and the ways between them. Authored as "NAME.controller"; see
/// docs/motion.md.
class AnimatorController : public DataAsset {
public:
    struct Transition {
        void Reflect(Fields& fields);

        std::string to;
        /// Triggers and bools that must all be set, or with "!" in front, clear.
        std::vector<std::string> when;
        /// The normalised time that it waits for, in each loop. With no `when` it is 1 unless given.
        std::optional<float> exitTime;
        /// Seconds.
        float fade = 0.15f;
    };

    struct State {
        void Reflect(Fields& fields);

        std::string name;
        std::shared_ptr<AnimationClip> clip;
        float speed = 1;
        std::vector<Transition> transitions;
        std::vector<std::shared_ptr<StateBehaviour>> behaviours;
    };

    std::optional<size_t> FindState(std::string_view name) const;
    /// Each once, in the order of the states.
    std::vector<std::shared_ptr<AnimationClip>> Clips() const;
    /// The first of that name, or null.
    std::shared_ptr<AnimationClip> FindClip(std::string_view name) const;

    void Reflect(Fields& fields) override;
    void OnFieldsChanged() override;

    /// An animator starts in the first. None may be added or removed while one uses the controller.
    std::vector<State> states;
    /// Tried from every state, before the state's own.
    std::vector<Transition> fromAnyState;
};

}  // namespace Engine
