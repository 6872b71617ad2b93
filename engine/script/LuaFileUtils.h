#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Bytes.h"

namespace Engine::Script {

/// The loader that a state asks for every script file. This base reads files under search paths; a host derives from
/// it to read from elsewhere. Names use slashes, with or without ".lua".
class LuaFileUtils {
public:
    using Factory = std::shared_ptr<LuaFileUtils> (*)();

    /// The current loader, made on demand: by the factory when one is set, else as this base.
    static std::shared_ptr<LuaFileUtils> Instance();
    static void SetFactory(Factory factory);

    virtual ~LuaFileUtils() = default;

    /// Adds `folder/?.lua` after the other patterns, unless it is among them.
    void AddSearchPath(std::string_view folder);

    virtual std::optional<Bytes> ReadFile(std::string_view fileName);

    /// The places that were tried, one a line, to end the error about a missing file.
    virtual std::string FindFileError(std::string_view fileName) const;

    /// Forgets the search paths and stops being the current loader.
    virtual void Dispose();

protected:
    static std::string_view WithoutExtension(std::string_view fileName);

    /// The pattern with the name in place of every "?".
    static std::string Expand(std::string_view pattern, std::string_view name);

    std::vector<std::string> searchPaths;

private:
    std::vector<std::string> Candidates(std::string_view fileName) const;
};

}  // namespace Engine::Script
