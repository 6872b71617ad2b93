#pragma once

#include <filesystem>

namespace Driver {

class Game;

/// Plays a freshly booted game through: the update, the login, every stop, a dropped connection, a return to the login
/// screen and a second login. Leaves a picture of each in `pictures`, and throws at the first problem.
void PlayTour(Game& game, const std::filesystem::path& pictures);

}  // namespace Driver
