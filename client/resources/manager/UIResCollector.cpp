#include "client/resources/manager/UIResCollector.h"

#include <array>

#include "client/framework/boot/SurvivingInstance.h"
#include "client/platform/quality/DeviceQuality.h"
#include "engine/base/Time.h"
#include "engine/gui/packages/Package.h"
#include "engine/scene/SceneObject.h"

namespace {

/// Seconds, from the lowest quality to the highest.
constexpr std::array kCollectTimeByQuality = {10.0f, 15.0f, 20.0f, 30.0f};

Engine::Routine CallNextFrame(Engine::Delegate<void()> action) {
    co_await Engine::NextFrame();
    action();
}

}  // namespace

Engine::Handle<UIResCollector> UIResCollector::Instance() {
    return GameFramework::SurvivingInstance<UIResCollector>("UIResCollector");
}

float UIResCollector::getCollectTm(std::string_view packageName) const {
    const auto level = m_unloadSpeed.find(packageName);
    return level == m_unloadSpeed.end() ? m_collectTm : level->second * m_collectTm;
}

void UIResCollector::SyncQuality(GameFramework::QualityEnum quality) {
    const auto level = static_cast<std::size_t>(quality);
    if (level < kCollectTimeByQuality.size()) m_collectTm = kCollectTimeByQuality[level];
}

void UIResCollector::ForceCollectNow() {
    for (const auto& package : Engine::Gui::Package::GetPackages()) {
        if (package->refCount() == 0) package->UnloadForce();
    }
}

void UIResCollector::DelayCall(Engine::Delegate<void()> action) {
    if (action) StartRoutine(CallNextFrame(std::move(action)));
}

void UIResCollector::OnLateUpdate() {
    if (!showDebugInfo) return m_overlay.reset();
    if (!m_overlay) m_overlay.emplace();
    m_overlay->Refresh(*this);
}

void UIResCollector::OnStart() {
    GameFramework::DeviceQuality::Instance().RegisterAction({this, &UIResCollector::SyncQuality});
}

void UIResCollector::OnUpdate() {
    for (const auto& package : Engine::Gui::Package::GetPackages()) {
        if (package->refCount() > 0 || Engine::Time::Now() - package->zeroTm <= getCollectTm(package->Name())) continue;
        // A built-in package refuses to go, and must not use up the frame's turn.
        package->UnloadForce();
        if (package->IsDestroyed()) return;
    }
}
