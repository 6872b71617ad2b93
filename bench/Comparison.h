#pragma once

#include <string>

#include <benchmark/benchmark.h>

namespace Bench {

using Body = void (*)(benchmark::State&);

/// Registers a benchmark: our code and a reference doing the same work, timed by the wall clock in the same run.
/// Define one at namespace scope:
///
///     const Bench::Comparison find("scene.find", 2.0, FindAmongMany, FindAmongFew);
///
/// A body may also report `state.counters`, which are printed after the ratio.
class Comparison {
public:
    /// `limit` is the greatest acceptable ratio of our time to the reference's.
    Comparison(std::string name, double limit, Body ours, Body reference);
};

}  // namespace Bench
