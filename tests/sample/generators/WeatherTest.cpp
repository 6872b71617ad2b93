// The world map's weather overlay, from its generator through the packer to the screen.

#include <cmath>

#include "engine/assets/Bundle.h"
#include "engine/base/Stream.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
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
        // The generator cuts a shape for each shaft of the overlay.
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
            for (const auto& mesh : bundles.back()->FetchAll<Mesh>()) shafts.push_back(mesh);
        }
        ASSERT_EQ(shafts.size(), 3u) << "one shape for each shaft of the overlay";
    }

    /// A shape's share of the built-in quad that it stands in for, and whether it stays within that quad.
    static std::pair<float, bool> ShareOfTheQuad(const Mesh& shaft) {
        const MeshData& data = shaft.Data();
        float area = 0;
        bool within = true;
        for (size_t i = 0; i + 2 < data.indices.size(); i += 3) {
            const Vector3 a = data.positions[data.indices[i]], b = data.positions[data.indices[i + 1]],
                          c = data.positions[data.indices[i + 2]];
            area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
        }
        for (const Vector3& corner : data.positions) within &= std::abs(corner.x) <= 0.5f && std::abs(corner.y) <= 0.5f;
        return {area, within};
    }

    TemporaryFolder folder;
    std::vector<std::shared_ptr<Bundle>> bundles;
    std::vector<std::shared_ptr<Mesh>> shafts;
};

// Each shaft's shape also stops where the shaft would reach past the top edge of the screen, at one of its top corners:
// the rest of the quad is compared.
TEST_F(Weather, ALightShaftIsDrawnOnlyWhereItChangesAPixelAndLooksAsOnTheWholeQuad) {
    for (const auto& mesh : shafts) {
        const auto [share, within] = ShareOfTheQuad(*mesh);
        EXPECT_TRUE(within);
        EXPECT_LT(share, 0.9f);
    }
    const std::shared_ptr<Mesh>& shaft = shafts.front();
    // Side by side, half a picture apart, so that each pixel of one has its twin in the other. Over grey, as the
    // world map's ground is: the shaft only adds light.
    const auto ground = Paint(Color(0.4f, 0.45f, 0.35f));
    AddQuad(ground, {0, 0, 1}, 2.0f);
    const auto light = Material::Create("Weather/Lightshaft");
    Add(Mesh::Quad(), light, {-0.5f, 0, 0}, {0.9f, 1.9f, 1});
    Add(shaft, light, {0.5f, 0, 0}, {0.9f, 1.9f, 1});
    Frame();
    SavePicture("weather-shafts");

    int lit = 0, differ = 0;
    for (int y = 0; y < kSide; ++y) {
        // The top fifth of the quad holds the corner cut off.
        const float v = ((static_cast<float>(y) + 0.5f) / kSide * 2 - 1 + 0.95f) / 1.9f;
        if (v > 0.8f) continue;
        for (int x = 0; x < kSide / 2; ++x) {
            const auto at = [&](int column) {
                return At((static_cast<float>(column) + 0.5f) / kSide * 2 - 1,
                          (static_cast<float>(y) + 0.5f) / kSide * 2 - 1);
            };
            const Color whole = at(x), trimmed = at(x + kSide / 2);
            lit += !Testing::Looks(whole, Color(0.4f, 0.45f, 0.35f), 0.5f / 255);
            // Where the two shapes part their triangles, a pixel may round to the next step.
            ASSERT_TRUE(Testing::Looks(trimmed, whole, 1.5f / 255)) << x << ", " << y;
            differ += !Testing::Looks(trimmed, whole, 0.5f / 255);
        }
    }
    EXPECT_GT(lit, kSide * kSide / 8) << "the shaft shows";
    EXPECT_LT(differ, lit / 500);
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
