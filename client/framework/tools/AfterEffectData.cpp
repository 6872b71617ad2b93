#include "client/framework/tools/AfterEffectData.h"

#include <nlohmann/json.hpp>

namespace GameFramework {

AfterEffectData AfterEffectData::FromJson(std::string_view json) {
    const auto object = nlohmann::json::parse(json);
    return {
        .enabled = object.value("enabled", false),
        .colorR = object.value("colorR", 0.0f),
        .colorG = object.value("colorG", 0.0f),
        .colorB = object.value("colorB", 0.0f),
        .colorA = object.value("colorA", 0.0f),
        .gradualStart = object.value("gradualStart", 0.0f),
        .gradualEnd = object.value("gradualEnd", 0.0f),
        .gradualExp = object.value("gradualExp", 0.0f),
        .temperature = object.value("temperature", 0.0f),
        .tint = object.value("tint", 0.0f),
        .enableWhiteBalance = object.value("enableWhiteBalance", false),
    };
}

}  // namespace GameFramework
