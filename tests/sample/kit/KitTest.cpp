// From a generator, through the packer and its bundles, to the screen.

#include <set>

#include <fmt/format.h>

#include "engine/assets/Bundle.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/base/Stream.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture.h"
#include "engine/motion/Animator.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "tests/support/common/Folders.h"
#include "tests/support/graphics/DrawingTest.h"
#include "tools/pack/Packer.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Testing::Looks;

struct Ear : Component {
    bool OnMessage(std::string_view method, const Value& argument) override {
        heard += fmt::format("{} {};", method, argument.AsText());
        return true;
    }

    std::string heard;
};

struct Kit : Testing::DrawingTest {
    Kit() : DrawingTest(640, 360) {}

    void SetUp() override {
        // The crowds' sheet writer, which the content borrows: beside the generators, so that it is not run as one.
        ASSERT_TRUE(Testing::GenerateSample(folder.Path(), {"tests/sample/kit/hamlet.py"},
                                            {"sample/generators/crowds.py"}, "content"));
        for (const Pack::BuiltBundle& built : Pack::Packer({folder / "content"}, folder / "packed").Run().bundles) {
            bundles[built.name] = Bundle::Load(FileStream::Open(built.file));
        }
    }

    Handle<SceneObject> Show(const std::string& name) {
        return bundles.at(name)->Fetch<ObjectTemplate>(name)->Instantiate();
    }

    static int VerticesOf(const Handle<SceneObject>& model) {
        return model->GetComponentInChildren<MeshRenderer>()->SharedMesh()->VertexCount();
    }

    /// Expects each point of the picture's right half within `across` of its middle, in steps of `step`, to look as the
    /// same point of the left half, or as one a pixel from it: edges may fall a pixel apart. Gives the colours seen.
    std::set<uint32_t> ExpectHalvesAlike(float across, Vector2 step) const {
        const auto looksNear = [&](float x, float y, const Color& color) {
            for (const float dx : {-2.0f / 640, 0.0f, 2.0f / 640}) {
                for (const float dy : {-2.0f / 360, 0.0f, 2.0f / 360})
                    if (Looks(At(x + dx, y + dy), color)) return true;
            }
            return false;
        };
        std::set<uint32_t> seen;
        for (float x = -across; x <= across; x += step.x) {
            for (float y = -0.9f; y <= 0.9f; y += step.y) {
                const Color color = At(kApart + x, y);
                EXPECT_TRUE(looksNear(-kApart + x, y, color)) << x << ", " << y;
                seen.insert(std::bit_cast<uint32_t>(color.ToColor32()));
            }
        }
        return seen;
    }

    /// The middles of the halves, 0.9 to each side, where the picture's x runs from -1 to 1 over 640 / 360 * 2 units.
    static constexpr float kApart = 0.9f / (640.0f / 360.0f);

    TemporaryFolder folder;
    std::map<std::string, std::shared_ptr<Bundle>> bundles;
};

TEST_F(Kit, AModelKeepsItsSidesAndItsColours) {
    Show("sign");
    Frame();
    EXPECT_TRUE(Looks(At(0.3f, 0.5f), *Color::FromHtml("#c23b3f")));
    EXPECT_TRUE(Looks(At(-0.3f, -0.5f), *Color::FromHtml("#3a76c4")));
    EXPECT_TRUE(Looks(At(-0.3f, 0.5f), Testing::kBlack));
}

TEST_F(Kit, AFacetedModelSharesItsCornersAndLooksAsWithFacesOfTheirOwn) {
    const Handle<SceneObject> shared = Show("shared"), separate = Show("separate");
    shared->GetTransform().SetPosition({-0.9f, 0, 0});
    separate->GetTransform().SetPosition({0.9f, 0, 0});
    Frame();
    SavePicture("kit-facets");

    EXPECT_LT(VerticesOf(shared) * 2, VerticesOf(separate));
    EXPECT_GT(ExpectHalvesAlike(0.2f, {0.02f, 0.05f}).size(), 20u);
    // The front face darkens toward its foot.
    EXPECT_LT(At(-kApart - 0.04f, -0.6f).r, At(-kApart - 0.04f, 0.2f).r - 0.1f);
}

TEST_F(Kit, SceneryWithoutTheFacesThatNothingSeesLooksAsTheWholeOne) {
    // Trees and a rock without what lies inside the crowns, looks straight down or lies under the land; a cottage and
    // an arch without what lies inside the house and the wall, or between the halves of the roof; a wall and its
    // towers without the wall's ends and the shafts' tops; a copse without what the camera's views don't show.
    for (const auto& [wholeName, prunedName, kept, colours] :
         {std::tuple("grove", "pruned", 0.9f, 60u), std::tuple("cottage", "hollow", 0.92f, 20u),
          std::tuple("rampart", "bare", 0.97f, 20u), std::tuple("copse", "glimpsed", 0.7f, 40u)}) {
        SCOPED_TRACE(wholeName);
        const Handle<SceneObject> whole = Show(wholeName), pruned = Show(prunedName);
        whole->GetTransform().SetPosition({-0.9f, 0, 0});
        pruned->GetTransform().SetPosition({0.9f, 0, 0});
        Frame();
        SavePicture(std::string("kit-") + wholeName);

        EXPECT_LT(VerticesOf(pruned), VerticesOf(whole) * kept);
        EXPECT_GT(ExpectHalvesAlike(0.4f, {0.01f, 0.01f}).size(), colours) << "the models show many faces";
        whole->Destroy();
        pruned->Destroy();
        Frame();
    }
}

TEST_F(Kit, ATrimmedFrameStandsWhereItsWholeCellWouldWithinItsOutline) {
    const auto spritesOf = [&](const std::string& sheet) {
        std::map<std::string, std::shared_ptr<Sprite>> sprites;
        for (const auto& [name, bundle] : bundles) {
            for (const auto& sprite : bundle->FetchAll<Sprite>()) {
                if (sprite->GetTexture()->Name() == sheet) sprites[sprite->Name()] = sprite;
            }
        }
        return sprites;
    };
    const auto whole = spritesOf("Whole"), trimmed = spritesOf("Trimmed");
    ASSERT_EQ(whole.size(), 10u);
    ASSERT_EQ(trimmed.size(), whole.size());
    for (const auto& [name, cell] : whole) {
        const Sprite& part = *trimmed.at(name);
        EXPECT_EQ(part.PixelsPerUnit(), cell->PixelsPerUnit()) << name;
        EXPECT_LT(part.LocalRect().width * part.LocalRect().height,
                  0.9f * cell->LocalRect().width * cell->LocalRect().height)
            << name;
        // Its outline leaves out much of the clear round the figure that the rectangle keeps.
        EXPECT_TRUE(cell->Outline().Empty()) << name;
        const std::vector<Vector2>& corners = part.Outline().points;
        ASSERT_GE(corners.size(), 3u) << name;
        float twiceTheArea = 0;
        for (size_t i = 0; i < corners.size(); ++i) {
            const Vector2 &a = corners[i], &b = corners[(i + 1) % corners.size()];
            twiceTheArea += b.x * a.y - a.x * b.y;
        }
        EXPECT_LT(twiceTheArea / 2, 0.8f * part.TextureRect().width * part.TextureRect().height) << name;
        // Each corner of the trimmed sprite's texels must lie where the whole cell puts those texels.
        const Rect uv = cell->UvRect(), local = cell->LocalRect();
        const auto placed = [&](Vector2 texel) { return local.Min() + (texel - uv.Min()) / uv.Size() * local.Size(); };
        for (const auto& [corner, expected] : {std::pair(part.UvRect().Min(), part.LocalRect().Min()),
                                               std::pair(part.UvRect().Max(), part.LocalRect().Max())}) {
            EXPECT_NEAR(placed(corner).x, expected.x, 1e-3f) << name;
            EXPECT_NEAR(placed(corner).y, expected.y, 1e-3f) << name;
        }
    }
}

TEST_F(Kit, ACrowdOfOutlinedFramesLooksAsOneOfTheirRectangles) {
    std::vector<std::shared_ptr<Sprite>> outlined, rectangles;
    for (const auto& [name, bundle] : bundles) {
        for (const auto& sprite : bundle->FetchAll<Sprite>()) {
            if (sprite->GetTexture()->Name() != "Trimmed") continue;
            outlined.push_back(sprite);
            rectangles.push_back(std::make_shared<Sprite>(sprite->GetTexture(), sprite->TextureRect(), sprite->Pivot(),
                                                          sprite->PixelsPerUnit()));
        }
    }
    ASSERT_FALSE(outlined.empty());
    // Each frame twice, in six columns where they stand one over another: larger than its pixels above, every other
    // one mirrored, and smaller below.
    const auto count = static_cast<float>(outlined.size());
    std::vector<Particle> particles;
    for (size_t i = 0; i < outlined.size(); ++i) {
        const float x = -0.9f + 0.36f * static_cast<float>(i % 6), left = 1 - (static_cast<float>(i) + 0.5f) / count;
        particles.push_back(
            {.position = {x, 0.3f, 0}, .size = {i % 2 ? -0.3f : 0.3f, 0.3f, 1}, .remainingLifetime = left});
        particles.push_back({.position = {x + 0.1f, -0.6f, 0}, .size = Vector3(0.07f), .remainingLifetime = left});
    }
    const auto system = SceneObject::Create("Crowd")->AddComponent<ParticleSystem>();
    system->SetParticles(particles);
    const auto pictureOf = [&](std::vector<std::shared_ptr<Sprite>> sheet) {
        system->SetSheet(std::move(sheet));
        Frame();
        return picture;
    };
    const Image whole = pictureOf(rectangles), drawn = pictureOf(outlined);
    SavePicture("kit-outlined-crowd");
    ASSERT_EQ(drawn.pixels.size(), whole.pixels.size());
    size_t shown = 0;
    for (size_t i = 0; i < whole.pixels.size(); ++i) {
        ASSERT_NEAR(drawn.pixels[i], whole.pixels[i], 1) << "pixel " << i / 4 << " channel " << i % 4;
        shown += whole.pixels[i] != 0;
    }
    EXPECT_GT(shown, whole.pixels.size() / 50) << "the figures show";
}

TEST_F(Kit, ASkinnedFigureWalksSendsItsEventAndComesToRest) {
    const Color haze(0.75f, 0.85f, 0.92f);
    Lighting::Current() = {.ambient = {0.45f, 0.48f, 0.56f}, .fog = true, .fogColor = haze, .fogDensity = 0.03f};
    camera->SetOrthographic(false);
    camera->SetFieldOfView(45);
    camera->SetBackgroundColor(haze);
    camera->GetTransform().SetPosition({0, 2, -4.5f});
    camera->GetTransform().LookAt({0, 1.3f, 0});

    const Handle<Animator> animator = Show("hamlet")->GetComponentInChildren<Animator>();
    const Handle<Ear> ear = animator->Owner().AddComponent<Ear>();
    const Transform& body = animator->GetTransform();
    const auto leftKnee = [&] {
        return body.InverseTransformPoint(Scene::Find("Bip001 L Calf")->GetTransform().Position());
    };

    animator->Update(0.22f);
    Frame();
    SavePicture("kit-walk");
    EXPECT_EQ(ear->heard, "Step left;");
    EXPECT_LT(leftKnee().x, 0);
    EXPECT_GT(leftKnee().z, 0.15f);

    animator->SetTrigger("Halt");
    for (int step = 0; step < 4; ++step) animator->Update(0.1f);
    Frame();
    SavePicture("kit-idle");
    EXPECT_TRUE(animator->CurrentState().IsName("Idle"));
    EXPECT_NEAR(leftKnee().z, 0, 0.01f);
}

}  // namespace
}  // namespace Engine
