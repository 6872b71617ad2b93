#pragma once

#include "engine/base/EmbeddedFile.h"

namespace Driver {

/// The driver's Lua: every .lua file below tools/driver/, such as "Driver.lua".
std::span<const Engine::EmbeddedFile> EmbeddedScripts();

}  // namespace Driver
