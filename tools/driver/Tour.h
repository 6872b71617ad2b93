#pragma once

#include <filesystem>

namespace Driver {

class Game;

/// Plays a freshly booted game through: the update, the login, every stop, a dropped connection, a return to the login
/// screen and a second login. Leaves a picture of each in `pictures`, and throws at the first problem.
///
/// More rounds play the stops, the drop and the return again, from where the last left off, and print what the process
/// holds after each. At the last, from the third on, it throws when anything held has grown since the second (the first
/// warms caches up), or when the most ever held passed the limit of the default screen.
void PlayTour(Game& game, const std::filesystem::path& pictures, int rounds = 1);

}  // namespace Driver
