#pragma once

#include "tools/driver/GameOptions.h"
#include "tools/standins/PatchServer.h"
#include "tools/standins/VersionService.h"
#include "tools/standins/device/CrashLogService.h"
#include "tools/standins/device/Phone.h"
#include "tools/standins/device/PictureService.h"
#include "tools/standins/game/GameServer.h"
#include "tools/standins/platform/KeyboardPlugin.h"
#include "tools/standins/platform/Launcher.h"
#include "tools/standins/platform/PlatformSdk.h"
#include "tools/standins/platform/PublisherServices.h"

namespace Driver {

/// All that lies outside the client in one run, on free loopback ports. It is made before the application and outlives
/// it. A test may make any of the members misbehave.
class Services {
public:
    explicit Services(const GameOptions& options);
    ~Services();

    /// Adds what only the services know to the client's command line.
    void AddArguments(Engine::ApplicationOptions& application) const;
    /// Points the settings here and defines the phone's side of the native bridge: between start-up and boot.
    void Introduce();

    StandIns::GameServer game;
    StandIns::PatchServer patches;
    StandIns::VersionService versions;
    StandIns::Phone phone;
    StandIns::PictureService pictures;
    /// What the client trusts, besides the system's authorities, for the services that speak TLS.
    StandIns::Certificate certificate;
    StandIns::CrashLogService crashLogs{&certificate};
    StandIns::PublisherServices publisher;
    StandIns::Launcher launcher;
    /// These two serve on the android profile only.
    StandIns::PlatformSdk sdk;
    StandIns::KeyboardPlugin keyboard;
    /// What the desktop's file dialog answers.
    std::vector<std::string> chosenFiles;

private:
    const GameOptions m_options;
    /// Where the client is told to find the game server.
    std::string m_gameHost = "127.0.0.1";
    int m_gamePort = 0;
};

}  // namespace Driver
