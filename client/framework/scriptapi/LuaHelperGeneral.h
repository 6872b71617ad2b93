#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/Handle.h"

namespace Engine {
class Component;
class SceneObject;
class Transform;
}  // namespace Engine

namespace GameFramework {
class DataManager;
}

/// The script API, `GameFramework.Tool.LuaHelper` in Lua: one header for each theme, and here what belongs to none.
/// All of it runs on the main thread, and what a function throws becomes a script error at the calling line.
namespace GameFramework::Tool::LuaHelper {

inline constexpr int KB = 1024;
inline constexpr int MB = 1024 * KB;

/// Storage for the scripts that outlives their state. The client never reads it.
inline float m_luaMemoryUsed = 0;
inline bool UseLuaNullErr = false;

Engine::Handle<DataManager> DataMgr();

/// The object's component of a registered class, added if it has none. The name may carry its namespace.
Engine::Handle<Engine::Component> AddComponent(Engine::SceneObject& go, std::string_view type);
void SetObjectLayerRecursively(Engine::Transform& transform, std::string_view layerName);

int AndOperation(int a, int b);

/// The sum of the weights of a text's UTF-16 units, where those of Chinese, Korean and some other scripts are special.
int GetStringLength(std::string_view name, int conventionalCharacter, int specialCharacter);
/// The start of a text, up to where its weight reaches the limit. The last character may take it past the limit.
std::string GetStringLegalLength(std::string_view name, int maxLength, int conventionalCharacter, int specialCharacter);
/// "1023.00B", "1.50KB", "1.00MB"
std::string GetSizeString(std::int64_t byteLength);
/// Replaces every occurrence.
std::string ChatChangeText(std::string_view str, std::string_view needStr, std::string_view changeStr);
std::string FilterEmoji(std::string_view msg);

/// "android", "ios", "windows" or "osx".
std::string GetRuntimePlatform();
/// Real seconds since the application started, whatever the time scale.
float AppRunTime();
void SetTimeScale(float scale);
void OpenURL(const std::string& url);
void AppQuit();

/// Marks that scripts set for profiling tools. The client has none that reads them.
inline void StartWatch(std::string_view /*key*/) {}
inline void EndWatch(std::string_view /*key*/) {}
inline void ProfilerBeginSample(std::string_view /*funcName*/) {}
inline void ProfilerEndSample() {}

}  // namespace GameFramework::Tool::LuaHelper
