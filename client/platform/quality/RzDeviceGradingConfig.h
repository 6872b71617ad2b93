#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"

namespace GameFramework {

/// The grading table: known graphics processors, and what the rest of a device must have for each grade.
class RzDeviceGradingConfig : public Engine::DataAsset {
public:
    struct Hardware {
        int coreCount = 0;
        int frequency = 0;   ///< MHz
        int memorySize = 0;  ///< MB

        void Reflect(Engine::Fields& fields);
    };

    struct HardwareSetting {
        /// Indexed by grade.
        std::vector<Hardware> m_Ranks = {{4, 2000, 2048}, {4, 2000, 3072}, {4, 2000, 6144}, {8, 2400, 6144}};

        void Reflect(Engine::Fields& fields);
    };

    struct GPUInfo {
        int m_id = 0;
        std::string m_name;  ///< In lower case, or it never matches.
        int m_quality = 0;

        void Reflect(Engine::Fields& fields);
    };

    /// Fills `DicGPUInfo`, once. Of two entries with one name the later counts.
    void Init();
    void Reflect(Engine::Fields& fields) override;

    HardwareSetting m_settings;
    std::vector<GPUInfo> m_listGPUInfo;
    std::map<std::string, int> DicGPUInfo;

private:
    bool m_init = false;
};

}  // namespace GameFramework
