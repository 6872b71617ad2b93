#pragma once

#include <functional>
#include <string>

#include <benchmark/benchmark.h>

namespace Driver {
class Pilot;
}

namespace Bench {

/// The reference for a whole frame: three blended, textured, full-screen layers at 1280x720, in bare GL.
void Fill(benchmark::State& state);

/// Times `frame` up to its last pixel. One frame is drawn first, untimed, so that the shaders are compiled. Counts
/// the processor time a frame takes on the calling thread (`main_ms`) and on all of them (`cpu_ms`).
/// Needs a window.
void TimeFrames(benchmark::State& state, const std::function<void()>& frame);

/// Keeps what a benchmark times as a picture in the folder that MARCHLAND_BENCH_PICTURES names, if it names one.
void SavePicture(const Driver::Pilot& pilot, const std::string& name);

/// Links a vertex and a fragment shader, given without their version line, and makes the program current.
unsigned UseBareProgram(const std::string& vertex, const std::string& fragment);

}  // namespace Bench
