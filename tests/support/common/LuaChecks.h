#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "engine/script/LuaState.h"

// For tests that link engine/script.
namespace Testing {

using LuaCases = std::initializer_list<std::pair<std::string_view, std::string_view>>;

/// The values of a Lua expression list as texts, joined by commas.
inline std::string Evaluate(Engine::Script::LuaState& lua, std::string_view expressions) {
    std::string texts;
    const char* separator = "";
    for (const auto& value : lua.DoString("return " + std::string(expressions))) {
        texts += std::exchange(separator, ",") + (value.IsNil() ? "nil" : value.ToText());
    }
    return texts;
}

/// The message of the error that a chunk raises; empty when it runs through.
inline std::string ErrorOf(Engine::Script::LuaState& lua, std::string_view chunk) {
    try {
        lua.DoString(chunk);
        return {};
    } catch (const Engine::Script::LuaException& failure) {
        return failure.what();
    }
}

/// Each case is an expression list and its values.
inline void ExpectValues(Engine::Script::LuaState& lua, LuaCases cases) {
    for (const auto& [expressions, values] : cases) {
        EXPECT_EQ(Evaluate(lua, expressions), values) << expressions;
    }
}

/// Runs `make` 200 times in each of three rounds with the collector stopped, then lets the collector finish what they
/// made from inside a compiled loop: a finalizer that raises there crashes the process unless something guards it.
inline void CollectFromCompiledCode(Engine::Script::LuaState& lua, std::string_view make) {
    lua.DoString("local make = " + std::string(make) + R"(
        for round = 1, 3 do
            collectgarbage('stop')
            for i = 1, 200 do make() end
            local t = {}
            for i = 1, 1e6 do
                t[i % 100] = { i }
                if i == 100000 then collectgarbage('restart') end
            end
        end
        collectgarbage())");
}

/// Each case is a chunk and a part of the error that it raises.
inline void ExpectErrors(Engine::Script::LuaState& lua, LuaCases cases) {
    for (const auto& [chunk, part] : cases) {
        const std::string error = ErrorOf(lua, chunk);
        EXPECT_NE(error.find(part), std::string::npos) << chunk << "\nraised: " << error;
    }
}

}  // namespace Testing
