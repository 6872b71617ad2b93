#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/script/LuaFileUtils.h"

namespace Engine {
class Bundle;
}

namespace GameFramework {

/// Finds script files: in the script bundles, one for each top-level folder, or during development among the built-in
/// resources and under the search paths. A bundle stays open until the loader is disposed of, with its Lua state.
class LuaResLoader : public Engine::Script::LuaFileUtils {
public:
    static constexpr std::string_view lua64path = "Assets/ResourcesAssets/Lua64/";
    static constexpr std::string_view lua32path = "Assets/ResourcesAssets/Lua/";
    /// A client runs the scripts built for its word size: a 64-bit one those under `lua64path`, from the bundles named
    /// "lua64/...", which are the only script bundles that its updater fetches; a 32-bit one the others.
    static constexpr bool kReadsLua64 = sizeof(void*) == 8;

    /// The current loader, made on demand.
    static std::shared_ptr<LuaResLoader> Instance();

    std::optional<Engine::Bytes> ReadFile(std::string_view fileName) override;
    std::string FindFileError(std::string_view fileName) const override;
    void Dispose() override;

    /// The script bundle stored at a file path, opened if it isn't yet. None when it cannot be; the next call tries
    /// again.
    std::shared_ptr<Engine::Bundle> OpenBundle(const std::string& bundlePath);

private:
    static std::optional<Engine::Bytes> ReadResourceFile(std::string_view fileName);
    std::optional<Engine::Bytes> LoadFromBundle(const std::string& fileName, const std::string& bundlePath);

    std::unordered_map<std::string, std::shared_ptr<Engine::Bundle>> m_zipMap;
};

}  // namespace GameFramework
