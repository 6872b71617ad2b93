/*
 * Gathers helpers for random numbers, clock readings, digests, sizes as text, memory clearing and
 * signed request parameters. The clock readings share SinceEpoch, which turns the engine's UTC
 * ticks into Unix time. The digests and the file size run through Named, so that a failure tells
 * which operation it came from. Both signing functions hash the same sorted text from
 * GetUrlParamSrc, so a change to its order or separators changes the signatures of both.
 */
#include "client/framework/tools/Util.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "client/framework/lua/LuaManager.h"
#include "engine/assets/Bundle.h"
#include "engine/base/Encoding.h"
#include "engine/base/Md5.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/base/WallClock.h"
#include "engine/system/Device.h"
#include "engine/system/Memory.h"

namespace GameFramework::Util {
namespace {

namespace WallClock = Engine::WallClock;

constexpr double kKilo = 1024;
constexpr std::size_t kReadSize = 64 * 1024;

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, WallClock::kTicksPerSecond>>;

template <class Unit>
std::int64_t SinceEpoch() {
    // The cast drops the fraction toward zero, so 1999 milliseconds count as 1 second.
    return duration_cast<Unit>(Ticks(WallClock::UtcTicks() - WallClock::kUnixEpochTicks)).count();
}

/// Runs an operation, and puts its name in front of any failure.
template <class Operation>
std::string Named(std::string_view name, Operation operation) {
    try {
        return operation();
    } catch (const std::exception& failure) {
        // Callers see a std::runtime_error whatever was thrown; of the original exception only the
        // message survives.
        throw std::runtime_error(fmt::format("{}() fail, error:{}", name, failure.what()));
    }
}

/// As in a dictionary: case only decides between keys that are otherwise the same, and then lower comes first.
bool SortsBefore(const std::string& a, const std::string& b) {
    // The keys "b", "A" and "a" come out as "a", "A", "b".
    const auto order = Engine::Text::ToLower(a) <=> Engine::Text::ToLower(b);
    return order != 0 ? order < 0 : a > b;
}

}  // namespace

int Random(int min, int max) {
    return Engine::Random::Range(min, max);
}

float Random(float min, float max) {
    return Engine::Random::Range(min, max);
}

std::int64_t GetTimeStamp() {
    return GetTotalSeconds();
}

std::int64_t GetTotaMilliseconds() {
    return SinceEpoch<std::chrono::milliseconds>();
}

std::int64_t GetTotalSeconds() {
    return SinceEpoch<std::chrono::seconds>();
}

std::int64_t GetTotalMinutes() {
    return SinceEpoch<std::chrono::minutes>();
}

std::int64_t GetTotalHours() {
    return SinceEpoch<std::chrono::hours>();
}

std::string GetTimestamp(std::int64_t localTicks) {
    const Ticks sinceEpoch = Ticks(WallClock::LocalToUtc(localTicks) - WallClock::kUnixEpochTicks);
    // Rounds to the nearest second, and a tie goes to the even one: 2.5 gives 2 and 3.5 gives 4.
    return std::to_string(std::chrono::round<std::chrono::seconds>(sinceEpoch).count());
}

std::string GetTimezone() {
    const std::chrono::seconds offset = WallClock::UtcOffset();
    // The sign is written apart from the absolute value, and part hours are dropped: an offset of
    // -3:30 gives "-3".
    return fmt::format("{}{}", offset.count() < 0 ? '-' : '+', duration_cast<std::chrono::hours>(abs(offset)).count());
}

std::string md5String(std::string_view source) {
    return Named("md5String", [&] { return Engine::Md5::HexOf(source); });
}

std::string md5Byte(Engine::ByteSpan data) {
    return Named("md5Byte", [&] { return Engine::Md5::HexOf(data); });
}

std::string md5File(const std::filesystem::path& file) {
    return Named("md5File", [&] {
        std::ifstream stream(file, std::ios::binary);
        Engine::Md5 digest;
        std::string chunk(kReadSize, '\0');
        // The last read usually falls short, which sets both the end and the failure flag, so
        // gcount tells how much of the chunk is valid. An empty file adds zero bytes and still
        // yields a digest.
        while (stream) {
            stream.read(chunk.data(), std::ssize(chunk));
            digest.Add(Engine::AsBytes(chunk).first(static_cast<std::size_t>(stream.gcount())));
        }
        // A file that could not be opened skips the loop without reaching its end, so it is
        // reported here just like a read error.
        if (!stream.eof()) throw std::system_error(errno, std::generic_category(), file.string());
        return digest.FinishHex();
    });
}

std::string fileSize(const std::filesystem::path& file) {
    return Named("sizefile", [&] { return std::to_string(std::filesystem::file_size(file)); });
}

std::string byteToMB(double bytes) {
    return Engine::Device::FixedForPlayer(bytes / kKilo / kKilo, 2) + "MB";
}

std::string FormatBytes(double bytes) {
    return bytes / kKilo > kKilo ? byteToMB(bytes) : Engine::Device::FixedForPlayer(bytes / kKilo, 2) + "KB";
}

std::vector<std::string> GetSplitArray(std::string_view str, char split) {
    return str.empty() ? std::vector<std::string>() : Engine::Text::Split(str, split);
}

std::string GetIPv4() {
    const std::vector<std::string> addresses = Engine::Device::Ipv4Addresses();
    return addresses.empty() ? "" : addresses.back();
}

void ClearMemory() {
    // Lua first, since what its garbage held is among what nothing holds.
    if (const auto lua = LuaManager::Instance()) lua->LuaGC();
    Engine::Bundle::PurgeUnreferenced();
    // This comes last, so that it can cover what the two steps before it have freed.
    Engine::Memory::ReleaseFreed();
}

std::string GetUrlParamSrc(const UrlParams& paramsMap) {
    std::vector<std::pair<std::string, std::string>> entries(paramsMap.begin(), paramsMap.end());
    // The map is ordered by plain bytes, which would put "B" before "a", so the entries are sorted
    // again.
    std::ranges::sort(entries, [](const auto& a, const auto& b) { return SortsBefore(a.first, b.first); });

    std::string source;
    // Each entry adds at least its equals sign, so the source is empty only before the first one.
    for (const auto& [key, value] : entries) source += fmt::format("{}{}={}", source.empty() ? "" : "&", key, value);
    return source;
}

std::optional<std::string> UrlSignature(std::string_view url, const UrlParams& paramsMap) {
    if (paramsMap.empty()) return std::nullopt;
    const std::string source = GetUrlParamSrc(paramsMap);
    return fmt::format("{}?{}&sign={}", url, source, md5String(source));
}

std::optional<UrlParams> PostBodySignature(UrlParams paramsMap) {
    if (paramsMap.empty()) return std::nullopt;
    // The digest is computed before the map changes, so the new signature is not part of its own
    // source.
    paramsMap.insert_or_assign("sign", md5String(GetUrlParamSrc(paramsMap)));
    return paramsMap;
}

std::string UrlEncode(std::string_view str) {
    return Engine::Encoding::ToHex(Engine::AsBytes(str));
}

std::string UrlDecode(std::string_view str) {
    // Five digits such as "41314" are cut to "4131", which decodes to "A1".
    const auto bytes = Engine::Encoding::FromHex(str.substr(0, str.size() - str.size() % 2));
    if (!bytes) throw std::invalid_argument("UrlDecode: the text is not hexadecimal");
    return std::string(Engine::AsText(*bytes));
}

}  // namespace GameFramework::Util
