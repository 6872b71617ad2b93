#include "client/world/objects/WorldEffect.h"

#include "client/framework/boot/Singleton.h"
#include "client/framework/tools/TimeTool.h"
#include "client/world/OuterCityMgr.h"
#include "client/world/WorldContent.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework::WorldEffect {

using namespace Engine;
using Hzn::Framework::Managers::ResourceLoader;

namespace {

struct EffectInfo {
    int eftID;
    Vector3 pos;
    int refCount;
    Handle<Transform> trans;
    /// The reading that this entry waits for, or has had: the only one that may fill or drop it.
    uint32_t reading;
};

struct Shared : Singleton<Shared> {
    std::vector<EffectInfo> effects;
    uint32_t lastReading = 0;

    auto Find(int effectId, const Vector3& position) {
        return std::ranges::find_if(effects,
                                    [&](const EffectInfo& e) { return e.eftID == effectId && e.pos == position; });
    }
};

Handle<Transform> ObjectsRoot() {
    const auto scene = OuterCityMgr::Instance();
    return scene ? scene->ObjsRootNodeTrans() : nullptr;
}

}  // namespace

void PlayAutoDestory(int effectId, const Vector3& targetPos, float lifeTime, float aheadCallBackTime, Action endCall,
                     LoadedCallback completeCall) {
    const std::string path = WorldContent::PathOf(effectId);
    if (path.empty()) return;
    const Handle<Transform> root = ObjectsRoot();
    const bool hasRoot = static_cast<bool>(root);
    const auto arrive = [=](Handle<SceneObject> instance, int requestId) {
        // One that answers after the map was left would stand in the next scene.
        if (instance && hasRoot && !root) {
            instance->Destroy();
            instance = nullptr;
        }
        if (instance) {
            ResourceLoader::AddLifeRef(instance, path);
            instance->GetTransform().SetParent(root);
            instance->GetTransform().SetPosition(targetPos);
            instance->Destroy(lifeTime);
        }
        // The end is asked for first, so that a load callback that fails takes no other callback with it.
        if (endCall) Timer::TimeTool::Instance()->Delay(lifeTime - aheadCallBackTime, endCall);
        if (completeCall) completeCall(instance, requestId);
    };
    // A read that is refused, for a bundle that the index doesn't know, never answers; the scripts still hear.
    if (ResourceLoader::ReadSimpleResSync<SceneObject>(nullptr, path, arrive) == 0) arrive(nullptr, 0);
}

void PlaySington(int effectId, const Vector3& targetPos) {
    Shared& shared = Shared::Instance();
    if (const auto playing = shared.Find(effectId, targetPos); playing != shared.effects.end()) {
        ++playing->refCount;
        return;
    }
    const std::string& path = WorldContent::PathOf(effectId);
    if (path.empty()) return;
    // Counted from now, and shown once it comes: it answers late while another read loads its bundle.
    const uint32_t reading = ++shared.lastReading;
    shared.effects.push_back({effectId, targetPos, 1, nullptr, reading});
    WorldContent::Instantiate(path, ObjectsRoot(), [reading, targetPos](Handle<Transform> instance) {
        Shared& shared = Shared::Instance();
        // An entry made since for the same effect and place, after this one was let go of or cleared with the map,
        // waits for a reading of its own.
        const auto entry = std::ranges::find(shared.effects, reading, &EffectInfo::reading);
        if (entry == shared.effects.end()) {
            if (instance) instance->Owner().Destroy();
        } else if (!instance) {
            shared.effects.erase(entry);
        } else {
            instance->SetPosition(targetPos);
            entry->trans = instance;
        }
    });
}

void RequestDestorySington(int effectId, const Vector3& targetPos) {
    Shared& shared = Shared::Instance();
    const auto playing = shared.Find(effectId, targetPos);
    if (playing == shared.effects.end() || --playing->refCount > 0) return;
    if (playing->trans) playing->trans->Owner().Destroy();
    shared.effects.erase(playing);
}

void Clear() {
    for (const EffectInfo& effect : std::exchange(Shared::Instance().effects, {})) {
        if (effect.trans) effect.trans->Owner().Destroy();
    }
}

}  // namespace GameFramework::WorldEffect
