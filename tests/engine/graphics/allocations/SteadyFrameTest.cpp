/*
 * Holds drawing to a rule: once the first frames have warmed up caches, further frames allocate
 * nothing. Each test builds a scene, runs warm-up frames, and opens an AllocationCount around the
 * frames that follow. Counters in the hooks show that the code under test really ran, since a
 * scene that did nothing would also count zero.
 */
#include "engine/graphics/MeshRenderer.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "tests/engine/graphics/Fixtures.h"
#include "tests/support/allocations/AllocationCount.h"

namespace Engine {
namespace {

using namespace Testing;

class SteadyFrameTest : public DrawingTest {
protected:
    /// The allocations of rendering frames after the first `warmUp`, which may fill caches and working storage.
    static long AllocationsOfRendering(int frames, int warmUp = 2) {
        // Warming up takes whole scene steps, while the counted loop below calls RenderFrame
        // alone, so allocations of the rest of a step stay out of the result.
        for (int i = 0; i < warmUp; ++i) Scene::Step(1.0 / 30);
        const AllocationCount count;
        for (int i = 0; i < frames; ++i) Graphics::RenderFrame();
        return count.Count();
    }
};

TEST_F(SteadyFrameTest, ASceneOfMeshesParticlesHooksAndAnEffectDrawsWithoutAllocating) {
    AddQuad(Paint(kRed), {-0.5f, 0, 0}, 0.5f);
    AddQuad(Paint(kGreen, "Engine/Sprite"), {0.5f, 0, 0}, 0.5f);
    const auto system = SceneObject::Create("particles")->AddComponent<ParticleSystem>();
    const Particle particles[] = {{.position = {0, 0.5f, 0}, .size = Vector3(0.3f), .color = kBlue},
                                  {.position = {0, -0.5f, 0}, .size = Vector3(0.3f), .color = kWhite}};
    system->SetParticles(particles);
    int heard = 0;
    camera->Owner().AddComponent<Hooks>([&](const std::string&) { ++heard; });
    camera->Owner().AddComponent<Effect>([](const Target& from, const Target& to) { Graphics::Blit(from, to); });
    // A second camera on top, later in depth.
    AddCamera(1)->SetClearMode(ClearMode::Depth);

    EXPECT_EQ(AllocationsOfRendering(5), 0);
    // Without a hook having fired, the zero above would say nothing about hooks.
    EXPECT_GT(heard, 0);
    {
        // The count itself must see an allocation, or the test above could never fail.
        const AllocationCount count;
        const auto block = std::make_unique<std::array<char, 64>>();
        EXPECT_EQ(count.Count(), 1) << block.get();
    }
    Frame();
    EXPECT_TRUE(Looks(At(-0.5f, 0), kRed));
    EXPECT_TRUE(Looks(At(0, 0.5f), kBlue));
}

TEST_F(SteadyFrameTest, AWholeFrameWithFrameHooksAndAHookedRendererAllocatesNothing) {
    const Handle<MeshRenderer> quad = AddQuad(Paint(kRed), {0, 0, 0}, 0.5f);
    int willRender = 0;
    quad->Owner().AddComponent<Hooks>([&](const std::string& hook) { willRender += hook == "will-render"; });
    int animated = 0;
    const FrameHook animation(FramePhase::Animation, [&] { ++animated; });

    for (int i = 0; i < 2; ++i) Scene::Step(1.0 / 30);
    // Counting starts after the two warm-up steps, and nothing but Scene::Step may run before the
    // count is read.
    const AllocationCount count;
    for (int i = 0; i < 5; ++i) Scene::Step(1.0 / 30);
    EXPECT_EQ(count.Count(), 0);
    // Both counters include the warm-up: 2 + 5 = 7, once per step.
    EXPECT_EQ(animated, 7);
    EXPECT_EQ(willRender, 7);
}

}  // namespace
}  // namespace Engine
