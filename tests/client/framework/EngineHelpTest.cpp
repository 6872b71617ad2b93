/*
 * Checks which end events a character's helper puts on its animation clips. The clips belong to a
 * shared controller, so an event added through one object is seen by the others, and adding it
 * again must not double it. The test builds the controller first, since the helpers find the clips
 * through the animator beside them.
 */
#include <gtest/gtest.h>

#include "client/framework/scriptapi/LuaEngineCompomentHelp.h"
#include "engine/motion/AnimationClip.h"
#include "engine/motion/Animator.h"
#include "engine/motion/AnimatorController.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {
namespace {

using namespace Engine;

std::shared_ptr<AnimationClip> Clip(std::string name) {
    auto clip = std::make_shared<AnimationClip>(AnimationClipData{.length = 1.5f});
    clip->SetName(std::move(name));
    return clip;
}

/// The handlers on a clip, with the text of each, as "handler:text".
std::vector<std::string> Events(const AnimationClip& clip) {
    std::vector<std::string> events;
    for (const AnimationEvent& event : clip.Events()) {
        // Checks the time here as well, so each list compared below also proves that its events
        // sit at the very end of the clip.
        EXPECT_EQ(event.time, clip.Length());
        events.push_back(event.function + ":" + AnimationEvent::TextOf(event.argument));
    }
    return events;
}

TEST(EngineHelp, ClipEndsGetTheirEventsOnceByExactNames) {
    const auto controller = std::make_shared<AnimatorController>();
    for (const char* name : {"Dead", "DeadAction", "attack1", "cheer", "Idle"}) {
        controller->states.push_back({.name = name, .clip = Clip(name)});
    }
    // Two objects share the clips, as characters of one model do.
    std::vector<Handle<LuaEngineCompomentHelp>> helpers;
    for (int n = 0; n < 2; ++n) {
        const auto object = SceneObject::Create("character");
        object->AddComponent<Animator>()->SetController(controller);
        helpers.push_back(object->AddComponent<LuaEngineCompomentHelp>());
        // The second round meets clips that already carry the events of the first, so a helper
        // that added blindly would leave two of each.
        helpers.back()->AddAnimationEvent();
    }
    // Returns a copy of the clip as it is at the call, so it is asked again after each change. The
    // name must be one of the controller's, because the result of the search is dereferenced
    // unchecked.
    const auto clip = [&](std::string_view name) { return *controller->FindClip(name); };
    using List = std::vector<std::string>;
    EXPECT_EQ(Events(clip("Dead")), List{"onAnimationEndDead:"});
    // The clip's own name goes along as the text, so that one handler can serve several action
    // clips. The name also begins with "Dead", yet gets no event of that kind.
    EXPECT_EQ(Events(clip("DeadAction")), List{"onAnimationEndAction:DeadAction"});
    EXPECT_EQ(Events(clip("attack1")), List{}) << "only Attack1 itself";
    EXPECT_EQ(Events(clip("cheer")), List{"onAnimationEndCheer:"});
    EXPECT_EQ(Events(clip("Idle")), List{});

    helpers[0]->AddAnimationEventByClipName("Idle", "rest");
    // The same text on the same clip is added once, even from another object; a different text
    // adds a second event.
    helpers[1]->AddAnimationEventByClipName("Idle", "rest");
    helpers[1]->AddAnimationEventByClipName("Idle", "wake");
    EXPECT_EQ(Events(clip("Idle")), (List{"onAnimationEnd:rest", "onAnimationEnd:wake"}));
    EXPECT_FLOAT_EQ(helpers[0]->GetAnimationClipLengthByName("cheer"), 1.5f);
    // Names are compared with their case, and an unknown one gives a length of 0 instead of an
    // error.
    EXPECT_EQ(helpers[0]->GetAnimationClipLengthByName("Cheer"), 0);
    Scene::Reset();
}

}  // namespace
}  // namespace GameFramework
