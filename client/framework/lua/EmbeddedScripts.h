#pragma once

#include "engine/base/EmbeddedFile.h"

namespace GameFramework {

/// The client's own Lua: every .lua file below client/, such as "framework/lua/OpenLibs.lua".
std::span<const Engine::EmbeddedFile> EmbeddedScripts();

}  // namespace GameFramework
