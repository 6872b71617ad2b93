#pragma once

#include <map>
#include <string>
#include <vector>

#include "client/platform/quality/QualityEnum.h"
#include "engine/scene/ScriptComponent.h"

namespace GameFramework {

/// Keeps instances of templates as its children at some quality levels, and does without them at the others.
class DeviceQualityVOLoader : public Engine::ScriptComponent {
public:
    /// Labels bits 0 to 3 of `qualityEnums`.
    enum class ShowQualityEnum { Low = 1, Middle, High, Perfect };

    struct QualityResInfo {
        /// The sum of the levels that show it: Low 1, Middle 2, High 4, Perfect 8.
        int qualityEnums = 0;
        std::string resPath;

        void Reflect(Engine::Fields& fields);
    };

    void onQualityChanged(QualityEnum quality);
    /// Does nothing when the path is loaded or loading.
    void LoadViewObject(const std::string& path);
    void UnLoadViewObject(const std::string& path);

    void Reflect(Engine::Fields& fields) override;
    void OnStart() override;

    std::vector<QualityResInfo> qualityResInfos;

private:
    struct Item {
        /// Tells the read that is awaited from an earlier one of the same path, which was given up.
        int request = 0;
        Engine::Handle<Engine::SceneObject> instance{};
    };

    /// False when the instance is no longer wanted.
    bool Adopt(const std::string& path, int request, Engine::Handle<Engine::SceneObject> instance);

    std::map<std::string, Item> loadedItems;
    int m_lastRequest = 0;
};

}  // namespace GameFramework
