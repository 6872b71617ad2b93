#pragma once

#include <utility>

#include "engine/base/Delegate.h"

/// Callbacks of the host's own that answer a script's call later, by raising events or queueing messages: a voice's
/// markers, a server's answer. (A script's own function already ends with its state.) They take the scripts' state
/// that runs when the call is made and reach only that one: a return to login closes it, and the next game's scripts
/// never asked for them. Main thread only.
namespace GameFramework::Util {

/// The scripts' state that runs now, watched; expired while there is none.
Engine::Lifetime::Watcher CurrentScripts();

/// A callback that does nothing once the scripts' state that runs now has closed.
template <class Signature, class Function>
Engine::Delegate<Signature> ForCurrentScripts(Function function) {
    struct Scripts {
        Engine::Lifetime::Watcher watcher;
        Engine::Lifetime::Watcher Watch() const { return watcher; }
    };
    const Scripts scripts{CurrentScripts()};
    return Engine::Delegate<Signature>(&scripts, std::move(function));
}

}  // namespace GameFramework::Util
