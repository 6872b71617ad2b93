#pragma once

#include "engine/base/EmbeddedFile.h"

namespace Engine {

/// A shader file; its path is relative to shaders/.
using EmbeddedShader = EmbeddedFile;

/// Every .shader and .glsl file under shaders/.
std::span<const EmbeddedShader> EmbeddedShaders();

}  // namespace Engine
