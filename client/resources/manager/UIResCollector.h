#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "client/resources/manager/UIResOverlay.h"
#include "engine/base/Delegate.h"
#include "engine/scene/Handle.h"
#include "engine/scene/ScriptComponent.h"

namespace GameFramework {
enum class QualityEnum : std::int32_t;
}

/// Unloads the UI packages that have lain unused for their grace time, one a frame, since freeing a package's textures
/// takes a good part of one. Lives from first use to shutdown.
class UIResCollector : public Engine::ScriptComponent {
public:
    /// Made on first use.
    static Engine::Handle<UIResCollector> Instance();

    /// A package's grace time is the base time times its level.
    void RegisterUnloadSpeed(const std::string& packageName, float level) { m_unloadSpeed[packageName] = level; }
    float getCollectTm(std::string_view packageName) const;
    /// Weaker devices get a shorter base time.
    void SyncQuality(GameFramework::QualityEnum quality);
    void SetCollectTime(float seconds) { m_collectTm = seconds; }

    /// Unloads every unused package at once.
    void ForceCollectNow();

    /// Calls on the next frame.
    void DelayCall(Engine::Delegate<void()> action);

    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroy() override { m_overlay.reset(); }

    /// Lists the packages on the screen.
    bool showDebugInfo = false;

private:
    float m_collectTm = 0.05f;  ///< Seconds.
    std::map<std::string, float, std::less<>> m_unloadSpeed;
    std::optional<UIResOverlay> m_overlay;
};
