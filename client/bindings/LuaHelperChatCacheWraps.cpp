/*
 * Lets scripts read, write and delete the locally kept chat rooms. The room ids, a room's detail
 * and its message version each have a separate getter and setter, declared under their C++ names.
 */
#include "client/bindings/LuaHelperTheme.h"
#include "client/framework/scriptapi/LuaHelperChatCache.h"

namespace {

using namespace GameFramework::Tool;

const LuaHelperTheme kTheme([](ScopeBinder helper) {
    helper.Function("GetLocalRoomIDs", &LuaHelper::GetLocalRoomIDs)
        .Function("GetLocalRoomDetail", &LuaHelper::GetLocalRoomDetail)
        .Function("GetLocalRoomMsgVer", &LuaHelper::GetLocalRoomMsgVer)
        .Function("SetLocalRoomIDs", &LuaHelper::SetLocalRoomIDs)
        .Function("SetLocalRoomDetail", &LuaHelper::SetLocalRoomDetail)
        .Function("SetLocalRoomMsgVer", &LuaHelper::SetLocalRoomMsgVer)
        .Function("DeleteRoomCache", &LuaHelper::DeleteRoomCache);
});

}  // namespace
