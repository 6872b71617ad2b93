#pragma once

#include <memory>
#include <typeinfo>

#include "client/network/protocol/Messages.h"
#include "engine/base/Bytes.h"

/// Turns the framework messages into Protocol Buffers bytes and back. It has no state, so any thread may call it.
namespace GameFramework::ProtobufSerializer {

/// The message's fields and nothing else.
/// Throws std::invalid_argument for a type that is not exactly one of Messages.h, or an enumeration field that holds
/// no member.
Engine::Bytes Serialize(const Messages::Message& message);

/// A new message of the type, or null when the body is cut short or a known field holds what it cannot take.
/// A missing required field keeps its default.
std::shared_ptr<Messages::Message> Deserialize(const std::type_info& type, Engine::ByteSpan body);

}  // namespace GameFramework::ProtobufSerializer
