#pragma once

#include "engine/base/EmbeddedFile.h"

namespace Pack {

/// The packer's Lua: every .lua file below tools/pack/, such as "importers/CheckColumns.lua".
std::span<const Engine::EmbeddedFile> EmbeddedScripts();

}  // namespace Pack
