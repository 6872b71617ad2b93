#pragma once

#include <functional>

/// The few threads that read and unpack while frames go on. They start with the first job.
namespace Engine::LoaderThreads {

/// Runs `work` on a loader thread and then `done` on the main thread, at the start of a later frame.
/// What `work` throws is logged. Only `done` may capture what belongs to the main thread.
void Run(std::function<void()> work, std::function<void()> done);

/// Blocks until every job has run and posted its `done`: for shutdown, and for runs that must not depend on timing.
/// Resetting the scene does this too, and drops the `done`s that were not run.
void Wait();

}  // namespace Engine::LoaderThreads
