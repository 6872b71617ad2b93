#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/script/LuaException.h"
#include "engine/script/LuaFileUtils.h"
#include "engine/script/LuaTable.h"

namespace Engine::Script {

/// The libraries written in C and C++ that a host may open.
enum class NativeModule {
    Protobuf,           ///< `protobuf_c`
    ProtobufExtension,  ///< `protobuf_c_ext`
    Lpeg,               ///< `lpeg`
    Profiler,           ///< `profiler`
    Snapshot,           ///< `snapshot`
    PackageExtension,   ///< `package_ext`
    Json,               ///< `cjson`
    SafeJson,           ///< `cjson.safe`
};

/// One Lua world, with the standard libraries, the value types and the table `Runtime`. Main thread only.
///
/// Every operation leaves the Lua stack as it found it, and reports a script error by throwing `LuaException`.
/// A script may cause its own state to be destroyed: the state then counts as closed at once, and its memory goes when
/// the outermost call returns.
///
///     LuaState lua;
///     lua.Globals().Set("wicks", 3.0);
///     lua.DoString("function Light(n) return n * wicks end");
///     const LuaValues lit = lua.Call("Light", {2.0}).value();  // nullopt when there is no such function
///     lua.Update(deltaTime, deltaTime);                          // once a frame: the scripts' update listeners
class LuaState {
public:
    explicit LuaState(std::shared_ptr<LuaFileUtils> loader = LuaFileUtils::Instance());
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    /// Closes the state and disposes of its loader.
    ~LuaState();

    /// Makes a module available to `require`.
    void OpenLibrary(NativeModule module);

    /// Lets scripts run coroutines that wait for seconds or frames. Their host calls `ResumeCoroutines` each frame.
    void RegisterCoroutines();

    /// Resumes the coroutines whose wait is over. One that fails is logged, and the others go on.
    void ResumeCoroutines(float deltaTime);

    void AddSearchPath(std::string_view folder);

    /// Runs the runtime's own start-up script, which sets up the update beat.
    void Start();

    LuaValues DoFile(std::string_view fileName);
    LuaValues DoString(std::string_view source, std::string_view chunkName = "LuaState");

    /// The value at a dotted path from the globals, or nil.
    LuaValue Get(std::string_view dottedName);

    /// The function at a dotted path. A miss is logged, and gives an empty function.
    LuaFunction GetFunction(std::string_view dottedName);

    /// Calls the function at a dotted path and returns all its results. A miss is logged, and gives nothing.
    std::optional<LuaValues> Call(std::string_view dottedName, LuaArguments arguments = {});

    LuaTable Globals();
    LuaTable NewTable();

    /// The update beat: advances `Runtime.Time` and calls the listeners. Throws, after all have run, if any failed.
    void Update(float deltaTime, float unscaledDeltaTime);

    /// The collect step: releases the references that the host has dropped and the objects that Lua has dropped.
    void Collect();

    /// A full garbage collection, with a collect step on either side.
    void FullCollect();

    Interpreter& Core() const { return *m_interpreter; }

private:
    std::shared_ptr<Interpreter> m_interpreter;
    LuaFunction m_beat;
    LuaFunction m_resumeCoroutines;
};

}  // namespace Engine::Script
