#pragma once

#include <string>

#include "client/maincity/CityReads.h"
#include "client/maincity/instancing/DrawMeshInstancingData.h"
#include "engine/base/Lifetime.h"
#include "engine/base/OrderedMap.h"

namespace GameFramework {

enum class MAIN_CITY_BUILDING_RENDER_TYPE { USE_INSTANCE, NO_USE_INSTANCE };

/// Loads one building of the scenery and owns it until disposed of.
class IMainCityBuildingRender {
public:
    virtual ~IMainCityBuildingRender() = default;

    virtual MAIN_CITY_BUILDING_RENDER_TYPE DoRenderType() const = 0;
    /// Lets a disposed renderer load again.
    virtual void DoInit() = 0;
    virtual void DoDispose() = 0;
    /// `complete` gets no object when the template is missing, and isn't called if the renderer is disposed of first.
    virtual void DoLoadSync(const std::string& buildingId, const std::string& path, CityReads::Arrival complete) = 0;
};

/// Leaves the building to be drawn as it is.
class MainCityBuildingNoInsRender : public IMainCityBuildingRender {
public:
    MAIN_CITY_BUILDING_RENDER_TYPE DoRenderType() const override {
        return MAIN_CITY_BUILDING_RENDER_TYPE::NO_USE_INSTANCE;
    }
    void DoInit() override { m_Disposed = false; }
    void DoDispose() override;
    void DoLoadSync(const std::string& buildingId, const std::string& path, CityReads::Arrival complete) override;

protected:
    virtual void OnLoaded(const std::string& /*buildingId*/, Engine::SceneObject& /*building*/) {}
    virtual void OnDisposing() {}

private:
    bool m_Disposed = false;
    Engine::Handle<Engine::SceneObject> m_GOLoaded;
    Engine::Lifetime m_loads;
};

/// Hands the building's "_instance" parts to the `MainCityBuildingInstanceHelper`, where they stand on arrival.
class MainCityBuildingUseInsRender final : public MainCityBuildingNoInsRender {
public:
    /// In a path, a container's name and a part's name.
    static constexpr std::string_view kMark = "_instance";

    MAIN_CITY_BUILDING_RENDER_TYPE DoRenderType() const override {
        return MAIN_CITY_BUILDING_RENDER_TYPE::USE_INSTANCE;
    }

    /// Takes the parts of the building's container out of normal drawing. A part whose name an earlier part of the
    /// building took already is logged and left to be drawn as it stands.
    void ProcessGPUInstancing(Engine::SceneObject& building);
    const Engine::OrderedMap<std::string, InstancingObjectInfo>& InstancedParts() const { return m_DicInsObjInfo; }

private:
    void OnLoaded(const std::string& buildingId, Engine::SceneObject& building) override;
    void OnDisposing() override;

    std::string m_ResId;
    Engine::OrderedMap<std::string, InstancingObjectInfo> m_DicInsObjInfo;
};

}  // namespace GameFramework
