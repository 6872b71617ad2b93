/*
 * Sorts an atlas's sprites into flip-books by name and number, and lends out renderers to show
 * them. Pools live in one static map by atlas; a pool starts reading its atlas when built, and
 * until the sprites arrive Spawn returns nothing. Spawn hands out a free renderer or makes one,
 * and Recycle wipes it and puts it back. The renderers' objects are made under the pool's parent
 * object, so destroying that parent ends them too.
 */
#include "client/sprites/flipbook/SpriteAnimationPool.h"

#include "client/framework/boot/Debug.h"
#include "client/resources/manager/ResourceMgr.h"
#include "client/sprites/SpriteContent.h"
#include "client/sprites/flipbook/SpriteAnimationManager.h"
#include "engine/base/Text.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;

namespace {

/// "walk-3-12" is frame 12 of "walk-3". None when the part after the last dash is not a whole number from 1.
std::optional<std::pair<std::string_view, int>> SplitFrameName(std::string_view name) {
    const size_t dash = name.rfind('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::optional<int> frame = Engine::Text::ParseExact<int>(name.substr(dash + 1));
    if (!frame || *frame < 1) return std::nullopt;
    return std::pair(name.substr(0, dash), *frame);
}

}  // namespace

SpriteAnimationPool& SpriteAnimationPool::GetSpriteAnimationPool(const std::string& atlas,
                                                                 SpriteAnimationManager& manager, int capacity) {
    if (const auto found = m_map.find(atlas); found != m_map.end()) return *found->second;
    // An atlas that can't be read throws here, and is tried again at the next request.
    auto pool = std::make_shared<SpriteAnimationPool>(atlas, manager, capacity);
    return *m_map.emplace(atlas, std::move(pool)).first->second;
}

bool SpriteAnimationPool::IsLoading(const std::string& atlas) {
    const auto found = m_map.find(atlas);
    return found != m_map.end() && found->second->m_loading;
}

void SpriteAnimationPool::DestroyAllPools() {
    // The map is emptied first; the pools it held are released after the loop, and from then on
    // the weak pointers in animations still held elsewhere no longer lock.
    for (const auto& [atlas, pool] : std::exchange(m_map, {})) Destroy(pool->m_parent);
}

SpriteAnimationPool::SpriteAnimationPool(std::string atlas, SpriteAnimationManager& manager, int capacity)
    : m_manager(&manager), m_capacity(capacity), m_altas(std::move(atlas)) {
    if (m_capacity > 0) m_list.reserve(m_capacity);
    m_parent = SceneObject::Create(m_altas, manager.RootNode());
    m_parent->GetTransform().SetLocalPosition(Vector3(0));
    // Without a resource manager the pool stays in the map with no frames, so Spawn returns
    // nothing and IsLoading is false.
    if (!Hzn::Framework::Managers::ResourceMgr::Instance()) return;
    // An answer within the call that finds nothing throws here; a late one that does is only logged.
    const auto reading = std::make_shared<bool>(true);
    const auto missing = std::make_shared<bool>(false);
    const auto arrive = [this, reading, missing](const SpriteContent::Sprites& sprites) {
        m_loading = false;
        if (!sprites.empty()) return OnSpritesLoadFinished(sprites);
        if (*reading) *missing = true;
        if (!*reading) Debug::LogError(m_altas + ": Cannot find altas!");
    };
    // Set before the read, because an answer within the call clears it; set afterwards, it would
    // stay true and IsLoading would go on reporting a read that is over.
    m_loading = true;
    SpriteContent::ReadAtlas(m_parent, m_altas, {&m_reads, arrive});
    *reading = false;
    if (!*missing) return;
    // A constructor that throws gets no destructor call, so the parent object made above has to be
    // destroyed here.
    Destroy(m_parent);
    throw std::runtime_error("Cannot find altas!");
}

SpriteAnimationPool::~SpriteAnimationPool() {
    m_list.clear();
    m_nameHash.clear();
    m_frames.clear();
    m_manager = nullptr;
}

void SpriteAnimationPool::OnSpritesLoadFinished(const std::vector<std::shared_ptr<Sprite>>& sprites) {
    if (sprites.empty()) throw std::runtime_error("Cannot find altas!");
    // Room for one animation per ten sprites, so 12 for 120; with more than that the tables just
    // grow.
    m_nameHash.reserve(sprites.size() / 10);
    m_frames.reserve(sprites.size() / 10);
    for (const std::shared_ptr<Sprite>& sprite : sprites) {
        const auto split = sprite ? SplitFrameName(sprite->Name()) : std::nullopt;
        if (!split) {
            Debug::LogErrorFormat("{0}: the frame {1} has no number", m_altas, sprite ? sprite->Name() : "");
            continue;
        }
        const std::string animation(split->first);
        auto& frames = m_nameHash[animation];
        if (frames.empty()) frames.reserve(16);
        // A repeated number keeps its first sprite, and the later one is only logged.
        if (!frames.try_emplace(split->second, sprite).second)
            Debug::LogErrorFormat("{0}: the frame {1} comes twice", m_altas, sprite->Name());
        // The highest number, not a count: frames 1, 2 and 4 give 4, and at number 3 PlayAnimation
        // finds no sprite and clears the picture.
        int& highest = m_frames[animation];
        highest = std::max(highest, split->second);
    }
}

SpriteAnimationPool::SpriteAnimationPointer SpriteAnimationPool::Spawn(const std::string& animation,
                                                                       const Vector3& position, int loop, int& frames) {
    const auto found = m_frames.find(animation);
    if (found == m_frames.end() || !m_parent) return nullptr;
    frames = found->second;
    // A free renderer whose object was destroyed from outside (by a script, or with a scene) is dropped, not reused.
    while (!m_list.empty() && !m_list.back()->Renderer) m_list.pop_back();
    SpriteAnimationPointer spawned;
    if (m_list.empty()) {
        const Handle<SceneObject> object = SceneObject::Create(animation, m_parent->GetTransform());
        object->GetTransform().SetLocalPosition(Vector3(0));
        // weak_from_this needs the pool to be held by a shared_ptr, as GetSpriteAnimationPool
        // does. A pool built any other way would give its animations an empty Pool, and
        // StopAnimation would destroy their renderers instead of recycling them.
        spawned = std::make_shared<SpriteAnimation>(object->AddComponent<SpriteRenderer>(), m_altas, animation, loop,
                                                    weak_from_this(), frames);
    } else {
        spawned = std::move(m_list.back());
        m_list.pop_back();
        spawned->Reset(spawned->Renderer, m_altas, animation, loop, weak_from_this(), frames);
        spawned->Renderer->SetEnabled(true);
    }
    spawned->Renderer->GetTransform().SetLocalPosition(position);
    return spawned;
}

bool SpriteAnimationPool::PlayAnimation(SpriteRenderer& renderer, const std::string& animation, int frame) const {
    std::shared_ptr<Sprite> shown;
    if (const auto frames = m_nameHash.find(animation); frames != m_nameHash.end()) {
        if (const auto sprite = frames->second.find(frame); sprite != frames->second.end()) shown = sprite->second;
    }
    renderer.SetSprite(std::move(shown));
    return true;
}

// Call it once for each Spawn: a second call would list the animation twice, and two later spawns
// would share one renderer. The slot check in StopAnimation keeps to this.
void SpriteAnimationPool::Recycle(const SpriteAnimationPointer& animation) {
    if (!animation || !animation->Renderer) return;
    // With a capacity of 2 and 2 already free, a third is destroyed; the first test lets 0 or less
    // mean no limit.
    if (m_capacity > 0 && std::ssize(m_list) >= m_capacity) return animation->Renderer->Owner().Destroy();
    // Whoever takes it next finds it as new, with nothing of the tint, order or look of the layer that had it.
    SpriteRenderer& renderer = *animation->Renderer;
    renderer.SetEnabled(false);
    renderer.SetSprite(nullptr);
    renderer.SetColor(Color::White());
    renderer.SetSharedMaterial(nullptr);
    renderer.SetSortingOrder(0);
    renderer.GetTransform().SetLocalScale(Vector3(1));
    m_list.push_back(animation);
}

}  // namespace GameFramework
