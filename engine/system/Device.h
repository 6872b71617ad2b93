#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// The platform that the game believes it is on. It is chosen at run time, so every branch can be run anywhere.
enum class DeviceProfile { Android, Ios, Windows, Osx, Editor };

/// Scripts know these by number.
enum class BatteryStatus { Unknown, Charging, Discharging, NotCharging, Full };

enum class Reachability { NotReachable, CarrierData, LocalNetwork };

/// Answers to give in place of the machine's own.
struct DeviceOverrides {
    std::optional<std::string> gpuName;
    std::optional<bool> supportsInstancing;
    std::optional<bool> supportsImageEffects;
    std::optional<bool> supportsDepthTextures;
    /// The longest side of a texture or a render target, as a phone that allows less than this machine reports it.
    std::optional<int> maxTextureSize;
    std::optional<int> processorCount;
    std::optional<int> processorMegahertz;
    std::optional<int> memoryMegabytes;
    std::optional<std::string> model;
    std::optional<std::string> name;
    std::optional<std::string> uniqueId;
    std::optional<std::string> operatingSystem;
    std::optional<std::string> language;
    std::optional<float> batteryLevel;
    std::optional<BatteryStatus> batteryStatus;
    std::optional<Reachability> reachability;
    std::optional<std::int64_t> freeStorageBytes;
    std::optional<std::vector<std::string>> ipv4Addresses;
    std::optional<std::string> streamingFolder;
    /// Receives the addresses that would go to the desktop's browser.
    std::function<void(const std::string& url)> openUrl;
};

}  // namespace Engine

/// What the game can learn about the device it runs on. Set up before the first frame; main thread only.
///
/// Spread over Device.cpp and DeviceFacts.cpp (what the device is).
namespace Engine::Device {

DeviceProfile Profile();
void SetProfile(DeviceProfile profile);
/// "android", "ios", "windows", "osx" or "editor".
std::string_view ProfileName(DeviceProfile profile);
std::optional<DeviceProfile> ParseProfile(std::string_view name);

inline bool IsAndroid() {
    return Profile() == DeviceProfile::Android;
}
inline bool IsIos() {
    return Profile() == DeviceProfile::Ios;
}
inline bool IsMobile() {
    return IsAndroid() || IsIos();
}
inline bool IsEditor() {
    return Profile() == DeviceProfile::Editor;
}

DeviceOverrides& Overrides();
/// Fills the overrides from the Settings under "device.", each named as its field ("ipv4Address" takes just one).
void OverrideFromSettings();
/// Back to the Windows profile, with no folders and no overrides.
void Reset();

/// The package is a folder, or a ZIP archive as on Android; either keeps the shipped files under "assets".
/// The persistent folder is created. Throws std::runtime_error when it cannot be.
void SetFolders(const std::filesystem::path& package, const std::filesystem::path& persistent);
/// The package itself. These three are absolute and end without a slash.
std::string DataFolder();
/// "PACKAGE/assets" for a folder, "jar:file://PACKAGE!/assets" for an archive.
std::string StreamingFolder();
/// Where patches, caches and preferences live.
std::string PersistentFolder();

/// The graphics facts are those of the Window's context: empty, false or 0 without one.
std::string GpuName();
std::string GraphicsApi();
bool SupportsInstancing();
/// Whether a camera's picture can be drawn into a texture and through full-screen passes.
bool SupportsImageEffects();
/// Whether a texture can take a depth buffer that passes then read.
bool SupportsDepthTextures();
/// The longest side that a texture may have, a face of a cube map, and a texture that is drawn into, as the context
/// reported them when it was made (an override lowers all three). All are 0 without a context.
int MaxTextureSize();
int MaxCubeMapSize();
int MaxRenderTextureSize();

std::string ProcessorName();
int ProcessorCount();
int ProcessorMegahertz();
int MemoryMegabytes();

std::string Model();
std::string Name();
/// 32 hexadecimal digits that stay the same on this machine and tell nothing about it.
std::string UniqueId();
/// In the profile's own style, such as "Android OS 12 / API-31 (...)".
std::string OperatingSystem();
std::string UserName();
/// In English: "English", "ChineseSimplified", "ChineseTraditional", "Thai"... or "Unknown".
std::string Language();
/// What the player's locale writes between a number's whole part and its fraction ("," in German), from LC_ALL,
/// LC_NUMERIC or LANG as the C library takes them; "." when none names a locale that the system has. The process
/// itself stays in the "C" locale, so only texts meant for the player's eyes take this.
std::string DecimalSeparator();
/// `value` in fixed notation with `decimals` places and the player's decimal separator, for the player's eyes only.
std::string FixedForPlayer(double value, int decimals);

/// From 0 to 1, or -1 when unknown.
float BatteryLevel();
BatteryStatus Battery();
Reachability NetworkReachability();
/// Room left for the persistent folder.
std::int64_t FreeStorageBytes();
/// Of every interface in the system's order, loopback and idle ones included.
std::vector<std::string> Ipv4Addresses();

std::string Clipboard();
void SetClipboard(const std::string& text);

/// Opens an address in the program that the desktop has for it. No shell sees the text. False, after a log line,
/// when it doesn't start with a scheme or nothing could be started.
bool OpenUrl(const std::string& url);

}  // namespace Engine::Device
