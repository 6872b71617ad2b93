#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/asan_interface.h>
#endif

#include "engine/base/Time.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Scene.h"

namespace Engine {
namespace {

/// Tells the address sanitizer, where there is one, that memory is free or in use again.
void MarkFree([[maybe_unused]] void* place, [[maybe_unused]] size_t size) {
#ifdef __SANITIZE_ADDRESS__
    ASAN_POISON_MEMORY_REGION(place, size);
#endif
}

void MarkUsed([[maybe_unused]] void* place, [[maybe_unused]] size_t size) {
#ifdef __SANITIZE_ADDRESS__
    ASAN_UNPOISON_MEMORY_REGION(place, size);
#endif
}

/// Room for tweens, side by side in blocks of their own. Every frame's step reads every tween in the order they were
/// made; from the heap they would lie one here and one there among whatever was made with them, as far apart as the
/// heap's history has scattered its free pieces, and the same step would cost more the longer the process has run.
/// Blocks stay for the life of the process, so it holds room for as many tweens as ever lived at once. Any thread may
/// let a tween go.
template <size_t kSize, size_t kAlignment>
class TweenRoom {
public:
    static TweenRoom& Get() {
        static auto& room = *new TweenRoom;  // Never destroyed: a static may let its tween go at exit.
        return room;
    }

    void* Take() {
        const std::scoped_lock lock(m_mutex);
        if (!m_free) Grow();
        Slot* slot = m_free;
        MarkUsed(slot, sizeof(Slot));
        m_free = slot->next;
        return slot;
    }

    void Give(void* place) {
        const std::scoped_lock lock(m_mutex);
        Free(static_cast<Slot*>(place));
    }

private:
    static constexpr size_t kSlotsPerBlock = 256;

    union Slot {
        Slot* next;
        alignas(kAlignment) std::byte bytes[kSize];
    };

    void Free(Slot* slot) {
        slot->next = m_free;
        m_free = slot;
        MarkFree(slot->bytes + sizeof(Slot*), sizeof(Slot) - sizeof(Slot*));
    }

    /// Handed out from the lowest address up.
    void Grow() {
        Slot* block = m_blocks.emplace_back(std::make_unique<Slot[]>(kSlotsPerBlock)).get();
        for (size_t i = kSlotsPerBlock; i-- > 0;) Free(&block[i]);
    }

    std::mutex m_mutex;
    Slot* m_free = nullptr;
    std::vector<std::unique_ptr<Slot[]>> m_blocks;
};

/// For `std::allocate_shared`, which asks for one tween with its counts at a time.
template <class T>
struct TweenAllocator {
    using value_type = T;

    TweenAllocator() = default;
    template <class U>
    TweenAllocator(const TweenAllocator<U>&) {}

    T* allocate(size_t count) {
        if (count != 1) return std::allocator<T>().allocate(count);
        return static_cast<T*>(TweenRoom<sizeof(T), alignof(T)>::Get().Take());
    }
    void deallocate(T* place, size_t count) {
        if (count != 1) return std::allocator<T>().deallocate(place, count);
        TweenRoom<sizeof(T), alignof(T)>::Get().Give(place);
    }

    template <class U>
    bool operator==(const TweenAllocator<U>&) const {
        return true;
    }
};

}  // namespace

/// Keeps and steps the tweens.
class TweenRunner {
public:
    static Tween& Add(Handle<SceneObject> target, float duration, std::function<void(float)> step,
                      Tween::Callback prepare = {}) {
        Tween& tween = *All().emplace_back(std::allocate_shared<Tween>(TweenAllocator<Tween>()));
        // Ids start again at 1 after the largest, rather than overflow into numbers that no search finds.
        tween.m_id = s_lastId = s_lastId == kLargestId ? 1 : s_lastId + 1;
        tween.m_object = target.Id();
        tween.m_hasObject = target.Id() != EntityId();
        if (tween.m_hasObject) ByObject()[target.Id().Key()].push_back(All().back());
        tween.m_step = std::move(step);
        tween.m_handlers->prepare = std::move(prepare);
        return tween.SetDuration(duration);
    }

    static void Step() {
        const float scaled = Time::Delta(), unscaled = Time::UnscaledDelta();
        bool anyEnded = false;
        // Those started during the walk lie beyond `count`, and take their first step in the next frame.
        for (size_t i = 0, count = All().size(); i < count; ++i) {
            Tween& tween = *All()[i];
            if (tween.IsActive() && !tween.TargetLives()) tween.Abandon(false);
            const float seconds = tween.m_unscaled ? unscaled : scaled;
            const bool due = tween.m_state == Tween::State::Delayed || tween.m_state == Tween::State::Running;
            if (due && !tween.m_paused && seconds > 0) tween.Advance(seconds);
            anyEnded |= !tween.IsActive();
        }
        s_needsSweep |= anyEnded;
    }

    /// Lets go of ended tweens and of what their steps captured, once no caller's reference is in use.
    static void Sweep() {
        if (!std::exchange(s_needsSweep, false)) return;
        auto& all = All();
        for (const auto& tween : all) {
            if (tween->m_state == Tween::State::Released) tween->m_state = Tween::State::Delayed;
        }
        const auto ended = std::ranges::stable_partition(all, &Tween::IsActive);
        const std::vector<std::shared_ptr<Tween>> gone(ended.begin(), ended.end());
        all.erase(ended.begin(), ended.end());
        std::vector<uint64_t> objects;
        std::vector<const void*> keys;
        for (const auto& tween : gone) {
            tween->m_step = nullptr;
            if (tween->m_hasObject) objects.push_back(tween->m_object.Key());
            if (tween->m_key) keys.push_back(tween->m_key);
        }
        for (const uint64_t object : Distinct(objects)) Unlist(ByObject(), object);
        for (const void* key : Distinct(keys)) Unlist(ByKey(), key);
    }

    /// Lists `tween` under its new key, and no longer under `old`.
    static void Rekey(const Tween& tween, const void* old) {
        if (old == tween.m_key) return;
        if (old) {
            if (const auto listed = ByKey().find(old); listed != ByKey().end()) {
                std::erase_if(listed->second, [&tween](const auto& each) { return each.get() == &tween; });
                if (listed->second.empty()) ByKey().erase(listed);
            }
        }
        if (!tween.m_key || !tween.IsActive()) return;
        // Keys are mostly given as the tween is made, so it is looked for from the newest down.
        const auto& all = All();
        const auto made =
            std::find_if(all.rbegin(), all.rend(), [&tween](const auto& each) { return each.get() == &tween; });
        if (made == all.rend()) return;
        auto& listed = ByKey()[tween.m_key];
        const auto later =
            std::ranges::upper_bound(listed, Age(tween.m_id), {}, [](const auto& each) { return Age(each->m_id); });
        listed.insert(later, *made);
    }

    static void Reset() {
        ByObject().clear();
        ByKey().clear();
        for (const auto& tween : std::exchange(All(), {})) {
            tween->m_state = Tween::State::Ended;
            tween->m_step = nullptr;
            *tween->m_handlers = {};
        }
    }

    static std::shared_ptr<Tween> Find(int id) {
        const auto& all = All();
        if (all.empty() || id <= 0) return nullptr;
        const auto found =
            std::ranges::lower_bound(all, Age(id), {}, [](const auto& tween) { return Age(tween->Id()); });
        return found != all.end() && (*found)->Id() == id && IsLive(**found) ? *found : nullptr;
    }

    static void SetLastId(int id) { s_lastId = id; }

    static std::vector<std::shared_ptr<Tween>> Of(EntityId object) {
        std::vector<std::shared_ptr<Tween>> found;
        const auto listed = ByObject().find(object.Key());
        if (listed == ByObject().end()) return found;
        for (const auto& tween : listed->second) {
            if (IsLive(*tween)) found.push_back(tween);
        }
        return found;
    }

    static std::vector<std::shared_ptr<Tween>> OfKey(const void* key) {
        std::vector<std::shared_ptr<Tween>> found;
        const auto listed = ByKey().find(key);
        if (!key || listed == ByKey().end()) return found;
        for (const auto& tween : listed->second) {
            if (IsLive(*tween)) found.push_back(tween);
        }
        return found;
    }

private:
    /// In order of id.
    static std::vector<std::shared_ptr<Tween>>& All() {
        static auto& all = *new std::vector<std::shared_ptr<Tween>>;
        return all;
    }

    /// The tweens of each scene object, in the order they were made, until they are swept: a crowd's objects that each
    /// stop their own in one frame would otherwise each read every tween.
    static std::unordered_map<uint64_t, std::vector<std::shared_ptr<Tween>>>& ByObject() {
        static auto& byObject = *new std::unordered_map<uint64_t, std::vector<std::shared_ptr<Tween>>>;
        return byObject;
    }

    /// The tweens given each key by `SetTarget`, oldest first, until they are swept: a page of widgets that each ask
    /// whether theirs still run would otherwise each read every tween.
    static std::unordered_map<const void*, std::vector<std::shared_ptr<Tween>>>& ByKey() {
        static auto& byKey = *new std::unordered_map<const void*, std::vector<std::shared_ptr<Tween>>>;
        return byKey;
    }

    /// Tweens are kept in the order they were made, so their ids count up from the oldest's, through a new start at 1.
    static std::int64_t Age(std::int64_t id) {
        const std::int64_t oldest = All().front()->Id();
        return id >= oldest ? id - oldest : id - oldest + kLargestId;
    }

    template <class T>
    static std::vector<T>& Distinct(std::vector<T>& values) {
        std::ranges::sort(values);
        const auto repeated = std::ranges::unique(values);
        values.erase(repeated.begin(), repeated.end());
        return values;
    }

    /// Lets go of the listed tweens that have ended.
    template <class Listing, class Name>
    static void Unlist(Listing& listing, const Name& name) {
        const auto listed = listing.find(name);
        if (listed == listing.end()) return;
        std::erase_if(listed->second, [](const auto& tween) { return !tween->IsActive(); });
        if (listed->second.empty()) listing.erase(listed);
    }

    static bool IsLive(const Tween& tween) { return tween.IsActive() && tween.TargetLives(); }

    static inline bool s_needsSweep = false;
    static constexpr int kLargestId = std::numeric_limits<int>::max();
    static inline int s_lastId = 0;
};

namespace {

const FrameHook kStep(FramePhase::Animation, &TweenRunner::Step);
const FrameHook kSweep(FramePhase::Present, &TweenRunner::Sweep);
const FrameHook kReset(FramePhase::Reset, &TweenRunner::Reset);

/// Moves one vector of a transform to `end(start)`, where `start` is read when the delay is over.
template <class Get, class End>
Tween& Drive(Handle<SceneObject> target, float duration, Get get, void (Transform::*set)(const Vector3&), End end) {
    const auto start = std::make_shared<Vector3>();
    const auto step = [=](float t) {
        const Vector3 to = end(*start);
        if (target) (target->GetTransform().*set)(t == 1 ? to : Math::LerpUnclamped(*start, to, t));
    };
    return TweenRunner::Add(target, duration, step, [=] { *start = (target->GetTransform().*get)(); });
}

}  // namespace

/// Here, where the runner can list it under its key.
Tween& Tween::SetTarget(const void* key, std::optional<Lifetime::Watcher> life) {
    TweenRunner::Rekey(*this, std::exchange(m_key, key));
    m_life = std::move(life);
    return *this;
}

namespace Tweens {

Tween& Custom(Handle<SceneObject> target, float duration, std::function<void(float)> step) {
    return TweenRunner::Add(target, duration, std::move(step));
}

Tween& Property(Handle<SceneObject> target, float duration, std::shared_ptr<TweenProperty> property) {
    return TweenRunner::Add(
        target, duration, [property](float t) { property->Step(t); }, [property] { property->Prepare(); });
}

Tween& Position(Handle<SceneObject> target, float duration, const Vector3& to) {
    return Drive(target, duration, &Transform::Position, &Transform::SetPosition, [to](const Vector3&) { return to; });
}

Tween& LocalPosition(Handle<SceneObject> target, float duration, const Vector3& to) {
    return Drive(target, duration, &Transform::LocalPosition, &Transform::SetLocalPosition,
                 [to](const Vector3&) { return to; });
}

Tween& EulerAngles(Handle<SceneObject> target, float duration, const Vector3& to) {
    return Drive(target, duration, &Transform::EulerAngles, &Transform::SetEulerAngles, [to](const Vector3& from) {
        return from +
               Vector3(Math::DeltaAngle(from.x, to.x), Math::DeltaAngle(from.y, to.y), Math::DeltaAngle(from.z, to.z));
    });
}

std::shared_ptr<Tween> Find(int id) {
    return TweenRunner::Find(id);
}

void SetLastId(int id) {
    TweenRunner::SetLastId(id);
}

bool Stop(int id, bool finish) {
    const auto tween = Find(id);
    if (tween) tween->Stop(finish);
    return tween != nullptr;
}

std::vector<std::shared_ptr<Tween>> Of(Handle<SceneObject> target) {
    return TweenRunner::Of(target.Id());
}

std::vector<std::shared_ptr<Tween>> OfKey(const void* key) {
    return TweenRunner::OfKey(key);
}

void StopAll(Handle<SceneObject> target, bool finish) {
    for (const auto& tween : Of(target)) tween->Stop(finish);
}

void StopAllOfKey(const void* key, bool finish) {
    for (const auto& tween : OfKey(key)) tween->Stop(finish);
}

}  // namespace Tweens
}  // namespace Engine
