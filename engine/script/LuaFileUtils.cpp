#include "engine/script/LuaFileUtils.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/base/File.h"

namespace Engine::Script {

namespace {

constexpr std::string_view kExtension = ".lua";

std::shared_ptr<LuaFileUtils> g_instance;
LuaFileUtils::Factory g_factory = nullptr;

}  // namespace

std::shared_ptr<LuaFileUtils> LuaFileUtils::Instance() {
    if (!g_instance) {
        g_instance = g_factory ? g_factory() : std::make_shared<LuaFileUtils>();
    }
    return g_instance;
}

void LuaFileUtils::SetFactory(Factory factory) {
    g_factory = factory;
}

void LuaFileUtils::AddSearchPath(std::string_view folder) {
    std::string pattern = fmt::format("{}{}?{}", folder, folder.ends_with('/') ? "" : "/", kExtension);
    if (std::ranges::find(searchPaths, pattern) == searchPaths.end()) {
        searchPaths.push_back(std::move(pattern));
    }
}

std::optional<Bytes> LuaFileUtils::ReadFile(std::string_view fileName) {
    for (const std::string& path : Candidates(fileName)) {
        if (auto bytes = File::ReadBytes(path)) {
            return bytes;
        }
    }
    return std::nullopt;
}

std::string LuaFileUtils::FindFileError(std::string_view fileName) const {
    std::string text;
    for (const std::string& path : Candidates(fileName)) {
        text += fmt::format("\n\tno file '{}'", path);
    }
    return text;
}

void LuaFileUtils::Dispose() {
    searchPaths.clear();
    if (g_instance.get() == this) {
        g_instance.reset();
    }
}

std::string_view LuaFileUtils::WithoutExtension(std::string_view fileName) {
    if (fileName.ends_with(kExtension)) {
        fileName.remove_suffix(kExtension.size());
    }
    return fileName;
}

std::string LuaFileUtils::Expand(std::string_view pattern, std::string_view name) {
    std::string path;
    for (const char& letter : pattern) {
        path += letter == '?' ? name : std::string_view(&letter, 1);
    }
    return path;
}

std::vector<std::string> LuaFileUtils::Candidates(std::string_view fileName) const {
    const std::string_view name = WithoutExtension(fileName);
    if (name.starts_with('/')) {
        return {fmt::format("{}{}", name, kExtension)};
    }
    std::vector<std::string> paths;
    for (const std::string& pattern : searchPaths) {
        paths.push_back(Expand(pattern, name));
    }
    return paths;
}

}  // namespace Engine::Script
