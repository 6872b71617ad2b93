#pragma once

#include "engine/base/EmbeddedFile.h"

namespace Engine::Script {

/// The runtime's own Lua: every .lua file below engine/script/, such as "runtime/Coroutines.lua", each of which returns
/// what its user keeps.
std::span<const EmbeddedFile> EmbeddedScripts();

}  // namespace Engine::Script
