#include "engine/assets/LoaderThreads.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/scene/Scene.h"

namespace Engine::LoaderThreads {
namespace {

constexpr size_t kThreadCount = 2;

struct Job {
    std::function<void()> work;
    std::function<void()> done;
};

class Pool {
public:
    void Add(Job job) {
        const std::scoped_lock lock(m_mutex);
        m_jobs.push_back(std::move(job));
        ++m_unfinished;
        if (m_threads.size() < kThreadCount) m_threads.emplace_back([this](std::stop_token stop) { Serve(stop); });
        m_changed.notify_all();
    }

    void Wait() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_unfinished == 0; });
    }

private:
    void Serve(const std::stop_token& stop) {
        std::unique_lock lock(m_mutex);
        while (m_changed.wait(lock, stop, [this] { return !m_jobs.empty(); }) && !stop.stop_requested()) {
            Job job = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            Log::Guard(std::exchange(job.work, nullptr));
            MainThread::Post(std::exchange(job.done, nullptr));
            lock.lock();
            --m_unfinished;
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    std::deque<Job> m_jobs;
    int m_unfinished = 0;
    std::vector<std::jthread> m_threads;  // Last, so that they are joined while the rest still stands.
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

/// A job still running when the scene is reset, at shutdown or between two runs in one process, would hand its
/// result to whatever comes next: let it end, and drop what it hands over with the rest.
const FrameHook kFinishOnReset(FramePhase::Reset, [] {
    ThePool().Wait();
    MainThread::DiscardPosted();
});

}  // namespace

void Run(std::function<void()> work, std::function<void()> done) {
    ThePool().Add({std::move(work), std::move(done)});
}

void Wait() {
    ThePool().Wait();
}

}  // namespace Engine::LoaderThreads
