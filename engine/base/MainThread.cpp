/*
 * Keeps a mutex-guarded queue of callbacks that any thread fills and the main thread empties as a
 * whole.
 */
#include "engine/base/MainThread.h"

#include <mutex>
#include <utility>
#include <vector>

#include "engine/base/Log.h"

namespace Engine::MainThread {
namespace {

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> work;
};

/// Never destroyed, since a worker may still post while the process exits.
Queue& TheQueue() {
    static Queue& queue = *new Queue;
    return queue;
}

std::vector<std::function<void()>> TakePosted() {
    const std::scoped_lock lock(TheQueue().mutex);
    return std::exchange(TheQueue().work, {});
}

}  // namespace

void Post(std::function<void()> work) {
    const std::scoped_lock lock(TheQueue().mutex);
    TheQueue().work.push_back(std::move(work));
}

void RunPosted() {
    // The batch is taken out first, so callbacks run without the lock and may post; what they post
    // waits for the next call.
    for (const auto& work : TakePosted()) Log::Guard(work);
}

void DiscardPosted() {
    TakePosted();
}

}  // namespace Engine::MainThread
