#pragma once

#include <memory>
#include <string>

#include "engine/base/Event.h"
#include "engine/scene/ScriptComponent.h"

namespace GameFramework {

class RzDeviceGradingConfig;

/// Picks the first quality level: the one saved, else by the graphics processor, else by cores, clock and memory.
class RzDevicesGrading : public Engine::ScriptComponent {
public:
    /// A grade becomes the quality level of the same number.
    enum class DeviceGrade : std::int32_t { NOT_SUPPORT = -2, NONE, LOW, MEDIUM, HIGH, VERY_HIGH };
    using GradeChange = Engine::Delegate<void(DeviceGrade)>;
    using GradeLog = Engine::Delegate<void(const std::string&)>;

    static constexpr std::string_view DevicesGradingLevelKey = "RzDevicesGradingLevel";
    static constexpr std::string_view DeviceGradingConfigPath = "Config/DeviceGradingConfig/RzDeviceGradingForZEB";

    /// Empty before the boot has added it.
    static Engine::Handle<RzDevicesGrading> Instance();

    /// Grades the device and calls back, the first time only. Without the table there is no grade and no call.
    void Init(GradeChange changeFunc, GradeLog logFunc);
    bool IsInit() const { return m_init; }
    DeviceGrade DeviceGradeInfo() const { return m_grade; }

    /// Takes effect at the next start; nothing is applied now.
    void SaveQuality2Preferences(int grade);
    void NotifyQuality() const { OnGradeChange.Raise(m_grade); }
    void Log(const std::string& message) const { m_logFunction(message); }

    /// The steps of grading. Each says whether it found a grade.
    bool CheckPreferences();
    bool CheckDeviceGrade();
    bool CheckDeviceGradeByNormal();
    /// The table's grade for this graphics processor, or -1.
    int CheckDeviceGradeByConfig();

    Engine::Event<DeviceGrade> OnGradeChange;
    std::shared_ptr<RzDeviceGradingConfig> m_deviceGradingConfig;

private:
    void LoadConfig();
    void Grade();

    DeviceGrade m_grade = DeviceGrade::NONE;
    GradeLog m_logFunction;
    bool m_init = false;
};

}  // namespace GameFramework
