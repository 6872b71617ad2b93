#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace Engine {

/// Work under way on the loader threads, as the main thread sees it. It is never done within the call that started it.
/// Copies share the outcome, and the work goes on when the last one is dropped.
template <class T>
class Request {
public:
    bool IsDone() const { return m_state->done; }
    /// Empty until done, and after a failure.
    const T& Result() const { return m_state->result; }

    /// Sets the one function to call with the result; calls it at once when already done.
    void Then(std::function<void(const T&)> handler) const {
        if (IsDone())
            handler(Result());
        else
            m_state->handler = std::move(handler);
    }

    /// For whoever does the work.
    void Finish(T result) const {
        m_state->result = std::move(result);
        m_state->done = true;
        if (const auto handler = std::exchange(m_state->handler, nullptr)) handler(Result());
    }

private:
    struct State {
        bool done = false;
        T result{};
        std::function<void(const T&)> handler;
    };

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace Engine
