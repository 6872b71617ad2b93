#pragma once

#include <typeinfo>

/// Ties the framework messages to the ids in frame headers. A request and its reply share an id.
namespace GameFramework::Protocol {

/// Messages from this id up belong to the scripts, which encode and decode them themselves.
inline constexpr int kFirstScriptMessageId = 9001;

/// The id under which exactly this type is sent, or -1.
int GetCSMap(const std::type_info& type);

/// The type that arrives under an id, or null.
const std::type_info* GetSCMap(int messageId);

}  // namespace GameFramework::Protocol
