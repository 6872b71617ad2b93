#pragma once

#include <functional>

/// How other threads hand their results to the thread that runs the game.
namespace Engine::MainThread {

/// Queues work for the start of the next frame. Any thread may call it; order is kept.
void Post(std::function<void()> work);

/// Runs what was queued before this call, logging what it throws. The frame loop calls it.
void RunPosted();

/// Drops what is queued, at shutdown.
void DiscardPosted();

}  // namespace Engine::MainThread
