#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

/// Lenient reading of the JSON that the SDK, the launcher and the publisher's services send. Each function throws for
/// what it cannot read, and no error quotes the text, which may hold a ticket.
namespace OrbitkitV4 {

using Json = nlohmann::ordered_json;

Json ParseJson(std::string_view text);
/// Compact; malformed UTF-8 is replaced.
std::string WriteJson(const Json& value);
/// A text as it is, null as empty, anything else as JSON.
std::string AsText(const Json& value);
/// From a number or from its decimal text.
std::int32_t AsInt(const Json& value);

}  // namespace OrbitkitV4
