/*
 * Supplies the bare GL reference for whole frames, and the helpers that time a frame, save its
 * picture and build a small shader program. Fill is timed by TimeFrames like the frames it is
 * compared with, so both sides count the same things. The window must be open before any of the GL
 * work here.
 */
#include "bench/Fill.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include <GLES3/gl3.h>

#include "engine/system/Screen.h"
#include "engine/system/Window.h"
#include "tools/driver/Pilot.h"

namespace Bench {

void Fill(benchmark::State& state) {
    constexpr int kLayers = 3;
    constexpr int kTextureSize = 256;
    const Engine::Window window({.width = 1280, .height = 720, .offscreen = true});
    // Vertices 0, 1 and 2 get uv (0, 0), (2, 0) and (0, 2), hence the corners (-1, -1), (3, -1)
    // and (-1, 3). This one triangle covers the whole screen and needs no vertex buffer.
    UseBareProgram(
        "out vec2 uv;"
        "void main() { uv = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0; gl_Position = vec4(uv * 2.0 - 1.0, 0, 1); }",
        "in vec2 uv; uniform sampler2D layer; out vec4 result; void main() { result = texture(layer, uv); }");

    std::vector<uint8_t> pixels(kTextureSize * kTextureSize * 4);
    // The cast wraps at 256, so byte 40 becomes 280 - 256 = 24. Alpha varies as well, which gives
    // the blending mixed values.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSize, kTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's default filter expects mipmaps. With only level 0 uploaded, the texture would be
    // incomplete and would not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);

    glBindFramebuffer(GL_FRAMEBUFFER, Engine::Screen::Framebuffer());
    glViewport(0, 0, Engine::Screen::Width(), Engine::Screen::Height());
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    TimeFrames(state, [] {
        glClear(GL_COLOR_BUFFER_BIT);
        for (int layer = 0; layer < kLayers; ++layer) glDrawArrays(GL_TRIANGLES, 0, 3);
    });
}

void SavePicture(const Driver::Pilot& pilot, const std::string& name) {
    const char* folder = std::getenv("MARCHLAND_BENCH_PICTURES");
    if (!folder || !*folder) return;
    std::filesystem::create_directories(folder);
    pilot.Screenshot(std::filesystem::path(folder) / name);
}

namespace {

/// Milliseconds of processor time that a clock of `clock_gettime` has counted.
double CpuMilliseconds(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) * 1e-6;
}

}  // namespace

void TimeFrames(benchmark::State& state, const std::function<void()>& frame) {
    frame();
    // Waits for the untimed frame, so that none of its drawing falls into the first timed one.
    glFinish();
    // This clock counts the calling thread alone, so its start and its end must be read on the
    // same thread.
    const double thread = CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
    const double process = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) {
        frame();
        glFinish();
    }
    // A frame's time is the longer of what the thread that draws sends and what the driver's pixel threads draw,
    // plus their waits for each other: the two times of processor tell the shares apart, also on a busy machine.
    const auto perFrame = [&](double start, clockid_t clock) {
        // At least 1, so that a loop that never ran does not divide by zero.
        const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        // Rounds to hundredths: 500 ms over 120 frames is 4.1667 and becomes 4.17.
        return std::round((CpuMilliseconds(clock) - start) / frames * 100) / 100;
    };
    state.counters["main_ms"] = perFrame(thread, CLOCK_THREAD_CPUTIME_ID);
    state.counters["cpu_ms"] = perFrame(process, CLOCK_PROCESS_CPUTIME_ID);
    // GL keeps an error until it is asked for, so one check here also catches errors from the
    // set-up.
    if (glGetError() != GL_NO_ERROR) state.SkipWithError("a GL call failed");
}

unsigned UseBareProgram(const std::string& vertex, const std::string& fragment) {
    const GLuint program = glCreateProgram();
    for (const GLenum stage : {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER}) {
        // The version must come first in a shader, so it is passed as a separate string ahead of
        // the body. The null lengths below mean that both strings end with a zero.
        const char* parts[] = {"#version 300 es\nprecision highp float;\n",
                               (stage == GL_VERTEX_SHADER ? vertex : fragment).c_str()};
        const GLuint shader = glCreateShader(stage);
        glShaderSource(shader, 2, parts, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
    }
    glLinkProgram(program);
    glUseProgram(program);
    return program;
}

}  // namespace Bench
