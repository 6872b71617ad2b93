/*
 * Brings three forms of a tracking report down to one: the extras become JSON text, the enum
 * becomes text, and the all-text form hands everything to the SDK agent inside a guard that keeps
 * failures from the caller.
 */
#include "client/framework/scriptapi/LuaHelperTracking.h"

#include <nlohmann/json.hpp>

#include "client/platform/sdk/SDKAgent.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"

namespace GameFramework::Tool::LuaHelper {

void EventTracking(const std::string& eventId, const std::string& loadingStep, const std::string& isKeyLoadingStep,
                   const std::string& extra) {
    Engine::Log::Guard(
        [&] { Agent::SDKAgent::Instance().EventTracking(eventId, loadingStep, isKeyLoadingStep, extra); });
}

void EventTracking(EventTrackingEnum eventId, const std::string& loadingStep, const std::string& isKeyLoadingStep,
                   const std::string& extra) {
    EventTracking(Engine::Text::From(eventId), loadingStep, isKeyLoadingStep, extra);
}

void EventTracking(EventTrackingEnum eventId, const std::string& loadingStep, const std::string& isKeyLoadingStep,
                   const TrackingExtras& extraDic) {
    auto extra = nlohmann::ordered_json::object();
    for (const auto& [key, value] : extraDic) extra[key] = value;
    // Runs outside the guard, and dump throws on invalid UTF-8 by default; `replace` puts in a
    // substitute character instead. An entry a with the text 1 gives {"a":"1"}, on one line.
    EventTracking(eventId, loadingStep, isKeyLoadingStep,
                  extra.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace GameFramework::Tool::LuaHelper
