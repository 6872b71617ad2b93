// The sample's list of solid ground tiles against the atlases that its generator makes: a tile listed wrongly, now or
// after the atlases are made again, would leave a hole in the sea.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "client/world/map/GroundQuads.h"
#include "engine/base/Stream.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/system/Image.h"
#include "tests/support/common/Folders.h"

namespace GameFramework {
namespace {

using namespace Engine;
namespace fs = std::filesystem;

/// The least alpha that the ground's shader reads with bilinear filtering anywhere in a diamond of the atlas, its edges
/// included: the texture coordinates of a pixel inside a quad are a mix of its corners'.
float LeastAlpha(const Image& atlas, const GroundAtlas::Coordinates& corners) {
    const auto alpha = [&](int x, int y) {
        return atlas.At(std::clamp(x, 0, atlas.width - 1), std::clamp(y, 0, atlas.height - 1))[3] / 255.0f;
    };
    const auto read = [&](Vector2 uv) {
        const float x = uv.x * static_cast<float>(atlas.width) - 0.5f,
                    y = uv.y * static_cast<float>(atlas.height) - 0.5f;
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
        const float low = alpha(x0, y0) + (alpha(x0 + 1, y0) - alpha(x0, y0)) * fx;
        const float high = alpha(x0, y0 + 1) + (alpha(x0 + 1, y0 + 1) - alpha(x0, y0 + 1)) * fx;
        return low + (high - low) * fy;
    };
    // A quarter of a texel apart along both of the diamond's sides, from its top corner.
    const Vector2 top = corners[0], alongRight = corners[1] - top, alongLeft = corners[3] - top;
    const int steps = static_cast<int>(4 * std::max(glm::length(alongRight), glm::length(alongLeft)) *
                                       static_cast<float>(std::max(atlas.width, atlas.height))) +
                      1;
    float least = 1;
    for (int a = 0; a <= steps; ++a) {
        for (int b = 0; b <= steps; ++b) {
            const float s = static_cast<float>(a) / static_cast<float>(steps);
            const float t = static_cast<float>(b) / static_cast<float>(steps);
            least = std::min(least, read(top + s * alongRight + t * alongLeft));
        }
    }
    return least;
}

TEST(SolidTilesTest, TheSampleListsOnlyTilesWhoseDiamondsAreOpaqueToTheirEdges) {
    const fs::path settings =
        Testing::SourceFolder() /
        "sample/content/Assets/ResourcesAssets/Config/Config_CH/DataTable/mapdata_config/world.lua";
    std::ifstream file(settings);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    std::smatch entry;
    ASSERT_TRUE(std::regex_search(text, entry, std::regex(R"(data_name = "SOLID_TILE_IDS",[^}]*)")));
    // The list may be written in several strings joined together.
    std::set<int> solid;
    const std::string listed = entry.str();
    const std::regex part(R"re("([0-9|]+)")re"), number("[0-9]+");
    for (auto it = std::sregex_iterator(listed.begin(), listed.end(), part); it != std::sregex_iterator(); ++it) {
        const std::string ids = (*it)[1];
        for (auto id = std::sregex_iterator(ids.begin(), ids.end(), number); id != std::sregex_iterator(); ++id) {
            solid.insert(std::stoi(id->str()));
        }
    }
    ASSERT_FALSE(solid.empty());
    // The sample keeps the atlases' layout and inset at their defaults.
    for (const char* key : {"MAT_WIDTH_NUM", "MAT_HEIGHT_NUM", "MAT_INTERNAL"}) {
        EXPECT_EQ(text.find(key), std::string::npos) << key;
    }

    TemporaryFolder folder;
    ASSERT_TRUE(Testing::GenerateSample(folder.Path(), {"sample/generators/world_map.py"}, {}, "generated"));
    const fs::path atlases = folder / "generated/Assets/ResourcesAssets/Prefabs/Model/World/map";
    const struct {
        const char* name;
        int first, end;
    } images[] = {{"lowlands.png", 810, 923}, {"highlands.png", 923, 988}};
    const GroundAtlas layout;
    constexpr float kCutoff = 0.5f;
    for (const auto& image : images) {
        const auto atlas = Image::Decode(FileStream::Open(atlases / image.name)->ReadAll());
        ASSERT_TRUE(atlas) << image.name;
        for (int tile = image.first; tile < image.end; ++tile) {
            const float least = LeastAlpha(*atlas, layout.CoordinatesOf(tile - image.first + 1));
            if (solid.contains(tile)) {
                EXPECT_GE(least, kCutoff) << "tile " << tile << " is listed, but reads clear";
            }
        }
    }
    // Every listed tile is one of the two atlases': the third has no layout of its own.
    for (const int tile : solid) EXPECT_NE(GroundAtlas::ImageIndexOf(tile), 3) << tile;
}

}  // namespace
}  // namespace GameFramework
