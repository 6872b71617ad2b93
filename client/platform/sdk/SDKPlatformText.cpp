// Base64 and URL escaping of text in a named encoding.

#include <iconv.h>

#include "client/platform/sdk/SDKPlatform.h"
#include "engine/base/Encoding.h"
#include "engine/base/Text.h"

namespace GameFramework::Agent {
namespace {

namespace Encoding = Engine::Encoding;

/// The most that one byte grows by, from ASCII to UTF-32, with room for an escape sequence.
constexpr size_t kMostGrowth = 8;

/// Scripts mean the wide encodings little-endian and without a byte-order mark.
std::string SystemName(const std::string& encoding) {
    const std::string name = Engine::Text::ToUpper(encoding);
    if (name == "UNICODE" || name == "UTF-16") return "UTF-16LE";
    return name == "UTF-32" ? "UTF-32LE" : name;
}

std::optional<std::string> Convert(std::string text, const std::string& from, const std::string& to) {
    if (from.empty() || to.empty()) return std::nullopt;
    const iconv_t converter = iconv_open(SystemName(to).c_str(), SystemName(from).c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;

    std::string result((text.size() + 1) * kMostGrowth, '\0');
    char *in = text.data(), *out = result.data();
    size_t inLeft = text.size(), outLeft = result.size();
    const bool converted = iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1);
    iconv(converter, nullptr, nullptr, &out, &outLeft);
    iconv_close(converter);
    if (!converted) return std::nullopt;
    return result.substr(0, result.size() - outLeft);
}

}  // namespace

std::string SDKPlatform::EncodeBase64(const std::string& codeType, const std::string& code) {
    const auto bytes = Convert(code, "utf-8", codeType);
    return bytes ? Encoding::ToBase64(Engine::AsBytes(*bytes)) : code;
}

std::string SDKPlatform::DecodeBase64(const std::string& codeType, const std::string& code) {
    const auto bytes = Encoding::FromBase64(code);
    return bytes ? Convert({bytes->begin(), bytes->end()}, codeType, "utf-8").value_or(code) : code;
}

std::string SDKPlatform::EncodeURLString(const std::string& codeType, const std::string& code) {
    const auto bytes = Convert(code, "utf-8", codeType);
    return bytes ? Encoding::PercentEncode(*bytes) : code;
}

}  // namespace GameFramework::Agent
