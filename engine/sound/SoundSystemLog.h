#pragma once

namespace Engine::SoundSystemLog {

/// From now on, what the system's sound libraries say goes to the client's log as information, not to the terminal,
/// where they print of their own accord: some ten lines of errors on a machine with no sound device, which a player
/// would take for the game's own. The output says once, as a warning, that the game is silent. A developer who sets
/// the mixer's own log level in the environment still gets its lines. Any thread; only the first call does anything.
void Take();

}  // namespace Engine::SoundSystemLog
