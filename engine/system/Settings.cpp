/*
 * Keeps the settings as one flat map from dotted name to text, which a mutex guards. Load parses a
 * file and flattens it through Add and Set, and the typed getters copy the text out through Find
 * and interpret it at each call. A value of the wrong type is therefore noticed when it is read,
 * not when it is loaded.
 */
#include "engine/system/Settings.h"

#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/base/Text.h"

namespace Engine::Settings {
namespace {

constexpr int kMaxDepth = 32;

std::mutex mutex;
std::map<std::string, std::string, std::less<>> values;

// Null members are skipped, so an earlier value of that name stays. An array is kept as its JSON
// text. Set locks once for each value, so another thread can see a file half loaded, and a throw
// keeps what was added before it.
void Add(const nlohmann::json& object, const std::string& prefix, int depth) {
    if (depth > kMaxDepth) throw std::runtime_error("The settings are nested too deeply");
    for (const auto& [name, value] : object.items()) {
        if (value.is_object())
            Add(value, prefix + name + '.', depth + 1);
        else if (!value.is_null())
            Set(prefix + name, value.is_string() ? value.get<std::string>() : value.dump());
    }
}

template <typename T>
T Parse(std::string_view name, T fallback, std::string_view kind) {
    const auto text = Find(name);
    if (!text) return fallback;
    const auto value = Engine::Text::Parse<T>(*text);
    if (!value) throw std::runtime_error(fmt::format("The setting \"{}\" is not {}", name, kind));
    return *value;
}

}  // namespace

void Load(const std::filesystem::path& file) {
    std::ifstream stream(file);
    // On some systems a directory opens as a stream without an error, hence the second test.
    if (!stream || std::filesystem::is_directory(file))
        throw std::runtime_error(fmt::format("Cannot read the settings file {}", file.string()));
    // With exceptions off, malformed text gives a discarded value, which is no object either, so
    // one check catches both.
    const auto root = nlohmann::json::parse(stream, nullptr, false);
    if (!root.is_object())
        throw std::runtime_error(fmt::format("The settings file {} is not a JSON object", file.string()));
    Add(root, {}, 0);
}

void Set(std::string_view name, std::string value) {
    const std::scoped_lock lock(mutex);
    values.insert_or_assign(std::string(name), std::move(value));
}

void Clear() {
    const std::scoped_lock lock(mutex);
    values.clear();
}

std::optional<std::string> Find(std::string_view name) {
    const std::scoped_lock lock(mutex);
    const auto found = values.find(name);
    // The copy is made under the lock, so a later Set or Clear cannot touch what the caller holds.
    return found == values.end() ? std::nullopt : std::optional(found->second);
}

std::string Text(std::string_view name, std::string_view fallback) {
    return Find(name).value_or(std::string(fallback));
}

std::int64_t Int(std::string_view name, std::int64_t fallback) {
    return Parse(name, fallback, "a whole number");
}

double Number(std::string_view name, double fallback) {
    return Parse(name, fallback, "a number");
}

bool Bool(std::string_view name, bool fallback) {
    const auto text = Find(name);
    if (text && text != "true" && text != "false")
        throw std::runtime_error(fmt::format("The setting \"{}\" is neither true nor false", name));
    return text ? text == "true" : fallback;
}

}  // namespace Engine::Settings
