#pragma once

#include "client/data/tables/MSPConfigs.h"
#include "client/world/pools/WorldGObjPool.h"

namespace Engine {
class ObjectTemplate;
}

namespace GameFramework {

enum WORLD_OBJECT_TYPE { Unknow, WorldMapTileObjectType, WorldNatureObjectType, WorldMarchObjectType };

/// Something on the world map that borrows a scene object from the `WorldGObjPool` for as long as it is shown.
class WorldObjectBase : public Engine::Object {
public:
    /// What `InstanceGObj` charges the command queue for starting to load a template.
    static constexpr float kLoadCost = 2;

    static std::string_view GetTypeName(int objType);
    static int GetNameType(std::string_view typeName);
    /// Tests of the state word that the server gives an object.
    static bool IsShield(int state);
    static bool IsFire(int state);
    static bool IsSmoke(int state);

    void SetPrefabBundlePath(int resId, int hashcode);
    void SetPrefabBundlePath(std::string bundlePath, std::string resName, int hashcode);
    /// The tag of its scene object in the pool.
    const std::string& GetResourcesIdentifier() const { return prefabName.empty() ? bundleName : prefabName; }
    virtual int GetObjType() const { return Unknow; }
    void SetOffsetY(float offset) { posOffsetY = offset; }
    /// Zero for no collision box.
    void SetBoxSize(const Engine::Vector3& size) { boxSize = size; }
    const Engine::Vector3& BoxSize() const { return boxSize; }
    Engine::Handle<Engine::Transform> ObjTrans() const { return objBufferItem ? objBufferItem->refTrans : nullptr; }

    /// Sees that it has a scene object, or soon will, and returns what that cost.
    float InstanceGObj();
    void SetShowState(bool isShow);
    /// Gives the scene object back and forgets the template.
    void RecoverObject();
    virtual void OnFightingStart() {}

    Engine::Vector3 Location{0};
    int Index = 0;
    Engine::Vector2 SmallGridPos{0};

    /// A `WORLD_OBJECT_TYPE`; 0 while it has no template.
    int objType = Unknow;
    std::string objName;
    int objLevel = 0;
    bool isMarkDelete = false;
    int hudHandle = 0;

protected:
    virtual void AfterInstanceGObj() {}
    virtual void BeforeRecover() {}
    /// Told before its scene object is put out of sight and after it is put back at `Location`.
    virtual void BeforeHidden() {}
    virtual void AfterShown() {}

    Engine::Vector3 boxSize{0};
    std::unique_ptr<BufferItem> objBufferItem;
    Data::CResource_config resCfg;
    int prefabHashCode = 0;
    std::string prefabName;
    std::string bundleName;
    float posOffsetY = 0;

private:
    /// Null once the pool has been cleared.
    WorldGObjPool::PoolBuffer* Buffer() const { return m_bufferRoot ? m_poolBuffer : nullptr; }
    void OnPrefabLoadFinished(std::shared_ptr<Engine::ObjectTemplate> prefab, int loadID);
    void OnPrefabReadyUse();

    WorldGObjPool::PoolBuffer* m_poolBuffer = nullptr;
    Engine::Handle<Engine::Transform> m_bufferRoot;
    /// The path that the template is read by.
    std::string m_path;
    /// The pending read's request, or -1.
    int m_reqID = -1;
    /// Where the scene object goes once it is there: a server's object may cover it while its template is on its way.
    bool m_isShown = true;
    /// While a read that may answer within the call is being asked for.
    static constexpr int kAnswering = -2;
};

}  // namespace GameFramework
