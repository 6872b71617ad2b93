#include "engine/system/Preferences.h"

#include <map>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "engine/base/Encoding.h"
#include "engine/base/File.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"

namespace Engine::Preferences {
namespace {

// The file is text: a heading, a line "TYPE KEY VALUE" for each value, percent-encoded, and a closing line that
// shows it to be whole.
constexpr std::string_view kHeading = "preferences 1\n";
constexpr std::string_view kClosing = "end\n";
constexpr std::string_view kInt = "int";
constexpr std::string_view kFloat = "float";
constexpr std::string_view kText = "text";

struct Entry {
    std::string type;
    std::string value;
    bool operator==(const Entry&) const = default;
};

using Entries = std::map<std::string, Entry, std::less<>>;

std::filesystem::path currentFile;
Entries entries;
/// Set while the file lacks what is in memory because writing it failed, as on a full or unwritable disk. The next
/// setter writes it again, even one that changes nothing, and so does closing. Only the first failure is logged.
bool unsaved = false;

bool IsSound(const Entry& entry) {
    if (entry.type == kInt) return Text::Parse<int>(entry.value).has_value();
    if (entry.type == kFloat) return Text::Parse<float>(entry.value).has_value();
    return entry.type == kText;
}

std::optional<Entries> Parse(std::string_view text) {
    if (!text.starts_with(kHeading) || !text.ends_with(kClosing)) return std::nullopt;
    auto lines = Text::Split(text.substr(kHeading.size(), text.size() - kHeading.size() - kClosing.size()), '\n');
    if (!lines.back().empty()) return std::nullopt;
    lines.pop_back();

    Entries parsed;
    for (const std::string& line : lines) {
        const auto words = Text::Split(line, ' ');
        if (words.size() != 3) return std::nullopt;
        const Entry entry{words[0], Encoding::PercentDecode(words[2])};
        if (!IsSound(entry)) return std::nullopt;
        parsed[Encoding::PercentDecode(words[1])] = entry;
    }
    return parsed;
}

void Save() {
    if (currentFile.empty()) return;
    std::string text(kHeading);
    for (const auto& [key, entry] : entries) {
        text +=
            fmt::format("{} {} {}\n", entry.type, Encoding::PercentEncode(key), Encoding::PercentEncode(entry.value));
    }
    text += kClosing;
    try {
        File::Write(currentFile, text);
        unsaved = false;
    } catch (const std::system_error& error) {
        // Once a spell: a script may set its value every frame while the disk stays full.
        if (!std::exchange(unsaved, true)) Log::Error("Cannot save the preferences: {}", error.what());
    }
}

const std::string* Find(std::string_view key, std::string_view type) {
    const auto found = entries.find(key);
    return found != entries.end() && found->second.type == type ? &found->second.value : nullptr;
}

/// True when it changed something.
bool Put(std::string_view key, std::string_view type, std::string value) {
    const Entry entry{std::string(type), std::move(value)};
    return std::exchange(entries[std::string(key)], entry) != entry;
}

void Set(std::string_view key, std::string_view type, std::string value) {
    if (Put(key, type, std::move(value)) || unsaved) Save();
}

}  // namespace

void Open(const std::filesystem::path& file) {
    Close();
    currentFile = file;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return;

    const std::optional<std::string> text = File::ReadText(file);
    if (!text && std::filesystem::is_regular_file(file, error)) {
        // Unreadable is not damaged: a file that can't be opened now, as after an error of the disk or with no
        // descriptor to spare, may well read at the next start, and written over it would be lost.
        currentFile.clear();
        Log::Error("Cannot read the preferences at {}: changes are kept only until the game ends", file.string());
        return;
    }
    if (auto parsed = Parse(text.value_or(""))) {
        entries = std::move(*parsed);
        return;
    }
    const std::string aside = file.string() + ".damaged";
    std::filesystem::rename(file, aside, error);
    Log::Warning("The preferences were damaged and have been set aside as {}", aside);
}

void Close() {
    if (unsaved) Save();
    unsaved = false;
    currentFile.clear();
    entries.clear();
}

int GetInt(std::string_view key, int fallback) {
    const std::string* value = Find(key, kInt);
    return value ? Text::Parse<int>(*value).value_or(fallback) : fallback;
}

float GetFloat(std::string_view key, float fallback) {
    const std::string* value = Find(key, kFloat);
    return value ? Text::Parse<float>(*value).value_or(fallback) : fallback;
}

std::string GetString(std::string_view key, std::string_view fallback) {
    const std::string* value = Find(key, kText);
    return value ? *value : std::string(fallback);
}

void SetInt(std::string_view key, int value) {
    Set(key, kInt, std::to_string(value));
}
void SetFloat(std::string_view key, float value) {
    Set(key, kFloat, fmt::to_string(value));
}
void SetString(std::string_view key, std::string_view value) {
    Set(key, kText, std::string(value));
}

void SetStrings(std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
    bool changed = false;
    for (const auto& [key, value] : values) changed = Put(key, kText, std::string(value)) || changed;
    if (changed || unsaved) Save();
}

bool HasKey(std::string_view key) {
    return entries.contains(key);
}

void DeleteKey(std::string_view key) {
    if (entries.erase(std::string(key)) > 0 || unsaved) Save();
}

void DeleteAll() {
    entries.clear();
    Save();
}

}  // namespace Engine::Preferences
