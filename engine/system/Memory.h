#pragma once

namespace Engine::Memory {

/// What the process has in memory now, in kB; 0 where the system doesn't say.
long ResidentKilobytes();

/// Hands the pages of freed memory back to the system. The heap otherwise keeps them for its next requests, so that
/// after a scene is unloaded the process stays as large as it was with the scene. Takes some milliseconds: for
/// moments such as a scene switch, not for every frame.
void ReleaseFreed();

}  // namespace Engine::Memory
