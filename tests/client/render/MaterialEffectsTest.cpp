/*
 * Runs breathing colours, frame-animated mesh effects, float tweens and blits on real materials,
 * meshes and render targets, then compares values or pixels with worked-out results. Time moves
 * only when a test steps the scene or sets the frame time itself, so a colour at a given moment
 * can be predicted. Breathing entries belong to a manager reached through Instance(), which
 * updates them as the scene steps and is also what scripts use. Mesh effects are built while
 * inactive and start when their object is switched on.
 */
#include <climits>
#include <cmath>
#include <limits>
#include <numbers>

#include <gtest/gtest.h>

#include "client/bindings/LuaBinder.h"
#include "client/framework/events/EventDispatch.h"
#include "client/render/scenery/BreathingColor.h"
#include "client/render/scenery/BreathingColorManager.h"
#include "client/render/scenery/FloatTweenMatProperty.h"
#include "client/render/scenery/GraphicsUtility.h"
#include "client/render/scenery/MeshEffectSystem.h"
#include "engine/base/Math.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/Scene.h"
#include "engine/script/LuaState.h"
#include "tests/support/common/LuaChecks.h"
#include "tests/support/graphics/DrawingTest.h"

namespace GameFramework {
namespace {

using namespace Engine;
using namespace Testing;

constexpr float kPi = std::numbers::pi_v<float>;
const Color kGrey(0.5f, 0.5f, 0.5f);

// Resets the scene after each test, so nothing that one test added is stepped in the next.
class MaterialEffects : public DrawingTest {
protected:
    // Reads one pixel near the middle of the 8 by 8 targets used below and turns its bytes into a
    // Color.
    static Color Center(const std::shared_ptr<RenderTexture>& texture) {
        const Image::Pixel pixel = texture->ReadPixels().At(4, 4);
        return Color32{pixel[0], pixel[1], pixel[2], pixel[3]};
    }

    ~MaterialEffects() override { Scene::Reset(); }

    // At the default tenth of a second, ten steps make one second and five make half of one.
    static void Steps(int count, double seconds = 0.1) {
        for (int n = 0; n < count; ++n) Scene::Step(seconds);
    }
};

TEST_F(MaterialEffects, BreathingReachesTheTargetHalfwayAndLeavesNeighboursAlone) {
    // Both quads get this one material. Breathing has to write to a material of the entry's own,
    // or the neighbour would turn red as well.
    const auto shared = Paint(kGrey);
    const auto breathing = AddQuad(shared, {-0.5f, 0, 0}, 0.9f);
    AddQuad(shared, {0.5f, 0, 0}, 0.9f);
    const Handle<BreathingColorManager> manager = BreathingColorManager::Instance();
    const auto entry = manager->AddTarget(breathing->Owner());
    entry->SetSpeed(kPi);
    entry->SetTargetColor(kRed);
    // Ten steps are one second, a whole swing at speed pi, so the colour is back at grey. The five
    // steps after that end half a swing on, at the target.
    Steps(10);
    EXPECT_TRUE(Looks(entry->Material()->MainColor(), kGrey, 0.01f)) << "a whole swing takes a second at speed pi";
    Steps(5);
    Frame();
    EXPECT_TRUE(Looks(At(-0.5f, 0), kRed, 0.05f)) << "the target comes half a swing in";
    EXPECT_TRUE(Looks(At(0.5f, 0), kGrey)) << "the neighbour keeps the shared material";
    EXPECT_FALSE(entry->Material()->HasProperty(BreathingColor::COLOR_INTENSITY_PROP_NAME));
    EXPECT_EQ(BreathingColorManager::Instance(), manager);

    // A speed that is no number, or infinite, would leave the phase so for good: it is refused and the swing goes on.
    for (const float speed : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // The first round starts at the red end of the swing. Ten steps are one whole swing, so
        // the colour must come back to where it was, which it does only if the refused speed left
        // both speed and phase alone.
        const Color before = entry->Material()->MainColor();
        entry->SetSpeed(speed);
        EXPECT_EQ(entry->Speed(), kPi);
        Steps(10);
        const Color now = entry->Material()->MainColor();
        EXPECT_TRUE(std::isfinite(now.r) && std::isfinite(now.g) && std::isfinite(now.b) && std::isfinite(now.a))
            << speed;
        EXPECT_TRUE(Looks(now, before, 0.01f)) << speed << ": a whole swing every second, as before";
    }
}

// Frames of 33 s each, at the greatest time scale, take the phase as far as a week of play would.
TEST_F(MaterialEffects, BreathingLeftRunningForAWeekKeepsItsSwing) {
    const auto entry = BreathingColorManager::Instance()->AddTarget(AddQuad(Paint(kGrey))->Owner());
    entry->SetSpeed(kPi);
    entry->SetTargetColor(kRed);
    // 20,000 updates of 33 s make 660,000 s, a little over the 604,800 s of a week. At speed pi
    // that is a phase of about 2 million, where neighbouring floats lie 0.125 apart. A phase left
    // to grow that far could no longer follow the 0.314 that a tenth of a second adds, so it has
    // to be kept small.
    Time::SetScale(100);
    Time::BeginFrame(1);
    // Update is called directly, so each call sees the same frame time and the rest of the scene
    // stays still.
    for (int frame = 0; frame < 20'000; ++frame) entry->Update();
    Time::SetScale(1);
    Time::BeginFrame(0.1);
    // The colour is taken after one normal update, so that it and the one compared with it are
    // exactly ten tenths of a second apart.
    entry->Update();
    const Color before = entry->Material()->MainColor();
    for (int frame = 0; frame < 10; ++frame) entry->Update();
    EXPECT_TRUE(Looks(entry->Material()->MainColor(), before, 0.01f)) << "a whole swing takes a second at speed pi";
    // The time scale and frame time are global and would otherwise carry over into later tests.
    Time::Reset();
}

// Scripts start what the manager has already started: that changes nothing, and the swing goes on in step.
TEST_F(MaterialEffects, PlayingWhatPlaysAlreadyKeepsItsPhase) {
    const auto manager = BreathingColorManager::Instance();
    const auto played = manager->AddTarget(AddQuad(Paint(kGrey))->Owner());
    // The reference: it is added and set up like the other but never played again.
    const auto left = manager->AddTarget(AddQuad(Paint(kGrey), {0, 0, 1})->Owner());
    for (const auto& entry : {played, left}) {
        entry->SetSpeed(kPi);
        entry->SetTargetColor(kRed);
    }
    // Three steps, Play, then one more make 0.4 s for both. Had Play restarted the swing, the
    // played one would stand at 0.1 s and the colours would differ.
    Steps(3);
    played->Play();
    Steps(1);
    EXPECT_TRUE(played->IsPlaying());
    EXPECT_TRUE(Looks(played->Material()->MainColor(), left->Material()->MainColor(), 0.001f));
    // Rules out that the two agree merely because neither has moved.
    EXPECT_FALSE(Looks(played->Material()->MainColor(), kGrey, 0.1f)) << "four tenths of a second in";
}

TEST_F(MaterialEffects, RemovingRestoresColoursAndClearingLeavesThem) {
    const auto first = AddQuad(Paint(kGrey)), second = AddQuad(Paint(kGrey), {0, 0, 1});
    const Handle<BreathingColorManager> manager = BreathingColorManager::Instance();
    // Two entries share one object, and both are added before the first step, so the colour each
    // has to restore is grey and not a pulsed one.
    const auto a = manager->AddTarget(first->Owner()), b = manager->AddTarget(first->Owner());
    const auto c = manager->AddTarget(second->Owner());
    for (const auto& entry : {a, b, c}) {
        entry->SetSpeed(kPi);
        entry->SetTargetColor(kRed);
    }
    Steps(5);
    // Held here because the entry lets go of its material when the manager is cleared.
    const std::shared_ptr<Material> cleared = c->Material();
    manager->RemoveTargetByGO(first->Owner());
    EXPECT_EQ(manager->Count(), 2) << "only the first entry of the object goes";
    EXPECT_FALSE(manager->Find(a->ID()));
    // Holds whether or not a removed entry still has its material; without one, the renderer's
    // shared material is looked at.
    EXPECT_TRUE(Looks(a->Material() ? a->Material()->MainColor() : first->SharedMaterial()->MainColor(), kGrey));
    manager->RemoveTargetByID(b->ID());
    EXPECT_TRUE(Looks(first->OwnMaterial()->MainColor(), kGrey)) << "the initial colour is written back";
    manager->Clear();
    EXPECT_EQ(manager->Count(), 0);
    EXPECT_TRUE(Looks(cleared->MainColor(), kRed, 0.05f)) << "clearing leaves the last pulsed value";
    c->Update();  // cleared entries write to no material
    EXPECT_FALSE(c->Target());
}

// The city outlives a login, and with it what its buildings were made to breathe; the scripts that would have stopped
// them are gone with their game, so the next game would find a building pulsing that none of its scripts can reach.
TEST_F(MaterialEffects, AGameThatEndsLeavesNothingBreathing) {
    const auto quad = AddQuad(Paint(kGrey));
    const Handle<BreathingColorManager> manager = BreathingColorManager::Instance();
    // Two entries on one building: ending the game must stop both, and the last to restore must
    // write grey too.
    for (const auto& entry : {manager->AddTarget(quad->Owner()), manager->AddTarget(quad->Owner())}) {
        entry->SetSpeed(kPi);
        entry->SetTargetColor(kRed);
    }
    Steps(3);
    // Without a visible pulse at this point, finding grey later would prove nothing.
    ASSERT_FALSE(Looks(quad->OwnMaterial()->MainColor(), kGrey, 0.05f));
    EventDispatch::Instance().TriggerEvent(EventConst::RETURN_LOGIN);
    EXPECT_EQ(manager->Count(), 0);
    Steps(3);
    EXPECT_TRUE(Looks(quad->OwnMaterial()->MainColor(), kGrey)) << "the building's own colour, and it stays";
}

TEST_F(MaterialEffects, ManagerDropsEntriesOfDestroyedObjectsAndWrapsIds) {
    const Handle<BreathingColorManager> manager = BreathingColorManager::Instance();
    const auto quad = AddQuad(Paint(kGrey));
    // The highest id handed out is INT_MAX - 1; the next one starts again at 1, so ids stay
    // positive and never overflow.
    BreathingColorManager::SetNextID(INT_MAX - 1);
    const auto last = manager->AddTarget(quad->Owner());
    EXPECT_EQ(last->ID(), INT_MAX - 1);
    EXPECT_EQ(BreathingColorManager::NextID(), 1);
    const auto first = manager->AddTarget(quad->Owner());
    EXPECT_EQ(manager->AddTarget(quad->Owner())->ID(), 2);
    // Forces an id that is still in use. The new entry takes the place of the old one under 1, so
    // four calls to AddTarget leave three entries: INT_MAX - 1, 1 and 2.
    BreathingColorManager::SetNextID(1);
    const auto replacing = manager->AddTarget(quad->Owner());
    EXPECT_EQ(manager->Find(1), replacing);
    EXPECT_EQ(manager->Count(), 3);
    Destroy(Handle<SceneObject>(quad->Owner()));
    // Nobody removes these entries; the manager drops them itself while stepping, once their
    // target is gone.
    Steps(2);
    EXPECT_EQ(manager->Count(), 0);
    Destroy(Handle<SceneObject>(manager->Owner()));
    Steps(1);
    EXPECT_NE(BreathingColorManager::Instance(), manager) << "a new manager once the old one's object is gone";
}

class MeshEffects : public MaterialEffects {
protected:
    /// Three copies of a quad, each with its own renderer.
    Handle<MeshEffectSystem> Make(const std::function<void(MeshEffectSystem&)>& configure) {
        const Handle<SceneObject> owner = SceneObject::Create("effect");
        // Kept inactive while the fields are filled in, because the effect works out its frame
        // range and copies its mesh when it is switched on. Anything set after that would come too
        // late for this setup.
        owner->SetActive(false);
        const auto effect = owner->AddComponent<MeshEffectSystem>();
        effect->sharedMesh = Mesh::Quad();
        effect->sharedMaterial = Paint(kWhite, "Scenery/MeshEffect");
        effect->uvBuffer = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}};
        effect->isGradientColor = false;
        for (int n = 0; n < 3; ++n) {
            const auto copy = Add(Mesh::Quad(), effect->sharedMaterial);
            copy->GetTransform().SetParent(owner->GetTransform());
            // The lists run in parallel: the same index in each means the same copy. A renderer
            // here serves as both filter and renderer, so the same handle goes into two of them.
            effect->meshFilters.push_back(copy);
            effect->meshRenders.push_back(copy);
            effect->meshTransforms.push_back(copy->GetTransform());
        }
        // Runs after the defaults and before activation, so a test can override any field and also
        // reach the copies.
        configure(*effect);
        owner->SetActive(true);
        return effect;
    }
};

TEST_F(MeshEffects, NormalisesTheFrameRange) {
    // In a 4 by 4 grid an end frame of 20 is cut to 15, the last cell counted from 0, and each
    // frame then lasts 1/15. Without a grid the end frame isn't cut and the tiling is the whole
    // texture. An end frame of 0 becomes 1.
    const struct {
        bool grid;
        int endFrame;
        int wantedEnd;
        Vector2 tiling;
        float interval;
        int columns = 4, rows = 4;
    } cases[] = {
        {true, 20, 15, {0.25f, 0.25f}, 1.0f / 15},
        {false, 3, 3, {1, 1}, 1.0f / 3},
        {false, 0, 1, {1, 1}, 1},
        {true, 0, 1, {0.25f, 0.25f}, 1},         // an empty range would divide by zero
        {true, 3, 3, {1, 1}, 1.0f / 3, -2, -2},  // a grid without columns is none, whatever the product
        {true, 3, 3, {1.0f / 65536, 1.0f / 65536}, 1.0f / 3, 65536, 65536},  // more cells than an int counts
    };
    for (const auto& each : cases) {
        const auto effect = Make([&](MeshEffectSystem& e) {
            e.isFrameAnimation = each.grid;
            e.endFrame = each.endFrame;
            e.gridX = each.columns;
            e.gridY = each.rows;
        });
        EXPECT_EQ(effect->endFrame, each.wantedEnd);
        EXPECT_EQ(effect->mainTiling, each.tiling);
        EXPECT_FLOAT_EQ(effect->interval, each.interval);
        // The frames that the copies start on must also lie inside the corrected range, not the
        // one that was asked for.
        for (const int frame : effect->sheetData) EXPECT_LT(frame, effect->endFrame);
    }
}

TEST_F(MeshEffects, LoopingCopiesWrapAndOthersEndHidden) {
    const auto looping = Make([](MeshEffectSystem&) {});
    // Set by hand so that the sequence is known. Only the first copy is followed, and six steps
    // take it twice through frames 0 to 2.
    looping->sheetData = {0, 0, 0};
    std::vector<int> frames;
    for (int n = 0; n < 6; ++n) {
        looping->StepFrames();
        frames.push_back(looping->sheetData[0]);
    }
    EXPECT_EQ(frames, (std::vector{1, 2, 0, 1, 2, 0}));

    const auto once = Make([](MeshEffectSystem& e) { e.looping = false; });
    // The copies stand one frame apart, so they end one after another: the first step takes copy 2
    // past its last frame, the second does so for copy 1, and copy 0 reaches frame 2.
    once->sheetData = {0, 1, 2};
    once->StepFrames();
    EXPECT_TRUE(once->meshRenders[0]->Enabled());
    EXPECT_FALSE(once->meshRenders[2]->Enabled()) << "past its last frame";
    once->StepFrames();
    EXPECT_FALSE(once->meshRenders[1]->Enabled());
    EXPECT_EQ(once->sheetData[0], 2);
}

TEST_F(MeshEffects, AStepWritesTheCellAndTintAndALongFrameIsOneStep) {
    const auto effect = Make([](MeshEffectSystem& e) {
        e.isFrameAnimation = true;
        e.endFrame = 15;
        e.lifeTime = 1.5f;
        e.color = kGreen;
        e.isGradientColor = true;
        e.gradientColor = Gradient({{0, kWhite}, {1, kGrey}});
    });
    // The step below lasts 1 s, while an interval is 1.5 s / 15 = 0.1 s. The copy still moves on
    // by a single frame, from 4 to 5.
    effect->sheetData = {4, 0, 0};
    Scene::Step(1);  // ten intervals long
    EXPECT_EQ(effect->sheetData[0], 5);
    const MeshData& data = effect->meshFilters[0]->SharedMesh()->Data();
    // Frame 5 in rows of four is column 1, row 1. Rows count from the top but the texture's v from
    // the bottom, hence 4 - 1 - 1 = 2 and an offset of (0.25, 0.5); the last two numbers are the
    // size of a cell.
    EXPECT_EQ(data.uvs[1][0], Vector4(0.25f, 0.5f, 0.25f, 0.25f)) << "column 1, row 4 - 1 - 1";
    EXPECT_NEAR(data.uvs[2][0].y, 0.5f * 1 + 0.5f * 0.5f, 0.01f) << "green dimmed by the gradient at frame 5";
    // The cell is written into the mesh itself, so copies that shared one couldn't show different
    // frames.
    EXPECT_NE(effect->meshFilters[0]->SharedMesh(), effect->meshFilters[1]->SharedMesh());
    EXPECT_EQ(effect->sharedMaterial->GetFloat("offsetAdd"), -1);
    EXPECT_EQ(effect->sharedMaterial->GetFloat("offsetMul"), 2);
    // Half an interval: on its own too short for a step, so frame 6 would mean that time was
    // carried over.
    Scene::Step(0.05f);
    EXPECT_EQ(effect->sheetData[0], 5) << "what the long frame had beyond one interval is dropped";
}

// A copy turned about the vertical axis alone keeps level however high the camera stands.
TEST_F(MeshEffects, CopiesFaceTheCameraOrOnlyTurnTowardsIt) {
    const auto eye = SceneObject::Create("eye")->AddComponent<Camera>();
    // Ten up and ten back from the copies, so facing it fully means tilting by 45 degrees, where
    // the forward y is sqrt(2) / 2. Turned about the vertical axis only, it stays 0.
    eye->GetTransform().SetPosition({0, 10, -10});
    for (const bool upright : {true, false}) {
        const auto effect = Make([&](MeshEffectSystem& e) {
            e.isBillboard = true;
            e.isYBoardboard = upright;
        });
        Scene::Step(0.01f);  // enabled, it takes the main camera, which the test has none of
        // Set after the first step, since being enabled makes the effect look for the main camera
        // and would replace it.
        effect->cam = eye;
        effect->camTrans = eye->GetTransform();
        Scene::Step(0.01f);
        const Vector3 facing = effect->meshTransforms[0]->Forward();
        EXPECT_NEAR(facing.y, upright ? 0.0f : std::numbers::sqrt2_v<float> / 2, 1e-4f) << upright;
        // A camera switched off is not followed.
        eye->SetEnabled(false);
        // From here the camera would pull the copies round by a quarter turn if they still
        // followed it. It is put back below for the second round.
        eye->GetTransform().SetPosition({10, 10, 0});
        Scene::Step(0.01f);
        EXPECT_TRUE(Math::Approximately(effect->meshTransforms[0]->Forward(), facing)) << upright;
        eye->SetEnabled(true);
        eye->GetTransform().SetPosition({0, 10, -10});
    }
}

TEST_F(MeshEffects, DiesWithTheMeshesItMadeAndNoOthers) {
    // A clone, so that the test watches a mesh of its own and not the built-in quad.
    const std::shared_ptr<Mesh> authored = Mesh::Quad()->Clone();
    const auto giveAuthored = [&](MeshEffectSystem& e) {
        for (const Handle<MeshRenderer>& copy : e.meshFilters) copy->SetSharedMesh(authored);
    };
    // Without an effect mesh nothing is copied, and the copies go on drawing the mesh that they share.
    const auto idle = Make([&](MeshEffectSystem& e) {
        giveAuthored(e);
        e.sharedMesh = nullptr;
    });
    Destroy(Handle<SceneObject>(idle->Owner()));
    // Destroy takes effect with the next step, so the meshes are only looked at after it.
    Steps(1);
    EXPECT_FALSE(authored->IsDestroyed()) << "a mesh that it never made";

    const auto running = Make([&](MeshEffectSystem& e) {
        giveAuthored(e);
        e.sharedMesh = authored;
    });
    std::vector<std::shared_ptr<Mesh>> made;
    // The shared pointers keep the mesh objects alive past their renderers, so that they can still
    // be asked whether they were destroyed.
    for (const Handle<MeshRenderer>& copy : running->meshFilters) made.push_back(copy->SharedMesh());
    Destroy(Handle<SceneObject>(running->Owner()));
    Steps(1);
    for (const std::shared_ptr<Mesh>& mesh : made) EXPECT_TRUE(mesh->IsDestroyed());
    EXPECT_FALSE(authored->IsDestroyed()) << "the effect mesh that it copied";
}

TEST_F(MaterialEffects, FloatTweensRunFromTheStartValue) {
    const auto material = Paint(kWhite);
    // A relative end is added to the start, 1 + 4 = 5; otherwise it is the final value itself, as
    // in 3 to 0.
    const struct {
        float start, end;
        bool relative;
        float last;
    } cases[] = {{1, 4, true, 5}, {3, 0, false, 0}};
    for (const auto& each : cases) {
        // The end value comes before the start value in the constructor.
        FloatTweenMatProperty tween(material, "_Glow", each.end, each.start, each.relative);
        tween.Prepare();
        EXPECT_EQ(material->GetFloat("_Glow"), each.start);
        tween.Step(1);
        EXPECT_EQ(material->GetFloat("_Glow"), each.last);
        // The position isn't clamped to 1: the first case goes to 1 + 4 * 1.5 = 7 and the second
        // to 3 - 3 * 1.5 = -1.5.
        tween.Step(1.5f);  // an ease that overshoots
        EXPECT_EQ(material->GetFloat("_Glow"), each.start + (each.last - each.start) * 1.5f);
    }
}

TEST_F(MaterialEffects, BlitsFillOneOrSeveralTargets) {
    // The first output copies the source and the second is plain blue, so the colour of a target
    // tells which output reached it.
    const auto shader = Shader::Create(R"(
#pragma shader "Test/TwoOutputs"
#pragma pass
#include "engine/Fullscreen.glsl"
#ifdef FRAGMENT
layout(location = 1) out vec4 o_Second;
void main()
{
    o_Color = vec4(texture(_MainTex, v_Uv).rgb, 1.0);
    o_Second = vec4(0.0, 0.0, 1.0, 1.0);
}
#endif
)");
    const auto material = Material::Create(shader);
    const auto source = RenderTexture::Create({.width = 8, .height = 8});
    Graphics::Clear(source, kRed);
    const auto first = RenderTexture::Create({.width = 8, .height = 8});
    const auto second = RenderTexture::Create({.width = 8, .height = 8});
    const auto depth = RenderTexture::Create({.width = 8, .height = 8, .depthBits = 24});
    CommandList list;
    // Only recorded here; nothing is drawn before Execute. The list keeps its commands afterwards,
    // so it is cleared before each reuse.
    GraphicsUtility::BlitMRT(list, source, {first, second}, depth, material, 0);
    Graphics::Execute(list);
    EXPECT_TRUE(Looks(Center(first), kRed));
    EXPECT_TRUE(Looks(Center(second), kBlue));
    list.Clear();
    // Wipes the blue of the first blit. The next one names no source, so red can only come from
    // the texture that the material still has bound from before.
    Graphics::Clear(second, kBlack);
    GraphicsUtility::BlitSRT(list, second, material, 0);
    Graphics::Execute(list);
    EXPECT_TRUE(Looks(Center(second), kRed)) << "a single target after several";

    // Each form that takes a source binds it as "_MainTex" for its draw.
    const auto green = RenderTexture::Create({.width = 8, .height = 8});
    Graphics::Clear(green, kGreen);
    list.Clear();
    GraphicsUtility::BlitSRT(list, green, first, material, 0);
    Graphics::Execute(list);
    EXPECT_TRUE(Looks(Center(first), kGreen)) << "from a texture";
    list.Clear();
    // The blit before left green bound, so red shows that this form binds its own source again.
    GraphicsUtility::BlitStencil(list, source, second, depth, material, 0);
    Graphics::Execute(list);
    EXPECT_TRUE(Looks(Center(second), kRed)) << "with a depth and stencil target";
}

TEST_F(MaterialEffects, ScriptsDriveBreathingColours) {
    Script::LuaState lua;
    LuaBinder::Bind(lua);
    lua.Globals().Set("quad", Handle<SceneObject>(AddQuad(Paint(kGrey))->Owner()));
    // The entry made with New has the id it was given and no manager, so it never starts playing,
    // unlike the one from AddTarget.
    lua.DoString(R"(
        manager = BreathingColorManager.Instance
        entry = manager:AddTarget(quad)
        entry.Speed = 3.14159265
        entry.TargetColor = Color.New(1, 0, 0, 1)
        alone = BreathingColor.New(7))");
    // Half a second at speed pi brings the entry to its target colour.
    Steps(5);
    EXPECT_EQ(Evaluate(lua, "entry.IsPlaying, entry.ID > 0, alone.ID, alone.IsPlaying"), "true,true,7,false");
    const auto entry = BreathingColorManager::Instance()->Find(std::stoi(Evaluate(lua, "entry.ID")));
    ASSERT_TRUE(entry);
    EXPECT_TRUE(Looks(entry->Material()->MainColor(), kRed, 0.01f));
    lua.DoString("manager:RemoveTarget(entry.ID)");
    EXPECT_EQ(BreathingColorManager::Instance()->Count(), 0);
    // The entry itself takes its id's place, and nothing given removes nothing.
    lua.DoString(
        "again = manager:AddTarget(quad); manager:RemoveTarget(nil); manager:RemoveTarget(BreathingColor.New(-1))");
    EXPECT_EQ(BreathingColorManager::Instance()->Count(), 1);
    lua.DoString("manager:RemoveTarget(again)");
    // Removal stops the entry and takes its target away, although the script still holds it.
    EXPECT_EQ(Evaluate(lua, "again.IsPlaying, again.Target"), "false,nil");
    EXPECT_EQ(BreathingColorManager::Instance()->Count(), 0);
}

}  // namespace
}  // namespace GameFramework
