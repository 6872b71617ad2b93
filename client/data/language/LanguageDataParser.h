#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// Text ids, and conversions between the three forms of a text:
/// - display form, with real line breaks and tabs;
/// - source form, with "\n", "\r" and "\t" spelt out, from which ids are computed;
/// - token form, in which whatever a translation tool might alter is a plain word such as "_tn0".
namespace GameFramework::Data::LanguageDataParser {

std::string SerializeString(std::string_view source);
std::string DeserializeString(std::string_view tokens);
std::string SerializeStringFromShow(std::string_view display);
std::string DeserializeStringToShow(std::string_view tokens);

/// The older rule set: takes source or display form, and turns a carriage return into a line break.
std::string SerializeStringOld(std::string_view text);
/// To display form, forgiving the blanks that translation tools put into and after a token.
std::string DeserializeStringOld(std::string_view tokens);

/// The id of a text in source or token form; 0 for the empty text.
std::uint32_t GetLanguageStringCRC32(std::string_view text);
std::uint16_t GetLanguageStringCRC16(std::string_view text);

}  // namespace GameFramework::Data::LanguageDataParser
