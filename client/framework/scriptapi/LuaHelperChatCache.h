#pragma once

#include <cstdint>

#include "engine/base/Bytes.h"

/// The files in which the chat and mail scripts keep what they have received, for each player and room. Only the
/// scripts understand their content. A file operation that fails throws.
namespace GameFramework::Tool::LuaHelper {

/// Each answers before it returns, with the event of its own name: with the bytes if there are any, and then always
/// with nil.
void GetLocalRoomIDs();
void GetLocalRoomDetail(std::int64_t roomId);
void GetLocalRoomMsgVer(std::int64_t roomId);

void SetLocalRoomIDs(Engine::ByteSpan bytes);
void SetLocalRoomDetail(std::int64_t roomId, Engine::ByteSpan bytes);
void SetLocalRoomMsgVer(std::int64_t roomId, Engine::ByteSpan bytes);

/// Deletes a room's detail and message version, and leaves the list of rooms alone.
void DeleteRoomCache(std::int64_t roomId);

}  // namespace GameFramework::Tool::LuaHelper
