/*
 * Chooses a starting quality grade for the device and announces it once. Init loads the table,
 * stores the callbacks and lets Grade try its sources in turn: the saved choice, the table's entry
 * for the graphics processor, then the hardware minimums, with LOW as the last resort. The result
 * travels through m_grade, which NotifyQuality hands to the subscribers.
 */
#include "client/platform/quality/RzDevicesGrading.h"

#include "client/framework/boot/Debug.h"
#include "client/platform/device/DeviceInfo.h"
#include "client/platform/quality/RzDeviceGradingConfig.h"
#include "client/resources/manager/ResourceLoader.h"
#include "engine/base/Text.h"
#include "engine/scene/Scene.h"
#include "engine/system/Device.h"
#include "engine/system/Preferences.h"

namespace GameFramework {

using namespace Engine;
using DeviceGrade = RzDevicesGrading::DeviceGrade;

namespace {

std::string NameOf(DeviceGrade grade) {
    constexpr const char* kNames[] = {"NOT_SUPPORT", "NONE", "LOW", "MEDIUM", "HIGH", "VERY_HIGH"};
    // A grade cast from a saved or table number may lie outside the enum; it is then printed by
    // its value instead of indexing past the names.
    if (grade < DeviceGrade::NOT_SUPPORT || grade > DeviceGrade::VERY_HIGH) return Text::From(grade);
    // Grades start at -2, so NOT_SUPPORT becomes index 0 and LOW, which is 0, becomes index 2. The
    // names must keep the enum's order.
    return kNames[static_cast<int>(grade) - static_cast<int>(DeviceGrade::NOT_SUPPORT)];
}

}  // namespace

Handle<RzDevicesGrading> RzDevicesGrading::Instance() {
    static Handle<RzDevicesGrading> instance;
    // The search is repeated on each call until it finds the component.
    if (!instance) instance = Scene::FindComponent<RzDevicesGrading>();
    return instance;
}

void RzDevicesGrading::Init(GradeChange changeFunc, GradeLog logFunc) {
    if (std::exchange(m_init, true)) return;
    LoadConfig();
    // Log goes through this delegate, so it has to be in place before the early returns below
    // report anything.
    m_logFunction = std::move(logFunc);

    if (!changeFunc) return Log("RzDevicesGrading: should specify changeFunc!");
    // Removing first keeps a function that is already subscribed from being called twice. It must
    // precede the move, which gives changeFunc away.
    OnGradeChange.Remove(changeFunc);
    OnGradeChange.Add(std::move(changeFunc));
    if (!m_deviceGradingConfig) return Log("RzDevicesGrading: should specify config!");

    Grade();
    NotifyQuality();
}

void RzDevicesGrading::LoadConfig() {
    const auto keep = [this](std::shared_ptr<RzDeviceGradingConfig> config, int) {
        if (!config) return Debug::LogErrorFormat("没有找到设备分级配置->{0}", DeviceGradingConfigPath);
        m_deviceGradingConfig = std::move(config);
    };
    // Init tests m_deviceGradingConfig straight after this, so it relies on the callback having
    // run by the time the call returns.
    Hzn::Framework::Managers::ResourceLoader::ReadSimpleResSync<RzDeviceGradingConfig>(this, DeviceGradingConfigPath,
                                                                                       {this, keep});
}

void RzDevicesGrading::Grade() {
    if (CheckPreferences()) {
        Log("RzDevicesGrading: get quality from player prefs, " + NameOf(m_grade));
    } else if (CheckDeviceGrade()) {
        Log("RzDevicesGrading: set quality from device grade, " + NameOf(m_grade));
    } else if (CheckDeviceGradeByNormal()) {
        Log("RzDevicesGrading: set quality from device hardware, " + NameOf(m_grade));
    } else {
        m_grade = DeviceGrade::LOW;
    }
}

void RzDevicesGrading::SaveQuality2Preferences(int grade) {
    m_grade = static_cast<DeviceGrade>(grade);
    Preferences::SetInt(DevicesGradingLevelKey, grade);
}

bool RzDevicesGrading::CheckPreferences() {
    if (!Preferences::HasKey(DevicesGradingLevelKey)) return false;
    m_grade = static_cast<DeviceGrade>(Preferences::GetInt(DevicesGradingLevelKey));
    return true;
}

bool RzDevicesGrading::CheckDeviceGrade() {
    // A processor missing from the table yields -1, which is NONE, so Grade moves on to the
    // hardware check.
    m_grade = static_cast<DeviceGrade>(CheckDeviceGradeByConfig());
    return m_grade != DeviceGrade::NONE;
}

int RzDevicesGrading::CheckDeviceGradeByConfig() {
    if (!m_deviceGradingConfig) return -1;
    m_deviceGradingConfig->Init();
    // The names in the table are matched exactly, in lower case.
    const std::string name = Text::ToLower(Device::GpuName());
    Log("CheckDeviceGradeByConfig——>graphicsDeviceName : " + name);
    const auto found = m_deviceGradingConfig->DicGPUInfo.find(name);
    return found == m_deviceGradingConfig->DicGPUInfo.end() ? -1 : found->second;
}

bool RzDevicesGrading::CheckDeviceGradeByNormal() {
    m_grade = DeviceGrade::NONE;
    if (!m_deviceGradingConfig) return false;
    const int cores = Device::ProcessorCount();
    const int megahertz = Device::ProcessorMegahertz();
    const int megabytes = DeviceInfo::systemMemorySize();
    Log(fmt::format("CheckDeviceGradeByNormal: corecount {}  frequency: {}  memorysize{}", cores, megahertz,
                    megabytes));

    const auto& ranks = m_deviceGradingConfig->m_settings.m_Ranks;
    // Walks from the highest rank down, so the first one met in full is the best. With the default
    // ranks, 8 cores at 2400 MHz with 4096 MB fail ranks 3 and 2 on memory and pass rank 1, which
    // is MEDIUM.
    for (size_t grade = ranks.size(); grade-- > 0;) {
        const RzDeviceGradingConfig::Hardware& rank = ranks[grade];
        if (cores < rank.coreCount || megahertz < rank.frequency || megabytes < rank.memorySize) continue;
        m_grade = static_cast<DeviceGrade>(grade);
        return true;
    }
    return false;
}

}  // namespace GameFramework
