/*
 * Turns colours into HTML text and back by way of four 8-bit channels. A name is replaced by its
 * code and parsed again, and shorter codes are widened to eight hex digits, so one path decodes
 * them all.
 */
#include "engine/base/Color.h"

#include <utility>

#include <fmt/format.h>

#include "engine/base/Encoding.h"
#include "engine/base/Text.h"

namespace Engine {
namespace {

constexpr std::pair<std::string_view, std::string_view> kNames[] = {
    {"aqua", "#0ff"},      {"black", "#000"},       {"blue", "#00f"},         {"brown", "#a52a2a"},
    {"cyan", "#0ff"},      {"darkblue", "#00008b"}, {"fuchsia", "#f0f"},      {"gray", "#808080"},
    {"green", "#008000"},  {"grey", "#808080"},     {"lightblue", "#add8e6"}, {"lime", "#0f0"},
    {"magenta", "#f0f"},   {"maroon", "#800000"},   {"navy", "#000080"},      {"olive", "#808000"},
    {"orange", "#ffa500"}, {"purple", "#800080"},   {"red", "#f00"},          {"silver", "#c0c0c0"},
    {"teal", "#008080"},   {"white", "#fff"},       {"yellow", "#ff0"}};

uint8_t ToByte(float channel) {
    // Without the clamp, a channel of 1.5 would wrap round in the byte instead of giving 255.
    return static_cast<uint8_t>(Math::RoundToInt(Math::Clamp01(channel) * 255));
}

}  // namespace

std::optional<Color> Color::FromHtml(std::string_view text) {
    if (!text.starts_with('#')) {
        for (const auto& [name, code] : kNames) {
            if (Text::EqualsIgnoreCase(name, text)) return FromHtml(code);
        }
        return std::nullopt;
    }
    text.remove_prefix(1);
    std::string digits;
    // Up to four digits are each doubled: "f80" becomes "ff8800", then "ff8800ff" once opaque
    // alpha is added.
    for (const char digit : text) digits.append(text.size() <= 4 ? 2 : 1, digit);
    if (digits.size() == 6) digits += "ff";
    const auto bytes = Encoding::FromHex(digits);
    // Wrong lengths end here: five digits don't pair up, and one or two give fewer than four
    // bytes.
    if (!bytes || bytes->size() != 4) return std::nullopt;
    return Color(Color32{(*bytes)[0], (*bytes)[1], (*bytes)[2], (*bytes)[3]});
}

std::string Color::ToHtml() const {
    const Color32 c = ToColor32();
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", c.r, c.g, c.b, c.a);
}

Color32 Color::ToColor32() const {
    return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}

}  // namespace Engine
