#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Bytes.h"

/// Bytes as text and back. Decoders give nothing for malformed input.
namespace Engine::Encoding {

/// Lower case.
std::string ToHex(ByteSpan bytes);
std::optional<Bytes> FromHex(std::string_view text);

std::string ToBase64(ByteSpan bytes);
/// White space is ignored; padding is required.
std::optional<Bytes> FromBase64(std::string_view text);

/// Escapes all but RFC 3986's unreserved characters, so the result is safe in any part of a URL.
std::string PercentEncode(std::string_view text);
/// A malformed escape stays as it is, and so does '+'.
std::string PercentDecode(std::string_view text);

}  // namespace Engine::Encoding
