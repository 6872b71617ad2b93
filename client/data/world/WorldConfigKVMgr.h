#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "client/data/tables/MSPConfigs.h"
#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Text.h"

namespace GameFramework::Data {

/// Typed access to the world map's tunables, the table "mapdata_config". Main thread only.
/// A value is parsed once for each kind it is read as, and stays so for the life of the manager. What does not parse
/// reads as 0, without a message.
class WorldConfigKVMgr {
public:
    /// Replaces the raw texts. Values that were read before stay as they were read.
    void SetKVConfig(const RMapdata_config::Map& rows);
    /// Whether the table has come. It is read without waiting as the game is entered, and until then every value
    /// reads as its default.
    bool HasConfig() const { return m_hasConfig; }

    std::string GetStringValue(std::string_view key, std::string_view defaultValue) const;
    std::int32_t GetIntValue(std::string_view key, std::int32_t defaultValue);
    float GetFloatValue(std::string_view key, float defaultValue);

    // Parts are separated by ";". These three cache a default too, so a read before the table has arrived sticks.
    Engine::Vector2 GetVector2Value(std::string_view key, std::string_view defaultValue);
    Engine::Vector3 GetVector3Value(std::string_view key, std::string_view defaultValue);
    Engine::Color32 GetColor32Value(std::string_view key, std::string_view defaultValue);

    // Items are separated by "|". A stored array has at least one item, and lasts as long as the manager.
    std::span<const std::string> GetStringArrValue(std::string_view key,
                                                   std::span<const std::string> defaultValue = {});
    std::span<const std::int32_t> GetIntArrValue(std::string_view key, std::span<const std::int32_t> defaultValue = {});

    bool ContainsIntValue(std::string_view key) const;

    /// A script global, asked for once and cached among the integers. While the scripts give no answer it is 0.
    /// Throws for an answer that is no 32-bit number.
    std::int32_t GetGlobalVar(std::string_view key);

    static std::uint8_t typeByte(std::string_view text);
    static std::int32_t typeInt(std::string_view text);
    static float typeFloat(std::string_view text);
    static double typeDouble(std::string_view text);
    static bool typeBool(std::string_view text);
    static Engine::Vector2 typeVector2(std::string_view text);
    static Engine::Vector3 typeVector3(std::string_view text);
    /// Opaque when there is no fourth part.
    static Engine::Color32 typeColor(std::string_view text);
    // The parts of an integer vector are bytes.
    static Engine::Vector2Int typeVector2Int(std::string_view text);
    static Engine::Vector3Int typeVector3Int(std::string_view text);
    static std::vector<Engine::Vector3Int> typeVector3IntArray(std::string_view text);
    static std::vector<std::int32_t> intArrayType(std::string_view text);
    static std::vector<std::string> stringArrayType(std::string_view text);

private:
    template <class T>
    using Cache = std::unordered_map<std::string, T, Engine::Text::Hash, std::equal_to<>>;

    /// Null for a key with neither a raw text nor a `defaultText`.
    template <class T>
    const T* Read(Cache<T>& cache, std::string_view key, T (*parse)(std::string_view),
                  const std::string_view* defaultText = nullptr);

    bool m_hasConfig = false;
    Cache<std::string> m_kvStrCaches;
    Cache<std::int32_t> m_kvIntCaches;
    Cache<float> m_kvFloatCaches;
    Cache<Engine::Vector2> m_kvVector2Caches;
    Cache<Engine::Vector3> m_kvVector3Caches;
    Cache<Engine::Color32> m_kvColor32Caches;
    Cache<std::vector<std::string>> m_kvStringArrCaches;
    Cache<std::vector<std::int32_t>> m_kvIntArrCaches;
};

}  // namespace GameFramework::Data
