#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace Engine {
class Shader;
}

/// Shaders by name. Those of the shared shader bundle, which updates can change, come before the engine's own.
namespace Hzn::Framework::Managers::ShaderMgr {

void BuildCache(const std::vector<std::shared_ptr<Engine::Shader>>& shaders);

/// Null for an unknown name, which is logged the first time.
std::shared_ptr<Engine::Shader> Find(std::string_view name);

}  // namespace Hzn::Framework::Managers::ShaderMgr
