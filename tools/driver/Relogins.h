#pragma once

namespace Driver {

class Game;

/// Logs a freshly booted game in, then returns to the login screen and logs in again `times` times, the last of them
/// through a change of language, which returns to the login screen too. Prints what the process holds after each
/// login, and throws when GrowthSinceLogin finds anything. Plays in a window as well as off-screen.
void PlayRelogins(Game& game, int times);

}  // namespace Driver
