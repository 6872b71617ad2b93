/*
 * Runs the playing flip-books as a list whose entries know their own index. Starting one takes a
 * renderer from its atlas's pool and appends it; stopping one empties its place and gives the
 * renderer back; an update closes the empty places, then steps what is left. Slot must match the
 * index whenever the list is not being closed up, since StopAnimation finds an entry by it without
 * searching.
 */
#include "client/sprites/flipbook/SpriteAnimationManager.h"

#include "client/camera/CameraController.h"
#include "client/render/scenery/MatirxTool.h"
#include "client/sprites/flipbook/SpriteAnimationPool.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;

namespace {

const ComponentClass<SpriteAnimationManager> kRegistered;

}  // namespace

Transform& SpriteAnimationManager::RootNode() {
    if (!m_rootNodeTrans) m_rootNodeTrans = SceneObject::Create("SpriteAnimation", GetTransform());
    return m_rootNodeTrans->GetTransform();
}

SpriteAnimationManager::SpriteAnimationPointer SpriteAnimationManager::PlayAnimation(const std::string& atlas,
                                                                                     const std::string& animation,
                                                                                     int loop,
                                                                                     const Vector3& position) {
    if (!m_mainCamera) m_mainCamera = CameraController::Instance().mainCamera();
    SpriteAnimationPool& pool = SpriteAnimationPool::GetSpriteAnimationPool(atlas, *this, 0);
    int frames = 0;
    const SpriteAnimationPointer playing = pool.Spawn(animation, position, loop, frames);
    if (!playing || !playing->Renderer) return nullptr;
    if (m_mainCamera) playing->Renderer->GetTransform().SetForward(m_mainCamera->GetTransform().Forward());
    playing->Slot = m_animations.size();
    m_animations.push_back(playing);
    pool.PlayAnimation(*playing->Renderer, animation, 1);
    return playing;
}

void SpriteAnimationManager::StopAnimation(const SpriteAnimationPointer& animation) {
    // A stopped animation keeps its old Slot, but that place is now empty, gone or another's, so a
    // second stop before it is played again does nothing and the renderer is recycled once.
    if (!animation || animation->Slot >= m_animations.size() || m_animations[animation->Slot] != animation) return;
    m_animations[animation->Slot] = nullptr;
    ++m_gaps;
    if (const auto pool = animation->Pool.lock()) {
        pool->Recycle(animation);
    } else if (animation->Renderer) {
        animation->Renderer->Owner().Destroy();
    }
    // Without a camera no frame steps them: the list stays at most twice as long as what plays.
    if (2 * m_gaps > m_animations.size()) CloseGaps();
}

// With 5 places, the third stop makes 2 * 3 > 5 and leaves 2 animations, renumbered 0 and 1.
// During a step nothing moves, because OnUpdate is walking the list by index.
void SpriteAnimationManager::CloseGaps() {
    if (m_gaps == 0 || m_stepping) return;
    std::erase(m_animations, nullptr);
    for (size_t slot = 0; slot < m_animations.size(); ++slot) m_animations[slot]->Slot = slot;
    m_gaps = 0;
}

void SpriteAnimationManager::StopAllAnimations() {
    m_gaps = 0;
    // The list is emptied first, so a StopAnimation reached while the objects are destroyed finds
    // nothing to stop.
    for (const SpriteAnimationPointer& animation : std::exchange(m_animations, {})) {
        if (animation && animation->Renderer) animation->Renderer->Owner().Destroy();
    }
    SpriteAnimationPool::DestroyAllPools();
}

void SpriteAnimationManager::OnUpdate() {
    RootNode();
    CloseGaps();
    if (!m_mainCamera) return;
    const float seconds = Time::Delta();
    m_stepping = true;
    // Clears the flag in a destructor, so that an exception from a step can't leave it set and the
    // gaps open for good.
    struct Stepped {
        ~Stepped() { stepping = false; }
        bool& stepping;
    } stepped{m_stepping};
    for (size_t index = m_animations.size(); index-- > 0;) {
        // A copy, which outlives the place that a stop empties.
        const SpriteAnimationPointer animation = m_animations[index];
        if (animation) Advance(animation, seconds);
    }
}

void SpriteAnimationManager::Advance(const SpriteAnimationPointer& animation, float seconds) {
    if (animation->Elapsed + seconds < animation->FrameTime) {
        animation->Elapsed += seconds;
        return;
    }
    // At most one frame a frame: what is left over is dropped.
    animation->Elapsed = 0;
    // With 3 frames and Loop 1, Index reaches 4 twice: the first time Count goes from 0 to 1 and
    // frame 1 follows, the second time Count equals Loop and the animation stops.
    int frame = animation->Index;
    if (frame > animation->Frames) {
        if (animation->Loop != -1 && animation->Count >= animation->Loop) return StopAnimation(animation);
        ++animation->Count;
        frame = 1;
    }
    const auto pool = animation->Pool.lock();
    if (pool && animation->Renderer &&
        MatirxTool::IsPositionInView(*m_mainCamera, animation->Renderer->GetTransform().Position())) {
        pool->PlayAnimation(*animation->Renderer, animation->Name, frame);
    }
    // Moves on even when no picture was set, so an animation that comes back into view shows the
    // frame due by then.
    animation->Index = frame + 1;
}

}  // namespace GameFramework
