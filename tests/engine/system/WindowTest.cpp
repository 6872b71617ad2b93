#include <cstddef>
#include <vector>

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "engine/system/Screen.h"
#include "engine/system/Window.h"
#include "tests/support/common/Allocations.h"

namespace Engine {
namespace {

using Testing::HeapInUse;

GLuint Compile(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

/// A program that paints every triangle half-transparent red.
GLuint RedProgram() {
    const GLuint program = glCreateProgram();
    const GLuint vertex = Compile(GL_VERTEX_SHADER, R"(#version 300 es
layout(location = 0) in vec2 a_Position;
void main() { gl_Position = vec4(a_Position, 0.0, 1.0); })");
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, R"(#version 300 es
precision mediump float;
out vec4 o_Color;
void main() { o_Color = vec4(1.0, 0.0, 0.0, 0.5); })");
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

/// Frames of many small triangles over the whole screen, each handed to the driver in parts, as the game's are; then
/// waits until it has drawn them all. Leaves the screen red.
void DrawBusyFrames(int frames) {
    constexpr int kSide = 160;  // triangles a row and a column; 51,200 of them in all
    std::vector<float> corners;
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const float x = -1 + 2.0f * column / kSide;
            const float y = -1 + 2.0f * row / kSide;
            const float step = 2.0f / kSide;
            for (const float corner : {x, y, x, y + step, x + step, y + step, x, y, x + step, y + step, x + step, y})
                corners.push_back(corner);
        }
    }
    const GLuint program = RedProgram();
    GLuint buffer = 0;
    GLuint vertexArray = 0;
    glGenBuffers(1, &buffer);
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(float)), corners.data(),
                 GL_STATIC_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, Screen::Framebuffer());
    glViewport(0, 0, Screen::Width(), Screen::Height());
    glUseProgram(program);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    const auto vertices = static_cast<GLsizei>(corners.size() / 2);
    for (int frame = 0; frame < frames; ++frame) {
        for (int part = 0; part < 4; ++part) {
            glDrawArrays(GL_TRIANGLES, 0, vertices);
            glFlush();
        }
    }
    glFinish();
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(1, &buffer);
    glDeleteProgram(program);
}

TEST(Window, ARenewedContextGivesBackWhatTheDriverKeptOfEarlierFramesAndDrawsAsBefore) {
    Window window({.width = 1280, .height = 720, .offscreen = true});
    static int closings = 0;
    Window::Closing().Add([] { ++closings; });
    const size_t fresh = HeapInUse();
    DrawBusyFrames(8);
    const size_t busy = HeapInUse();
    EXPECT_EQ(Screen::ReadPixels().At(640, 360)[0], 255);

    EXPECT_TRUE(window.RenewContext());
    const size_t renewed = HeapInUse();
    EXPECT_EQ(closings, 1) << "what lives in the old context hears that it goes";
    // The driver keeps the work of a frame until it takes that frame's place up again, so all that it was handed
    // since the context was made stays, megabytes of it, however long ago it was drawn.
    EXPECT_GT(busy, fresh + 4 * 1024 * 1024) << fresh << " bytes in use, then " << busy;
    EXPECT_LT(renewed, fresh + 2 * 1024 * 1024) << fresh << " bytes in use, then " << busy << ", then " << renewed;

    glBindFramebuffer(GL_FRAMEBUFFER, Screen::Framebuffer());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawBusyFrames(1);
    EXPECT_EQ(Screen::ReadPixels().At(640, 360)[0], 255) << "the new context draws";
}

// A driver may have no memory left for a second context. What lives in the old one is then neither forgotten nor made
// again beside what it holds, which only that context's end would give back: it draws on as it was.
TEST(Window, AContextThatCannotBeRenewedDrawsOnWithAllThatItHeld) {
    Window window({.width = 64, .height = 64, .offscreen = true});
    static int closings = 0;
    Window::Closing().Add([] { ++closings; });
    GLuint kept = 0;
    glGenTextures(1, &kept);
    glBindTexture(GL_TEXTURE_2D, kept);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 1024, 1024);
    const GLuint screen = Screen::Framebuffer();

    Window::RefuseContexts(1);
    EXPECT_FALSE(window.RenewContext());
    EXPECT_EQ(closings, 0) << "nothing lets go of what it holds";
    EXPECT_TRUE(glIsTexture(kept)) << "the old context is still the current one";
    EXPECT_EQ(Screen::Framebuffer(), screen);
    DrawBusyFrames(1);
    EXPECT_EQ(Screen::ReadPixels().At(32, 32)[0], 255) << "the old context draws on";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    EXPECT_TRUE(window.RenewContext()) << "only so many were refused";
    EXPECT_EQ(closings, 1);
    EXPECT_FALSE(glIsTexture(kept));
}

}  // namespace
}  // namespace Engine
