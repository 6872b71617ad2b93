#pragma once

#include <google/protobuf/message.h>
#include <luajit-2.1/lua.hpp>

/// Between Protocol Buffers messages and Lua tables.
namespace Engine::Script::MessageCodec {

/// Sets the fields that the table at an absolute stack position names. Throws for a value that does not fit its field.
void Fill(lua_State* lua, int table, google::protobuf::Message& message, int depth = 0);

/// Pushes a table with every field but the messages and alternatives that are not set.
void Push(lua_State* lua, const google::protobuf::Message& message);

}  // namespace Engine::Script::MessageCodec
