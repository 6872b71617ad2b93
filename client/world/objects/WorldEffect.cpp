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
};

struct Shared : Singleton<Shared> {
    std::vector<EffectInfo> effects;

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
    ResourceLoader::ReadSimpleResSync<SceneObject>(nullptr, path, [=](Handle<SceneObject> instance, int requestId) {
        if (instance) {
            ResourceLoader::AddLifeRef(instance, path);
            instance->GetTransform().SetParent(ObjectsRoot());
            instance->GetTransform().SetPosition(targetPos);
            instance->Destroy(lifeTime);
        }
        if (completeCall) completeCall(instance, requestId);
        if (endCall) Timer::TimeTool::Instance()->Delay(lifeTime - aheadCallBackTime, endCall);
    });
}

void PlaySington(int effectId, const Vector3& targetPos) {
    Shared& shared = Shared::Instance();
    if (const auto playing = shared.Find(effectId, targetPos); playing != shared.effects.end()) {
        ++playing->refCount;
        return;
    }
    const std::string& path = WorldContent::PathOf(effectId);
    if (path.empty()) return;
    if (const Handle<Transform> instance = WorldContent::Instantiate(path, ObjectsRoot())) {
        instance->SetPosition(targetPos);
        shared.effects.push_back({effectId, targetPos, 1, instance});
    }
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
