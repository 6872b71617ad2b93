/*
 * Lends a map object its scene object: a pooled one if there is one ready, or else a new instance
 * of a template that is read first. `SetPrefabBundlePath` must come before `InstanceGObj`, which
 * does nothing without a bundle name. Both ways end in `OnPrefabReadyUse`, which places the object
 * and calls the subclass's hook. `RecoverObject` gives the scene object back and resets the
 * request, so that an answer still on its way finds no taker.
 */
#include "client/world/objects/WorldObjectBase.h"

#include "client/resources/manager/PathConverterManager.h"
#include "client/world/WorldContent.h"
#include "client/world/pools/MemoryPoolMgr.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/base/Log.h"

namespace GameFramework {

using namespace Engine;
using Hzn::Framework::Managers::ResourceLoader;

namespace {

// True if the state shares a bit with the mask. With the default masks, a state of 33 (32 + 1)
// means shield and smoke but not fire.
bool HasBit(int state, std::string_view key, int defaultMask) {
    return (state & WorldContent::Settings().GetIntValue(key, defaultMask)) > 0;
}

}  // namespace

std::string_view WorldObjectBase::GetTypeName(int objType) {
    switch (objType) {
        case WorldNatureObjectType:
            return "WorldNatureObject";
        case WorldMarchObjectType:
            return "WorldMarchObject";
        default:
            return "Defalut";
    }
}

int WorldObjectBase::GetNameType(std::string_view typeName) {
    for (const int type : {WorldNatureObjectType, WorldMarchObjectType}) {
        if (GetTypeName(type) == typeName) return type;
    }
    return Unknow;
}

bool WorldObjectBase::IsShield(int state) {
    return HasBit(state, "OBJECT_STATE_SHIELD", 1);
}

bool WorldObjectBase::IsFire(int state) {
    return HasBit(state, "OBJECT_STATE_FIRE", 2);
}

bool WorldObjectBase::IsSmoke(int state) {
    return HasBit(state, "OBJECT_STATE_SMOKE", 32);
}

void WorldObjectBase::SetPrefabBundlePath(int resId, int hashcode) {
    resCfg = PathConverterManager::Instance()->GetResourceCfg(resId);
    const std::string& path = WorldContent::PathOf(resId);
    // The other overload sets `m_path` to the bundle's name, so the path found by id has to be
    // stored after this call.
    SetPrefabBundlePath(resCfg.bundleName.empty() ? path : resCfg.bundleName, resCfg.name, hashcode);
    m_path = path;
}

void WorldObjectBase::SetPrefabBundlePath(std::string bundlePath, std::string resName, int hashcode) {
    m_path = bundlePath;
    bundleName = std::move(bundlePath);
    prefabName = std::move(resName);
    prefabHashCode = hashcode;
    objType = GetObjType();
}

float WorldObjectBase::InstanceGObj() {
    // Holding an item means that the scene object is there or has been asked for, so a second call
    // starts no second read.
    if (objBufferItem || bundleName.empty()) return 0;
    if (!Buffer()) {
        m_poolBuffer = &WorldGObjPool::Instance()->GetBuffer(GetTypeName(objType));
        m_bufferRoot = m_poolBuffer->rootTrans;
    }

    const std::string& tag = GetResourcesIdentifier();
    objBufferItem = m_poolBuffer->GetItem(tag);
    if (ObjTrans()) {
        OnPrefabReadyUse();
        return 0;
    }
    // Without a transform the item is only a holder, which `OnPrefabLoadFinished` fills once the
    // template is there.
    if (!objBufferItem) objBufferItem = m_poolBuffer->ResetGetEndItem(tag);
    if (!objBufferItem) objBufferItem = MemoryPoolMgr::Instance().GetPoolBufferItem(tag);

    // Every instance lives under the buffer's root, so that is what keeps the bundle loaded.
    if (objType != WorldNatureObjectType) {
        m_reqID = ResourceLoader::ReadSimpleRes<ObjectTemplate>(m_bufferRoot, m_path,
                                                                {this, &WorldObjectBase::OnPrefabLoadFinished});
        // A refused read never answers; the template is missing as one that fails to load is.
        if (m_reqID == 0) OnPrefabLoadFinished(nullptr, 0);
        return kLoadCost;
    }
    // Scenery asks for its answer within the call. While another read is loading the template's bundle, the answer
    // comes later, and is taken then if the object still waits for this request.
    m_reqID = kAnswering;
    const int request = ResourceLoader::ReadSimpleResSync<ObjectTemplate>(
        m_bufferRoot, m_path, {this, &WorldObjectBase::OnPrefabLoadFinished});
    // An answer within the call has already set `m_reqID` to -1, which must stand. Otherwise the
    // request's number is kept, to match the later answer against.
    if (m_reqID == kAnswering) m_reqID = request;
    // A refused read never answers.
    if (request == 0) OnPrefabLoadFinished(nullptr, 0);
    return 0;
}

void WorldObjectBase::OnPrefabLoadFinished(std::shared_ptr<ObjectTemplate> prefab, int loadID) {
    if (!prefab) {
        Log::Error("{}:{}预制物不存在或加载失败", bundleName, prefabName);
        // The empty item stays held, so the read is not tried again until the object has been
        // recovered.
        return;
    }
    // Drops answers meant for an earlier use: an object recovered and now waiting for request 7
    // ignores a late answer to request 5. During `kAnswering` the number isn't known yet, so it
    // isn't compared.
    if (!Buffer() || (loadID != m_reqID && m_reqID != kAnswering)) return;
    if (m_reqID == kAnswering) m_reqID = -1;
    if (const Handle<SceneObject> instance = prefab->Instantiate(m_bufferRoot)) {
        objBufferItem->refTrans = instance->GetTransform();
        OnPrefabReadyUse();
    }
}

void WorldObjectBase::OnPrefabReadyUse() {
    // The offset goes into `Location` itself, so `SetShowState` can later put the object back at
    // the same height.
    Location.y += posOffsetY;
    ObjTrans()->SetPosition(m_isShown ? Location : WorldGObjPool::kOutOfSight);
    if (boxSize != Vector3(0)) {
        Handle<BoxCollider> box = objBufferItem->RefCollider();
        if (!box) box = ObjTrans()->Owner().AddComponent<BoxCollider>();
        box->SetSize(boxSize);
    }
    AfterInstanceGObj();
}

void WorldObjectBase::SetShowState(bool isShow) {
    // One whose template is on its way comes as it was last asked to be.
    if (objBufferItem) m_isShown = isShow;
    const Handle<Transform> object = ObjTrans();
    // While the template is loading, only the wish is noted; `OnPrefabReadyUse` places the object
    // by it, without calling either of the hooks below.
    if (!object) return;
    if (!isShow) BeforeHidden();
    object->SetPosition(isShow ? Location : WorldGObjPool::kOutOfSight);
    if (isShow) AfterShown();
}

void WorldObjectBase::RecoverObject() {
    BeforeRecover();
    // Has to come before `m_bufferRoot` is cleared, since `Buffer` returns null without it.
    if (WorldGObjPool::PoolBuffer* buffer = Buffer()) buffer->RecoverItem(std::move(objBufferItem));
    objBufferItem = nullptr;
    m_bufferRoot = nullptr;
    m_reqID = -1;
    m_isShown = true;
    for (std::string* text : {&objName, &prefabName, &bundleName, &m_path}) text->clear();
    // With `objType` at 0 again, a draw command still in the queue for this object does nothing.
    objType = objLevel = prefabHashCode = hudHandle = 0;
    isMarkDelete = false;
    posOffsetY = 0;
    boxSize = Vector3(0);
}

}  // namespace GameFramework
