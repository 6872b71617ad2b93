/*
 * Reads the grading table's fields and turns its list of graphics processors into a map from name
 * to quality, so that Init must run before anyone looks a name up.
 */
#include "client/platform/quality/RzDeviceGradingConfig.h"

#include "engine/scene/Fields.h"

namespace GameFramework {

namespace {
const Engine::DataClass<RzDeviceGradingConfig> kRegistered;
}

void RzDeviceGradingConfig::Init() {
    // The flag flips on the first call, so entries that reach the list later never get into the
    // map.
    if (std::exchange(m_init, true)) return;
    for (const GPUInfo& gpu : m_listGPUInfo) DicGPUInfo[gpu.m_name] = gpu.m_quality;
}

void RzDeviceGradingConfig::Reflect(Engine::Fields& fields) {
    fields("m_settings", m_settings);
    fields("m_listGPUInfo", m_listGPUInfo);
}

void RzDeviceGradingConfig::Hardware::Reflect(Engine::Fields& fields) {
    fields("coreCount", coreCount);
    fields("frequency", frequency);
    fields("memorySize", memorySize);
}

void RzDeviceGradingConfig::HardwareSetting::Reflect(Engine::Fields& fields) {
    fields("m_Ranks", m_Ranks);
}

void RzDeviceGradingConfig::GPUInfo::Reflect(Engine::Fields& fields) {
    fields("m_id", m_id);
    fields("m_name", m_name);
    fields("m_quality", m_quality);
}

}  // namespace GameFramework
