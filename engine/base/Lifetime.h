#pragma once

#include <memory>

namespace Engine {

/// Tells those who keep its `Watch` whether its holder is still there. Make it a member of a plain object whose
/// callbacks may outlive it; scene objects and components have one already.
class Lifetime {
public:
    using Watcher = std::weak_ptr<const void>;

    Lifetime() = default;
    /// A copy is another object, with a life of its own.
    Lifetime(const Lifetime&) {}
    Lifetime& operator=(const Lifetime&) { return *this; }

    Watcher Watch() const {
        if (!m_token) m_token = std::make_shared<char>();
        return m_token;
    }

    /// Expires every watcher handed out so far.
    void End() { m_token.reset(); }

private:
    mutable std::shared_ptr<const void> m_token;
};

}  // namespace Engine
