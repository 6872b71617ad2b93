#pragma once

#include <memory>
#include <vector>

#include "engine/graphics/CommandList.h"

namespace Engine {
class Material;
class Mesh;
}  // namespace Engine

/// Records a full-screen quad into a command list, drawn with one pass of a material into one or several colour
/// targets. A source, where one is given, is bound as the global "_MainTex" first. The quad lies in clip space from
/// -1 to 1, so its shader uses the positions as they are (as the engine's full-screen vertex stage does).
namespace GameFramework::GraphicsUtility {

/// Made on first use and kept for the life of the process.
const std::shared_ptr<Engine::Mesh>& FullScreenQuad();

void BlitSRT(Engine::CommandList& list, Engine::TargetId destination, std::shared_ptr<Engine::Material> material,
             int pass);
void BlitSRT(Engine::CommandList& list, Engine::TargetId source, Engine::TargetId destination,
             std::shared_ptr<Engine::Material> material, int pass);
void BlitMRT(Engine::CommandList& list, std::vector<Engine::TargetId> colors, Engine::TargetId depth,
             std::shared_ptr<Engine::Material> material, int pass);
void BlitMRT(Engine::CommandList& list, Engine::TargetId source, std::vector<Engine::TargetId> colors,
             Engine::TargetId depth, std::shared_ptr<Engine::Material> material, int pass);
void BlitStencil(Engine::CommandList& list, Engine::TargetId colorSource, Engine::TargetId color,
                 Engine::TargetId depthStencil, std::shared_ptr<Engine::Material> material, int pass);
void BlitStencil(Engine::CommandList& list, Engine::TargetId color, Engine::TargetId depthStencil,
                 std::shared_ptr<Engine::Material> material, int pass);

}  // namespace GameFramework::GraphicsUtility
