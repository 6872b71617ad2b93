/*
 * Advances one clip in each step of the motion loop while the component is enabled. Play and Stop
 * only change what is current, and the next Step poses the object. Within a step the pose comes
 * first, then the clip's events, then completed, so handlers find the object already moved.
 */
#include "engine/motion/AnimationPlayer.h"

#include <algorithm>
#include <utility>

#include "engine/base/Time.h"
#include "engine/motion/MotionLoop.h"
#include "engine/motion/Pose.h"
#include "engine/scene/Fields.h"

namespace Engine {

const ComponentClass<AnimationPlayer> kRegistered;

void AnimationPlayer::SetClips(std::vector<std::shared_ptr<AnimationClip>> clips) {
    m_clips = std::move(clips);
    // The pose was built from the old list; Step makes a new one.
    m_pose.reset();
    Stop();
}

std::shared_ptr<AnimationClip> AnimationPlayer::GetClip(std::string_view name) const {
    const auto found = std::ranges::find_if(m_clips, [&](const auto& clip) { return clip && clip->Name() == name; });
    return found == m_clips.end() ? nullptr : *found;
}

bool AnimationPlayer::Play(std::string_view name) {
    const auto clip = name.empty() && !m_clips.empty() ? m_clips.front() : GetClip(name);
    if (!clip) return false;
    m_current = clip;
    m_played = 0;
    // Lets the first step send events at time 0.
    m_isNew = true;
    return true;
}

void AnimationPlayer::Reflect(Fields& fields) {
    fields("clips", m_clips);
    fields("playOnActivation", playOnActivation);
}

void AnimationPlayer::OnEnable() {
    MotionLoop::Add(*this, MotionLoop::Stage::Clips, [this] { Step(); });
    // A clip chosen by Play beforehand is kept.
    if (std::exchange(m_isJustActivated, false) && playOnActivation && !m_current) Play();
}

void AnimationPlayer::OnDisable() {
    MotionLoop::Remove(*this, MotionLoop::Stage::Clips);
    // If the object is still active, the clip is kept and goes on when the component is enabled
    // again.
    m_isJustActivated = !Owner().ActiveInHierarchy();
    if (m_isJustActivated) Stop();
}

void AnimationPlayer::Step() {
    const std::shared_ptr<AnimationClip> clip = m_current;
    if (!clip) return;
    if (!m_pose) m_pose = std::make_shared<Pose>(Owner(), m_clips);

    const double from = std::exchange(m_played, m_played + Time::Delta());
    const double length = clip->Length();
    const bool loops = clip->Loops() && length > 0;
    const bool ended = loops ? std::floor(m_played / length) > std::floor(from / length) : m_played >= length;
    const auto events = clip->EventsBetween(from, m_played, std::exchange(m_isNew, false));
    // Stopped before the handlers run, so that one of them may call Play. The local clip still
    // gives the last pose.
    if (ended && !loops) Stop();

    m_pose->Add(clip.get(), clip->TimeAt(m_played), 1);
    // The copy keeps the pose alive if applying it leads to SetClips.
    std::shared_ptr(m_pose)->Apply();
    SendAnimationEvents(events, Owner());
    if (ended && !IsDestroyed()) completed.Raise();
}

}  // namespace Engine
