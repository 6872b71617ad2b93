#pragma once

#include <string>

namespace Engine::Script {

/// For a check of the host's own in a function that a script called: the argument error that the binding raises
/// itself, naming the call as its calling line does: "bad argument #2 to 'Make' (table expected)". Outside a call
/// from a script, or for one made through another function such as `pcall`, it names none.
[[noreturn]] void ThrowArgumentError(int index, const std::string& detail);

}  // namespace Engine::Script
