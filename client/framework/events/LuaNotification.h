#pragma once

/// The global Lua functions that the client calls and every game must define.
namespace GameFramework::LuaNotification {

inline constexpr const char* luaEventDispatcher = "GameEvent.OnEvent";
inline constexpr const char* luaNetworkStart = "Network.Start";
inline constexpr const char* luaNetworkOnSocket = "Network.OnSocket";
inline constexpr const char* luaNetworkShowWaiting = "Network.ShowWaiting";
inline constexpr const char* luaNetworkHideWaiting = "Network.HideWaiting";
inline constexpr const char* luaNetworkSetWaitingTip = "Network.SetWaitingTip";
inline constexpr const char* luaNetworkRecordPlotVideo = "Network.RecordPlotVideo";
inline constexpr const char* luaNetworkDeserializeFailure = "Network.DeserializeFailure";

}  // namespace GameFramework::LuaNotification
