/*
 * Keeps the scripts' chat and mail data as raw bytes in files and hands them back through Lua
 * events. The setters write a file, the getters go through `Load`, and both build the path with
 * the same helpers, so they meet at the same file.
 */
#include "client/framework/scriptapi/LuaHelperChatCache.h"

#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>

#include "client/framework/data/DataManager.h"
#include "client/framework/events/LuaCall.h"
#include "engine/base/File.h"
#include "engine/system/Device.h"

namespace GameFramework::Tool::LuaHelper {
namespace {

namespace fs = std::filesystem;

// For player 42 the room list is `42_LocalRoomIDs.bytes`, and the detail of room 7 is
// `42_7_LocalRoomsDetail.bytes`. The player is read at each call, so another login leads to other
// files.
fs::path PlayersFile(std::string_view name) {
    const std::int64_t player = DataManager::Instance()->m_playerData->PlayerID();
    return fmt::format("{}/ChatMailCache/{}_{}.bytes", Engine::Device::PersistentFolder(), player, name);
}

fs::path RoomListFile() {
    return PlayersFile("LocalRoomIDs");
}

fs::path DetailFile(std::int64_t roomId) {
    return PlayersFile(fmt::format("{}_LocalRoomsDetail", roomId));
}

fs::path MessageVersionFile(std::int64_t roomId) {
    return PlayersFile(fmt::format("{}_LocalRoomMsgVer", roomId));
}

// An empty file counts as none and is deleted. A file that exists but can't be read throws before
// any event, so the closing nil doesn't come either.
void Load(const fs::path& file, std::string_view event) {
    if (fs::exists(file)) {
        const std::optional<Engine::Bytes> bytes = Engine::File::ReadBytes(file);
        if (!bytes) throw std::runtime_error("cannot read " + file.string());
        if (bytes->empty()) {
            // Before the event, whose handler may well store something in its place.
            fs::remove(file);
        } else {
            Util::RaiseLuaEvent(event, *bytes);
        }
    }
    Util::RaiseLuaEvent(event, nullptr);
}

}  // namespace

void GetLocalRoomIDs() {
    Load(RoomListFile(), "GetLocalRoomIDs");
}

void GetLocalRoomDetail(std::int64_t roomId) {
    Load(DetailFile(roomId), "GetLocalRoomDetail");
}

void GetLocalRoomMsgVer(std::int64_t roomId) {
    Load(MessageVersionFile(roomId), "GetLocalRoomMsgVer");
}

void SetLocalRoomIDs(Engine::ByteSpan bytes) {
    Engine::File::Write(RoomListFile(), bytes);
}

void SetLocalRoomDetail(std::int64_t roomId, Engine::ByteSpan bytes) {
    Engine::File::Write(DetailFile(roomId), bytes);
}

void SetLocalRoomMsgVer(std::int64_t roomId, Engine::ByteSpan bytes) {
    Engine::File::Write(MessageVersionFile(roomId), bytes);
}

// Removing a file that isn't there is no error, so a room with one file or none can be deleted
// too.
void DeleteRoomCache(std::int64_t roomId) {
    fs::remove(DetailFile(roomId));
    fs::remove(MessageVersionFile(roomId));
}

}  // namespace GameFramework::Tool::LuaHelper
