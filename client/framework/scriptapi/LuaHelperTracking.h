#pragma once

#include <string>

#include "client/framework/boot/EventTrackingEnum.h"
#include "engine/base/OrderedMap.h"

/// Reports milestones to the publisher's statistics. It never fails towards its caller.
namespace GameFramework::Tool::LuaHelper {

using TrackingExtras = Engine::OrderedMap<std::string, std::string>;

/// `isKeyLoadingStep` is "1" or "0"; `extra` is a JSON object of texts, or empty. The form that scripts call.
void EventTracking(const std::string& eventId, const std::string& loadingStep, const std::string& isKeyLoadingStep,
                   const std::string& extra);

void EventTracking(EventTrackingEnum eventId, const std::string& loadingStep, const std::string& isKeyLoadingStep,
                   const std::string& extra = {});

void EventTracking(EventTrackingEnum eventId, const std::string& loadingStep, const std::string& isKeyLoadingStep,
                   const TrackingExtras& extraDic);

}  // namespace GameFramework::Tool::LuaHelper
