#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Bytes.h"

/// Small services without state. Those for scene objects are in Hierarchy.h, the calls into Lua in events/LuaCall.h.
namespace GameFramework::Util {

/// `max` is excluded.
int Random(int min, int max);
/// Both ends are included.
float Random(float min, float max);

/// The time since 1970-01-01 UTC by the device's clock, in whole units. `GetTimeStamp` counts seconds.
std::int64_t GetTimeStamp();
std::int64_t GetTotaMilliseconds();
std::int64_t GetTotalSeconds();
std::int64_t GetTotalMinutes();
std::int64_t GetTotalHours();
/// A local time, in the wall clock's ticks, as Unix seconds rounded to the nearest.
std::string GetTimestamp(std::int64_t localTicks);
/// The local offset from UTC in whole hours: "+8", "-5", "+0".
std::string GetTimezone();

/// 32 lower-case digits. These and `fileSize` throw on failure.
std::string md5String(std::string_view source);
std::string md5Byte(Engine::ByteSpan data);
std::string md5File(const std::filesystem::path& file);
std::string fileSize(const std::filesystem::path& file);

/// "1.50MB"
std::string byteToMB(double bytes);
/// In KB up to and including one megabyte, then in MB.
std::string FormatBytes(double bytes);

/// Keeps empty pieces; the empty text has no pieces at all.
std::vector<std::string> GetSplitArray(std::string_view str, char split);

/// The last IPv4 address of any interface, loopback included; empty when there is none.
std::string GetIPv4();

/// Frees the assets that nothing holds, and collects Lua's garbage.
void ClearMemory();

using UrlParams = std::map<std::string, std::string>;

/// "a=1&b=2", in dictionary order of the keys and with nothing escaped: the text that a signature is taken of.
std::string GetUrlParamSrc(const UrlParams& paramsMap);
/// "URL?a=1&b=2&sign=MD5", or nothing without parameters. No secret enters the digest.
std::optional<std::string> UrlSignature(std::string_view url, const UrlParams& paramsMap);
/// The parameters with their signature under "sign", or nothing when there are none.
std::optional<UrlParams> PostBodySignature(UrlParams paramsMap);

/// Two hexadecimal digits for each byte. This is what peers expect; it is not percent-encoding.
std::string UrlEncode(std::string_view str);
/// Ignores an odd last digit. Throws for a pair that is not hexadecimal.
std::string UrlDecode(std::string_view str);

/// Repeats a pattern over the destination. A pattern that is empty or the longer of the two changes nothing.
template <class T>
void Fill(std::span<T> destinationArray, std::span<const std::type_identity_t<T>> value) {
    if (value.empty() || destinationArray.size() < value.size()) return;
    for (std::size_t i = 0; i < destinationArray.size(); ++i) destinationArray[i] = value[i % value.size()];
}

template <class T>
void ArrayFill(std::span<T> arrayToFill, const std::type_identity_t<T>& fillValue) {
    Fill(arrayToFill, std::span<const T>(&fillValue, 1));
}

}  // namespace GameFramework::Util
