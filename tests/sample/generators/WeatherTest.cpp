// The world map's weather overlay, from its generator through the packer to the screen.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Bundle.h"
#include "engine/base/Stream.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/gui/display/StageCamera.h"
#include "tests/support/common/Folders.h"
#include "tests/support/graphics/DrawingTest.h"
#include "tools/pack/Packer.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

constexpr int kSide = 256;

struct Weather : Testing::DrawingTest {
    Weather() : DrawingTest(kSide, kSide) {}

    void SetUp() override {
        const fs::path materials = "Assets/ResourcesAssets/Misc/Weather/Material";
        // The generator cuts the shafts at the screen's edge, which it finds from where the overlay puts their sources.
        fs::create_directories(folder / "content" / materials);
        fs::copy(Testing::SourceFolder() / "sample/content" / materials / "WeatherOverlay.prefab",
                 folder / "content" / materials);
        ASSERT_TRUE(Testing::GenerateSample(folder.Path(), {"sample/generators/weather.py"}, {}, "generated"));
        fs::create_directories(folder / "written" / materials);
        fs::copy(Testing::SourceFolder() / "sample/content" / materials / "Lightshaft.mat",
                 folder / "written" / materials);
        for (const Pack::BuiltBundle& built :
             Pack::Packer({folder / "written", folder / "generated"}, folder / "packed").Run().bundles) {
            bundles.push_back(Bundle::Load(FileStream::Open(built.file)));
            for (const auto& mesh : bundles.back()->FetchAll<Mesh>()) shafts = mesh;
        }
        ASSERT_TRUE(shafts);
    }

    /// Where a shaft's quad puts each point of its uv: origin + u * across + v * along.
    struct Quad {
        Vector2 origin, across, along;
        Vector2 At(Vector2 uv) const { return origin + uv.x * across + uv.y * along; }
        bool operator==(const Quad& other) const {
            return glm::distance(origin, other.origin) + glm::distance(across, other.across) +
                       glm::distance(along, other.along) <
                   1e-3f;
        }
    };

    /// The quad of each shaft in the mesh, found from its triangles, with their share of it in uv, and whether every
    /// corner stays within it.
    struct Shaft {
        Quad quad;
        float share = 0;
        bool within = true;
    };
    std::vector<Shaft> Shafts() const {
        const MeshData& data = shafts->Data();
        std::vector<Shaft> found;
        for (size_t i = 0; i + 2 < data.indices.size(); i += 3) {
            Vector2 at[3], uv[3];
            for (int k = 0; k < 3; ++k) {
                at[k] = Vector2(data.positions[data.indices[i + k]]);
                uv[k] = Vector2(data.uvs[0][data.indices[i + k]]);
            }
            const glm::mat2 inUv(uv[1] - uv[0], uv[2] - uv[0]), inPlace(at[1] - at[0], at[2] - at[0]);
            const glm::mat2 map = inPlace * glm::inverse(inUv);
            const Quad quad{at[0] - map * uv[0], map[0], map[1]};
            auto shaft = std::find_if(found.begin(), found.end(), [&](const Shaft& s) { return s.quad == quad; });
            if (shaft == found.end()) shaft = found.insert(found.end(), Shaft{quad});
            shaft->share += std::abs(glm::determinant(inUv)) / 2;
            for (const Vector2& corner : uv)
                shaft->within &= glm::all(glm::lessThanEqual(glm::abs(corner - 0.5f), Vector2(0.5f + 1e-5f)));
        }
        return found;
    }

    /// The whole quads that the shafts stand in for.
    static std::shared_ptr<Mesh> WholeQuads(const std::vector<Shaft>& shafts) {
        MeshData data;
        for (const Shaft& shaft : shafts) {
            const auto first = static_cast<uint32_t>(data.positions.size());
            for (const Vector2 uv : {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}) {
                data.positions.emplace_back(shaft.quad.At(uv), 0);
                data.uvs[0].emplace_back(uv, 0, 0);
            }
            for (const uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) data.indices.push_back(first + corner);
        }
        return Mesh::Create(std::move(data));
    }

    TemporaryFolder folder;
    std::vector<std::shared_ptr<Bundle>> bundles;
    std::shared_ptr<Mesh> shafts;
};

// The overlay's three shafts are one mesh, each shaft's shape drawn only where it changes a pixel and stopping at the
// screen's top edge, where the quads' corners stood over it. Below that edge they look as their whole quads.
TEST_F(Weather, TheLightShaftsAreDrawnOnlyWhereTheyChangeAPixelAndLookAsOnTheirWholeQuads) {
    const std::vector<Shaft> found = Shafts();
    ASSERT_EQ(found.size(), 3u);
    for (const Shaft& shaft : found) {
        EXPECT_TRUE(shaft.within);
        EXPECT_LT(shaft.share, 0.9f);
    }
    const MeshData& data = shafts->Data();
    Vector2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const Vector3& corner : data.positions)
        low = glm::min(low, Vector2(corner)), high = glm::max(high, Vector2(corner));
    // The shafts' sources stand over the middle of the overlay, which is the screen's; its top edge lies below them.
    const auto overlay = nlohmann::json::parse(std::ifstream(
        Testing::SourceFolder() / "sample/content/Assets/ResourcesAssets/Misc/Weather/Material/WeatherOverlay.prefab"));
    float sources = 0;
    for (const auto& node : overlay["children"]) {
        if (node["name"] == "Lightshafts") sources = node["position"][1].get<float>();
    }
    const float screenTop = Gui::StageCamera::kStageHeight / 2 - sources;
    EXPECT_NEAR(high.y, screenTop, 1e-4f) << "the shafts reach the screen's top edge and stop there";
    float quadsReach = std::numeric_limits<float>::lowest();
    for (const Shaft& shaft : found)
        quadsReach = std::max({quadsReach, shaft.quad.At({0, 1}).y, shaft.quad.At({1, 1}).y});
    EXPECT_GT(quadsReach, screenTop + 0.1f) << "their whole quads pass it";
    // Side by side, half a picture apart, so that each pixel of one has its twin in the other. Over grey, as the
    // world map's ground is: the shafts only add light.
    const float scale = std::min(0.9f / (high.x - low.x), 1.9f / (high.y - low.y));
    const Vector2 middle = (low + high) / 2.0f;
    const auto ground = Paint(Color(0.4f, 0.45f, 0.35f));
    AddQuad(ground, {0, 0, 1}, 2.0f);
    const auto light = Material::Create("Weather/Lightshaft");
    Add(WholeQuads(found), light, Vector3(-0.5f - middle.x * scale, -middle.y * scale, 0), {scale, scale, 1});
    Add(shafts, light, Vector3(0.5f - middle.x * scale, -middle.y * scale, 0), {scale, scale, 1});
    Frame();
    SavePicture("weather-shafts");

    int lit = 0, differ = 0;
    const float edge = (high.y - middle.y) * scale;
    for (int y = 0; y < kSide; ++y) {
        const float row = (static_cast<float>(y) + 0.5f) / kSide * 2 - 1;
        if (row > edge - 1.0f / kSide) continue;
        for (int x = 0; x < kSide / 2; ++x) {
            const auto at = [&](int column) { return At((static_cast<float>(column) + 0.5f) / kSide * 2 - 1, row); };
            const Color whole = at(x), trimmed = at(x + kSide / 2);
            lit += !Testing::Looks(whole, Color(0.4f, 0.45f, 0.35f), 0.5f / 255);
            // Where the two shapes part their triangles, a pixel may round to the next step.
            ASSERT_TRUE(Testing::Looks(trimmed, whole, 1.5f / 255)) << x << ", " << y;
            differ += !Testing::Looks(trimmed, whole, 0.5f / 255);
        }
    }
    EXPECT_GT(lit, kSide * kSide / 16) << "the shafts show";
    EXPECT_LT(differ, lit / 500);
}

// A shaft screens the ground below it: over the map's sunlit grass its core lightens the grass and leaves it green,
// where its light added outright took the green to full and the core to a flat, pale lime.
using LightShaft = Testing::DrawingTest;

TEST_F(LightShaft, LightensSunlitGrassWithoutWashingItOut) {
    const Color grass(0.65f, 0.8f, 0.45f);
    AddQuad(Paint(grass), {0, 0, 1}, 2.0f);
    AddQuad(Material::Create("Weather/Lightshaft"), {0, 0, 0}, 2.0f);
    Frame();
    Color brightest = grass;
    for (float x = -0.95f; x < 1; x += 0.1f) {
        for (float y = -0.95f; y < 1; y += 0.1f) {
            const Color at = At(x, y);
            if (at.r + at.g + at.b > brightest.r + brightest.g + brightest.b) brightest = at;
        }
    }
    EXPECT_GT(brightest.r, grass.r + 0.05f) << "the shaft shows";
    EXPECT_LT(std::max({brightest.r, brightest.g, brightest.b}), 0.92f);
    EXPECT_GT(brightest.g - brightest.r, 0.06f) << "the grass stays green";
}

/// The glow over the screen's top edge, filling the picture: its v runs up from the bottom row to the top one.
struct LightPlane : Testing::DrawingTest {
    LightPlane() : DrawingTest(kSide, kSide) {}

    /// The shader's alpha at a row.
    static float Alpha(int row, float colourAlpha) {
        const float v = (static_cast<float>(row) + 0.5f) / kSide;
        return v * (0.06213f + v * (1.10452f - 0.16803f * v)) * colourAlpha * 0.5f;
    }

    static float Row(int row) { return (static_cast<float>(row) + 0.5f) / kSide * 2 - 1; }

    const Color ground{0.4f, 0.45f, 0.35f};
    const Color glow{1, 0.9f, 0.72f};
};

TEST_F(LightPlane, DrawsOnlyTheRowsWhereItsGlowChangesAPixelAndLooksAsTheWholePlane) {
    AddQuad(Paint(ground), {0, 0, 1}, 2.0f);
    const auto light = Material::Create("Weather/Lightplane");
    Add(Mesh::Quad(), light, {0, 0, 0}, {2, 2, 1});
    // The weathers' alphas: the sun over grass, clouds, the sun over sand or ice, rain.
    for (const float colourAlpha : {128 / 255.0f, 50 / 255.0f, 30 / 255.0f, 0.0f}) {
        SCOPED_TRACE(colourAlpha * 255);
        light->SetColor("_Color", Color(0.5f, 0.5f, 0.5f, colourAlpha));
        light->SetBlendOverride(std::nullopt);
        Frame();
        for (int row = 0; row < kSide; ++row) {
            const float alpha = Alpha(row, colourAlpha);
            const Color expected(ground.r + glow.r * alpha, ground.g + glow.g * alpha, ground.b + glow.b * alpha);
            ASSERT_TRUE(Testing::Looks(At(0, Row(row)), expected, 1.5f / 255)) << row;
        }

        // Copied in place of blended, the plane shows which rows it draws.
        light->SetBlendOverride(RenderState::Blend{});
        Frame();
        for (int row = 0; row < kSide; ++row) {
            const float alpha = Alpha(row, colourAlpha);
            const bool drawn = !Testing::Looks(At(0, Row(row)), ground, 0.5f / 255);
            if (alpha > 0.5f / 255) {
                ASSERT_TRUE(drawn) << "a row that the glow lights is left out: " << row;
            } else if (alpha < 0.2f / 255) {
                ASSERT_FALSE(drawn) << "a row that the glow leaves as it was is drawn: " << row;
            }
        }
    }
}

}  // namespace
}  // namespace Engine
