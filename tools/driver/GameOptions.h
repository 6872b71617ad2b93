#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "tools/driver/Pilot.h"

namespace Driver {

/// How the player logs in: by typing an id, through the platform SDK, or by being started from the launcher.
enum class LoginMode { Dev, Sdk, Launcher };

/// What a `Game` is made from: the packed game, the tour, how the client starts and logs in, and which stand-ins it
/// meets. The driver's options and the journeys fill it in; the game keeps its own copy.
struct GameOptions {
    /// The packer's release folder, which has the packages and the patch server's files.
    std::filesystem::path release;
    /// The Lua files that define the stops of the tour.
    std::filesystem::path tour{};
    /// `Game` fills in the package, the profile and the launcher's words.
    Engine::ApplicationOptions application = Pilot::Headless();
    LoginMode mode = LoginMode::Dev;
    /// By default android, or windows under the launcher.
    std::optional<Engine::DeviceProfile> profile{};
    /// Each, when given, is used in place of that stand-in. The second is HOST:PORT.
    std::string versionUrl{};
    std::string gameServer{};

    Engine::DeviceProfile Profile() const {
        return profile.value_or(mode == LoginMode::Launcher ? Engine::DeviceProfile::Windows
                                                            : Engine::DeviceProfile::Android);
    }
};

}  // namespace Driver
