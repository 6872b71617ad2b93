#pragma once

#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/system/Image.h"
#include "engine/system/Window.h"

namespace Testing {

/// An off-screen window and a camera at (0, 0, -10) that shows x and y from -1 to 1 on black.
/// A test fails if it leaves a GL error behind.
class DrawingTest : public testing::Test {
protected:
    explicit DrawingTest(int width = 64, int height = 64);
    ~DrawingTest() override;

    /// Steps the scene by one frame, and keeps the screen's picture.
    void Frame();
    /// The colour at a point of the last frame, from (-1, -1) at the bottom left to (1, 1).
    Engine::Color At(float x, float y) const;
    static int Draws() { return Engine::Graphics::LastFrame().draws; }
    /// Whether the pool of working textures holds these 8-bit ones, untaken, so that a frame that asks for them again
    /// takes nothing new.
    static bool PoolHolds(std::initializer_list<std::pair<int, int>> sizes);
    /// Keeps the last frame as pictures/NAME.png in the build folder, to be looked at.
    void SavePicture(const std::string& name) const;

    static Engine::Handle<Engine::Camera> AddCamera(float depth = 0);
    static Engine::Handle<Engine::MeshRenderer> Add(std::shared_ptr<Engine::Mesh> mesh,
                                                    std::shared_ptr<Engine::Material> material,
                                                    const Engine::Vector3& position = {},
                                                    const Engine::Vector3& scale = Engine::Vector3(1));
    static Engine::Handle<Engine::MeshRenderer> AddQuad(std::shared_ptr<Engine::Material> material,
                                                        const Engine::Vector3& position = {}, float size = 1);
    static std::shared_ptr<Engine::Material> Paint(const Engine::Color& color,
                                                   std::string_view shader = "Engine/Unlit");

    Engine::Window window;
    Engine::Handle<Engine::Camera> camera;
    Engine::Image picture;
};

/// A full-screen shader of so many passes, none of which any device compiles.
std::shared_ptr<Engine::Shader> Unsupported(int passes = 1);

/// Whether red, green and blue are each within `tolerance`.
testing::AssertionResult Looks(const Engine::Color& actual, const Engine::Color& expected, float tolerance = 0.02f);

inline constexpr Engine::Color kBlack(0, 0, 0), kWhite(1, 1, 1), kRed(1, 0, 0), kGreen(0, 1, 0), kBlue(0, 0, 1);

}  // namespace Testing
