#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

/// Small values that the game keeps between runs. A key holds one value of one type; a getter of another type
/// answers its fallback. Every change is on disk when its setter returns, and the file is replaced whole, so there
/// is nothing to save and a kill at any moment loses at most the change under way. A change that can't be written, as
/// on a full disk, stands in memory and goes to disk with the next setter, even one that changes nothing, or at Close.
/// Main thread only.
namespace Engine::Preferences {

/// Reads a file, which need not exist yet, and keeps changes there. A damaged one is set aside as "NAME.damaged". One
/// that can't be read at all is left as it is, and changes are then kept in memory only.
void Open(const std::filesystem::path& file);
/// Forgets the file and the values. Until the next Open, values are kept in memory only.
void Close();

int GetInt(std::string_view key, int fallback = 0);
float GetFloat(std::string_view key, float fallback = 0);
std::string GetString(std::string_view key, std::string_view fallback = {});

void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
/// Texts that belong together, in one write of the file, so that a kill never leaves some of them new and the rest old.
void SetStrings(std::initializer_list<std::pair<std::string_view, std::string_view>> values);

bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();

}  // namespace Engine::Preferences
