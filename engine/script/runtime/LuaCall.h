#pragma once

#include <exception>
#include <utility>

#include "engine/script/LuaValue.h"
#include "engine/script/runtime/Interpreter.h"

namespace Engine::Script {

/// The Lua thread whose call into the host is running on this system thread, if any. A visit of the host runs on it,
/// for Lua must run on the thread that is running: with the trace compiler on, a visit to the main thread while it
/// waits for the coroutine that it resumed, followed by an error that the coroutine catches, leaves the coroutine's
/// compiled code on a broken stack, and the process ends.
inline constinit thread_local lua_State* t_callingThread = nullptr;

/// Marks a Lua thread as calling the host while it lives.
class CallingThread {
public:
    explicit CallingThread(lua_State* lua) : m_outer(std::exchange(t_callingThread, lua)) {}
    CallingThread(const CallingThread&) = delete;
    CallingThread& operator=(const CallingThread&) = delete;
    ~CallingThread() { t_callingThread = m_outer; }

private:
    lua_State* m_outer;
};

/// A visit of the host to the Lua thread that called it, or else to the main thread. While it lasts the state's memory
/// stays, even if the state is closed, and when it ends the stack is as it was.
class LuaCall {
public:
    /// The call is false, and must not be used, when the interpreter is null or closed.
    explicit LuaCall(Interpreter* interpreter);
    LuaCall(const LuaCall&) = delete;
    LuaCall& operator=(const LuaCall&) = delete;
    ~LuaCall();

    explicit operator bool() const { return m_lua != nullptr; }
    lua_State* Lua() const { return m_lua; }
    Interpreter& Owner() const { return *m_interpreter; }

    /// Runs the function that was pushed before its arguments, and leaves its results. Throws `LuaException`.
    void Run(int argumentCount, int resultCount);

    /// Runs the function on top of the stack and returns all its results.
    LuaValues RunWith(LuaArguments arguments);

private:
    Interpreter* m_interpreter;
    lua_State* m_lua = nullptr;
    int m_errorHandler = 0;
};

/// Pushes the error value for an exception: its text after the calling line, or a script's error as it was.
void PushFailure(lua_State* lua, const std::exception& failure);

/// Runs the body of a function that Lua called, and turns an exception into a Lua error at the calling line.
template <class Body>
int Guarded(lua_State* lua, Body body) {
    {
        const CallingThread calling(lua);
        try {
            return body();
        } catch (const std::exception& failure) {
            PushFailure(lua, failure);
        }
    }
    return lua_error(lua);
}

/// The same for a plain function: `lua_pushcfunction(lua, Guard<Decode>)`.
template <lua_CFunction Function>
int Guard(lua_State* lua) {
    return Guarded(lua, [lua] { return Function(lua); });
}

}  // namespace Engine::Script
