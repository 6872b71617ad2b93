#pragma once

#include <array>
#include <string>
#include <vector>

#include "client/framework/boot/AppConfig.h"
#include "client/framework/boot/Singleton.h"

namespace GameFramework {

/// The build's fixed configuration, and the game server that the player chose. Main thread only.
class AppConfigManager : public Singleton<AppConfigManager> {
public:
    /// Reads the configuration, tells the boot component the run mode, and in an SDK build starts the SDK.
    AppConfigManager();

    const std::string& Version() const { return m_config.version; }
    /// The address of the version service and of the notice pages.
    const std::string& Path() const { return m_config.path; }
    bool IsSDK() const { return m_config.isSDK; }
    /// The log switch after the login, in builds without the SDK.
    bool IsLog() const { return m_config.isLog; }
    bool IsUpdateResource() const { return m_config.isUpdateResource; }
    bool IsOBBVersion() const { return m_config.isOBBVersion; }
    /// Base64; empty when version lists are taken unchecked.
    const std::string& VersionListKey() const { return m_config.versionListKey; }
    /// No configuration sets this: the launcher's command line does.
    bool IsQlr() const { return m_isQlr; }
    void SetQlr(bool isQlr) { m_isQlr = isQlr; }

    /// Skips the guide and the opening video.
    bool TestCloseGuide() const { return m_testCloseGuide; }
    void SetTestCloseGuide(bool skip) { m_testCloseGuide = skip; }

    // Written by the login flow.
    std::string serverID;
    std::string serverHost;
    int serverPort = 0;
    std::vector<std::array<std::string, 3>> serverList;  ///< Address, port and name.
    int serverIndex = -1;
    std::string showVersion;
    std::string noticeAddress;
    std::string shareAddress;

private:
    AppConfig m_config;
    bool m_isQlr = false;
    bool m_testCloseGuide = false;
};

}  // namespace GameFramework
