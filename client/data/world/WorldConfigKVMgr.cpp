/*
 * Serves the world map's tunables as typed values, parsed from text when first asked for.
 * SetKVConfig stores the raw texts by name; the typed getters go through Read, which tries the
 * cache for their type, then parses the raw text and keeps the result. Numbers that do not parse
 * read as 0 instead of raising an error. GetGlobalVar puts answers from the scripts into the same
 * integer cache that GetIntValue uses, so a name cached by one is also answered by the other.
 */
#include "client/data/world/WorldConfigKVMgr.h"

#include <algorithm>
#include <cmath>

#include "client/framework/events/LuaCall.h"
#include "engine/base/Log.h"
#include "engine/script/LuaException.h"

namespace GameFramework::Data {
namespace {

namespace Text = Engine::Text;

/// At least `count` parts; those that the text lacks are empty, and so read as 0.
std::vector<std::string> Parts(std::string_view text, std::size_t count) {
    std::vector<std::string> parts = Text::Split(text, ';');
    // Taking the larger size only ever pads: "1;2" with a count of 3 gains an empty third part,
    // while extra parts are kept, which typeColor relies on to see an alpha.
    parts.resize(std::max(parts.size(), count));
    return parts;
}

// An item that does not parse keeps its place: as integers, "4|x|6" gives 4, 0, 6.
template <class T>
std::vector<T> Items(std::string_view text, T (*parse)(std::string_view)) {
    std::vector<T> items;
    for (const std::string& item : Text::Split(text, '|')) items.push_back(parse(item));
    return items;
}

/// "inf" and "nan" are not decimal numbers.
template <class T>
T Finite(std::string_view text) {
    const T value = Text::Parse<T>(text).value_or(0);
    return std::isfinite(value) ? value : 0;
}

/// A script's answer that is no whole number of 32 bits reads as a text of the table that doesn't parse does: 0.
std::int32_t ScriptInteger(std::string_view key, const Engine::Script::LuaValue& answer) {
    try {
        return answer.ToInt();
    } catch (const Engine::Script::LuaException&) {
        Engine::Log::Warning("The scripts give \"{}\" as {}, which is no 32-bit integer: it reads as 0", key,
                             answer.ToText());
        return 0;
    }
}

}  // namespace

void WorldConfigKVMgr::SetKVConfig(const RMapdata_config::Map& rows) {
    m_hasConfig = true;
    m_kvStrCaches.clear();
    // The name comes from the row's `data_name`, not from the table's key. If several rows share a
    // name, the last one wins.
    for (const auto& [key, row] : rows) m_kvStrCaches[row.data_name] = row.data_config;
}

// Returns a pointer into the cache, or null when the name has no raw text and no default text was
// given. A default text is parsed and cached just like a stored one.
template <class T>
const T* WorldConfigKVMgr::Read(Cache<T>& cache, std::string_view key, T (*parse)(std::string_view),
                                const std::string_view* defaultText) {
    if (const auto cached = cache.find(key); cached != cache.end()) return &cached->second;
    const auto raw = m_kvStrCaches.find(key);
    // A miss is not cached, so a name asked for before the table arrives can still be found later.
    if (raw == m_kvStrCaches.end() && !defaultText) return nullptr;
    return &cache.emplace(key, parse(raw == m_kvStrCaches.end() ? *defaultText : raw->second)).first->second;
}

// Needs no cache, since the raw text is the value. A stored empty text is returned as it is; the
// default is only for a missing name.
std::string WorldConfigKVMgr::GetStringValue(std::string_view key, std::string_view defaultValue) const {
    const auto raw = m_kvStrCaches.find(key);
    return raw == m_kvStrCaches.end() ? std::string(defaultValue) : raw->second;
}

// The default covers only a missing name. A stored text that is no number gives 0 even when the
// default is 5.
std::int32_t WorldConfigKVMgr::GetIntValue(std::string_view key, std::int32_t defaultValue) {
    const std::int32_t* value = Read(m_kvIntCaches, key, typeInt);
    return value ? *value : defaultValue;
}

float WorldConfigKVMgr::GetFloatValue(std::string_view key, float defaultValue) {
    const float* value = Read(m_kvFloatCaches, key, typeFloat);
    return value ? *value : defaultValue;
}

Engine::Vector2 WorldConfigKVMgr::GetVector2Value(std::string_view key, std::string_view defaultValue) {
    // Read never returns null when it is given a default text, so the result can be dereferenced
    // without a test. The getters for Vector3 and Color32 rely on the same rule.
    return *Read(m_kvVector2Caches, key, typeVector2, &defaultValue);
}

Engine::Vector3 WorldConfigKVMgr::GetVector3Value(std::string_view key, std::string_view defaultValue) {
    return *Read(m_kvVector3Caches, key, typeVector3, &defaultValue);
}

Engine::Color32 WorldConfigKVMgr::GetColor32Value(std::string_view key, std::string_view defaultValue) {
    return *Read(m_kvColor32Caches, key, typeColor, &defaultValue);
}

// The span views either the cached vector or the caller's own default and copies neither, so the
// default's storage must outlive the use of the result.
std::span<const std::string> WorldConfigKVMgr::GetStringArrValue(std::string_view key,
                                                                 std::span<const std::string> defaultValue) {
    const auto* items = Read(m_kvStringArrCaches, key, stringArrayType);
    return items ? *items : defaultValue;
}

std::span<const std::int32_t> WorldConfigKVMgr::GetIntArrValue(std::string_view key,
                                                               std::span<const std::int32_t> defaultValue) {
    const auto* items = Read(m_kvIntArrCaches, key, intArrayType);
    return items ? *items : defaultValue;
}

// Tells whether the name is known, not whether its text is a number. A script variable counts too
// once GetGlobalVar has cached it.
bool WorldConfigKVMgr::ContainsIntValue(std::string_view key) const {
    return m_kvIntCaches.contains(key) || m_kvStrCaches.contains(key);
}

// The cache comes first, so a name with a cached integer never reaches the scripts. No answer
// gives 0 uncached, and the next call asks again; an answer that is no integer is cached as 0.
std::int32_t WorldConfigKVMgr::GetGlobalVar(std::string_view key) {
    if (const auto cached = m_kvIntCaches.find(key); cached != m_kvIntCaches.end()) return cached->second;

    const Engine::Script::LuaValues results = Util::CallMethod("HostLuaHelper.GetGlobalVariables", key);
    if (results.empty()) return 0;
    return m_kvIntCaches[std::string(key)] = ScriptInteger(key, results.front());
}

std::uint8_t WorldConfigKVMgr::typeByte(std::string_view text) {
    return Text::Parse<std::uint8_t>(text).value_or(0);
}

std::int32_t WorldConfigKVMgr::typeInt(std::string_view text) {
    return Text::Parse<std::int32_t>(text).value_or(0);
}

float WorldConfigKVMgr::typeFloat(std::string_view text) {
    return Finite<float>(text);
}

double WorldConfigKVMgr::typeDouble(std::string_view text) {
    return Finite<double>(text);
}

// Only the word "true" counts, in any letter case; "1" and "yes" read as false.
bool WorldConfigKVMgr::typeBool(std::string_view text) {
    return Text::EqualsIgnoreCase(Text::Trim(text), "true");
}

Engine::Vector2 WorldConfigKVMgr::typeVector2(std::string_view text) {
    // Going through three components lets the padding there handle short texts: "3;4" becomes 3,
    // 4, 0 and then loses its third component.
    return Engine::Vector2(typeVector3(text));
}

Engine::Vector3 WorldConfigKVMgr::typeVector3(std::string_view text) {
    const std::vector<std::string> parts = Parts(text, 3);
    return {typeFloat(parts[0]), typeFloat(parts[1]), typeFloat(parts[2])};
}

Engine::Color32 WorldConfigKVMgr::typeColor(std::string_view text) {
    constexpr std::uint8_t kOpaque = 255;
    // Three parts are asked for, not four, so that the size still shows whether an alpha was
    // written. "10;20;30" is opaque, while "10;20;30;0" has alpha 0; padding to four would make
    // the first one transparent as well.
    const std::vector<std::string> parts = Parts(text, 3);
    return {typeByte(parts[0]), typeByte(parts[1]), typeByte(parts[2]),
            parts.size() > 3 ? typeByte(parts[3]) : kOpaque};
}

Engine::Vector2Int WorldConfigKVMgr::typeVector2Int(std::string_view text) {
    return Engine::Vector2Int(typeVector3Int(text));
}

Engine::Vector3Int WorldConfigKVMgr::typeVector3Int(std::string_view text) {
    const std::vector<std::string> parts = Parts(text, 3);
    return {typeByte(parts[0]), typeByte(parts[1]), typeByte(parts[2])};
}

std::vector<Engine::Vector3Int> WorldConfigKVMgr::typeVector3IntArray(std::string_view text) {
    // Two separators nest here: "1;2;3|4;5;6" gives the vectors 1, 2, 3 and 4, 5, 6.
    return Items(text, typeVector3Int);
}

std::vector<std::int32_t> WorldConfigKVMgr::intArrayType(std::string_view text) {
    return Items(text, typeInt);
}

std::vector<std::string> WorldConfigKVMgr::stringArrayType(std::string_view text) {
    return Text::Split(text, '|');
}

}  // namespace GameFramework::Data
