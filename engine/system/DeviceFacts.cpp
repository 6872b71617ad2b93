// What the device is: its processor, memory, graphics, names and language, read from the system.
#include <cstdlib>
#include <fstream>

#include <GLES3/gl3.h>
#include <SDL.h>
#include <arpa/inet.h>
#include <fmt/format.h>
#include <ifaddrs.h>
#include <langinfo.h>
#include <locale.h>
#include <net/if.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "engine/base/Md5.h"
#include "engine/base/Text.h"
#include "engine/system/Device.h"
#include "engine/system/Window.h"

namespace Engine::Device {
namespace {

// A file that is missing or can't be opened gives an empty line, which callers take as the sign to
// use their fallback.
std::string FirstLine(const char* path) {
    std::string line;
    std::getline(std::ifstream(path), line);
    return line;
}

// Takes the first line whose start matches the field, so on a machine with several cores the first
// core answers. A line "cpu MHz : 2400.000" gives "2400.000", and no match gives an empty string.
std::string ProcessorInfo(std::string_view field) {
    std::ifstream info("/proc/cpuinfo");
    for (std::string line; std::getline(info, line);)
        if (const auto colon = line.find(':'); line.starts_with(field) && colon != std::string::npos)
            return std::string(Text::Trim(std::string_view(line).substr(colon + 1)));
    return {};
}

std::string GraphicsString(GLenum name) {
    // glGetString needs a current context, so without a window the driver isn't asked. It may also
    // answer null, which must not reach std::string.
    const GLubyte* text = Window::Current() ? glGetString(name) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

utsname SystemNames() {
    // Zeroed first, so that a failing uname leaves empty names rather than garbage.
    utsname names{};
    uname(&names);
    return names;
}

// Visits one entry per address, so an interface with several addresses comes up several times. If
// the list can't be read, nothing is visited.
void ForEachAddress(auto visit) {
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0) return;
    // Frees the whole list on the way out, even if `visit` throws. Entries must not be kept after
    // the call.
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(first, &freeifaddrs);
    // An interface without an address has a null `ifa_addr`. Skipping it here lets visitors read
    // the family unchecked.
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next)
        if (entry->ifa_addr) visit(*entry);
}

// Matches by prefix in table order, so "zh_TW.UTF-8" must meet "zh_TW" before the plain "zh" that
// would call it simplified. "de_AT.UTF-8" gives "German".
std::string LanguageOfLocale(std::string_view locale) {
    // The first that the locale starts with holds.
    // clang-format off
    static constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {
        {"zh_TW", "ChineseTraditional"}, {"zh_HK", "ChineseTraditional"}, {"zh", "ChineseSimplified"},
        {"en", "English"}, {"C", "English"}, {"POSIX", "English"}, {"ar", "Arabic"}, {"de", "German"},
        {"es", "Spanish"}, {"fr", "French"}, {"id", "Indonesian"}, {"it", "Italian"}, {"ja", "Japanese"},
        {"ko", "Korean"}, {"nl", "Dutch"}, {"pl", "Polish"}, {"pt", "Portuguese"}, {"ru", "Russian"},
        {"th", "Thai"}, {"tr", "Turkish"}, {"vi", "Vietnamese"},
    };
    // clang-format on
    for (const auto& [prefix, language] : kLanguages)
        if (locale.starts_with(prefix)) return std::string(language);
    return "Unknown";
}

/// The override, or else what `measure` finds.
template <typename T>
T Fact(const std::optional<T>& given, auto measure) {
    // `measure` runs only when there is no override, so an overridden fact costs no system call.
    // Its result is converted to T, which lets a lambda return a related type.
    return given ? *given : T(measure());
}

}  // namespace

std::string GpuName() {
    return Fact(Overrides().gpuName, [] { return GraphicsString(GL_RENDERER); });
}

std::string GraphicsApi() {
    return Window::Current() ? "OpenGLES3" : "";
}

// Every OpenGL ES 3.0 context has it.
bool SupportsInstancing() {
    // An override holds even without a window; otherwise the answer is yes once a window exists.
    return Overrides().supportsInstancing.value_or(Window::Current() != nullptr);
}

// Drawing into colour and depth textures is part of every context that the window makes, so only an override, which
// stands for a weaker phone, says no.
bool SupportsImageEffects() {
    return Overrides().supportsImageEffects.value_or(Window::Current() != nullptr);
}

bool SupportsDepthTextures() {
    return Overrides().supportsDepthTextures.value_or(Window::Current() != nullptr);
}

namespace {

/// The context's own limit, lowered by the override. Read where textures are sized, so it asks the driver nothing.
int Lowered(int reported) {
    const std::optional<int>& given = Overrides().maxTextureSize;
    // The override can only lower the limit: 2048 against a reported 4096 gives 2048, but 8192
    // leaves 4096. Zero or less is ignored, and a reported 0, meaning no window, stays 0.
    return given && *given > 0 && reported > 0 ? std::min(*given, reported) : reported;
}

}  // namespace

int MaxTextureSize() {
    const Window* window = Window::Current();
    return Lowered(window ? window->Limits().textureSide : 0);
}

int MaxCubeMapSize() {
    const Window* window = Window::Current();
    return Lowered(window ? window->Limits().cubeSide : 0);
}

int MaxRenderTextureSize() {
    const Window* window = Window::Current();
    // A render texture must fit both limits, so the smaller counts: 16384 for textures and 8192
    // for renderbuffers give 8192.
    return Lowered(window ? std::min(window->Limits().textureSide, window->Limits().renderbufferSide) : 0);
}

std::string ProcessorName() {
    return ProcessorInfo("model name");
}
int ProcessorCount() {
    return Fact(Overrides().processorCount, SDL_GetCPUCount);
}
int MemoryMegabytes() {
    return Fact(Overrides().memoryMegabytes, SDL_GetSystemRAM);
}

int ProcessorMegahertz() {
    return Fact(Overrides().processorMegahertz, [] {
        const int kilohertz = std::atoi(FirstLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq").c_str());
        // The first source is in kilohertz, so 3600000 becomes 3600. The fallback is already in
        // megahertz, and atoi stops at its decimal point: "2400.123" gives 2400. With neither
        // source the result is 0.
        return kilohertz > 0 ? kilohertz / 1000 : std::atoi(ProcessorInfo("cpu MHz").c_str());
    });
}

std::string Model() {
    return Fact(Overrides().model, [] {
        const std::string product = FirstLine("/sys/class/dmi/id/product_name");
        // Without a product name the machine type stands in, as in "x86_64 computer".
        return product.empty() ? fmt::format("{} computer", SystemNames().machine) : product;
    });
}

std::string Name() {
    return Fact(Overrides().name, [] { return std::string(SystemNames().nodename); });
}

std::string UniqueId() {
    return Fact(Overrides().uniqueId, [] {
        const std::string machine = FirstLine("/etc/machine-id");
        // Changing the prefix, or what follows it, gives every device that has no override a new
        // id. Where the machine id is empty, the id depends on the host name and changes with it.
        return Md5::HexOf("marchland:" + (machine.empty() ? std::string(SystemNames().nodename) : machine));
    });
}

std::string OperatingSystem() {
    return Fact(Overrides().operatingSystem, []() -> std::string {
        // The profile picks the system that is named, while the release in brackets is the running
        // kernel's own. A profile without a case of its own reads as Windows.
        const utsname host = SystemNames();
        switch (Profile()) {
            case DeviceProfile::Android:
                return fmt::format("Android OS 12 / API-31 ({})", host.release);
            case DeviceProfile::Ios:
                return fmt::format("iOS 15.0 ({})", host.release);
            case DeviceProfile::Osx:
                return fmt::format("Mac OS X 12.0 ({})", host.release);
            default:
                return fmt::format("Windows 10 ({})", host.release);
        }
    });
}

std::string UserName() {
    const passwd* user = getpwuid(geteuid());
    // An account without an entry is named by its number, such as "1000". The entry lies in
    // storage that a later lookup may overwrite, so the name is copied out at once.
    return user ? user->pw_name : std::to_string(geteuid());
}

std::string Language() {
    return Fact(Overrides().language, [] {
        // The usual order of precedence: the first variable that is set and not empty decides,
        // even if its language turns out to be "Unknown".
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
            if (const char* locale = std::getenv(variable); locale && *locale) return LanguageOfLocale(locale);
        return LanguageOfLocale("C");
    });
}

std::string DecimalSeparator() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* name = std::getenv(variable);
        if (!name || !*name) continue;
        // A separate locale object is asked, so the process's own locale, and all formatting that
        // relies on it, stays as it is.
        const locale_t locale = newlocale(LC_NUMERIC_MASK, name, nullptr);
        // A locale that isn't installed ends the search; the later variables aren't tried.
        if (!locale) return ".";
        // The string belongs to the locale object, so it must be copied before that is freed.
        std::string separator = nl_langinfo_l(RADIXCHAR, locale);
        freelocale(locale);
        return separator.empty() ? "." : separator;
    }
    return ".";
}

std::string FixedForPlayer(double value, int decimals) {
    // This format ignores the locale and writes a point, which is then swapped: 1234.5 with two
    // decimals becomes "1234.50", then "1234,50" under a comma locale. With no decimals there is
    // no point to swap.
    std::string text = fmt::format("{:.{}f}", value, decimals);
    if (const size_t point = text.find('.'); point != std::string::npos) text.replace(point, 1, DecimalSeparator());
    return text;
}

float BatteryLevel() {
    return Fact(Overrides().batteryLevel, [] {
        // SDL reports -1 when it can't tell the charge, and this is passed on as -1. Otherwise 57
        // percent becomes 0.57.
        int percent = -1;
        SDL_GetPowerInfo(nullptr, &percent);
        return percent < 0 ? -1.0f : static_cast<float>(percent) / 100;
    });
}

BatteryStatus Battery() {
    return Fact(Overrides().batteryStatus, [] {
        switch (SDL_GetPowerInfo(nullptr, nullptr)) {
            case SDL_POWERSTATE_CHARGING:
                return BatteryStatus::Charging;
            case SDL_POWERSTATE_ON_BATTERY:
                return BatteryStatus::Discharging;
            case SDL_POWERSTATE_CHARGED:
                return BatteryStatus::Full;
            // Also reached when the machine has no battery.
            default:
                return BatteryStatus::Unknown;
        }
    });
}

Reachability NetworkReachability() {
    return Fact(Overrides().reachability, [] {
        // The loopback counts: the servers may well be on this machine.
        bool connected = false;
        ForEachAddress([&](const ifaddrs& entry) { connected = connected || (entry.ifa_flags & IFF_UP); });
        return connected ? Reachability::LocalNetwork : Reachability::NotReachable;
    });
}

std::int64_t FreeStorageBytes() {
    return Fact(Overrides().freeStorageBytes, [] {
        std::error_code error;
        // With the error code a failing query doesn't throw, and 0 is answered. An empty folder
        // name means the working directory is measured.
        const auto space = std::filesystem::space(PersistentFolder().empty() ? "." : PersistentFolder(), error);
        return error ? 0 : space.available;
    });
}

std::vector<std::string> Ipv4Addresses() {
    return Fact(Overrides().ipv4Addresses, [] {
        std::vector<std::string> addresses;
        ForEachAddress([&](const ifaddrs& entry) {
            char text[INET_ADDRSTRLEN];
            // The family is checked before the cast, since only an AF_INET entry is laid out as a
            // sockaddr_in. The loopback address is listed too.
            if (entry.ifa_addr->sa_family == AF_INET &&
                inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry.ifa_addr)->sin_addr, text, sizeof text))
                addresses.emplace_back(text);
        });
        return addresses;
    });
}

}  // namespace Engine::Device
