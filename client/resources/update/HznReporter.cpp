#include "client/resources/update/HznReporter.h"

#include <fmt/format.h>

#include "engine/scene/SceneObject.h"
#include "engine/system/Device.h"
#include "engine/system/Settings.h"
#include "engine/system/WebRequest.h"

namespace Hzn::Tools {
namespace {

constexpr float kTimeoutSeconds = 30;
/// The answer is not read, so a little of it is all that is kept.
constexpr std::size_t kMostAnswerBytes = 64 << 10;

std::shared_ptr<Engine::WebRequest> Post(const std::string& toolName, const std::vector<std::string>& arguments) {
    auto request = Engine::WebRequest::PostForm(HznReporter::BACK_SERVER(),
                                                {{"tool_name", toolName},
                                                 {"user_name", Engine::Device::UserName()},
                                                 {"arguments", fmt::to_string(fmt::join(arguments, "|"))}});
    request->SetTimeout(kTimeoutSeconds);
    request->SetMaxBodySize(kMostAnswerBytes);
    request->Send();
    return request;
}

}  // namespace

std::string HznReporter::BACK_SERVER() {
    const std::string server = Engine::Settings::Text(kServerSetting);
    return server.empty() ? server : "http://" + server + "/back";
}

void HznReporter::SendToolReporter(std::string toolName, std::vector<std::string> arguments) {
    const auto object = Engine::SceneObject::Create("HznReporter");
    object->SetSurvivesSceneLoad(true);
    object->AddComponent<HznReporter>()->StartRoutine(ReporterToolUsageToBack(
        std::move(toolName), [object] { Engine::Destroy(object); }, std::move(arguments)));
}

Engine::Routine HznReporter::ReporterToolUsageToBack(std::string toolName, std::function<void()> onFinished,
                                                     std::vector<std::string> arguments) {
    if (!BACK_SERVER().empty()) {
        const auto request = Post(toolName, arguments);
        co_await request;
    }
    if (onFinished) onFinished();
}

}  // namespace Hzn::Tools
