#include "engine/system/Device.h"

#include <algorithm>
#include <array>
#include <thread>

#include <SDL.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/system/Settings.h"
#include "engine/system/Window.h"

namespace Engine::Device {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 5> kProfileNames{"android", "ios", "windows", "osx", "editor"};

struct State {
    DeviceProfile profile = DeviceProfile::Windows;
    DeviceOverrides overrides;
    std::string data;
    std::string streaming;
    std::string persistent;
    /// Serves as the clipboard where there is no desktop.
    std::string clipboard;
} state;

std::string Absolute(const fs::path& path) {
    std::string text = fs::absolute(path.empty() ? "." : path).lexically_normal().string();
    if (text.size() > 1 && text.ends_with('/')) text.pop_back();
    return text;
}

template <typename T>
void Override(std::optional<T>& fact, std::string_view field) {
    const std::string name = fmt::format("device.{}", field);
    if (!Settings::Find(name)) return;
    if constexpr (std::is_same_v<T, std::string>)
        fact = Settings::Text(name);
    else if constexpr (std::is_same_v<T, std::vector<std::string>>)
        fact = T{Settings::Text(name)};
    else if constexpr (std::is_same_v<T, bool>)
        fact = Settings::Bool(name);
    else if constexpr (std::is_same_v<T, float>)
        fact = static_cast<float>(Settings::Number(name));
    else
        fact = static_cast<T>(Settings::Int(name));
}

bool HasDesktop() {
    return Window::Current() && !Window::Current()->IsOffscreen();
}

bool StartsWithScheme(std::string_view url) {
    // A scheme is ASCII's, whatever letters a script's locale adds above 127.
    const auto inScheme = [](char c) { return Text::IsLetterOrDigit(c) || c == '+' || c == '-' || c == '.'; };
    const auto end = std::ranges::find_if_not(url, inScheme);
    return end != url.end() && *end == ':' && Text::IsLetter(url.front());
}

}  // namespace

DeviceProfile Profile() {
    return state.profile;
}
void SetProfile(DeviceProfile profile) {
    state.profile = profile;
}
std::string_view ProfileName(DeviceProfile profile) {
    return kProfileNames.at(static_cast<std::size_t>(profile));
}

std::optional<DeviceProfile> ParseProfile(std::string_view name) {
    const auto found = std::ranges::find(kProfileNames, name);
    if (found == kProfileNames.end()) return std::nullopt;
    return static_cast<DeviceProfile>(found - kProfileNames.begin());
}

DeviceOverrides& Overrides() {
    return state.overrides;
}

void OverrideFromSettings() {
    DeviceOverrides& facts = state.overrides;
    Override(facts.gpuName, "gpuName");
    Override(facts.supportsInstancing, "supportsInstancing");
    Override(facts.supportsImageEffects, "supportsImageEffects");
    Override(facts.supportsDepthTextures, "supportsDepthTextures");
    Override(facts.maxTextureSize, "maxTextureSize");
    Override(facts.processorCount, "processorCount");
    Override(facts.processorMegahertz, "processorMegahertz");
    Override(facts.memoryMegabytes, "memoryMegabytes");
    Override(facts.model, "model");
    Override(facts.name, "name");
    Override(facts.uniqueId, "uniqueId");
    Override(facts.operatingSystem, "operatingSystem");
    Override(facts.language, "language");
    Override(facts.batteryLevel, "batteryLevel");
    Override(facts.batteryStatus, "batteryStatus");
    Override(facts.reachability, "reachability");
    Override(facts.freeStorageBytes, "freeStorageBytes");
    Override(facts.ipv4Addresses, "ipv4Address");
    Override(facts.streamingFolder, "streamingFolder");
}

void Reset() {
    state = {};
}

void SetFolders(const fs::path& package, const fs::path& persistent) {
    state.data = Absolute(package);
    state.streaming =
        fs::is_regular_file(state.data) ? "jar:file://" + state.data + "!/assets" : state.data + "/assets";
    state.persistent = Absolute(persistent);

    std::error_code error;
    fs::create_directories(state.persistent, error);
    if (error)
        throw std::runtime_error(fmt::format("Cannot make the folder {}: {}", state.persistent, error.message()));
}

std::string DataFolder() {
    return state.data;
}
std::string StreamingFolder() {
    return state.overrides.streamingFolder.value_or(state.streaming);
}
std::string PersistentFolder() {
    return state.persistent;
}

std::string Clipboard() {
    if (!HasDesktop()) return state.clipboard;
    return std::unique_ptr<char, decltype(&SDL_free)>(SDL_GetClipboardText(), &SDL_free).get();
}

void SetClipboard(const std::string& text) {
    state.clipboard = text;
    if (HasDesktop()) SDL_SetClipboardText(text.c_str());
}

bool OpenUrl(const std::string& url) {
    // The scheme also keeps the text from being taken for an option.
    if (!StartsWithScheme(url)) {
        Log::Warning("Cannot open an address that has no scheme");
        return false;
    }
    if (state.overrides.openUrl) {
        state.overrides.openUrl(url);
        return true;
    }

    std::string program = "xdg-open";
    std::string argument = url;
    char* const arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (!HasDesktop() || posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0) {
        Log::Warning("There is no program to open an address with");
        return false;
    }
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

}  // namespace Engine::Device
