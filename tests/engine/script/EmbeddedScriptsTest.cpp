#include <gmock/gmock.h>
#include <luajit-2.1/lua.hpp>

#include "engine/base/File.h"
#include "engine/script/runtime/EmbeddedScripts.h"
#include "tests/support/common/Folders.h"

// The program's own Lua lives in .lua files that the build compiles in; a slip in one would show only when its user
// first runs it. This compiles every one of them, without running it.
namespace {

/// Lua's message when the text doesn't compile, or nothing.
std::string CompileError(std::string_view text, const std::string& name) {
    lua_State* lua = luaL_newstate();
    std::string problem;
    if (luaL_loadbuffer(lua, text.data(), text.size(), ("@" + name).c_str()) != 0) problem = lua_tostring(lua, -1);
    lua_close(lua);
    return problem;
}

TEST(EmbeddedScripts, EveryLuaFileOfTheProgramCompiles) {
    int files = 0;
    for (const char* folder : {"engine", "client", "tools"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Testing::SourceFolder() / folder)) {
            if (entry.path().extension() != ".lua") continue;
            files += 1;
            const std::string name = std::filesystem::relative(entry.path(), Testing::SourceFolder()).string();
            EXPECT_EQ(CompileError(Engine::File::ReadText(entry.path()).value(), name), "");
        }
    }
    EXPECT_GE(files, 7);
    EXPECT_NE(CompileError("return function(", "broken"), "");
}

TEST(EmbeddedScripts, TheRuntimeHasItsOwnBuiltIn) {
    std::vector<std::string_view> paths;
    for (const Engine::EmbeddedFile& file : Engine::Script::EmbeddedScripts()) {
        paths.push_back(file.path);
        EXPECT_EQ(CompileError(file.text, std::string(file.path)), "");
    }
    EXPECT_THAT(paths,
                testing::IsSupersetOf({"runtime/Coroutines.lua", "runtime/UpdateBeat.lua", "modules/Snapshot.lua",
                                       "modules/Profiler.lua", "modules/PackageExtension.lua"}));
    EXPECT_THROW(Engine::EmbeddedText(Engine::Script::EmbeddedScripts(), "runtime/None.lua"), std::logic_error);
}

}  // namespace
