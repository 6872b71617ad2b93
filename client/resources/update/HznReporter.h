#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/ScriptComponent.h"

namespace Hzn::Tools {

/// Tells the studio's reporting service that an in-house tool was used, by whom and how. For tools built on the
/// framework; the game itself never reports. Each report has a scene object of its own, which ends with it.
class HznReporter : public Engine::ScriptComponent {
public:
    /// The setting that names the service as "HOST:PORT". Without it nothing is sent.
    static constexpr std::string_view kServerSetting = "tools.reportServer";

    /// The service's address, or the empty text.
    static std::string BACK_SERVER();

    /// Starts a report and returns at once. Nobody learns whether it arrived.
    static void SendToolReporter(std::string toolName, std::vector<std::string> arguments);
    static Engine::Routine ReporterToolUsageToBack(std::string toolName, std::function<void()> onFinished,
                                                   std::vector<std::string> arguments);
};

}  // namespace Hzn::Tools
