#pragma once

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace GameFramework {

/// One holder's hold on a global setting that scenes take over one after another and give back in any order: the
/// engine's shadows, the main camera's switch. The holders form a chain in the order they took the setting, and each
/// keeps what was in force when it took it; the latest holder's own value is the one in force.
///
/// One that lets go on top gives back what it kept. One that lets go under another writes nothing: the one above took
/// the setting from it, and keeps instead what it kept, so that it gives back in the end what was in force before them
/// both. So whatever the order in which scenes enter, hide and leave (a scene switched to with the mode that enters it
/// before the one beneath hides, a display left while another lies over it), each finds again what it found, and the
/// one on top keeps what it set.
///
/// A member of its holder, which it lets go silently when it ends. Main thread only.
template <class Value>
class ChainedHold {
public:
    ChainedHold() = default;
    ChainedHold(const ChainedHold&) = delete;
    ChainedHold& operator=(const ChainedHold&) = delete;
    ~ChainedHold() { LetGo(); }

    bool Held() const { return m_kept.has_value(); }
    bool OnTop() const { return Held() && Chain().back() == this; }

    /// Takes the setting over every holder so far, keeping `inForce`. A hold that is taken already keeps its place and
    /// what it kept, and the answer is false.
    bool Take(Value inForce) {
        if (Held()) return false;
        m_kept = std::move(inForce);
        Chain().push_back(this);
        return true;
    }

    /// Lets go, and answers what the caller gives back: what this hold kept when it held on top; nothing when it held
    /// under another, which now keeps that in its place, or when it did not hold.
    std::optional<Value> LetGo() {
        if (!Held()) return std::nullopt;
        std::vector<ChainedHold*>& chain = Chain();
        const auto at = std::ranges::find(chain, this);
        std::optional<Value> kept = std::exchange(m_kept, std::nullopt);
        if (at + 1 != chain.end()) (*(at + 1))->m_kept = std::exchange(kept, std::nullopt);
        chain.erase(at);
        return kept;
    }

    /// What this hold gives back; a setting that is made anew for all (a quality level chosen) replaces it.
    Value* Kept() { return m_kept ? &*m_kept : nullptr; }

    /// The holds that hold, the first taken first.
    static std::vector<ChainedHold*> Holders() { return Chain(); }

private:
    static std::vector<ChainedHold*>& Chain() {
        static std::vector<ChainedHold*> chain;
        return chain;
    }

    std::optional<Value> m_kept;
};

}  // namespace GameFramework
