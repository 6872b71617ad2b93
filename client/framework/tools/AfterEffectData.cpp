#include "client/framework/tools/AfterEffectData.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace GameFramework {

namespace {

/// A member as a float, or its default when absent. A number beyond a float's range would reach the shaders as
/// infinite, and their products of it with 0 as no number at all.
float FloatOf(const nlohmann::json& object, const char* name) {
    const double value = object.value(name, 0.0);
    if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<float>::max())
        throw std::out_of_range(fmt::format("{}: {} is beyond a float", name, value));
    return static_cast<float>(value);
}

}  // namespace

AfterEffectData AfterEffectData::FromJson(std::string_view json) {
    const auto object = nlohmann::json::parse(json);
    return {
        .enabled = object.value("enabled", false),
        .colorR = FloatOf(object, "colorR"),
        .colorG = FloatOf(object, "colorG"),
        .colorB = FloatOf(object, "colorB"),
        .colorA = FloatOf(object, "colorA"),
        .gradualStart = FloatOf(object, "gradualStart"),
        .gradualEnd = FloatOf(object, "gradualEnd"),
        .gradualExp = FloatOf(object, "gradualExp"),
        .temperature = FloatOf(object, "temperature"),
        .tint = FloatOf(object, "tint"),
        .enableWhiteBalance = object.value("enableWhiteBalance", false),
    };
}

}  // namespace GameFramework
