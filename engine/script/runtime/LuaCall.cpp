/*
 * Carries calls between the host and Lua. A visit picks the Lua thread, pushes the error handler
 * and raises the call depth; functions and arguments go above that handler, and the destructor
 * cuts the stack back below it. Script errors leave as `LuaException`, while `PushFailure` turns
 * host exceptions into Lua error values.
 */
#include "engine/script/runtime/LuaCall.h"

#include "engine/script/LuaException.h"
#include "engine/script/runtime/Stack.h"

namespace Engine::Script {

namespace {

/// Lua does not limit how often a script and the host call each other, but the machine's stack does.
constexpr int kMaxCallDepth = 150;

// Splits the text at the traceback marker: "x\nstack traceback:..." gives the message "x" and a
// trace that starts at "stack", the `+ 1` skipping the newline. Without a marker the whole text is
// the message.
[[noreturn]] void ThrowScriptError(lua_State* lua) {
    const char* message = lua_tostring(lua, -1);
    const std::string_view text = message ? message : "error in error handling";
    const size_t traceback = text.find(kTracebackStart);
    throw LuaException(std::string(text.substr(0, traceback)),
                       std::string(traceback == std::string_view::npos ? "" : text.substr(traceback + 1)));
}

}  // namespace

LuaCall::LuaCall(Interpreter* interpreter) : m_interpreter(interpreter) {
    if (!interpreter || !interpreter->IsOpen()) {
        return;
    }
    if (interpreter->m_callDepth >= kMaxCallDepth) {
        throw LuaException("stack overflow: the scripts and the host call each other too deeply");
    }
    m_lua = interpreter->Lua();
    if (t_callingThread) {
        // A thread that calls the host is promised only a few free slots.
        Stack::Reserve(t_callingThread, 0);
        if (&Interpreter::Of(t_callingThread) == interpreter) m_lua = t_callingThread;
    }
    if (interpreter->m_callDepth > 0) Stack::Reserve(m_lua, 0);
    PushFixed(m_lua, Fixed::ErrorHandler);
    m_errorHandler = lua_gettop(m_lua);
    // Raised last, because a constructor that throws runs no destructor to lower it again.
    ++interpreter->m_callDepth;
}

LuaCall::~LuaCall() {
    if (!m_lua) {
        return;
    }
    lua_settop(m_lua, m_errorHandler - 1);
    // `Close` leaves the freeing to the outermost visit when calls are still running. `Free` may
    // destroy the interpreter, so nothing may touch it afterwards.
    if (--m_interpreter->m_callDepth == 0 && !m_interpreter->IsOpen()) {
        m_interpreter->Free();
    }
}

void LuaCall::Run(int argumentCount, int resultCount) {
    if (lua_pcall(m_lua, argumentCount, resultCount, m_errorHandler) != 0) ThrowScriptError(m_lua);
}

LuaValues LuaCall::RunWith(LuaArguments arguments) {
    // The results replace the function from its own slot on: with the function at 5, two results
    // fill 5 and 6, and none leaves the top at 4.
    const int firstResult = lua_gettop(m_lua);
    const int argumentCount = static_cast<int>(arguments.size());
    if (argumentCount > Stack::kSpareSlots / 2) {
        Stack::Reserve(m_lua, argumentCount);
    }
    // Most arguments are numbers and texts, which are worth pushing without a dispatch.
    for (const LuaValue& argument : arguments) {
        if (const double* number = argument.As<double>()) {
            lua_pushnumber(m_lua, *number);
        } else if (const auto* text = argument.As<std::string>()) {
            lua_pushlstring(m_lua, text->data(), text->size());
        } else {
            Stack::PushValue(m_lua, argument);
        }
    }
    Run(argumentCount, LUA_MULTRET);
    return lua_gettop(m_lua) < firstResult ? LuaValues() : Stack::ReadValues(m_lua, firstResult);
}

void PushFailure(lua_State* lua, const std::exception& failure) {
    const auto* traced = dynamic_cast<const TracedError*>(&failure);
    // When the trace begins with "stack traceback:", the newline put before it restores the
    // marker, so `AddTraceback` adds no second one.
    if (traced && !traced->Stack().empty()) {
        lua_pushfstring(lua, "%s\n%s", traced->what(), traced->Stack().c_str());
    } else {
        luaL_where(lua, 1);
        lua_pushstring(lua, failure.what());
        lua_concat(lua, 2);
    }
}

}  // namespace Engine::Script
