#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace GameFramework {

/// Cuts the launcher's stream into messages, however the reads fall. A message is the heartbeat "0", or
/// "PLAINLENGTH&CIPHERLENGTH&" and that much cipher text; no length starts with a zero, so the two can't be confused.
class LauncherReader {
public:
    using Deliver = std::function<void(std::string)>;
    static constexpr size_t kLongestMessage = 1 << 20;

    explicit LauncherReader(Deliver deliver) : m_deliver(std::move(deliver)) {}

    /// A malformed header is logged and costs all that has been received so far; reading starts afresh after it.
    void OnReceive(std::string_view bytes);
    /// Forgets a message that the last connection left incomplete.
    void Reset() { m_staged.clear(); }

private:
    /// How much of the text it has dealt with; 0 while the first message is incomplete.
    size_t TakeMessage(std::string_view text) const;

    Deliver m_deliver;
    std::string m_staged;
};

}  // namespace GameFramework
