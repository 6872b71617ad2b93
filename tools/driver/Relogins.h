#pragma once

namespace Driver {

class Game;

/// Logs a freshly booted game in, then returns to the login screen and logs in again `times` times, the last of them
/// through a change of language, which returns to the login screen too. Prints what the process holds after each
/// login, and throws when residence has grown by more than kReloginSlackKb since the first return, or when a count of
/// GL objects, threads or files has grown at all. Plays in a window as well as off-screen.
void PlayRelogins(Game& game, int times);

/// What a return to the login screen and a login may leave resident beyond what the first return left.
constexpr long kReloginSlackKb = 10 * 1024;

}  // namespace Driver
