#pragma once

#include <string>
#include <string_view>

namespace GameFramework {

/// What a build says about itself; see docs/app-config.md.
struct AppConfig {
    /// Reads the built-in resource "appConfig". Both throw `std::runtime_error` with one line fit for the user.
    static AppConfig Load();
    static AppConfig Parse(std::string_view json);

    std::string version = "0.0.0.0";
    std::string path;
    bool isSDK = false;
    bool isLog = false;
    bool isUpdateResource = true;
    bool isOBBVersion = false;
    /// The public key that the studio's version lists are signed with, as base64 of its 32 bytes; empty for none.
    std::string versionListKey;
};

}  // namespace GameFramework
