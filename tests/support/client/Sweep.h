#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/script/LuaState.h"

namespace Testing {

/// Which share of a sweep's calls are made, and in which draw. A short run by default; MARCHLAND_SWEEP=all makes
/// every call, MARCHLAND_SWEEP=0.3 three in ten, and MARCHLAND_SWEEP_SEED=N repeats the draw of an earlier run.
struct SweepOptions {
    uint32_t seed = 1;
    double share = 1;
    /// In a running game, calls that switch scenes are left out too, so that the scene being swept stays.
    bool inGame = false;
    /// Runs the sweep interpreted, with the trace compiler off (MARCHLAND_SWEEP_JIT=0), to tell a fault of compiled
    /// code from one of the bindings. The game runs its scripts compiled, and so does the sweep by default.
    bool noJit = false;
};

SweepOptions SweepOptionsFromEnvironment(double share);

/// A Lua chunk that calls every function and variable that the state's bindings list, with nothing, nil, wrong types,
/// destroyed objects and extreme numbers, and with sound arguments where it can find objects of the right class: those
/// twice in a row, with more arguments than asked, an instance's function without its object (called with a dot), and
/// each callback in turn a callable table or one that makes the same call again from inside it. Every call must return
/// or raise a script error; what else happens (a crash, a sanitizer's report, a hang) is the fault.
///
/// `step` is the expression of a function that runs some frames, so that destroyed objects go and deferred work runs.
/// The chunk returns a line that counts the calls. MARCHLAND_SWEEP_TRACE=1 writes each call to standard error first
/// (and the error of a call with sound arguments after it),
/// and MARCHLAND_SWEEP_ONLY=PREFIX,... sweeps only the tables whose path begins so.
/// A Lua chunk that, run before the game plays a scene, notes the first calls that the game's own scripts make into
/// each bound function. A sweep run after it makes each of them again, then with one argument in turn wrong or extreme:
/// the ids, paths and objects that the game passes reach much further into the host than any the sweep can make up.
std::string RecordingScript(const Engine::Script::LuaState& state, const SweepOptions& options);

std::string SweepScript(const Engine::Script::LuaState& state, const SweepOptions& options, std::string_view step);

}  // namespace Testing
