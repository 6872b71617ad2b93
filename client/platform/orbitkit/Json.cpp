#include "client/platform/orbitkit/Json.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/base/Text.h"

namespace OrbitkitV4 {

Json ParseJson(std::string_view text) {
    Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) throw std::invalid_argument("the text is not JSON");
    return value;
}

std::string WriteJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string AsText(const Json& value) {
    if (value.is_null()) return {};
    return value.is_string() ? value.get<std::string>() : WriteJson(value);
}

std::int32_t AsInt(const Json& value) {
    if (const auto number = Engine::Text::Parse<std::int32_t>(AsText(value))) return *number;
    throw std::invalid_argument("the value is not a 32-bit integer");
}

}  // namespace OrbitkitV4
