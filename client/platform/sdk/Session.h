#pragma once

#include <memory>
#include <string>

#include "client/framework/data/PlayerData.h"

/// What the platform's reports say about the run and the player. All of it may be asked before the boot is over.
namespace GameFramework::Agent::Session {

bool IsSdkMode();
bool IsLauncherMode();

/// Null until the first update phase is over.
std::shared_ptr<Data::PlayerData> Player();
/// A blank record in place of none.
std::shared_ptr<const Data::PlayerData> PlayerOrBlank();
/// These are empty while they are unknown.
std::string Account();
std::string PlayerIdText();
std::string Version();

}  // namespace GameFramework::Agent::Session
