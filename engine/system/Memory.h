#pragma once

namespace Engine::Memory {

/// What the process has in memory now, in kB; 0 where the system doesn't say.
long ResidentKilobytes();

/// Hands the pages of freed memory back to the system. The heap otherwise keeps them for its next requests, so that
/// after a scene is unloaded the process stays as large as it was with the scene. Lets the pages of mapped files go
/// too (MappedFile), which the last scene may have read. Takes some milliseconds: for moments such as a scene
/// switch, not for every frame.
void ReleaseFreed();

/// Sets the heap up for a long-lived program. All threads share a few arenas, where the heap's default gives each of
/// the first hundred or so threads one of its own, which keeps what it freed resident apart from the others. Blocks of
/// a quarter of a megabyte and more (textures, targets, a shader's code) are mapped each on its own and go back to the
/// system when freed, where the heap's default would soon take them in among the small ones, whose holes stay
/// resident. Call first thing in main, before any thread starts.
void SetUpHeap();

/// The heap's arenas in use; 0 where the heap doesn't say, as under the address sanitizer.
int HeapArenas();

}  // namespace Engine::Memory
