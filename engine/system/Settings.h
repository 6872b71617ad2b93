#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

/// What an installation is told from outside: keys, addresses, device overrides. Read from a JSON object, whose
/// nested members get dotted names: {"launcher": {"port": 80}} is "launcher.port". Any thread may use it.
///
/// A getter answers its fallback when the name is absent, and throws std::runtime_error for a value that cannot be
/// read as its type. No error shows a value, since some are secrets.
namespace Engine::Settings {

/// Adds a file's values over the present ones. Throws std::runtime_error when it is not a readable JSON object.
void Load(const std::filesystem::path& file);
void Set(std::string_view name, std::string value);
void Clear();

/// The value as text, whatever its type.
std::optional<std::string> Find(std::string_view name);
std::string Text(std::string_view name, std::string_view fallback = {});
std::int64_t Int(std::string_view name, std::int64_t fallback = 0);
double Number(std::string_view name, double fallback = 0);
bool Bool(std::string_view name, bool fallback = false);

}  // namespace Engine::Settings
