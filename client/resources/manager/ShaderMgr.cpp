#include "client/resources/manager/ShaderMgr.h"

#include <map>
#include <string>

#include "client/framework/boot/Debug.h"
#include "client/framework/boot/Singleton.h"
#include "engine/graphics/Shader.h"

namespace Hzn::Framework::Managers::ShaderMgr {
namespace {

struct Cache : GameFramework::Singleton<Cache> {
    std::map<std::string, std::shared_ptr<Engine::Shader>, std::less<>> shaderCache;
};

}  // namespace

void BuildCache(const std::vector<std::shared_ptr<Engine::Shader>>& shaders) {
    for (const auto& shader : shaders) Cache::Instance().shaderCache[shader->Name()] = shader;
}

std::shared_ptr<Engine::Shader> Find(std::string_view name) {
    auto& cache = Cache::Instance().shaderCache;
    if (const auto cached = cache.find(name); cached != cache.end()) return cached->second;
    auto shader = Engine::Shader::Find(name);
    if (!shader) Debug::LogError("Shader not exist: " + std::string(name));
    return cache.emplace(name, std::move(shader)).first->second;
}

}  // namespace Hzn::Framework::Managers::ShaderMgr
