#pragma once

namespace Engine::Script {
class LuaState;
}

namespace LuaBinder {

/// Makes the client visible to the scripts of a new state: every wrap and delegate constructor, in a fixed order.
void Bind(Engine::Script::LuaState& state);

}  // namespace LuaBinder
