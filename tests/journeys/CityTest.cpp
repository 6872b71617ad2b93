#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <tuple>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include "client/audio/SoundHost.h"
#include "client/camera/CameraController.h"
#include "client/camera/TouchCameraRig.h"
#include "client/data/records/CityRecords.h"
#include "client/data/records/Formatter.h"
#include "client/framework/lua/LuaManager.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/framework/scriptapi/LuaHelperMainCity.h"
#include "client/maincity/CityObjectFactory.h"
#include "client/maincity/CitySceneFactory.h"
#include "client/maincity/MainCityMgr.h"
#include "client/maincity/instancing/MainCityBuildingInstanceHelper.h"
#include "client/maincity/instancing/MainCityBuildingRenderManager.h"
#include "client/maincity/instancing/MainCityDynamicRender.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/render/posteffects/AfterEffectControl.h"
#include "client/render/scenery/BakeMirror.h"
#include "client/render/weather/FogParameterControl.h"
#include "client/resources/manager/ResourceItem.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/resources/manager/ResourceMgr.h"
#include "client/resources/package/CustomEncryption.h"
#include "client/ui/notice/LoginNoticeWin.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/BundleWriter.h"
#include "engine/assets/LoaderThreads.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Ed25519.h"
#include "engine/base/Encoding.h"
#include "engine/base/File.h"
#include "engine/base/Md5.h"
#include "engine/base/Stream.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/base/Text.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/internal/SeenTriangles.h"
#include "engine/gui/display/Container.h"
#include "engine/gui/widgets/Component.h"
#include "engine/gui/widgets/Graph.h"
#include "engine/gui/widgets/Root.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/system/Device.h"
#include "engine/system/Image.h"
#include "engine/system/Screen.h"
#include "tests/support/common/Folders.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/journey/Journey.h"
#include "tools/pack/release/Release.h"

namespace {

using namespace Engine;
using namespace GameFramework;
using namespace Testing;

class CityTest : public testing::Test {
protected:
    CityTest() {
        game.LogIn();
        game.Visit("city");
    }
    void TearDown() override { EXPECT_EQ(game.TakeProblems(), ""); }

    static Transform& Part(const std::string& path) {
        return *MainCityMgr::Instance()->cityBuildRoot->GetTransform().Find(path);
    }
    static Camera& View() { return *CameraController::Instance().mainCamera(); }

    /// Lets it snow on the city at a quality, for so many frames.
    void Snow(int quality, int frames) {
        game.RunScript(fmt::format(R"(
            LuaHelper.ChangeQuality({0})
            GameEvent.OnEvent(Event.QUALITY_CHANGED, {0})
            Engine.Preferences.SetInt(City.WEATHER_KEY, 5)
            City.ApplyWeather()
            Driver.Frames({1}))",
                                   quality, frames));
    }

    void Tap(const std::string& building) {
        const Handle<Transform> anchor =
            MainCityMgr::Instance()->cityBuildRoot->GetTransform().Find(building + "/appoint/anchor");
        ASSERT_TRUE(anchor) << building << " has no place for its plate";
        game.GetPilot().Tap(Vector2(View().WorldToScreenPoint(anchor->Position())));
        game.GetPilot().Frames(12);
    }

    /// The outer buildings' batches, by their number of copies.
    static std::vector<size_t> OuterBatchSizes() {
        std::vector<size_t> sizes;
        for (const DrawMeshInstancingData& batch : MainCityMgr::Instance()->OuterBuildingBatches())
            sizes.push_back(batch.matrix.size());
        return sizes;
    }
    static size_t Placements(const std::vector<DrawMeshInstancingData>& batches) {
        size_t count = 0;
        for (const DrawMeshInstancingData& batch : batches) count += batch.matrix.size();
        return count;
    }
    static size_t MeshTriangles(Transform& part) {
        return part.GetComponent<MeshRenderer>()->SharedMesh()->Data().indices.size() / 3;
    }
    static size_t Triangles(const std::vector<DrawMeshInstancingData>& batches) {
        size_t count = 0;
        for (const DrawMeshInstancingData& batch : batches)
            if (batch.mesh) count += batch.mesh->Data().indices.size() / 3 * batch.matrix.size();
        return count;
    }

    /// The share of the screen that the sun's own shadows darken by a tenth or more.
    double ShareInRealTimeShadow() {
        // The glow and the grading of the top quality would take the shadows' contrast away.
        game.RunScript("LuaHelper.SetMainCameraPostEffectsAndAfterEffect(false) Driver.Frames(2)");
        const Image shadowed = Screen::ReadPixels();
        game.RunScript("LuaHelper.ChangeShadowShow(false) Driver.Frames(2)");
        const Image lit = Screen::ReadPixels();
        game.RunScript("LuaHelper.SetMainCameraPostEffectsAndAfterEffect(true)");
        const auto brightness = [](const Image& image, size_t at) {
            return image.pixels[at] + image.pixels[at + 1] + image.pixels[at + 2];
        };
        size_t darker = 0;
        for (size_t at = 0; at < lit.pixels.size(); at += 4)
            darker += brightness(shadowed, at) * 10 < brightness(lit, at) * 9;
        return static_cast<double>(darker) / static_cast<double>(lit.pixels.size() / 4);
    }

    Driver::Game game{SampleGame(960, 540)};
};

TEST_F(CityTest, SceneryIsBatchedAndFollowsTheQualityAndTheZones) {
    const auto& scenery = MainCityDynamicRender::Instance().Batches();
    const size_t atMiddle = Placements(scenery);
    const size_t sentAtMiddle = Triangles(scenery);
    // Each copy takes the light of the ground beside it, dark in its neighbours' shadow, but at the lowest quality.
    const auto darkenedInShadow = [&] {
        size_t count = 0;
        for (const DrawMeshInstancingData& batch : scenery)
            count += !batch.matrix.empty() && batch.mat && batch.mat->IsKeywordEnabled("PLACED");
        return count;
    };
    EXPECT_GT(darkenedInShadow(), 3u);
    EXPECT_GT(atMiddle, 200u);
    EXPECT_LT(Graphics::LastFrame().draws, 150);

    Transform& forest = *MainCityMgr::Instance()->cityRoot->GetTransform().Find("baseNode/forest");
    const auto woodsShown = [&] {
        return std::pair(forest.Find("dense")->Owner().ActiveSelf(), forest.Find("sparse")->Owner().ActiveSelf());
    };
    const auto woodTriangles = [&](const std::string& wood) {
        size_t count = 0;
        for (const Handle<MeshRenderer>& grove : forest.Find(wood)->Owner().GetComponentsInChildren<MeshRenderer>(true))
            count += grove->SharedMesh()->Data().indices.size() / 3;
        return count;
    };
    Transform& walls = *MainCityMgr::Instance()->cityRoot->GetTransform().Find("baseNode/city_build_base/innerbuilded");
    const auto rampartsShown = [&] {
        const auto shown = [&](const std::string& name) {
            const Handle<Transform> set = walls.Find(name);
            return set && set->Owner().ActiveSelf();
        };
        return std::pair(shown("ramparts"), shown("ramparts_low"));
    };
    EXPECT_EQ(woodsShown(), std::pair(true, false));
    EXPECT_EQ(rampartsShown(), std::pair(true, false));
    EXPECT_FALSE(Part("keep/L").Owner().ActiveSelf());

    DeviceQuality::Instance().ChangeQuality(QualityEnum::High);
    EXPECT_TRUE(Part("keep/H").Owner().ActiveSelf());
    EXPECT_EQ(woodsShown(), std::pair(true, false));
    EXPECT_EQ(rampartsShown(), std::pair(true, false));
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Low);
    EXPECT_FALSE(Part("keep/H").Owner().ActiveSelf());
    // The town's own buildings are plainer.
    for (const std::string building : {"keep", "chapel", "barracks", "market"}) {
        EXPECT_FALSE(Part(building + "/HM").Owner().ActiveSelf()) << building;
        EXPECT_TRUE(Part(building + "/L").Owner().ActiveSelf()) << building;
        EXPECT_LT(MeshTriangles(Part(building + "/L")) * 4, MeshTriangles(Part(building + "/HM")) * 3) << building;
    }
    EXPECT_LT(Placements(scenery), atMiddle);
    // The houses are plain, the broadleaves round and the pines fewer, each one cone, and none reads the lightmap.
    EXPECT_LT(Triangles(scenery) * 5, sentAtMiddle);
    EXPECT_EQ(darkenedInShadow(), 0u);
    // The far wood draws no pine: the land takes its colour there.
    EXPECT_EQ(woodsShown(), std::pair(false, true));
    EXPECT_EQ(woodTriangles("sparse"), 0u);
    EXPECT_GT(woodTriangles("dense"), 0u);
    // The ramparts are plain: towers without slits, and fewer merlons.
    ASSERT_EQ(rampartsShown(), std::pair(false, true));
    EXPECT_LT(MeshTriangles(*walls.Find("ramparts_low")) * 4, MeshTriangles(*walls.Find("ramparts")) * 3);

    const auto& tents = MainCityBuildingInstanceHelper::Instance().Batches();
    EXPECT_EQ(tents.size(), 1u);
    EXPECT_EQ(Placements(tents), 10u);
    game.RunScript("City.ClearZone(1) Driver.Frames(2)");
    EXPECT_EQ(Placements(tents), 5u);
    SavePicture(game, "city-low");
}

// Lit by vertex, the lowest quality still reads the ground's lightmap at each pixel where a shadow lies, so that its
// baked shadows keep the shapes that the middle quality shows, where light taken at the corners blurred them into the
// land's facets. Elsewhere the lightmap holds only the sun on level ground, which the vertices work out. Its land has
// the far hills' cells joined four into one, and nearer the town the faces of the middle quality's land, but where
// four of them lie flat, joined into one (the town's level ground, the flatter meadows), so that the lower half of the
// screen shows the same shapes.
TEST_F(CityTest, TheLowestQualityKeepsTheShapesOfTheBakedShadows) {
    constexpr int kAlone = 29;
    Transform& base = *MainCityMgr::Instance()->cityRoot->GetTransform().Find("baseNode/city_build_base/land");
    for (const std::string part : {"ground", "ground_low/ground_shaded", "ground_low/ground_sunlit"})
        base.Find(part)->Owner().SetLayer(kAlone);
    View().SetCullingMask(1u << kAlone);
    const auto shown = [&](const std::string& part) { return base.Find(part)->Owner().ActiveInHierarchy(); };
    const auto ground = [&](int level) {
        game.RunScript(fmt::format(
            "LuaHelper.ChangeQuality({0}) GameEvent.OnEvent(Event.QUALITY_CHANGED, {0}) Driver.Frames(2)", level));
        return Screen::ReadPixels();
    };
    const Image middle = ground(1);
    EXPECT_TRUE(shown("ground"));
    EXPECT_FALSE(shown("ground_low"));
    const Image low = ground(0);
    EXPECT_FALSE(shown("ground"));
    ASSERT_TRUE(shown("ground_low"));
    const auto reader = [&](const std::string& part) { return base.Find(part)->GetComponent<MeshRenderer>(); };
    EXPECT_GE(reader("ground_low/ground_shaded")->LightmapIndex(), 0);
    EXPECT_LT(reader("ground_low/ground_sunlit")->LightmapIndex(), 0);
    EXPECT_LT(MeshTriangles(*base.Find("ground_low/ground_shaded")) * 3, MeshTriangles(*base.Find("ground")));
    const size_t lowTriangles =
        MeshTriangles(*base.Find("ground_low/ground_shaded")) + MeshTriangles(*base.Find("ground_low/ground_sunlit"));
    EXPECT_LT(lowTriangles * 3, MeshTriangles(*base.Find("ground")) * 2);
    EXPECT_GT(lowTriangles * 2, MeshTriangles(*base.Find("ground")));
    // The rows come bottom first.
    const size_t lowerHalf = middle.pixels.size() / 2;
    size_t apart = 0;
    for (size_t at = 0; at < lowerHalf; at += 4) {
        int most = 0;
        for (size_t channel = 0; channel < 3; ++channel)
            most = std::max(most, std::abs(int{middle.pixels[at + channel]} - int{low.pixels[at + channel]}));
        apart += most > 24;
    }
    EXPECT_LT(apart, lowerHalf / 4 / 100);
    SavePicture(game, "city-low-ground");
}

// The lowest quality draws one pine in three, and its land reads a lightmap of its own, baked with what it draws: the
// foot of a pine that only the upper qualities draw lies in the sun there (unless a shadow of what stands beside it
// falls on it), in the middle quality's lightmap in the pine's shadow, and the foot of a pine that it draws in shadow.
TEST_F(CityTest, TheLowestQualityShowsNoShadowOfATreeThatItDoesNotDraw) {
    const auto feet = [&](int level) {
        game.RunScript(fmt::format(
            "LuaHelper.ChangeQuality({0}) GameEvent.OnEvent(Event.QUALITY_CHANGED, {0}) Driver.Frames(2)", level));
        std::vector<Vector2> placed;
        for (const DrawMeshInstancingData& batch : MainCityDynamicRender::Instance().Batches())
            for (const Matrix4& place : batch.matrix) placed.emplace_back(place[3].x, place[3].z);
        return placed;
    };
    const std::vector<Vector2> atMiddle = feet(1);
    const std::vector<Vector2> atLow = feet(0);
    std::vector<Vector2> left, kept;
    for (const Vector2& foot : atMiddle) {
        const bool drawn =
            std::ranges::any_of(atLow, [&](const Vector2& low) { return glm::distance(low, foot) < 0.5f; });
        (drawn ? kept : left).push_back(foot);
    }
    ASSERT_GT(left.size(), atLow.size() / 4);

    // The land's lightmap coordinates follow x and z alone, as if it were level.
    Transform& land = *MainCityMgr::Instance()->cityRoot->GetTransform().Find("baseNode/city_build_base/land");
    const auto lightmap = [&](const std::string& part) {
        const Handle<MeshRenderer> reader = land.Find(part)->GetComponent<MeshRenderer>();
        const int index = reader->LightmapIndex();
        EXPECT_GE(index, 0) << part;
        const auto& maps = Lighting::Current().lightmaps;
        return std::pair(index >= 0 && static_cast<size_t>(index) < maps.size()
                             ? std::dynamic_pointer_cast<ImageTexture>(maps[static_cast<size_t>(index)])
                             : nullptr,
                         reader->LightmapScaleOffset());
    };
    const Mesh& ground = *land.Find("ground")->GetComponent<MeshRenderer>()->SharedMesh();
    const std::vector<Vector3>& corners = ground.Data().positions;
    const std::vector<Vector2> uvs = ground.Uv(0);
    ASSERT_EQ(uvs.size(), corners.size());
    const auto [west, east] = std::ranges::minmax_element(corners, {}, [](const Vector3& p) { return p.x; });
    const auto [south, north] = std::ranges::minmax_element(corners, {}, [](const Vector3& p) { return p.z; });
    const auto along = [&](float at, float from, float to, float uvFrom, float uvTo) {
        return uvFrom + (at - from) / (to - from) * (uvTo - uvFrom);
    };
    const auto uvOf = [&](const Vector2& foot) {
        const size_t w = static_cast<size_t>(west - corners.begin()), e = static_cast<size_t>(east - corners.begin());
        const size_t s = static_cast<size_t>(south - corners.begin()), n = static_cast<size_t>(north - corners.begin());
        return Vector2(along(foot.x, west->x, east->x, uvs[w].x, uvs[e].x),
                       along(foot.y, south->z, north->z, uvs[s].y, uvs[n].y));
    };
    // How many of the feet lie in the map's shadow, of how many that it covers; its edges are never in shadow.
    const auto shaded = [&](const std::string& part, const std::vector<Vector2>& spots) {
        const auto [map, scaleOffset] = lightmap(part);
        if (!map) return std::pair(0, 0);
        const Color sun = map->Pixel(0, 0);
        int covered = 0, dark = 0;
        for (const Vector2& foot : spots) {
            const Vector2 uv =
                uvOf(foot) * Vector2(scaleOffset.x, scaleOffset.y) + Vector2(scaleOffset.z, scaleOffset.w);
            const int x = static_cast<int>(uv.x * static_cast<float>(map->Width()));
            const int y = static_cast<int>(uv.y * static_cast<float>(map->Height()));
            if (x < 2 || y < 2 || x >= map->Width() - 2 || y >= map->Height() - 2) continue;
            const Color texel = map->Pixel(x, y);
            ++covered;
            dark += texel.r + texel.g + texel.b < sun.r + sun.g + sun.b - 0.02f;
        }
        return std::pair(dark, covered);
    };
    const auto [leftAtMiddle, leftCovered] = shaded("ground", left);
    ASSERT_GT(leftCovered, 50);
    EXPECT_EQ(leftAtMiddle, leftCovered);
    const auto [leftAtLow, leftCoveredAtLow] = shaded("ground_low/ground_shaded", left);
    EXPECT_EQ(leftCoveredAtLow, leftCovered);
    EXPECT_LT(leftAtLow * 4, leftCovered) << "of the pines that the lowest quality leaves out";
    const auto [keptAtLow, keptCovered] = shaded("ground_low/ground_shaded", kept);
    EXPECT_GT(keptCovered, leftCovered / 4);
    EXPECT_EQ(keptAtLow, keptCovered) << "of what the lowest quality draws";
}

// The lowest quality's houses and trees stand on the faces of its coarser land: no copy floats above them or sinks
// into them by more than a copy is set in (0.2, which hides its foot).
TEST_F(CityTest, TheLowestQualitysHousesAndTreesStandOnItsLand) {
    Transform& land = *MainCityMgr::Instance()->cityRoot->GetTransform().Find("baseNode/city_build_base/land");
    // The heights of the faces of the shown land under a place, in buckets of 10 m.
    const auto surfaces = [&](const std::vector<std::string>& parts) {
        std::map<std::pair<int, int>, std::vector<std::array<Vector3, 3>>> buckets;
        for (const std::string& part : parts) {
            const Transform& at = *land.Find(part);
            const MeshData& data = at.Owner().GetComponent<MeshRenderer>()->SharedMesh()->Data();
            for (size_t corner = 0; corner + 2 < data.indices.size(); corner += 3) {
                std::array<Vector3, 3> face;
                for (size_t k = 0; k < 3; ++k) face[k] = at.TransformPoint(data.positions[data.indices[corner + k]]);
                const auto [west, east] = std::minmax({face[0].x, face[1].x, face[2].x});
                const auto [south, north] = std::minmax({face[0].z, face[1].z, face[2].z});
                for (int x = static_cast<int>(std::floor(west / 10)); x <= static_cast<int>(std::floor(east / 10)); ++x)
                    for (int z = static_cast<int>(std::floor(south / 10));
                         z <= static_cast<int>(std::floor(north / 10)); ++z)
                        buckets[{x, z}].push_back(face);
            }
        }
        return buckets;
    };
    const auto heightsUnder = [](const auto& buckets, float x, float z) {
        std::vector<float> heights;
        const auto found = buckets.find({static_cast<int>(std::floor(x / 10)), static_cast<int>(std::floor(z / 10))});
        if (found == buckets.end()) return heights;
        for (const auto& [a, b, c] : found->second) {
            const float area = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
            if (std::abs(area) < 1e-6f) continue;
            const float wb = ((x - a.x) * (c.z - a.z) - (c.x - a.x) * (z - a.z)) / area;
            const float wc = ((b.x - a.x) * (z - a.z) - (x - a.x) * (b.z - a.z)) / area;
            if (wb >= -1e-4f && wc >= -1e-4f && wb + wc <= 1 + 1e-4f)
                heights.push_back(a.y + wb * (b.y - a.y) + wc * (c.y - a.y));
        }
        return heights;
    };
    game.RunScript("LuaHelper.ChangeQuality(0) GameEvent.OnEvent(Event.QUALITY_CHANGED, 0) Driver.Frames(2)");
    const auto buckets = surfaces({"ground_low/ground_shaded", "ground_low/ground_sunlit"});
    size_t feet = 0, off = 0;
    for (const DrawMeshInstancingData& batch : MainCityDynamicRender::Instance().Batches())
        for (const Matrix4& place : batch.matrix) {
            const std::vector<float> heights = heightsUnder(buckets, place[3].x, place[3].z);
            if (heights.empty()) continue;
            ++feet;
            const float foot = place[3].y + 0.2f;
            off += std::ranges::none_of(heights, [&](float height) { return std::abs(height - foot) < 0.05f; });
        }
    EXPECT_GT(feet, 100u);
    EXPECT_EQ(off, 0u);
}

// The lowest quality has no mirror that draws the sky first, so there the sky writes its depth: once the camera stands
// still, the sky's triangles that the land hides wherever they would draw are left out, and the picture stays as it
// was. Above it the sky writes no depth, for the mirror's sake, and sends every triangle.
TEST_F(CityTest, AtTheLowestQualityTheSkySendsOnlyWhatTheLandLeavesOpen) {
    constexpr int kAlone = 29;
    Transform& base = *MainCityMgr::Instance()->cityRoot->GetTransform().Find("baseNode/city_build_base");
    Transform& sky = *base.Find("sky");
    for (const std::string part :
         {"sky", "land/ground", "land/ground_low/ground_shaded", "land/ground_low/ground_sunlit"})
        base.Find(part)->Owner().SetLayer(kAlone);
    View().SetCullingMask(1u << kAlone);
    const auto sent = [&](bool withSky) {
        sky.Owner().SetActive(withSky);
        // Enough frames that at Low the land is copied from its kept picture either way, and only the sky is sent.
        game.GetPilot().Frames(5);
        return static_cast<long>(Graphics::LastFrame().triangles);
    };
    const auto skySends = [&](int level) {
        game.RunScript(
            fmt::format("LuaHelper.ChangeQuality({0}) GameEvent.OnEvent(Event.QUALITY_CHANGED, {0})", level));
        const long withSky = sent(true);
        return withSky - sent(false);
    };
    const long whole = static_cast<long>(MeshTriangles(sky));
    EXPECT_EQ(skySends(1), whole);
    const long low = skySends(0);
    EXPECT_GT(low, 0);
    EXPECT_LT(low * 2, whole);

    sky.Owner().SetActive(true);
    game.GetPilot().Frames(3);
    const Image cut = Screen::ReadPixels();
    Gpu::SeenTriangles::SetEnabled(false);
    game.GetPilot().Frames(1);
    const Image all = Screen::ReadPixels();
    Gpu::SeenTriangles::SetEnabled(true);
    EXPECT_TRUE(cut.pixels == all.pixels);
}

/// Two cameras that see what a scene's camera sees, each into a picture of the screen's size and of the camera's
/// samples, rendered one after the other in the same frame: one sends only what showed, frame after frame as the
/// scene's camera does, the other every triangle.
class Twins {
public:
    /// Renders both as the camera stands now; the rows of the screen where their pictures differ.
    std::vector<int> RowsApart(const Camera& view) {
        const int samples = std::max(Lighting::Current().antiAliasing, 1);
        if (!m_cut || !m_target[0] || m_target[0]->Description().samples != samples) Make(samples);
        for (const Handle<Camera>& twin : {m_cut, m_whole}) {
            twin->SetViewMatrix(view.ViewMatrix());
            twin->SetProjectionMatrix(view.ProjectionMatrix());
            twin->SetCullingMask(view.CullingMask());
            twin->SetClearMode(view.GetClearMode());
            twin->SetBackgroundColor(view.BackgroundColor());
            twin->SetSky(view.Sky());
            twin->SetSortsByOrderFirst(view.SortsByOrderFirst());
            twin->SetSortsOpaqueByDistance(view.SortsOpaqueByDistance());
        }
        m_cut->Render();
        Gpu::SeenTriangles::SetEnabled(false);
        m_whole->Render();
        Gpu::SeenTriangles::SetEnabled(true);
        const Image cut = m_target[0]->ReadPixels();
        const Image whole = m_target[1]->ReadPixels();
        std::vector<int> rows;
        const size_t row = static_cast<size_t>(cut.width) * 4;
        for (int y = 0; y < cut.height; ++y) {
            const auto at = static_cast<ptrdiff_t>(static_cast<size_t>(y) * row);
            if (!std::equal(cut.pixels.begin() + at, cut.pixels.begin() + at + static_cast<ptrdiff_t>(row),
                            whole.pixels.begin() + at))
                rows.push_back(y);
        }
        return rows;
    }
    /// Whether the twin that sends only what showed took a picture of it or sent what it saw then.
    bool Cuts() const { return Gpu::SeenTriangles::Of(*m_cut).HasPicture(); }

private:
    void Make(int samples) {
        for (int twin = 0; twin < 2; ++twin) {
            m_target[twin] = RenderTexture::Create(
                {.width = Screen::Width(), .height = Screen::Height(), .depthBits = 24, .samples = samples});
            Handle<Camera>& camera = twin == 0 ? m_cut : m_whole;
            if (!camera) {
                camera = SceneObject::Create("Twin")->AddComponent<Camera>();
                camera->SetEnabled(false);
            }
            camera->SetTargetTexture(m_target[twin]);
        }
    }

    Handle<Camera> m_cut, m_whole;
    std::array<std::shared_ptr<RenderTexture>, 2> m_target;
};

// What a still camera leaves out never shows: the city at every quality and the world map look the same with every
// triangle sent, in each of the first frames after they are entered and after the quality changes, while what the
// camera saw is kept from frame to frame.
TEST_F(CityTest, EveryQualityAndTheWorldMapLookTheSameWithEveryTriangleSent) {
    const auto check = [&](const std::string& what, int frames) {
        Twins twins;
        int cutFrames = 0;
        for (int frame = 0; frame < frames; ++frame) {
            game.GetPilot().Frames(1);
            const Handle<Camera> view = CameraController::Instance().mainCamera();
            ASSERT_TRUE(view);
            const std::vector<int> rows = twins.RowsApart(*view);
            EXPECT_TRUE(rows.empty()) << what << ", frame " << frame << ": " << rows.size() << " rows apart, from "
                                      << rows.front() << " to " << rows.back();
            cutFrames += twins.Cuts();
        }
        EXPECT_GT(cutFrames, frames / 2) << what;
    };
    check("the city as entered", 24);
    for (const int level : {0, 1, 2, 3, 1}) {
        game.RunScript(
            fmt::format("LuaHelper.ChangeQuality({0}) GameEvent.OnEvent(Event.QUALITY_CHANGED, {0})", level));
        check(fmt::format("the city at quality {}", level), 8);
    }
    game.Visit("world");
    check("the world map", 16);
}

// The land lies behind all that stands on it, so it comes last of what is solid: then the depth of the walls, houses
// and trees already drawn keeps the land from shading the pixels that they hide. So too the far wood comes after the
// town in front of it, and the river, which lies below the land, after the land.
TEST_F(CityTest, TheLandIsDrawnAfterEverythingSolidThatStandsOnIt) {
    Transform& root = MainCityMgr::Instance()->cityRoot->GetTransform();
    const auto queueOf = [&](const std::string& path) {
        return root.Find(path)->Owner().GetComponentsInChildren<MeshRenderer>(true).front()->SharedMaterial()->Queue();
    };
    const auto land = root.Find("baseNode/city_build_base/land/ground")->Owner().GetComponent<MeshRenderer>();
    const int last = land->SharedMaterial()->Queue();
    // The lowest quality's land comes in two parts.
    EXPECT_EQ(queueOf("baseNode/city_build_base/land/ground_low/ground_shaded"), last);
    EXPECT_EQ(queueOf("baseNode/city_build_base/land/ground_low/ground_sunlit"), last);
    const int wood = queueOf("baseNode/forest/dense");
    EXPECT_LT(wood, last);
    const int river = queueOf("baseNode/city_build_base/river");
    EXPECT_GT(river, last);
    EXPECT_LE(river, RenderQueue::kLastOpaque);
    const auto before = [&](const std::shared_ptr<Material>& material, const std::string& what) {
        if (!material || material->Queue() > RenderQueue::kLastOpaque) return;
        EXPECT_LT(material->Queue(), wood) << what;
    };
    for (const int level : {0, 1, 2}) {
        game.RunScript(
            fmt::format("LuaHelper.ChangeQuality({0}) GameEvent.OnEvent(Event.QUALITY_CHANGED, {0})", level));
        for (const Handle<MeshRenderer>& renderer : root.Owner().GetComponentsInChildren<MeshRenderer>(false)) {
            // The sky lies behind the land, and comes after it to fill only what the land leaves open.
            const std::string& name = renderer->Owner().Name();
            if (name.starts_with("ground") || name == "sky" || name == "river" || name.starts_with("forest_")) continue;
            for (const auto& material : renderer->SharedMaterials()) before(material, name);
        }
        for (const DrawMeshInstancingData& batch : MainCityDynamicRender::Instance().Batches())
            if (!batch.matrix.empty()) before(batch.mat, "scenery");
    }
}

// The lowest quality's thin woods cost the driver more in draws than in triangles: its pines, near and far, are one
// kind. Its far wood is no draw at all, but the colour that the wood gives the far hills, which the land takes there.
TEST_F(CityTest, TheLowestQualityDrawsItsThinWoodsInFewDraws) {
    const auto kinds = [] {
        size_t drawn = 0;
        for (const DrawMeshInstancingData& batch : MainCityDynamicRender::Instance().Batches())
            drawn += batch.mesh && !batch.matrix.empty();
        return drawn;
    };
    const size_t kindsAtMiddle = kinds();
    game.RunScript("LuaHelper.ChangeQuality(0) GameEvent.OnEvent(Event.QUALITY_CHANGED, 0) Driver.Frames(2)");
    EXPECT_LT(kinds(), kindsAtMiddle);

    Transform& base = *MainCityMgr::Instance()->cityRoot->GetTransform().Find("baseNode");
    ASSERT_TRUE(base.Find("forest/sparse")->Owner().ActiveSelf());
    EXPECT_TRUE(base.Find("forest/sparse")->Owner().GetComponentsInChildren<MeshRenderer>(true).empty());

    // The mean colour of the faces whose centres lie where the dense wood stands, as seen from above.
    Bounds wood = base.Find("forest/dense")->Child(0)->Owner().GetComponent<Renderer>()->WorldBounds();
    for (const Handle<Transform>& grove : base.Find("forest/dense")->Children())
        wood.Encapsulate(grove->Owner().GetComponent<Renderer>()->WorldBounds());
    const auto colourUnderWood = [&](const std::string& path) {
        const Transform& part = *base.Find(path);
        const MeshData& data = part.Owner().GetComponent<MeshRenderer>()->SharedMesh()->Data();
        Vector3 sum(0);
        int faces = 0;
        for (size_t corner = 0; corner + 2 < data.indices.size(); corner += 3) {
            Vector3 centre(0);
            Vector3 colour(0);
            for (size_t k = 0; k < 3; ++k) {
                const uint32_t index = data.indices[corner + k];
                centre += part.TransformPoint(data.positions[index]) / 3.0f;
                const Color& c = data.colors[index];
                colour += Vector3(c.r, c.g, c.b) / 3.0f;
            }
            const Vector3 low = wood.Min() + Vector3(30, 0, 30);
            const Vector3 high = wood.Max() - Vector3(30, 0, 30);
            if (centre.x < low.x || centre.x > high.x || centre.z < low.z || centre.z > high.z) continue;
            sum += colour;
            ++faces;
        }
        EXPECT_GT(faces, 10) << path;
        return sum / static_cast<float>(std::max(faces, 1));
    };
    const MeshData& pine =
        base.Find("forest/dense")->Child(0)->Owner().GetComponent<MeshRenderer>()->SharedMesh()->Data();
    const Vector3 green(pine.colors[0].r, pine.colors[0].g, pine.colors[0].b);
    const Vector3 bare = colourUnderWood("city_build_base/land/ground");
    const Vector3 wooded = colourUnderWood("city_build_base/land/ground_low/ground_sunlit");
    EXPECT_LT(glm::length(wooded - green), 0.85f * glm::length(bare - green));
}

// Above Middle the baked shadows go, and the sun's must fall on the town in their place, not on all of it.
TEST_F(CityTest, TheUpperQualitiesCastTheSunsShadowsOnTheTown) {
    for (const int level : {3, 2}) {
        game.RunScript(
            fmt::format("LuaHelper.ChangeQuality({0}) GameEvent.OnEvent(Event.QUALITY_CHANGED, {0})", level));
        EXPECT_FALSE(MainCityMgr::Instance()->cityRoot->GetTransform().Find("shadowNode")->Owner().ActiveSelf());
        const double share = ShareInRealTimeShadow();
        EXPECT_GT(share, 0.005) << "at level " << level;
        EXPECT_LT(share, 0.3) << "at level " << level;
    }
}

// The river's reflection looks up over the far wood: the wood's meshes lie below its view, and so are not drawn into
// it, while the town beside the water is.
TEST_F(CityTest, TheRiversReflectionLeavesOutTheFarWood) {
    game.RunScript("LuaHelper.ChangeQuality(2) GameEvent.OnEvent(Event.QUALITY_CHANGED, 2) Driver.Frames(2)");
    Transform& base = *MainCityMgr::Instance()->cityRoot->GetTransform().Find("baseNode");
    const Handle<BakeMirror> mirror = base.Find("city_build_base/river")->Owner().GetComponent<BakeMirror>();
    ASSERT_TRUE(mirror && mirror->ReflectionCamera());
    const Camera& reflection = *mirror->ReflectionCamera();
    const Frustum seen = Frustum::FromMatrix(reflection.ProjectionMatrix() * reflection.ViewMatrix());
    const auto isSeen = [&](Transform& part) {
        return seen.Intersects(part.Owner().GetComponent<Renderer>()->WorldBounds());
    };

    EXPECT_TRUE(isSeen(*base.Find("city_build_base/innerbuilded/ramparts")));
    const Transform& wood = *base.Find("forest/dense");
    ASSERT_GT(wood.ChildCount(), 0);
    for (int index = 0; index < wood.ChildCount(); ++index)
        EXPECT_FALSE(isSeen(*wood.Child(index))) << wood.Child(index)->Owner().Name();
}

// The river's mirror draws only the part of the screen that the water can cover, so the water keeps between its
// banks: it takes in every place where the land dips below it, and not much more.
TEST_F(CityTest, TheRiverLiesBetweenItsBanks) {
    Transform& base = *MainCityMgr::Instance()->cityRoot->GetTransform().Find("baseNode/city_build_base");
    const auto trianglesOf = [](Transform& part) {
        const MeshRenderer& renderer = *part.Owner().GetComponent<MeshRenderer>();
        const MeshData& data = renderer.SharedMesh()->Data();
        std::vector<Vector3> corners;
        for (const uint32_t index : data.indices) corners.push_back(part.TransformPoint(data.positions[index]));
        return corners;
    };
    const std::vector<Vector3> water = trianglesOf(*base.Find("river"));
    const std::vector<Vector3> land = trianglesOf(*base.Find("land/ground"));
    ASSERT_FALSE(water.empty());
    const float level = water.front().y;
    const auto across = [](Vector3 a, Vector3 b, Vector3 c) {
        return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
    };
    float area = 0;
    for (size_t first = 0; first < water.size(); first += 3)
        area += std::abs(across(water[first], water[first + 1], water[first + 2])) / 2;
    EXPECT_LT(area, 60 * 1400 / 2) << "a river some 60 m wide under the land on both sides";
    int under = 0;
    for (const Vector3& point : land) {
        if (point.y > level - 0.05f || std::abs(point.z - 65) > 690) continue;
        ++under;
        bool covered = false;
        for (size_t first = 0; first < water.size() && !covered; first += 3) {
            const float ab = across(water[first], water[first + 1], point);
            const float bc = across(water[first + 1], water[first + 2], point);
            const float ca = across(water[first + 2], water[first], point);
            covered = (ab <= 0 && bc <= 0 && ca <= 0) || (ab >= 0 && bc >= 0 && ca >= 0);
        }
        EXPECT_TRUE(covered) << point.x << ", " << point.z;
    }
    EXPECT_GT(under, 0) << "the river bed";
}

TEST_F(CityTest, WithoutInstancingTheStandByModelTakesTheSceneryPlace) {
    Device::Overrides().supportsInstancing = false;
    game.Visit("world");
    game.Visit("city");
    game.GetPilot().Frames(5);
    Transform& base = *MainCityMgr::Instance()->cityRoot->GetTransform().Find("baseNode");
    EXPECT_TRUE(base.Find("noinstancemodel"));
    EXPECT_FALSE(base.Find("base"));
    EXPECT_TRUE(MainCityDynamicRender::Instance().Batches().empty());
    for (const Handle<Transform>& mover : base.Find("movers")->Children()) {
        if (mover->Name().starts_with("boat_move_")) {
            EXPECT_FALSE(mover->Owner().ActiveSelf()) << mover->Name();
        }
    }
    SavePicture(game, "city-stand-by");
    // The buildings' materials follow the device too.
    const auto keepLook = [] { return Part("keep/HM").GetComponent<Renderer>()->SharedMaterial(); };
    EXPECT_FALSE(keepLook()->InstancingEnabled());

    Device::Overrides().supportsInstancing.reset();
    game.Visit("world");
    game.Visit("city");
    EXPECT_FALSE(base.Find("noinstancemodel"));
    EXPECT_FALSE(MainCityDynamicRender::Instance().Batches().empty());
    EXPECT_TRUE(keepLook()->InstancingEnabled());
}

TEST_F(CityTest, ASceneLaidOverTheCityHidesItAndShowingItAgainKeepsItsBuildings) {
    game.RunScript(R"(
        counts = {}
        for _, id in ipairs { 10, 12, 13, 44, 45 } do
            counts[id] = 0
            -- The scene events name their scene first: only the city's count.
            GameEvent.On(id, function(type) if id > 13 or type == 1 then counts[id] = counts[id] + 1 end end)
        end
        keep = City.buildings.keep.object
        LuaHelper.SwitchScene(5, 1)
        Driver.Until(function() return counts[12] == 1 and Driver.IsInGame() end, "the city hidden")
        -- Hidden, it is still there to take what the scripts give it.
        local hud = Engine.SceneObject.New("hud", nil)
        LuaHelper.SetHudToCityChild(hud.transform)
        assert(hud.transform.parent and hud.transform.parent.name == "CityBuildHUDRoot")
        LuaHelper.SwitchScene(1, 0)
        Driver.Until(function() return counts[13] == 1 end, "the city shown")
        Driver.Frames(5)
        assert(counts[10] == 0 and counts[44] == 1 and counts[45] == 0, counts[10] .. counts[44] .. counts[45])
        assert(City.buildings.keep.object == keep))");
    EXPECT_TRUE(MainCityMgr::IsCurrentScene());
    EXPECT_FALSE(MainCityDynamicRender::Instance().Batches().empty());
}

// The smithy by the barracks rings its anvil and the drill on the parade ground marches, each now and then, from
// where it is done, in the city and in the city laid over the map. Taken away from over the map, the city gives its
// banks back before its buildings go at the end of the frame: their emitters then stop sounds that the banks took with
// them, and that is no failure. Each stop logged an error.
TEST_F(CityTest, TheSmithyAndTheDrillAreHeardAndTheCityLeavesThemQuietly) {
    const auto heard = [](const char* event, int times) {
        return [event, times, played = 0, playing = 0]() mutable {
            const int now = Melvane::Sound().PlayingCount(event);
            played += now > playing;
            playing = now;
            return played >= times;
        };
    };
    const auto silent = [] {
        return Melvane::Sound().PlayingCount("Building_Anvil") + Melvane::Sound().PlayingCount("Soldier_Drill") == 0;
    };
    const auto leave = [&](const char* how, const char* scene) {
        // Between two periods, when a stop finds nothing of theirs playing.
        game.WaitFor("both silent", silent, 30);
        game.RunScript(fmt::format(R"(
            {}
            Driver.Until(function() return Driver.IsInGame() and Scenes.current.name == "{}" end, "{}")
            Driver.Frames(10))",
                                   how, scene, scene));
        EXPECT_TRUE(silent());
    };
    game.WaitFor("the anvil twice", heard("Building_Anvil", 2), 60);
    game.WaitFor("the drill twice", heard("Soldier_Drill", 2), 90);
    leave(R"(Scenes.Go("world"))", "world");
    game.RunScript(R"(
        LuaHelper.SwitchScene(1, 1)
        Driver.Until(function() return Driver.IsInGame() and Scenes.current.name == "city" end, "the city over the map"))");
    game.WaitFor("the anvil over the map", heard("Building_Anvil", 1), 60);
    game.WaitFor("the drill over the map", heard("Soldier_Drill", 1), 90);
    leave("LuaHelper.UnloadCurScene()", "world");
}

// The player's camera stays where he left it under a scene laid over the city: shown again, the city looks there, as
// after leaving it, and not at the pose of the last leave or the first visit.
TEST_F(CityTest, ACityShownAgainAfterAShowLooksWhereThePlayerLeftIt) {
    Transform& camera = CameraController::Instance().TouchCamera->GetTransform();
    camera.SetPosition(camera.Position() + Vector3(0, 0, -8));
    game.GetPilot().Frames(30);
    const Vector3 position = camera.Position();
    for (const char* back : {"LuaHelper.SwitchScene(1, 0)", "LuaHelper.UnloadCurScene()"}) {
        SCOPED_TRACE(back);
        game.RunScript(fmt::format(R"(
            LuaHelper.SwitchScene(5, 1)
            Driver.Until(function() return Driver.IsInGame() and Scenes.current.type == 5 end, "the show")
            Driver.Frames(10)
            {}
            Driver.Until(function() return Driver.IsInGame() and Scenes.current.type == 1 end, "the city")
            Driver.Frames(30))",
                                   back));
        EXPECT_LT(glm::distance(camera.Position(), position), 0.01f);
    }
}

// The city grades the main camera's picture at High; a scene laid over it is not graded as the city, as one that the
// city left for is not, and the city shown again is graded again.
TEST_F(CityTest, TheCitysGradingStaysWithTheCityWhenAnotherSceneLiesOverIt) {
    DeviceQuality::Instance().ChangeQuality(QualityEnum::High);
    game.GetPilot().Frames(2);
    const Handle<AfterEffectControl> grading = View().Owner().GetComponent<AfterEffectControl>();
    ASSERT_TRUE(grading && grading->Enabled());
    game.RunScript(R"(
        LuaHelper.SwitchScene(4, 1)
        Driver.Until(function() return Driver.IsInGame() and Scenes.current.type == 4 end, "the battle")
        Driver.Frames(10))");
    EXPECT_FALSE(grading->Enabled());
    game.RunScript(R"(
        LuaHelper.UnloadCurScene()
        Driver.Until(function() return Driver.IsInGame() and Scenes.current.type == 1 end, "the city")
        Driver.Frames(10))");
    EXPECT_TRUE(grading->Enabled());
}

// A script whose handler of the city's scene init (44) fails as the city shows again has its error reported, and the
// city shows whole all the same: counted as entered, its soldiers out and its camera the player's.
TEST_F(CityTest, ACityShownAgainWhoseInitAScriptFailsToHearShowsWhole) {
    game.RunScript(R"(
        shown = 0
        GameEvent.On(13, function(type) if type == 1 then shown = shown + 1 end end)
        LuaHelper.SwitchScene(5, 1)
        Driver.Until(function() return Driver.IsInGame() end, "the show")
        Driver.Frames(5)
        GameEvent.On(44, function() error('the handler fails') end)
        LuaHelper.SwitchScene(1, 0)
        Driver.Frames(60))");
    EXPECT_NE(game.TakeProblems().find("the handler fails"), std::string::npos);
    game.RunScript("assert(shown == 1, shown)");
    EXPECT_TRUE(MainCityMgr::IsCurrentScene());
    EXPECT_FALSE(MainCityMgr::Instance()->isLoading);
    EXPECT_TRUE(CameraController::Instance().InputController->IsActiveAndEnabled());
}

// So does a city entered while the scripts' question whether to play the first timeline fails: the player gets the
// camera as without the timeline.
TEST_F(CityTest, ACityEnteredWhileTheScriptsFailToSayWhetherToPlayItsFirstTimelineGivesTheCamera) {
    game.Visit("world");
    game.RunScript(R"(
        GuideManager.GetPlayFirstTimeLine = function() error('the question fails') end
        LuaHelper.SwitchScene(1, 0)
        Driver.Frames(120))");
    EXPECT_NE(game.TakeProblems().find("the question fails"), std::string::npos);
    EXPECT_TRUE(MainCityMgr::IsCurrentScene());
    EXPECT_FALSE(MainCityMgr::Instance()->isLoading);
    EXPECT_TRUE(CameraController::Instance().InputController->IsActiveAndEnabled());
    EXPECT_TRUE(CameraController::Instance().TouchCamera->IsActiveAndEnabled());
}

// And so does one whose zoom's end (26), told as the loading window goes, a script fails to hear: the window goes all
// the same, rather than stay over the city for good.
TEST_F(CityTest, ACityWhoseZoomsEndAScriptFailsToHearStillLetsTheLoadingWindowGo) {
    game.Visit("world");
    game.RunScript(R"(
        failing = true
        GameEvent.On(26, function() if failing then failing = nil error('the handler fails') end end)
        LuaHelper.SwitchScene(1, 0)
        Driver.Frames(120))");
    EXPECT_NE(game.TakeProblems().find("the handler fails"), std::string::npos);
    EXPECT_TRUE(MainCityMgr::IsCurrentScene());
    EXPECT_FALSE(MainCityMgr::Instance()->isLoading);
    EXPECT_NO_THROW(game.RunScript("assert(Driver.IsInGame(), 'the loading window stays')"));
    EXPECT_TRUE(CameraController::Instance().TouchCamera->IsActiveAndEnabled());
}

TEST_F(CityTest, ATappedBuildingGlowsAloneAndItsPlateFollowsADrag) {
    const Handle<Renderer> keep = Part("keep/HM").GetComponent<Renderer>();
    const auto own = keep->SharedMaterial();
    Tap("keep");
    EXPECT_EQ(keep->SharedMaterial()->GetFloat("_GlowIntensity"), 3);
    EXPECT_EQ(own->GetFloat("_GlowIntensity"), 0);

    Tap("farm2");
    EXPECT_EQ(keep->SharedMaterial(), own);
    const auto& farms = MainCityMgr::Instance()->OuterBuildingBatches().at(0);
    EXPECT_EQ(farms.props.value().GetFloatArray("_GlowIntensity"), (std::vector<float>{0, 5, 0, 0}));
    SavePicture(game, "city-selected");

    game.RunScript(R"(
        local plate = City.selected.plate
        local before = plate.y
        Driver.Drag(480, 260, 480, 200, 4)
        Driver.Frames(4)
        assert(plate.y > before + 10, plate.y - before))");
}

// Close up, the tapped keep fills the screen: its glow brightens it and still shows its walls, also where the top
// quality's bloom spreads over the whole of them, rather than washing them out to white. Untapped, its walls keep at
// the top quality the stone that High shows: only what is brighter than the bloom's threshold glows, where all that was
// a little darker glowed too and the tower paled to cream. Tapped, they keep near what High shows too: the sun's shafts
// rise from the misty air, not from walls up close, which took the glow into the shafts and the bloom and went white.
TEST_F(CityTest, ATappedKeepUpCloseGlowsWithoutWashingOut) {
    const auto keepOnScreen = [] {
        const Vector3 anchor = Part("keep/appoint/anchor").Position();
        return Vector2(View().WorldToScreenPoint(anchor));
    };
    game.GetPilot().Wheel(keepOnScreen(), 3);
    game.GetPilot().Frames(40);
    ASSERT_NEAR(CameraController::Instance().TouchCamera->ZoomProgress(), 0, 0.02);
    // The mean brightness of the screen, and the share of it that reads white.
    const auto look = [] {
        const Image picture = Screen::ReadPixels();
        double sum = 0, white = 0;
        for (size_t at = 0; at < picture.pixels.size(); at += 4) {
            const auto* pixel = &picture.pixels[at];
            sum += pixel[0] + pixel[1] + pixel[2];
            white += std::min({pixel[0], pixel[1], pixel[2]}) >= 235;
        }
        const double count = static_cast<double>(picture.pixels.size() / 4);
        return std::pair(sum / count / 3, white / count);
    };
    double plainAtHigh = 0, litAtHigh = 0;
    for (const int quality : {1, 2, 3}) {
        game.RunScript(
            fmt::format("LuaHelper.ChangeQuality({0}) GameEvent.OnEvent(Event.QUALITY_CHANGED, {0})", quality));
        game.GetPilot().Frames(10);
        const auto [plain, plainWhite] = look();
        if (quality == 2) plainAtHigh = plain;
        if (quality == 3) {
            EXPECT_LT(plain, plainAtHigh + 6) << "from " << plainAtHigh;
        }
        Tap("keep");
        const auto [lit, litWhite] = look();
        EXPECT_GT(lit, plain + 8) << "at " << quality;
        EXPECT_LT(litWhite, plainWhite + 0.03) << "at " << quality << ", from " << plainWhite;
        if (quality == 2) litAtHigh = lit;
        if (quality == 3) {
            EXPECT_LT(lit, litAtHigh + 6) << "from " << litAtHigh;
        }
        game.GetPilot().Tap({40, 40});
        game.GetPilot().Frames(12);
    }
}

// A building let go that was not lit, or whose fade has ended, has nothing to fade: its own materials, which it shares
// with others, don't flare up and fade with it, and it keeps them.
TEST_F(CityTest, ABuildingLetGoThatDoesNotGlowLeavesItsOwnMaterialsAlone) {
    const Handle<Renderer> keep = Part("keep/HM").GetComponent<Renderer>();
    const auto own = keep->SharedMaterial();
    for (const char* letGo : {"LuaHelper.HightLightBuild(keep, false, 1)",
                              "LuaHelper.HightLightBuild(keep, true, 0.1) Driver.Frames(4) "
                              "LuaHelper.HightLightBuild(keep, false, 0.1) Driver.Frames(10) "
                              "LuaHelper.HightLightBuild(keep, false, 1)"}) {
        game.RunScript(fmt::format("local keep = City.buildings.keep.object {} Driver.Frames(5)", letGo));
        EXPECT_EQ(keep->SharedMaterial(), own) << letGo;
        EXPECT_EQ(own->GetFloat("_GlowIntensity"), 0) << letGo;
        game.GetPilot().Frames(40);
        EXPECT_EQ(own->GetFloat("_GlowIntensity"), 0) << letGo;
    }
    // So is a farm, whose glow is its instance's in the farms' batch.
    const auto glows = [] {
        const auto& farms = MainCityMgr::Instance()->OuterBuildingBatches().at(0);
        return farms.props ? farms.props->GetFloatArray("_GlowIntensity") : std::vector<float>(farms.matrix.size());
    };
    for (const char* letGo : {"LuaHelper.HightLightBuild(farm, false, 1)",
                              "LuaHelper.HightLightBuild(farm, true, 0.1) Driver.Frames(4) "
                              "LuaHelper.HightLightBuild(farm, false, 0.1) Driver.Frames(10) "
                              "LuaHelper.HightLightBuild(farm, false, 1)"}) {
        game.RunScript(fmt::format("local farm = City.buildings.farm2.object {} Driver.Frames(5)", letGo));
        EXPECT_EQ(glows(), std::vector<float>(4)) << letGo;
    }
}

// A building let go and picked again before its glow has faded glows on: the end of the fade gives a building its own
// materials back only while it is still let go, and a building lit again keeps the one glowing copy of each material.
TEST_F(CityTest, ABuildingPickedAgainWhileItsGlowFadesGlowsOn) {
    const Handle<Renderer> keep = Part("keep/HM").GetComponent<Renderer>();
    const auto own = keep->SharedMaterial();
    Tap("keep");
    const auto glowing = keep->SharedMaterial();
    ASSERT_NE(glowing, own);
    for (const char* again :
         {"City.Select(nil) City.Select(keep)", "City.Select(nil) Driver.Frames(3) City.Select(keep)"}) {
        game.RunScript(std::string("local keep = City.selected ") + again);
        game.GetPilot().Frames(20);
        EXPECT_TRUE(keep->SharedMaterial() == glowing) << again;
        EXPECT_EQ(keep->SharedMaterial()->GetFloat("_GlowIntensity"), 3) << again;
    }
    Tap("farm2");
    EXPECT_EQ(keep->SharedMaterial(), own);
}

// What a building is given between two glows, as a texture of its own, is what the second glow gives back when it
// fades, not what the building had before the first.
TEST_F(CityTest, ABuildingGivenATextureBetweenTwoGlowsKeepsIt) {
    const Handle<Renderer> keep = Part("keep/HM").GetComponent<Renderer>();
    const auto pickAndLetGo = [&] {
        game.RunScript("City.Select(City.buildings.keep) Driver.Frames(15) City.Select(nil) Driver.Frames(20)");
    };
    pickAndLetGo();
    game.RunScript(
        "LuaHelper.SetMaterialTexture(City.buildings.keep.object, 'Art/Badge/pattern_star') Driver.Frames(5)");
    const auto given = keep->SharedMaterial();
    ASSERT_EQ(given->MainTexture()->Name(), "pattern_star");
    pickAndLetGo();
    EXPECT_EQ(keep->SharedMaterial(), given);
}

// A building that the scripts make breathe, or give a texture of its own, while it glows takes a copy of its glowing
// material: let go, that copy fades with the glow and stays, and the building no longer glows for good.
TEST_F(CityTest, ABuildingGivenAMaterialOfItsOwnWhileItGlowsStopsGlowingWhenLetGo) {
    const Handle<Renderer> keep = Part("keep/HM").GetComponent<Renderer>();
    const auto own = keep->SharedMaterial();
    for (const char* given : {"breathing = BreathingColorManager.Instance:AddTarget(keep)",
                              "LuaHelper.SetMaterialTexture(keep, 'Art/Badge/pattern_star')"}) {
        game.RunScript(fmt::format(R"(
            local keep = City.buildings.keep.object
            LuaHelper.HightLightBuild(keep, true, 0.2)
            Driver.Frames(15)
            {}
            Driver.Frames(5)
            LuaHelper.HightLightBuild(keep, false, 0.2)
            Driver.Frames(20))",
                                   given));
        ASSERT_NE(keep->SharedMaterial(), own) << given;
        EXPECT_EQ(keep->SharedMaterial()->GetFloat("_GlowIntensity"), 0) << given;
        EXPECT_EQ(own->GetFloat("_GlowIntensity"), 0) << given;
        // Picked and let go again, it glows and fades as any building does.
        game.RunScript("City.Select(City.buildings.keep) Driver.Frames(15) City.Select(nil) Driver.Frames(20)");
        EXPECT_EQ(keep->SharedMaterial()->GetFloat("_GlowIntensity"), 0) << given;
        game.RunScript("BreathingColorManager.Instance:Clear()");
    }
    EXPECT_EQ(keep->SharedMaterial()->MainTexture()->Name(), "pattern_star");
}

// A level chosen while a building glows may hide the variant that was lit, as Low hides the keep's "HM" and High its
// "L". Let go then, the hidden variant fades too, and shows its own materials when a level shows it again, rather
// than glowing for good.
TEST_F(CityTest, AVariantThatTheQualityHidWhileItGlowedGlowsNoMoreOnceShownAgain) {
    const std::pair<int, const char*> cases[] = {{2, "keep/HM"}, {0, "keep/L"}};
    for (const auto& [lit, variant] : cases) {
        const Handle<Renderer> renderer = Part(variant).GetComponent<Renderer>();
        const auto own = renderer->SharedMaterial();
        game.RunScript(fmt::format(R"(
            local function Level(level)
                LuaHelper.ChangeQuality(level)
                GameEvent.OnEvent(Event.QUALITY_CHANGED, level)
                Driver.Frames(3)
            end
            Level({0})
            City.Select(City.buildings.keep)
            Driver.Frames(15)
            Level({1})
            City.Select(nil)
            Driver.Frames(20)
            Level({0}))",
                                   lit, 2 - lit));
        ASSERT_TRUE(Part(variant).Owner().ActiveInHierarchy()) << variant;
        EXPECT_EQ(renderer->SharedMaterial(), own) << variant;
        EXPECT_EQ(renderer->SharedMaterial()->GetFloat("_GlowIntensity"), 0) << variant;
    }
}

// Farms that the scripts add or take away while one is picked build the farms' batch again: the picked farm glows on
// in its new place there, and no other farm takes its glow, whether its glow was still rising or had risen.
TEST_F(CityTest, APickedFarmGlowsOnWhenAnotherFarmComesOrGoes) {
    const auto glows = [] {
        const DrawMeshInstancingData& farms = MainCityMgr::Instance()->OuterBuildingBatches().at(0);
        return farms.props ? farms.props->GetFloatArray("_GlowIntensity") : std::vector<float>(farms.matrix.size());
    };
    game.RunScript(
        "LuaHelper.HightLightBuild(City.buildings.farm3.object, true, 0.3) Driver.Frames(2) "
        "LuaHelper.RemoveOuterBuild(1, 1) Driver.Frames(20)");
    EXPECT_EQ(glows(), (std::vector<float>{0, 5, 0}));
    game.RunScript("LuaHelper.AddOuterBuildToCityChild(City.buildings.farm1.object.transform, 1, 1) Driver.Frames(2)");
    EXPECT_EQ(glows(), (std::vector<float>{0, 5, 0, 0}));
    game.RunScript("LuaHelper.RemoveOuterBuild(1, 3) Driver.Frames(2)");
    EXPECT_EQ(glows(), (std::vector<float>{0, 0, 0}));
}

// A plot holds one building: a farm placed again on its plot under another resource is drawn once, in the batch of that
// resource, and back under its own in the farms' batch again; one placed on a second plot leaves its first; a farm the
// scripts destroy without taking it off its plot is no longer drawn. Taking a resource off a plot that now holds
// another's building leaves that building standing.
TEST_F(CityTest, EachPlotDrawsTheOneBuildingThatStandsOnIt) {
    ASSERT_EQ(OuterBatchSizes(), (std::vector<size_t>{4}));
    const std::pair<const char*, std::vector<size_t>> cases[] = {
        {"LuaHelper.AddOuterBuildToCityChild(City.buildings.farm1.object.transform, 2, 1)", {3, 1}},
        {"LuaHelper.AddOuterBuildToCityChild(City.buildings.farm1.object.transform, 1, 1)", {4}},
        {"LuaHelper.AddOuterBuildToCityChild(City.buildings.farm1.object.transform, 1, 9)", {4}},
        {"LuaHelper.AddOuterBuildToCityChild(City.buildings.farm1.object.transform, 2, 1)", {3, 1}},
        {"LuaHelper.RemoveOuterBuild(1, 9)", {3, 1}},
        {"City.buildings.farm3.object:Destroy()", {2, 1}},
        {"LuaHelper.RemoveOuterBuild(1, 1)", {2, 1}},
        {"LuaHelper.RemoveOuterBuild(2, 1)", {2}},
    };
    for (const auto& [script, expected] : cases) {
        game.RunScript(std::string(script) + " Driver.Frames(2)");
        EXPECT_EQ(OuterBatchSizes(), expected) << script;
    }
}

// A building that leaves the batches stays the scripts', and is drawn whole again where it stands: taken off its plot,
// or put out of it by another building, it shows the part that its batch drew. Back on a plot, the batch draws it.
TEST_F(CityTest, ABuildingThatLeavesTheBatchesIsDrawnWholeAgain) {
    const auto shown = [](const std::string& farm) { return Part(farm + "/model/instance_farm").Owner().ActiveSelf(); };
    ASSERT_FALSE(shown("farm1"));
    const std::tuple<const char*, std::vector<size_t>, bool, bool> cases[] = {
        {"LuaHelper.RemoveOuterBuild(1, 1)", {3}, true, false},
        {"LuaHelper.AddOuterBuildToCityChild(City.buildings.farm1.object.transform, 1, 1)", {4}, false, false},
        {"LuaHelper.AddOuterBuildToCityChild(City.buildings.farm2.object.transform, 1, 1)", {3}, true, false},
        {"LuaHelper.AddOuterBuildToCityChild(City.buildings.farm1.object.transform, 2, 2)", {3, 1}, false, false},
        {"LuaHelper.RemoveOuterBuild(1, 1)", {2, 1}, false, true},
    };
    for (const auto& [script, sizes, farm1, farm2] : cases) {
        game.RunScript(std::string(script) + " Driver.Frames(2)");
        EXPECT_EQ(OuterBatchSizes(), sizes) << script;
        EXPECT_EQ(shown("farm1"), farm1) << script;
        EXPECT_EQ(shown("farm2"), farm2) << script;
    }
}

// An outer building is drawn by the first part named "instance_" of its first child that has two children or more: a
// child with one is passed over, and a building whose first such child has no part adds nothing, whatever its later
// children hold. A plot given twice is drawn once, and a resource whose plots are all taken away has no batch.
TEST_F(CityTest, AnOuterBuildingIsDrawnByThePartOfItsFirstChildWithSeveral) {
    const auto building = [](const std::string& name, const std::vector<std::vector<std::string>>& children) {
        const Handle<SceneObject> made = SceneObject::Create(name);
        for (size_t child = 0; child < children.size(); ++child) {
            const Handle<SceneObject> model = SceneObject::Create(fmt::format("model{}", child), made->GetTransform());
            for (const std::string& part : children[child]) SceneObject::Create(part, model->GetTransform());
        }
        return made;
    };
    ASSERT_EQ(OuterBatchSizes(), (std::vector<size_t>{4}));
    const Handle<SceneObject> plain = building("fixture_plain", {{"base", "instance_roof"}});
    const Handle<SceneObject> passed = building("fixture_passed", {{"instance_lone"}, {"base", "instance_roof"}});
    const Handle<SceneObject> bare = building("fixture_bare", {{"base", "roof"}, {"base", "instance_roof"}});
    MainCityMgr& city = *MainCityMgr::Instance();
    city.AddOuterBuildToCityChild(plain->GetTransform(), 77, 1001);
    city.AddOuterBuildToCityChild(passed->GetTransform(), 77, 1002);
    city.AddOuterBuildToCityChild(bare->GetTransform(), 77, 1003);
    city.AddOuterBuildToCityChild(plain->GetTransform(), 77, 1001);
    EXPECT_EQ(OuterBatchSizes(), (std::vector<size_t>{4, 2}));
    EXPECT_FALSE(passed->GetTransform().Find("model1/instance_roof")->Owner().ActiveSelf());
    EXPECT_TRUE(passed->GetTransform().Find("model0/instance_lone")->Owner().ActiveSelf());
    EXPECT_TRUE(bare->GetTransform().Find("model1/instance_roof")->Owner().ActiveSelf());

    for (const int plot : {1001, 1002, 1003}) city.RemoveOuterBuild(77, plot);
    EXPECT_EQ(OuterBatchSizes(), (std::vector<size_t>{4}));

    // While the city loads, the batches wait for the loading's end.
    city.isLoading = true;
    city.AddOuterBuildToCityChild(plain->GetTransform(), 77, 1001);
    EXPECT_EQ(OuterBatchSizes(), (std::vector<size_t>{4}));
    city.isLoading = false;
    city.RefreshInstanceDatas();
    EXPECT_EQ(OuterBatchSizes(), (std::vector<size_t>{4, 1}));
    city.RemoveOuterBuild(77, 1001);
    for (const auto& made : {plain, passed, bare}) made->Destroy();
}

// A farm's glow under way when the city is left ends with the visit: in the next, no farm glows that nobody picked.
TEST_F(CityTest, AFarmsGlowUnderWayWhenTheCityIsLeftEndsWithTheVisit) {
    game.RunScript("LuaHelper.HightLightBuild(City.buildings.farm2.object, true, 5) Driver.Frames(2)");
    game.Visit("world");
    game.Visit("city");
    game.GetPilot().Frames(30);
    const auto& batches = MainCityMgr::Instance()->OuterBuildingBatches();
    ASSERT_FALSE(batches.empty());
    for (const DrawMeshInstancingData& batch : batches) {
        if (!batch.props) continue;
        for (const float glow : batch.props->GetFloatArray("_GlowIntensity")) EXPECT_EQ(glow, 0);
    }
}

// A farm let go while the game stands still glows no more once time moves again: the step of its fade, fixed when the
// fade starts, was nothing, and the farm glowed for ever. No number for a time ends the fade at once.
TEST_F(CityTest, AFarmLetGoWhileTheGameStandsStillStopsGlowingOnceTimeMoves) {
    for (const char* fade : {"LuaHelper.SetTimeScale(0) Driver.Frames(1) LuaHelper.HightLightBuild(farm, false, 0.5) "
                             "Driver.Frames(2) LuaHelper.SetTimeScale(1)",
                             "LuaHelper.HightLightBuild(farm, false, 0 / 0)"}) {
        game.RunScript(
            fmt::format("local farm = City.buildings.farm2.object "
                        "LuaHelper.HightLightBuild(farm, true, 0.2) Driver.Frames(10) {}",
                        fade));
        game.GetPilot().Frames(20);
        const auto& batches = MainCityMgr::Instance()->OuterBuildingBatches();
        ASSERT_FALSE(batches.empty());
        for (const DrawMeshInstancingData& batch : batches) {
            if (!batch.props) continue;
            for (const float glow : batch.props->GetFloatArray("_GlowIntensity")) EXPECT_EQ(glow, 0) << fade;
        }
    }
}

// A tap beside the buildings (on a house, the gatehouse or bare ground) lets the selected one go: it stops glowing and
// its plate goes.
TEST_F(CityTest, ATapBesideEveryBuildingLetsTheSelectedOneGo) {
    const Handle<Renderer> keep = Part("keep/HM").GetComponent<Renderer>();
    const auto own = keep->SharedMaterial();
    // Screen points at the opening view, counted from the bottom left.
    const std::pair<const char*, Vector2> beside[] = {
        {"the gatehouse", {484, 210}}, {"a house", {600, 278}}, {"bare ground", {660, 188}}};
    for (const auto& [what, point] : beside) {
        Tap("keep");
        game.RunScript("assert(City.selected and City.selected.plan.name == 'keep')");
        game.GetPilot().Tap(point);
        game.GetPilot().Frames(12);
        game.RunScript(fmt::format(R"(
            assert(City.selected == nil, "a tap on {0} kept " .. (City.selected and City.selected.plan.name or ""))
            local mount = Gui.Root.Instance:GetChild("UI_HUD"):GetChild("mount")
            assert(mount.childCount == 0, "a plate stays"))",
                                   what));
        EXPECT_EQ(keep->SharedMaterial(), own) << what;
    }
    // The gear's settings lie over the city: neither the glow nor the plate stands behind them, nor after them.
    Tap("keep");
    game.Tap(*Gui::Root::Instance().GetChild<Gui::Component>("Hud")->GetChild("settings"));
    game.GetPilot().Frames(12);
    game.RunScript(R"(
        assert(City.selected == nil, "the settings kept " .. (City.selected and City.selected.plan.name or ""))
        assert(Gui.Root.Instance:GetChild("UI_HUD"):GetChild("mount").childCount == 0, "a plate stays")
        require("Hud.Settings").Close())");
    EXPECT_EQ(keep->SharedMaterial(), own) << "the gear";
}

// From where the city opens, a drag moves the camera across the screen as well as up it, and each notch of the wheel
// goes one equal step of the way between the farthest and the nearest zoom.
TEST_F(CityTest, TheCameraPansBothWaysAndTheWheelStepsEvenly) {
    auto& pilot = game.GetPilot();
    Transform& eye = View().GetTransform();
    const auto& rig = *CameraController::Instance().TouchCamera;
    pilot.Frames(30);
    ASSERT_NEAR(rig.ZoomProgress(), 1, 0.01);
    for (const float across : {-1.f, 1.f}) {
        const Vector3 before = eye.Position();
        pilot.Drag({480, 270}, {480 + across * 120, 270}, 8);
        pilot.Frames(40);
        EXPECT_GT(std::abs(eye.Position().z - before.z), 5) << "a drag of " << across;
        EXPECT_NEAR(eye.Position().x, before.x, 1);
    }
    // A drag up the screen walks back over the fields before the walls, away from the keep; one down walks on.
    for (const float up : {1.f, -1.f}) {
        const Vector3 before = eye.Position();
        pilot.Drag({480, 270 - up * 60}, {480, 270 + up * 60}, 8);
        pilot.Frames(40);
        EXPECT_LT(up * (eye.Position().x - before.x), -5) << "a drag of " << up;
    }
    for (const float progress : {2 / 3.f, 1 / 3.f, 0.f}) {
        pilot.Wheel({480, 270}, 1);
        pilot.Frames(20);
        EXPECT_NEAR(rig.ZoomProgress(), progress, 0.02);
    }
    pilot.Wheel({480, 270}, -1);
    pilot.Frames(20);
    EXPECT_NEAR(rig.ZoomProgress(), 1 / 3.f, 0.02);
}

// A tap says under the building's name plate what the building is for, and a second goes in where there is somewhere
// to go; the player's card then takes the lord away and the player back to the city. At the opening zoom the keep's
// hint and its name both lie on the screen, apart, and nothing of the HUD's covers either.
TEST_F(CityTest, EveryBuildingSaysWhatItDoesAndTheCardTakesTheLordAway) {
    game.RunScript(R"(
        function Plate() return City.selected and City.selected.plate end
        function Hint() local hint = Plate() and Plate():GetChild("hint") return hint and hint.text or "" end
        local function Box(widget)
            local from = widget:LocalToGlobal(Vector2.New(0, 0))
            local to = widget:LocalToGlobal(Vector2.New(widget.width, widget.height))
            return { from.x, from.y, to.x, to.y }
        end
        function Apart(a, b) return a[3] <= b[1] or b[3] <= a[1] or a[4] <= b[2] or b[4] <= a[2] end
        function OnScreen(box)
            -- Global places are the stage's.
            local size = Gui.Stage.Instance.size
            return box[1] >= 0 and box[2] >= 0 and box[3] <= size.x and box[4] <= size.y
        end
        function ReadsClear()
            local name, hint = Box(Plate():GetChild("back")), Box(Plate():GetChild("hint back"))
            assert(OnScreen(name) and OnScreen(hint), "off the screen")
            assert(Apart(name, hint), "the hint covers the name")
            local notice = Gui.Root.Instance:GetChild("Hud"):GetChild("notice")
            assert(notice.text == "" or Apart(Box(notice), name) and Apart(Box(notice), hint), "the notice covers them")
        end)");
    // The farms stand at the screen's sides; the drill yard is the parade ground's soldiers.
    for (const char* building :
         {"market", "chapel", "farm1", "farm2", "farm3", "farm4", "city_build15_arena", "drill_yard", "market"}) {
        Tap(building);
        game.RunScript(fmt::format(R"(
            assert(City.selected and City.selected.plan.name == "{0}", "{0} is not selected")
            assert(Hint() ~= "", "nothing said of {0}")
            assert(Scenes.current.name == "city")
            ReadsClear())",
                                   building));
    }
    Tap("keep");
    game.RunScript("assert(Hint() == L('再点一下，觐见你的领主'), Hint()) ReadsClear()");
    SavePicture(game, "city-keep-hint");
    Tap("keep");
    game.RunScript(R"(
        Driver.Until(function() return Displays.lord and Scenes.current.name == "hero" end, "the lord")
        Driver.Tap(100, 540 - 45) -- the player's card; the screen counts from the bottom
        Driver.Until(function() return Scenes.current and Scenes.current.name == "city" and Driver.IsInGame() end,
            "the city again")
        assert(not Displays.lord))");
}

// The rebels' camps beyond the walls are the locked zones' scenery, which the client places: a tap on their tents names
// them and says what they are, as a tap on a building does, and a tap beside lets them go. The camps stand at the
// screen's sides, so the name and the hint each slide onto it to read whole.
TEST_F(CityTest, ATapOnACampsTentsSaysWhatTheCampIs) {
    const Handle<Transform> zones = MainCityMgr::Instance()->cityRoot->GetTransform().Find("unlockCityArea");
    ASSERT_TRUE(zones);
    int camps = 0;
    for (const Handle<Transform>& zone : zones->Children()) {
        const Handle<Transform> anchor = zone->Find("appoint/anchor");
        if (!anchor) continue;
        ++camps;
        SCOPED_TRACE(zone->Owner().Name());
        game.GetPilot().Tap(Vector2(View().WorldToScreenPoint(anchor->Position() - Vector3(0, 2, 0))));
        game.GetPilot().Frames(12);
        game.RunScript(fmt::format(R"(
            local camp = City.selected
            assert(camp and camp.plan.name == "camp" and camp.object.name == "{}", "the camp is not selected")
            assert(camp.plate:GetChild("hint").text == "Rebels hold this land outside your walls",
                camp.plate:GetChild("hint").text)
            local screen = Gui.Stage.Instance.size
            for _, part in ipairs {{ "back", "name", "hint back", "hint" }} do
                local widget = camp.plate:GetChild(part)
                local from = widget:LocalToGlobal(Vector2.New(0, 0))
                local to = widget:LocalToGlobal(Vector2.New(widget.width, widget.height))
                assert(from.x >= 0 and to.x <= screen.x and from.y >= 0 and to.y <= screen.y,
                    string.format("the %s runs off the screen: %.0f to %.0f of %.0f", part, from.x, to.x, screen.x))
            end)",
                                   zone->Owner().Name()));
    }
    EXPECT_EQ(camps, 2);
    game.RunScript(R"(
        City.ClearZone(1) Driver.Frames(2)
        for _, camp in pairs(City.camps) do assert(camp.area ~= 1, "a cleared zone's camp stays") end)");
}

// On a screen taller than the interface the HUD is a band with bars above and below it, and the farms stand low in
// it: every plate, the farms' too, reads whole above the HUD's row of buttons and below the HUD's top, where neither
// the buttons nor the bars cover it.
TEST(CityPlates, APlateStandsClearOfTheHudsButtonsAndBars) {
    Driver::Game game{SampleGame(800, 600)};
    game.LogIn();
    game.Visit("city");
    game.RunScript(R"(
        function Clear(name)
            local plate = assert(City.selected and City.selected.plan.name == name and City.selected.plate, name)
            local hud = Gui.Root.Instance:GetChild("Hud")
            local top = hud:LocalToGlobal(Vector2.New(0, 0)).y
            local floor = hud:GetChild("places"):LocalToGlobal(Vector2.New(0, 0)).y
            for _, part in ipairs { "back", "hint back" } do
                local widget = plate:GetChild(part)
                local from = widget:LocalToGlobal(Vector2.New(0, 0)).y
                local to = widget:LocalToGlobal(Vector2.New(0, widget.height)).y
                assert(from >= top and to <= floor,
                    string.format("%s's %s runs from %.0f to %.0f, outside %.0f to %.0f", name, part, from, to, top, floor))
            end
        end)");
    Transform& buildings = MainCityMgr::Instance()->cityBuildRoot->GetTransform();
    for (const char* name : {"farm1", "farm2", "farm3", "farm4", "market", "keep", "city_build15_arena"}) {
        SCOPED_TRACE(name);
        const Handle<Transform> anchor = buildings.Find(std::string(name) + "/appoint/anchor");
        ASSERT_TRUE(anchor);
        game.GetPilot().Tap(Vector2(CameraController::Instance().mainCamera()->WorldToScreenPoint(anchor->Position())));
        game.GetPilot().Frames(12);
        game.RunScript(fmt::format("Clear('{}')", name));
    }
    EXPECT_EQ(game.TakeProblems(), "");
}

/// Pans the city's camera, in a few steps, to bring a point of the town under a place on the screen, as near as the
/// camera's bounds let it come.
static void PanToBring(Driver::Game& game, const Transform& point, Vector2 at) {
    Camera& view = *CameraController::Instance().mainCamera();
    for (int step = 0; step < 3; ++step) {
        const Ray ray = view.ScreenPointToRay(at);
        const Vector3 target = point.Position();
        const Vector3 there = ray.origin + ray.direction * ((target.y - ray.origin.y) / ray.direction.y);
        Transform& camera = CameraController::Instance().TouchCamera->GetTransform();
        camera.SetPosition(camera.Position() + Vector3(target.x - there.x, 0, target.z - there.z));
        game.GetPilot().Frames(3);
    }
}

// On a screen taller than the design the city is a band across its middle, with the HUD's card above it and its buttons
// far below: a building panned up to the band's top has its plate on the band, not on the black above it.
TEST(CityPlates, OnATallScreenAPlateByTheBandsTopStandsOnTheBand) {
    Driver::Game game{SampleGame(180, 320)};
    game.LogIn();
    game.Visit("city");
    Screen::SetOrientation(ScreenOrientation::Portrait);
    game.GetPilot().Frames(3);
    ASSERT_EQ(Screen::Height(), 320);
    const Handle<Transform> anchor = MainCityMgr::Instance()->cityBuildRoot->GetTransform().Find("keep/appoint/anchor");
    ASSERT_TRUE(anchor);
    Camera& view = *CameraController::Instance().mainCamera();
    game.GetPilot().Tap(Vector2(view.WorldToScreenPoint(anchor->Position())));
    game.GetPilot().Frames(12);
    // The band runs from 109.5 down; the keep's point a little under its top.
    const Vector2 at = Driver::Pilot::FromTop(90, 114);
    PanToBring(game, *anchor, at);
    // The camera stops a little short of that, with the point by the band's top edge, where the plate is still laid
    // out.
    ASSERT_NEAR(view.WorldToScreenPoint(anchor->Position()).y, at.y, 10);
    game.RunScript(R"(
        local plate = assert(City.selected and City.selected.plate, "nothing picked")
        local top = Scenes.Picture(Gui.Stage.Instance.size).y
        local from = plate:GetChild("back"):LocalToGlobal(Vector2.New(0, 0)).y
        assert(from >= top, string.format("the plate from %.1f, over the band's top at %.1f", from, top)))");
    EXPECT_EQ(game.TakeProblems(), "");
}

// A building panned into a top corner of the screen has its plate below the player's card or the gear, where neither
// covers it, on a screen as wide as the interface and on one with a bar above it.
TEST(CityPlates, APlateInATopCornerStandsBelowTheCardAndTheGear) {
    for (const auto [width, height] : {std::pair{1280, 720}, std::pair{800, 600}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        Driver::Game game{SampleGame(width, height)};
        game.LogIn();
        game.Visit("city");
        game.RunScript(R"(
            function Clear(corner)
                local plate = assert(City.selected and City.selected.plate, "nothing picked")
                local hud = Gui.Root.Instance:GetChild("Hud")
                for _, piece in ipairs { "card", "settings" } do
                    local widget = hud:GetChild(piece)
                    local a, b = widget:LocalToGlobal(Vector2.New(0, 0)),
                                 widget:LocalToGlobal(Vector2.New(widget.width, widget.height))
                    for _, part in ipairs { "back", "hint back" } do
                        local it = plate:GetChild(part)
                        local c, d = it:LocalToGlobal(Vector2.New(0, 0)), it:LocalToGlobal(Vector2.New(it.width, it.height))
                        assert(c.x >= b.x or d.x <= a.x or c.y >= b.y or d.y <= a.y,
                            string.format("in the %s, the %s from %.0f,%.0f to %.0f,%.0f lies under the %s to %.0f,%.0f",
                                corner, part, c.x, c.y, d.x, d.y, piece, b.x, b.y))
                    end
                end
            end)");
        const Handle<Transform> anchor =
            MainCityMgr::Instance()->cityBuildRoot->GetTransform().Find("keep/appoint/anchor");
        ASSERT_TRUE(anchor);
        Camera& view = *CameraController::Instance().mainCamera();
        game.GetPilot().Tap(Vector2(view.WorldToScreenPoint(anchor->Position())));
        game.GetPilot().Frames(12);
        auto& hud = *Gui::Root::Instance().GetChild<Gui::Component>("Hud");
        for (const auto [corner, piece] : {std::pair{"top left", "card"}, std::pair{"top right", "settings"}}) {
            const Gui::Widget& widget = *hud.GetChild(piece);
            const Vector2 middle = widget.LocalToGlobal(widget.Size() / 2.f);
            const Vector2 at = Driver::Pilot::FromTop(middle.x, middle.y);
            PanToBring(game, *anchor, at);
            const Vector3 shown = view.WorldToScreenPoint(anchor->Position());
            // The camera stops short of the city's side, with the building still under the card.
            ASSERT_NEAR(shown.x, at.x, 90) << corner;
            ASSERT_NEAR(shown.y, at.y, 40) << corner;
            game.RunScript(fmt::format("Clear('{}')", corner));
        }
        EXPECT_EQ(game.TakeProblems(), "");
    }
}

// A building that a script picks but that has no place for a plate (a studio's model without one) is refused once:
// nothing stays picked or half made, and the city's later ticks go on quietly.
TEST_F(CityTest, ABuildingWithNoPlaceForItsPlateIsRefusedOnce) {
    game.RunScript(R"(
        local market = Driver.Until(function() return City.buildings.market end, "the market")
        local anchor = market.anchor
        market.anchor = nil
        assert(not pcall(City.Select, market), "picked with no place for its plate")
        Driver.Frames(5)
        assert(City.selected == nil, "left picked")
        local mount = Gui.Root.Instance:GetChild("UI_HUD"):GetChild("mount")
        assert(mount.childCount == 0, "a plate stays")
        market.anchor = anchor
        City.Select(market)
        assert(City.selected == market and mount.childCount == 1))");
}

// A name or a hint that a translation makes longer stays on its pill or band: the pill grows with the name, and one
// too long for a plate is made smaller to fit it, as is a hint too long to slide onto the screen whole. A name that
// holds line ends stands on one line of its pill.
TEST_F(CityTest, ALongNameOrHintStaysOnItsPlate) {
    game.RunScript(R"(
        local Plates = require "Scenes.CityPlates"
        local anchor = Driver.Until(function() return City.buildings.market end, "the market").anchor
        local function Within(text, back)
            local from, to = text:LocalToGlobal(Vector2.New(0, 0)), text:LocalToGlobal(text.textSize)
            local left, right = back:LocalToGlobal(Vector2.New(0, 0)), back:LocalToGlobal(back.size)
            return from.x >= left.x and to.x <= right.x and from.y >= left.y and to.y <= right.y
        end
        local long = string.rep("Grand Market of the March ", 3)
        for _, case in ipairs { { "Market", "x" }, { "Marché aux grains", "y" }, { long, "Caravans come here " .. long },
                                { "Grand\nMarket\r\nof the\226\128\168March", "z" } } do
            local plate = Plates.Show(anchor, case[1], case[2])
            Driver.Frames(2)
            assert(Within(plate:GetChild("name"), plate:GetChild("back")), case[1] .. " runs past its pill")
            assert(Within(plate:GetChild("hint"), plate:GetChild("hint back")), case[2] .. " runs past its band")
            local band = plate:GetChild("hint back")
            local across = band:LocalToGlobal(band.size).x - band:LocalToGlobal(Vector2.New(0, 0)).x
            assert(across < Gui.Stage.Instance.size.x, "the hint can never read whole")
            Plates.Remove(plate)
        end)");
}

TEST_F(CityTest, ATimelineTakesTheCameraAndGivesItBack) {
    game.RunScript(R"(
        ends = ""
        LuaHelper.LoadMainCityTimeLineWithComplete("Prefabs/Timeline/CityArrival", function()
            LuaHelper.PlayMainCityTimeLineWithAheadEndTime(function() ends = ends .. "end" end, true, true, 1,
                function() ends = ends .. "ahead " end)
        end)
        Driver.Frames(5))");
    EXPECT_NEAR(View().GetTransform().Position().y, 7, 0.01f);
    EXPECT_FALSE(CameraController::Instance().TouchEnabled());
    SavePicture(game, "city-arrival");

    game.RunScript("LuaHelper.SkipMainCityTimeLine() Driver.Frames(5) assert(ends == 'ahead end', ends)");
    EXPECT_TRUE(CameraController::Instance().TouchEnabled());
}

TEST_F(CityTest, TheEntryZoomEndsWithTheFirstTimeline) {
    game.RunScript(R"(
        zoomEnds = 0
        GameEvent.On(26, function() zoomEnds = zoomEnds + 1 end)
        function GuideManager.GetPlayFirstTimeLine() return true end)");
    MainCityMgr::Instance()->PreLoadingEnd();
    game.RunScript(
        "Driver.Frames(5) assert(zoomEnds == 0) LuaHelper.SkipMainCityTimeLine() Driver.Frames(5) assert(zoomEnds == "
        "1)");
    EXPECT_TRUE(CameraController::Instance().TouchEnabled());
}

// A play of the scripts' under way as the entry's loading ends leaves the first timeline nothing to play, and so does
// one that starts because the scripts' timeline came first, both still read as the loading ends: the first is refused.
// The zoom's end follows that play's, and the player gets the camera then, not while the play has it.
TEST_F(CityTest, TheEntryZoomEndsAfterAPlayOfTheScriptsThatTheFirstTimelineCannotFollow) {
    const std::pair<const char*, const char*> ways[] = {
        {"playing", R"(
            LuaHelper.LoadMainCityTimeLineWithComplete("Prefabs/Timeline/CityShowcase", function()
                LuaHelper.PlayMainCityTimeLine(function() ended = ended + 1 end, true, true)
            end)
            Driver.Frames(3))"},
        {"both read", R"(
            local Loader = Hzn.Framework.Managers.ResourceLoader
            for _, path in ipairs { "Prefabs/Timeline/CityShowcase", "Prefabs/Timeline/CityArrival" } do
                Loader.ReadPrefabForLua(nil, path, function(copy) Engine.SceneObject.Destroy(copy) end)
            end
            LuaHelper.LoadMainCityTimeLine("Prefabs/Timeline/CityShowcase")
            LuaHelper.PlayMainCityTimeLine(function() ended = ended + 1 end, true, true))"},
    };
    game.RunScript(R"(
        GameEvent.On(26, function() zoomEnds = zoomEnds + 1 end)
        function GuideManager.GetPlayFirstTimeLine() return true end)");
    for (const auto& [way, script] : ways) {
        SCOPED_TRACE(way);
        game.RunScript("zoomEnds, ended = 0, 0");
        game.RunScript(script);
        MainCityMgr::Instance()->PreLoadingEnd();
        EXPECT_NO_THROW(game.RunScript(
            "Driver.Frames(10) assert(ended == 0, 'the play runs') assert(zoomEnds == 0, 'the zoom waits')"));
        EXPECT_FALSE(CameraController::Instance().TouchEnabled());
        EXPECT_NO_THROW(
            game.RunScript("LuaHelper.SkipMainCityTimeLine() Driver.Frames(5) assert(ended == 1, 'the play ends') "
                           "assert(zoomEnds == 1, 'the zoom ends')"));
        EXPECT_TRUE(CameraController::Instance().TouchEnabled());
    }
}

TEST_F(CityTest, ThePlacementGridTakesTheLastColourChosen) {
    game.RunScript(R"(
        local grid
        local path = "MainCity4/ModelPrefab/Buildings/grid"
        Hzn.Framework.Managers.ResourceLoader.ReadPrefabSyncForLua(City, path, function(object) grid = object end)
        Driver.Until(function() return grid end, "the grid")
        grid.transform.position = Vector3.New(-2, 1, 65)
        LuaHelper.AddInnerBuildToCityChild(grid.transform)
        local marker, Pair = grid:GetComponent("MainCityMarkGrid"), GameFramework.MainCityMarkGridColor
        marker:RegisterColor(1, Pair.New(Color.New(0, 1, 0, 0.5), Color.New(1, 1, 1, 1)))
        marker:RegisterColor(2, Pair.New(Color.New(1, 0, 0, 0.5), Color.New(1, 1, 1, 1)))
        marker:SetColor(1)
        marker:SetColor(2)
        Driver.Frames(2))");
    EXPECT_EQ(Part("grid").GetComponentInChildren<Renderer>()->SharedMaterial()->GetColor("_TintColor"),
              Color(1, 0, 0, 0.5f));
    SavePicture(game, "city-grid");
    // It has no variants, so no level hides it.
    for (const int level : {2, 0, 1}) {
        game.RunScript(fmt::format("LuaHelper.ChangeQuality({0}) Driver.Frames(2)", level));
        EXPECT_TRUE(Part("grid").GetComponentInChildren<Renderer>(true)->Owner().ActiveInHierarchy()) << level;
    }
}

// The weather does nothing there. The timelines, the highlights and the soldiers are a script error, each naming
// itself: a script that waits for a completion learns at once that none will come, and the others have no city to
// reach.
TEST_F(CityTest, OutsideTheCityItsWeatherDoesNothingAndItsTimelinesHighlightsAndSoldiersRaise) {
    game.RunScript("keep = City.buildings.keep.object");
    game.Visit("world");
    game.RunScript(R"(
        loaded = false
        LuaHelper.ChangeCityWeather() LuaHelper.ChangeCityWeather(2, 0.5)
        local path, Call = "Prefabs/Timeline/CityArrival", function() loaded = true end
        local shown, built = "the main city is not the scene shown", "the main city is not loaded"
        for _, case in ipairs({
            {"LoadMainCityTimeLineWithComplete", shown, path, Call}, {"LoadMainCityTimeLine", shown, path},
            {"PlayMainCityTimeLine", shown, Call, true, true},
            {"PlayMainCityTimeLineWithAheadEndTime", shown, Call, true, true, 1, Call},
            {"SkipMainCityTimeLine", shown},
            {"HightLightBuild", built, keep, true, 1}, {"HightLightBase", built, keep, 1},
            {"SetCitySoliderShow", built, false}, {"SetBuildingSoldierVisible", built, true, 3}}) do
            local name, problem = case[1], case[2]
            local ok, raised = pcall(LuaHelper[name], unpack(case, 3, 7))
            assert(not ok and raised:find("LuaHelper." .. name .. ": " .. problem, 1, true),
                   name .. ": " .. tostring(raised))
        end
        Driver.Frames(10)
        assert(not loaded))");
    EXPECT_TRUE(CameraController::Instance().TouchEnabled());
}

// Beneath a scene laid over it the city is still there for them: the building picked before lets its glow go as the
// city hides, and does not glow on, picked by nobody, when it shows again.
TEST_F(CityTest, APickedBuildingLetGoAsASceneIsLaidOverTheCityGlowsNoMoreWhenItShows) {
    const auto glows = [] {
        const DrawMeshInstancingData& farms = MainCityMgr::Instance()->OuterBuildingBatches().at(0);
        return farms.props ? farms.props->GetFloatArray("_GlowIntensity") : std::vector<float>(farms.matrix.size());
    };
    game.RunScript(R"(
        City.Select(City.buildings.farm2)
        Driver.Frames(30)
        LuaHelper.SwitchScene(5, 1)
        Driver.Until(function() return Driver.IsInGame() and Scenes.current.type == 5 end, "the show")
        -- Hidden, the soldiers and highlights still reach it.
        LuaHelper.SetBuildingSoldierVisible(true, 3) LuaHelper.SetCitySoliderShow(false)
        LuaHelper.HightLightBase(City.buildings.keep.object, 0.1)
        Driver.Frames(30)
        LuaHelper.SwitchScene(1, 0)
        Driver.Until(function() return Driver.IsInGame() and Scenes.current.type == 1 end, "the city")
        Driver.Frames(30))");
    for (const float glow : glows()) EXPECT_EQ(glow, 0);
}

// The controller outlives its scene: what the scripts hand it from elsewhere must not be parented into, or kept by, a
// city that has left. An effect, which would last only as long as the visit, goes.
TEST_F(CityTest, OnTheWorldMapTheCitysBuildingHudAndZoneFunctionsDoNothing) {
    game.Visit("world");
    game.RunScript(R"(
        local New = Engine.SceneObject.New
        -- Where the market stands, in sight when the city opens.
        probes = New("probes", nil).transform
        probes.position = Vector3.New(84, 0, 84)
        inner, outer, hud, effect = New("inner", probes), New("outer", probes), New("hud", probes), New("effect", probes)
        plates, holder = { Gui.Component.New(), Gui.Component.New(), Gui.Component.New() }, Gui.Component.New()
        for _, plate in ipairs(plates) do holder:AddChild(plate) end
        wrong = {}
        local function Call(name) return function() table.insert(wrong, name .. " called back") end end
        LuaHelper.AddInnerBuildToCityChild(inner.transform)
        LuaHelper.AddOuterBuildToCityChild(outer.transform, 1, 7)
        LuaHelper.RemoveOuterBuild(1, 8)
        LuaHelper.SetHudToCityChild(hud.transform)
        LuaHelper.AddEffectToCityChild(effect.transform)
        LuaHelper.AddMainCityHud(probes, plates[1], 1)
        LuaHelper.UpdateMainCityHud(probes, plates[2], 1)
        LuaHelper.RemoveMainCityHud(plates[3])
        LuaHelper.SetLowQualitySnow(true)
        LuaHelper.RefreshZoneMonster(1, 0, 0, 0, Call("refresh"))
        LuaHelper.UnlockZoneAttackAnimator(1, 1, Call("attack"))
        LuaHelper.UnlockZoneDeadAnimator(1, 1, Call("dead"), 0)
        Driver.Frames(10)
        for _, name in ipairs { "inner", "outer", "hud" } do
            local probe = Engine.SceneObject.Find(name)
            if not (probe and probe.transform.parent == probes) then table.insert(wrong, name .. " taken") end
        end
        -- An effect for the city ends with its visit: handed over once the visit is over, it goes at once.
        if Engine.SceneObject.Find("effect") then table.insert(wrong, "the effect stays") end)");
    const Transform& eye = View().GetTransform();
    for (const Handle<Transform>& child : eye.Children()) EXPECT_NE(child->Name(), "sfx_world_snow");

    // Kept by a city that had left, a plate would follow its anchor on the next visit.
    game.Visit("city");
    game.RunScript(R"(
        City.Select(City.buildings.market) -- which puts the plates' layer up
        local before = { plates[1].y, plates[2].y }
        Driver.Drag(480, 260, 480, 200, 4)
        Driver.Frames(4)
        for i = 1, 2 do
            if plates[i].y ~= before[i] then table.insert(wrong, "plate " .. i .. " follows") end
        end
        assert(#wrong == 0, table.concat(wrong, ", ")))");
}

// A pose for the camera that the timelines' scripts work out as NaN or infinity is refused, with a warning: taken, it
// left the world map black for good. The pose given with it is refused too; one of numbers is taken.
TEST_F(CityTest, APoseThatIsNoNumberLeavesTheCameraWhereItWas) {
    game.Visit("world");
    const Transform& eye = View().GetTransform();
    for (const char* pose :
         {"Vector3.New(0/0, 10, 0), Vector3.New(1, 2, 3)", "Vector3.New(0, 10, 0), Vector3.New(1/0, 2, 3)",
          "Vector3.New(0, -1/0, 0), Vector3.New(0, 0, 0)"}) {
        const Vector3 position = eye.Position();
        const Quaternion rotation = eye.Rotation();
        const LogCapture log;
        game.RunScript(fmt::format("LuaHelper.ResetMainCamera({}) Driver.Frames(2)", pose));
        EXPECT_EQ(eye.Position(), position) << pose;
        EXPECT_EQ(eye.Rotation(), rotation) << pose;
        EXPECT_TRUE(log.Contains("left as it was")) << pose;
    }
    game.RunScript("LuaHelper.ResetMainCamera(Vector3.New(20, 30, 0), Vector3.New(0, 0, 0)) Driver.Frames(2)");
    EXPECT_NEAR(eye.EulerAngles().x, 20, 0.01f);
}

// A HUD that holds the city's HUD root cannot go under it: the call changes nothing, where it once took the root out of
// the city, which then left it standing over the scenes that followed.
TEST_F(CityTest, AHudThatHoldsTheHudRootIsNotTakenOutOfTheCity) {
    Transform& hudRoot = MainCityMgr::Instance()->cityBuildHUDRoot->GetTransform();
    const Handle<Transform> parent = hudRoot.Parent();
    ASSERT_TRUE(parent);
    const int layer = parent->Owner().Layer();
    for (Transform* holder : {&hudRoot, parent.Get()}) {
        LuaManager::Instance()->MainState()->Globals().Set("holder", Handle<Transform>(holder));
        game.RunScript("LuaHelper.SetHudToCityChild(holder)");
        EXPECT_EQ(hudRoot.Parent(), parent) << holder->Name();
        EXPECT_EQ(parent->Owner().Layer(), layer) << holder->Name();
    }
}

// A script's zone callback that fails has its error reported, and takes nothing else with it: neither the zone
// scenery's merge once the seventh zone is cleared, nor the call that asked, to which the error was raised, whether the
// zone was cleared or its scenery placed; nor the next call.
TEST_F(CityTest, AZoneCallbackThatFailsTakesNeitherTheMergeNorTheOtherCallbacksWithIt) {
    const Handle<Transform> zones = MainCityMgr::Instance()->cityRoot->GetTransform().Find("unlockCityArea");
    ASSERT_TRUE(zones);
    const Handle<SceneObject> scenery = SceneObject::Create("fixture", zones);
    const Handle<MeshRenderer> mesh = scenery->AddComponent<MeshRenderer>();
    const MeshRenderer& keep = *Part("keep/H").GetComponent<MeshRenderer>();
    mesh->SetSharedMesh(keep.SharedMesh());
    const std::shared_ptr<Material> look = keep.SharedMaterial()->Clone();
    look->SetInstancingEnabled(false);  // Drawn instanced, it would not be merged.
    mesh->SetSharedMaterial(look);
    game.RunScript(R"(
        local heard = {}
        local function Fail() error("the scripts fail") end
        for zone = 1, 6 do LuaHelper.RefreshZoneMonster(zone, 2, 0, 0, function() end) end
        assert(pcall(LuaHelper.RefreshZoneMonster, 7, 2, 0, 0, Fail), "raised to the script")
        LuaHelper.RefreshZoneMonster(2, 0, 0, 0, Fail)
        LuaHelper.RefreshZoneMonster(2, 0, 0, 0, function() table.insert(heard, "second") end)
        Driver.Frames(10)
        assert(#heard == 1, #heard))");
    EXPECT_TRUE(mesh->IsPartOfStaticBatch()) << "the zones' merge";
    const std::string problems = game.TakeProblems();
    EXPECT_NE(problems.find("the scripts fail"), std::string::npos) << problems;
}

// Nor does one that the call itself makes: for a zone whose scenery stands already or that has none, and for a squad's
// attack or fall that finds no squad. The error went up to the script that asked, and a script placing its zones one
// after another in a loop placed none after the first whose callback failed.
TEST_F(CityTest, AZoneOrSquadCallbackThatFailsAtOnceIsLoggedAndTheCallerGoesOn) {
    game.RunScript(R"(
        local anchor
        LuaHelper.RefreshZoneMonster(1, 0, 0, 0, function(icon) anchor = icon end)
        assert(anchor, "the first zone's camp stands")
        local function Fail() error("the scripts fail at once") end
        local calls = {
            placed = function() LuaHelper.RefreshZoneMonster(1, 1, 0, 0, Fail) end,
            bare = function() LuaHelper.RefreshZoneMonster(5, 0, 0, 0, Fail) end,
            attack = function() LuaHelper.UnlockZoneAttackAnimator(1, 1, Fail) end,
            fall = function() LuaHelper.UnlockZoneDeadAnimator(1, 1, Fail, 0) end,
        }
        for name, call in pairs(calls) do assert(pcall(call), name .. ": raised to the script") end)");
    const std::string problems = game.TakeProblems();
    EXPECT_EQ(Occurrences(problems, "the scripts fail at once"), 4u) << problems;
}

/// Gives the sample city's third zone `scenery`, with `effect` beside it, in every state, for as long as it lives: the
/// sample's city has no zones.
class ThirdZone {
public:
    explicit ThirdZone(const std::string& scenery, const std::string& effect = {})
        : m_zones(MainCityMgr::Instance()->SceneSettings()->outSceneObjs), m_sample(m_zones) {
        if (m_zones.size() < kThird + kStates) m_zones.resize(kThird + kStates);
        for (size_t slot = kThird; slot < kThird + kStates; ++slot) {
            m_zones[slot] = Data::scene_item{.objName_Path = scenery};
            if (!effect.empty()) m_zones[slot]->objSonPath = effect;
        }
    }
    ~ThirdZone() { m_zones = m_sample; }

private:
    static constexpr size_t kStates = CitySceneFactory::ZONE_STATE_COUNT, kThird = 2 * kStates;
    std::vector<std::optional<Data::scene_item>>& m_zones;
    std::vector<std::optional<Data::scene_item>> m_sample;
};

// Nor does a script that fails to say whether a zone is unlocked, asked as the zone's scenery arrives, take the
// scenery or the callback with it: the zone counts as locked, its scenery stands in the city's zones and the callback
// comes, rather than the scenery standing loose in the scene and the script waiting for good.
TEST_F(CityTest, AZoneWhoseLockAScriptFailsToTellIsPlacedAndCallsBack) {
    const ThirdZone zone("MainCity4/ModelPrefab/Buildings/farm");
    const size_t roots = Scene::Roots().size();
    game.RunScript(R"(
        heard = 0
        local ask = UnlockZoneManager.GetZoneLockStateStatic
        UnlockZoneManager.GetZoneLockStateStatic = function() error('the question fails') end
        LuaHelper.RefreshZoneMonster(3, 0, 0, 0, function(anchor) if anchor then heard = heard + 1 end end)
        Driver.Frames(10)
        UnlockZoneManager.GetZoneLockStateStatic = ask
        assert(heard == 1, heard))");
    EXPECT_NE(game.TakeProblems().find("the question fails"), std::string::npos);
    EXPECT_EQ(Scene::Roots().size(), roots);
    game.RunScript("LuaHelper.RefreshZoneMonster(3, 2, 0, 0, function() end)");
}

// A zone cleared while its scenery's effect is on its way keeps no effect, whatever the scripts say yet of its lock:
// the effect arrived after the clearing and stood on the cleared zone until the city was left. Placed again, the zone
// has its effect once.
TEST_F(CityTest, AZoneClearedBeforeItsEffectArrivesKeepsNone) {
    const ThirdZone zone("MainCity4/ModelPrefab/Buildings/farm", "MainCity4/ModelPrefab/Buildings/chapel");
    const Handle<Transform> effects = MainCityMgr::Instance()->cityRoot->GetTransform().Find("unlockCityAreaEffect");
    ASSERT_TRUE(effects);
    ASSERT_EQ(effects->ChildCount(), 0);
    // The sample's scripts say that zone 3 is locked until it is cleared through them.
    game.RunScript(R"(
        LuaHelper.RefreshZoneMonster(3, 0, 0, 0, function() end)
        LuaHelper.RefreshZoneMonster(3, 2, 0, 0, function() end)
        Driver.Frames(10))");
    EXPECT_EQ(effects->ChildCount(), 0) << "cleared before its effect arrived";
    game.RunScript(R"(
        LuaHelper.RefreshZoneMonster(3, 0, 0, 0, function() end)
        LuaHelper.RefreshZoneMonster(3, 2, 0, 0, function() end)
        LuaHelper.RefreshZoneMonster(3, 0, 0, 0, function() end)
        Driver.Frames(10))");
    EXPECT_EQ(effects->ChildCount(), 1) << "placed again";
    game.RunScript("LuaHelper.RefreshZoneMonster(3, 2, 0, 0, function() end) Driver.Frames(2)");
    EXPECT_EQ(effects->ChildCount(), 0) << "cleared once it stands";
    // Nor when the callback of its placing clears it, within the call that placed it: the scenery arrives at once, and
    // its effect was asked for only after the callback.
    game.RunScript(R"(
        LuaHelper.RefreshZoneMonster(3, 0, 0, 0, function() LuaHelper.RefreshZoneMonster(3, 2, 0, 0, function() end) end)
        Driver.Frames(10))");
    EXPECT_EQ(effects->ChildCount(), 0) << "cleared by the callback of its placing";
}

// A zone's scenery is placed and holds its bundle, with its effect beside it. Scenery that arrives for a zone that the
// scripts call unlocked by then is not placed, nor is its effect, and its renderer is given back: the callback comes
// all the same, with no anchor. Scenery that can't be read is logged and calls nobody back.
TEST_F(CityTest, AZonesSceneryIsPlacedUnlessItsZoneIsUnlockedByThenOrItCantBeRead) {
    Transform& root = MainCityMgr::Instance()->cityRoot->GetTransform();
    const Handle<Transform> placed = root.Find("unlockCityArea"), effects = root.Find("unlockCityAreaEffect");
    const int camps = placed->ChildCount();
    const size_t lent = MainCityBuildingRenderManager::Instance().BusyCount();
    const auto holds = [] {
        const auto farms = Hzn::Framework::Managers::ResourceMgr::Instance()->GetResItemByBundleName(
            nullptr, "maincity4/modelprefab/buildings/farm");
        return farms ? farms->LifeRefCount() : 0;
    };
    const size_t held = holds();
    game.Expect("没有找到加载资源->MainCity4/ModelPrefab/Buildings/nothing");
    struct Case {
        const char* scenery;
        const char* effect;
        bool unlocked;
        const char* heard;
        int placed;
    };
    for (const Case& c :
         {Case{"MainCity4/ModelPrefab/Buildings/farm", "MainCity4/ModelPrefab/Buildings/chapel", false, "an anchor", 1},
          Case{"MainCity4/ModelPrefab/Buildings/farm", "MainCity4/ModelPrefab/Buildings/chapel", true, "none", 0},
          Case{"MainCity4/ModelPrefab/Buildings/nothing", "", false, "nobody", 0}}) {
        SCOPED_TRACE(std::string(c.scenery) + (c.unlocked ? ", unlocked" : ""));
        const ThirdZone zone(c.scenery, c.effect);
        game.RunScript(fmt::format(R"(
            local ask = UnlockZoneManager.GetZoneLockStateStatic
            UnlockZoneManager.GetZoneLockStateStatic = function(area) return {0} and area == 3 end
            local heard = "nobody"
            LuaHelper.RefreshZoneMonster(3, 0, 0, 0, function(anchor) heard = anchor and "an anchor" or "none" end)
            Driver.Frames(10)
            UnlockZoneManager.GetZoneLockStateStatic = ask
            assert(heard == "{1}", heard))",
                                   c.unlocked ? "true" : "false", c.heard));
        EXPECT_EQ(placed->ChildCount(), camps + c.placed);
        EXPECT_EQ(effects->ChildCount(), c.placed);
        EXPECT_EQ(MainCityBuildingRenderManager::Instance().BusyCount(), lent + c.placed);
        EXPECT_EQ(holds(), held + c.placed);
        game.RunScript("LuaHelper.RefreshZoneMonster(3, 2, 0, 0, function() end) Driver.Frames(2)");
    }
}

// The zones' scenery is merged once all seven zones have been cleared in the visit, and then without what is drawn
// instanced; the next visit counts again from none.
TEST_F(CityTest, TheZonesSceneryIsMergedOnceEveryZoneOfTheVisitIsCleared) {
    const auto scenery = [&](bool instanced) {
        Transform& zones = *MainCityMgr::Instance()->cityRoot->GetTransform().Find("unlockCityArea");
        const Handle<MeshRenderer> mesh = SceneObject::Create("fixture", zones)->AddComponent<MeshRenderer>();
        const MeshRenderer& keep = *Part("keep/H").GetComponent<MeshRenderer>();
        mesh->SetSharedMesh(keep.SharedMesh());
        const std::shared_ptr<Material> look = keep.SharedMaterial()->Clone();
        look->SetInstancingEnabled(instanced);
        mesh->SetSharedMaterial(look);
        return mesh;
    };
    const Handle<MeshRenderer> plain = scenery(false), instanced = scenery(true);
    // Cleared here, not through the sample's scripts, which place every zone as locked again on the next visit.
    game.RunScript("for zone = 1, 6 do LuaHelper.RefreshZoneMonster(zone, 2, 0, 0, function() end) end");
    EXPECT_FALSE(plain->IsPartOfStaticBatch()) << "merged before the last zone was cleared";
    game.RunScript("LuaHelper.RefreshZoneMonster(7, 2, 0, 0, function() end)");
    EXPECT_TRUE(plain->IsPartOfStaticBatch());
    EXPECT_FALSE(instanced->IsPartOfStaticBatch()) << "drawn instanced, and merged";

    game.Visit("world");
    game.Visit("city");
    const Handle<MeshRenderer> again = scenery(false);
    game.RunScript("LuaHelper.RefreshZoneMonster(1, 2, 0, 0, function() end)");
    EXPECT_FALSE(again->IsPartOfStaticBatch()) << "the zones of the last visit counted";
}

// A building that holds the buildings' root cannot go under it: the call changes nothing. It went on after the engine
// refused the parent, and the next quality change switched off the city's parts beneath it.
TEST_F(CityTest, ABuildingThatHoldsTheBuildingsRootIsNotTakenForOne) {
    Transform& buildings = MainCityMgr::Instance()->cityBuildRoot->GetTransform();
    const Handle<Transform> parent = buildings.Parent();
    ASSERT_TRUE(parent);
    for (const char* call :
         {"LuaHelper.AddInnerBuildToCityChild(holder)", "LuaHelper.AddOuterBuildToCityChild(holder, 1, 7)"}) {
        for (Transform* holder : {&buildings, parent.Get()}) {
            SCOPED_TRACE(std::string(call) + " of " + holder->Name());
            LuaManager::Instance()->MainState()->Globals().Set("holder", Handle<Transform>(holder));
            game.RunScript(std::string(call) +
                           " LuaHelper.ChangeQuality(0) GameEvent.OnEvent(Event.QUALITY_CHANGED, 0) "
                           "Driver.Frames(3) LuaHelper.ChangeQuality(2) GameEvent.OnEvent(Event.QUALITY_CHANGED, 2) "
                           "Driver.Frames(3)");
            EXPECT_EQ(buildings.Parent(), parent);
            for (const Handle<Transform>& part : parent->Children())
                EXPECT_TRUE(part->Owner().ActiveSelf()) << part->Name();
            EXPECT_EQ(game.TakeProblems(), "");
        }
    }
}

// An instant camera move whose script callback fails has its error reported, and still lays the HUDs out for the new
// pose, as the camera's every move does; the error no longer reaches the script that asked.
TEST_F(CityTest, AnInstantCameraMoveWhoseCallbackFailsStillLaysTheHudsOut) {
    game.RunScript("City.Select(City.buildings.market) Driver.Frames(2)");  // which puts the plates' layer up
    const auto layer = std::make_shared<Gui::Component>();
    Gui::Root::Instance().AddChild(layer);
    const auto plate = std::make_shared<Gui::Graph>();
    plate->SetSize({120, 30});
    layer->AddChild(plate);
    Tool::LuaHelper::AddMainCityHud(Part("keep/appoint/anchor"), plate, 1);
    const Transform& shown = *plate->Display()->GetTransform();
    const float onScreen = shown.LocalScale().x;
    ASSERT_GT(onScreen, 0.1f);

    const Transform& camera = View().GetTransform();
    const Vector3 away = camera.Position() - camera.Right() * 400.0f, turned = camera.EulerAngles();
    game.RunScript(fmt::format(R"(
        local move = GameFramework.CamInfo.New()
        move.camPos, move.camRot, move.isSoon = Vector3.New({}, {}, {}), Vector3.New({}, {}, {}), true
        move.callback = function() error("the scripts fail") end
        moved = pcall(LuaHelper.CityCameraMoveAndRotate, move))",
                               away.x, away.y, away.z, turned.x, turned.y, turned.z));
    EXPECT_EQ(shown.LocalScale(), Vector3(0.001f)) << "the plate of a building out of sight";
    game.RunScript("assert(moved, 'raised to the script')");
    const std::string problems = game.TakeProblems();
    EXPECT_NE(problems.find("the scripts fail"), std::string::npos) << problems;
    layer->Dispose();
}

// A plate that the scripts add while a scene lies over the city is laid out by the camera of the scene above, on the
// small HUD layer; by the frame the city is the current scene again, it lies where one added while it was shown does.
TEST_F(CityTest, AHudAddedWhileTheCityIsHiddenLiesRightOnceItShows) {
    game.RunScript("City.Select(City.buildings.market) Driver.Frames(2)");  // which puts the plates' layer up
    const auto layer = std::make_shared<Gui::Component>();
    Gui::Root::Instance().AddChild(layer);
    const auto plate = [&] {
        const auto made = std::make_shared<Gui::Graph>();
        made->SetSize({120, 30});
        layer->AddChild(made);
        return made;
    };
    const auto shown = plate(), hidden = plate();
    Tool::LuaHelper::AddMainCityHud(Part("keep/appoint/anchor"), shown, 1);
    game.RunScript(R"(
        LuaHelper.SwitchScene(5, 1)
        Driver.Until(function() return Driver.IsInGame() and Scenes.current.type == 5 end, "the show")
        Driver.Frames(10))");
    Tool::LuaHelper::AddMainCityHud(Part("keep/appoint/anchor"), hidden, 1);
    game.RunScript(R"(
        LuaHelper.SwitchScene(1, 0)
        Driver.Until(function() return Driver.IsInGame() and Scenes.current.type == 1 end, "the city"))");
    EXPECT_EQ(hidden->Position(), shown->Position());
    EXPECT_EQ(hidden->Display()->GetTransform()->LocalScale(), shown->Display()->GetTransform()->LocalScale());
    layer->Dispose();
}

TEST_F(CityTest, LeavingTakesEverythingAwayAndTheNextVisitBuildsItAgain) {
    const Transform& root = *MainCityMgr::Instance()->rootTrn;
    const size_t objects = root.GetComponentsInChildren<Transform>(true).size();
    const size_t placements = Placements(MainCityDynamicRender::Instance().Batches());
    LuaManager::Instance()->DoString("LuaHelper.ReturnLogin()");
    game.WaitFor("the login scene", [&] { return !root.Owner().ActiveSelf() && !LuaManager::IsRunning(); });
    game.GetPilot().Frames(2);
    EXPECT_TRUE(root.GetComponentsInChildren<Renderer>(true).empty());
    EXPECT_TRUE(MainCityDynamicRender::Instance().Batches().empty());

    game.LogIn();
    game.Visit("city");
    EXPECT_EQ(root.GetComponentsInChildren<Transform>(true).size(), objects);
    EXPECT_EQ(Placements(MainCityDynamicRender::Instance().Batches()), placements);
}

/// What the levels switch in the whole scene: each object's activity, each component's switch, each camera's part of
/// the screen and target, each renderer's materials with their keywords and textures, and the engine's own settings.
std::map<std::string, std::string> WhatTheLevelSets() {
    std::map<std::string, std::string> print;
    const std::function<void(const Transform&, const std::string&)> walk = [&](const Transform& at,
                                                                               const std::string& path) {
        std::string& entry = print[path];
        entry += at.Owner().ActiveSelf() ? "A" : "-";
        for (const Handle<Component>& component : at.Owner().GetComponents<Component>()) {
            entry += " " + component->Type().name;
            if (const auto* behaviour = dynamic_cast<const Behaviour*>(&*component))
                entry += behaviour->Enabled() ? "+" : "0";
            if (const auto* camera = dynamic_cast<const Camera*>(&*component)) {
                const Rect& part = camera->Viewport();
                entry += fmt::format("[{} {} {} {} {}]", part.x, part.y, part.width, part.height,
                                     camera->TargetTexture() != nullptr);
            }
            const auto* renderer = dynamic_cast<const Renderer*>(&*component);
            for (const auto& material :
                 renderer ? renderer->SharedMaterials() : std::vector<std::shared_ptr<Material>>()) {
                if (!material) continue;
                entry += "{" + material->Name();
                for (const std::string& keyword : material->GetKeywords().Names()) entry += " " + keyword;
                for (const PropertyBlock::Value& value : material->Values())
                    if (value.texture) entry += " " + value.id.Name() + "=" + value.texture->Name();
                entry += "}";
            }
        }
        for (const Handle<Transform>& child : at.Children()) walk(*child, path + "/" + child->Name());
    };
    for (const Handle<SceneObject>& root : Scene::Roots()) walk(root->GetTransform(), "/" + root->Name());
    const Lighting& lighting = Lighting::Current();
    print["lighting"] =
        fmt::format("{} {} {}", static_cast<int>(lighting.shadows), lighting.shadowResolution, lighting.shadowDistance);
    print["keywords"] = fmt::format("{}", fmt::join(Shader::GlobalKeywords().Names(), " "));
    print["lod"] = std::to_string(Shader::GlobalMaximumLod());
    print["screen"] = fmt::format("{}x{}", Screen::Width(), Screen::Height());
    return print;
}

std::string Changed(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after) {
    std::string changed;
    for (const auto& [key, value] : before) {
        const auto now = after.find(key);
        if (now == after.end() || now->second != value) changed += key + "\n";
    }
    for (const auto& [key, value] : after) {
        if (!before.contains(key)) changed += key + "\n";
    }
    return changed;
}

// Another level chosen and the first again, in one frame or the next, leaves the city as it was: what each level made
// went with it, and nothing that the first had made was left out. So does a value that is no level.
TEST_F(CityTest, EveryLevelChosenAndChosenBackLeavesTheCityAsItWas) {
    const auto choose = [](int level) {
        return fmt::format("LuaHelper.ChangeQuality({0}) GameEvent.OnEvent(Event.QUALITY_CHANGED, {0}) ", level);
    };
    for (const int first : {3, 1}) {
        game.RunScript(choose(first) + "Driver.Frames(30)");
        const auto settled = WhatTheLevelSets();
        for (const int other : {0, 1, 2, 3, 7}) {
            if (other == first) continue;
            game.RunScript(choose(other) + choose(first) + "Driver.Frames(30)");
            EXPECT_EQ(Changed(settled, WhatTheLevelSets()), "") << first << " to " << other << " in one frame";
            game.RunScript(choose(other) + "Driver.Frames(1)" + choose(first) + "Driver.Frames(30)");
            EXPECT_EQ(Changed(settled, WhatTheLevelSets()), "") << first << " to " << other << " for a frame";
        }
    }
}

// A flake of the snowfall that the upper qualities show is round: one that comes close to the camera is no square.
TEST_F(CityTest, TheUpperQualitiesSnowfallHasRoundFlakes) {
    Snow(2, 10);
    const Handle<SceneObject> snow = Scene::Find("snow_01");
    ASSERT_TRUE(snow && snow->ActiveInHierarchy());
    const Handle<Transform> flakes = snow->GetTransform().Find("flakes");
    ASSERT_TRUE(flakes);
    // One flake of the snowfall's own look, large and still, close in front of the camera and over black: what it
    // adds to the picture is round.
    const Transform& eye = View().GetTransform();
    const Vector3 ahead = eye.Position() + eye.Forward() * 2.0f;
    // Where the snowfall's own flakes and the curtain's lie when the pictures are taken depends on how many frames the
    // city took to load, and one over the flake's middle hides most of its light: here one of the falling flakes lies
    // right in front of it, as one may. The snowfall's own drawing is held off for the two pictures.
    const Handle<ParticleSystem> falling = flakes->Owner().GetComponent<ParticleSystem>();
    const Particle cover{.position = flakes->InverseTransformPoint(eye.Position() + eye.Forward() * 1.5f),
                         .size = Vector3(0.3f)};
    falling->SetParticles(std::span(&cover, 1));
    const std::vector<Handle<Renderer>> snowfall = snow->GetTransform().Parent()->GetComponentsInChildren<Renderer>();
    ASSERT_GE(snowfall.size(), 2u) << "the falling flakes and the curtain";
    const Handle<SceneObject> backdrop = SceneObject::Create("backdrop");
    backdrop->GetTransform().SetPosition(eye.Position() + eye.Forward() * 2.5f);
    backdrop->GetTransform().SetRotation(eye.Rotation());
    backdrop->GetTransform().SetLocalScale(Vector3(10));
    const auto black = Material::Create("Engine/Unlit");
    black->SetColor("_Color", Color(0, 0, 0, 1));
    const auto board = backdrop->AddComponent<MeshRenderer>();
    board->SetSharedMesh(Mesh::Quad());
    board->SetSharedMaterial(black);
    const Handle<SceneObject> flake = SceneObject::Create("flake");
    const auto system = flake->AddComponent<ParticleSystem>();
    flake->GetComponent<ParticleRenderer>()->SetSharedMaterial(
        flakes->Owner().GetComponent<ParticleRenderer>()->SharedMaterial());
    constexpr float kSize = 0.6f;
    const Particle one{.position = ahead, .size = Vector3(kSize)};
    system->SetParticles(std::span(&one, 1));
    // Time held, so that only this flake differs between the two pictures.
    game.RunScript(
        "LuaHelper.SetTimeScale(0) LuaHelper.SetMainCameraPostEffectsAndAfterEffect(false) Driver.Frames(1)");
    SavePicture(game, "city-snowflake");
    for (const Handle<Renderer>& part : snowfall) part->SetEnabled(false);
    game.RunScript("Driver.Frames(1)");
    const Image with = Screen::ReadPixels();
    flake->SetActive(false);
    game.RunScript("Driver.Frames(1)");
    const Image without = Screen::ReadPixels();
    for (const Handle<Renderer>& part : snowfall) part->SetEnabled(true);
    game.RunScript("LuaHelper.SetMainCameraPostEffectsAndAfterEffect(true) LuaHelper.SetTimeScale(1)");
    const auto added = [&](const Vector3& at) {
        const Vector3 point = View().WorldToScreenPoint(at);
        const int x = static_cast<int>(point.x), y = static_cast<int>(point.y);
        const Image::Pixel a = with.At(x, y), b = without.At(x, y);
        return (a[0] + a[1] + a[2] - b[0] - b[1] - b[2]) / (3 * 255.0f);
    };
    EXPECT_GT(added(ahead), 0.4f) << "no flake drawn";
    const Vector3 across = eye.Right() * (kSize * 0.45f), up = eye.Up() * (kSize * 0.45f);
    for (const Vector3& corner : {across + up, across - up, -across + up, -across - up})
        EXPECT_LT(added(ahead + corner), 0.1f) << "a flake's corner is drawn";
    flake->Destroy();
    backdrop->Destroy();
}

// Snow at the top quality keeps the land's shapes: the glow, which there lights only the brightest walls and sails,
// would otherwise take the whole snow-covered foreground, river, bridge and fields, to one white.
TEST_F(CityTest, SnowAtTheTopQualityLeavesTheRiverAndTheFieldsTheirShapes) {
    Snow(3, 40);
    const Image picture = Screen::ReadPixels();
    SavePicture(game, "city-snow-best");
    // The lower half of the screen, which the screen counts from the bottom: the river, the bridge and the fields.
    size_t white = 0, all = 0;
    for (int y = 0; y < picture.height / 2; ++y)
        for (int x = 0; x < picture.width; ++x, ++all) {
            const Image::Pixel pixel = picture.At(x, y);
            white += pixel[0] >= 250 && pixel[1] >= 250 && pixel[2] >= 250;
        }
    EXPECT_LT(static_cast<double>(white) / static_cast<double>(all), 0.08);
}

constexpr std::string_view kSettingsBundle = "config/config_pack/mainscenesettings";

BundleFile SampleSettingsBundle() {
    return BundleFile(
        FileStream::Open(BuildFolder() / "sample/packed/bundles" / (std::string(kSettingsBundle) + ".bundle")));
}

/// The sample's own city settings.
Data::Maincity_Settings SampleCitySettings() {
    return Data::Deserialize<Data::Maincity_Settings>(SampleSettingsBundle().Unpack(0));
}

/// Has the patch server offer, in the latest version, the sample's version list as `change` makes it, line by line: a
/// line it answers with none is left out. Signed as the studio would sign the list it published, with the sample's key.
void ServeVersionList(StandIns::PatchServer& patches,
                      const std::function<std::optional<std::string>(const std::string&)>& change) {
    const Pack::Release release(BuildFolder() / "sample/release");
    const std::string list = "version" + release.LatestVersion();
    std::string text;
    for (const std::string& line : Text::Split(File::ReadText(release.PatchFolderPath() / list).value(), '\n')) {
        if (line.empty()) continue;
        if (const std::optional<std::string> changed = change(line)) text += *changed + "\n";
    }
    patches.Route("/android/" + list,
                  [text](const StandIns::HttpRequest&) { return StandIns::HttpResponse::Text(text); });
    const std::string key = File::ReadText(BuildFolder() / "sample/signing/version-lists.pem").value();
    const std::string signature = Encoding::ToBase64(Ed25519::Sign(AsBytes(text), key));
    patches.Route("/android/" + list + ".sig",
                  [signature](const StandIns::HttpRequest&) { return StandIns::HttpResponse::Text(signature); });
}

/// Has the patch server offer, in the latest version, a settings bundle whose record is `record`, or (none) no
/// settings bundle. Answers where the bundle is kept, which goes with the server's routes.
std::filesystem::path ServeCitySettings(StandIns::PatchServer& patches, const std::optional<Bytes>& record) {
    const std::string bundleName(kSettingsBundle);
    const BundleFile original = SampleSettingsBundle();
    Bytes bundle =
        BundleWriter(original.Name()).AddText(original.Entries().at(0).path, record ? AsText(*record) : "").Finish();
    Core::CustomEncryption::ShiftHead(bundle, 0, bundle.size());
    const std::string md5 = Md5::HexOf(bundle);
    ServeVersionList(patches, [&](const std::string& line) -> std::optional<std::string> {
        if (!line.starts_with(bundleName + "\t")) return line;
        if (!record) return std::nullopt;
        return fmt::format("{}\t{}\t{}", bundleName, md5, bundle.size());
    });
    // Written out, so that it is served with ranges as the real files are, in a folder that the route keeps.
    const auto folder = std::make_shared<const TemporaryFolder>();
    const std::filesystem::path stored = *folder / md5;
    File::Write(stored, bundle);
    patches.Route("/android/" + md5,
                  [folder, stored](const StandIns::HttpRequest&) { return StandIns::HttpResponse::File(stored); });
    return stored;
}

/// A settings bundle whose record is not MessagePack at all, or (`dropped`) none.
void ServeDamagedCitySettings(StandIns::PatchServer& patches, bool dropped = false) {
    ServeCitySettings(patches, dropped ? std::nullopt : std::optional(ToBytes("\xc1 not a record")));
}

// The served bundle lives as long as the server that serves it, and leaves nothing behind.
TEST(CitySettings, AServedBundleGoesWithItsServer) {
    std::filesystem::path stored;
    {
        StandIns::PatchServer patches(Pack::Release(BuildFolder() / "sample/release").PatchFolderPath());
        stored = ServeCitySettings(patches, std::nullopt);
        EXPECT_TRUE(std::filesystem::exists(stored));
    }
    EXPECT_FALSE(std::filesystem::exists(stored)) << stored;
}

// A version that has no settings bundle at all refuses the read, which never answers; the city says what it lacks and
// opens without its scenery.
TEST(CitySettings, AMissingRecordIsLoggedAndTheCityOpensWithoutItsSettings) {
    Driver::Game game{SampleGame()};
    ServeDamagedCitySettings(game.GetServices().patches, true);
    game.Expect("没有找到加载资源->Config/Config_Pack/mainSceneSettings");
    const Testing::LogCapture log;
    game.LogIn();
    game.Visit("city");
    EXPECT_TRUE(MainCityMgr::IsCurrentScene());
    EXPECT_FALSE(MainCityMgr::Instance()->SceneSettings());
    EXPECT_EQ(log.Count("没有找到加载资源->Config/Config_Pack/mainSceneSettings"), 1);
    EXPECT_EQ(game.TakeProblems(), "");
}

// A version without the squares' data opens a city without its squares, which still tells the scripts that it is
// ready: the sample's then sets its weather.
TEST(CitySettings, ACityWithoutItsSquaresDataStillTellsTheScriptsThatItIsReady) {
    Driver::Game game{SampleGame()};
    ServeVersionList(game.GetServices().patches, [](const std::string& line) -> std::optional<std::string> {
        if (line.starts_with("prefabs/character/2danimation/squaredata\t")) return std::nullopt;
        return line;
    });
    game.Expect("没有找到加载资源->Prefabs/Character/2DAnimation/SquareData");
    game.LogIn();
    game.Visit("city");
    game.RunScript("Driver.Frames(30)");
    const MainCityMgr& city = *MainCityMgr::Instance();
    EXPECT_FALSE(city.cityRoot->GetTransform().Find("CityDataManager/SquareData"));
    EXPECT_TRUE(city.objectFactory->WeatherControler()->timeLineControl);
    EXPECT_EQ(game.TakeProblems(), "");
}

// The record is read at the first visit; when it doesn't decode, the city opens without its scenery.
TEST(CitySettings, ADamagedRecordLeavesThePlayerInACityWithoutItsSettings) {
    Driver::Game game{SampleGame()};
    ServeDamagedCitySettings(game.GetServices().patches);
    game.Expect("unreadable Config/Config_Pack/mainSceneSettings");
    game.LogIn();
    game.Visit("city");
    EXPECT_TRUE(MainCityMgr::IsCurrentScene());
    EXPECT_FALSE(MainCityMgr::Instance()->SceneSettings());
    // Without moving objects to wait for, the city's sprites still come up (and then the scripts hear of the city).
    game.RunScript("Driver.Frames(10)");
    EXPECT_TRUE(MainCityMgr::Instance()->objectFactory->SpriteManager());
    EXPECT_EQ(game.TakeProblems(), "");
    SavePicture(game, "city-damaged-settings");
}

/// Once the login has been left for the city, keeps the loader's threads busy, with the settings bundle asked for
/// behind them, until the city has been entering for ten frames: the city's own read of the record answers frames
/// later. `meanwhile` runs in the frame after the hold began. Games that use it run in real time: at a fixed step every
/// load is over by the next frame.
class LateCitySettings {
public:
    explicit LateCitySettings(std::function<void()> meanwhile = {}) : m_meanwhile(std::move(meanwhile)) {}
    ~LateCitySettings() {
        m_busy = false;
        LoaderThreads::Wait();
    }
    bool WasHeld() const { return m_frames >= 10; }

private:
    void Hold() {
        const auto city = MainCityMgr::Instance();
        const Handle<SceneManager> scenes = SceneManager::Instance();
        if (!city || !scenes) return;
        if (m_frames >= 0) {
            if (!city->cityLifeRefObject) return;
            if (++m_frames == 1 && m_meanwhile) m_meanwhile();
            if (m_frames == 10) m_busy = false;
            return;
        }
        const auto login = scenes->GetSceneByType(SceneType::Login);
        if (!city->isLoading || !login || !login->leavedScene()) return;
        m_frames = 0;
        m_busy = true;
        for (int thread = 0; thread < 2; ++thread) {
            LoaderThreads::Run(
                [this] {
                    while (m_busy) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                },
                [] {});
        }
        Hzn::Framework::Managers::ResourceLoader::ReadSimpleRes<TextAsset>(
            nullptr, "Config/Config_Pack/mainSceneSettings", [](std::shared_ptr<TextAsset>, int) {});
    }

    std::function<void()> m_meanwhile;
    std::atomic<bool> m_busy = false;
    int m_frames = -1;
    const FrameHook m_holding{FramePhase::Input, [this] { Hold(); }};
};

Driver::GameOptions InRealTime(Driver::GameOptions options) {
    options.application.fixedStep.reset();
    return options;
}

// The city waits for a record that answers late before it builds, and opens with its scenery.
TEST(CitySettings, ARecordThatAnswersLateIsWaitedForAndTheCityOpensWithItsScenery) {
    Driver::Game game{InRealTime(SampleGame())};
    const LateCitySettings hold;
    game.LogIn();
    game.Visit("city");
    ASSERT_TRUE(hold.WasHeld()) << "the loader was not held";
    const MainCityMgr& city = *MainCityMgr::Instance();
    ASSERT_TRUE(city.SceneSettings());
    Transform& root = city.cityRoot->GetTransform();
    EXPECT_GT(root.Find("baseNode")->ChildCount(), 0);
    EXPECT_EQ(root.Find("instanceNode")->ChildCount(), std::ssize(city.SceneSettings()->sceneInstanceObjects));
    EXPECT_FALSE(MainCityDynamicRender::Instance().Batches().empty());
    // The scripts asked for the zones' camps as the city entered, before the record had come.
    EXPECT_EQ(root.Find("unlockCityArea")->ChildCount(), 2);
    EXPECT_EQ(game.TakeProblems(), "");
}

// A switch asked for while the city waits for a late record is refused, as any switch is while a scene enters: the
// city is neither left nor entered again before its record has come, so no answer meets a visit that it wasn't asked
// for.
TEST(CitySettings, TheCityIsNotLeftWhileItWaitsForALateRecord) {
    Driver::Game game{InRealTime(SampleGame())};
    bool stayed = false;
    const LateCitySettings hold([&stayed] {
        SceneManager::Instance()->SwitchScene(SceneType::OuterCity);
        const auto city = MainCityMgr::Instance();
        stayed = MainCityMgr::IsCurrentScene() && city->cityLifeRefObject && !city->SceneSettings();
    });
    game.LogIn();
    ASSERT_TRUE(hold.WasHeld()) << "the loader was not held";
    EXPECT_TRUE(stayed) << "left while its record was on its way";
    EXPECT_TRUE(MainCityMgr::IsCurrentScene());
    ASSERT_TRUE(MainCityMgr::Instance()->SceneSettings());
    EXPECT_GT(MainCityMgr::Instance()->cityRoot->GetTransform().Find("baseNode")->ChildCount(), 0);
    EXPECT_EQ(game.TakeProblems(), "");
}

/// Whether a building that the scripts place while a late record is still to come, after running `before`, has the
/// texture that the record gives its material for the higher qualities, once the record has come. What the game logged
/// goes to `problems`.
bool HighTexturesOfABuildingPlacedBeforeALateRecord(const std::string& before, std::string& problems) {
    Driver::Game game{InRealTime(SampleGame())};
    Data::Maincity_Settings record = SampleCitySettings();
    record.normalMats["fixture_look"]["_DetailTex"] = "Art/Badge/pattern_star";
    ServeCitySettings(game.GetServices().patches, Data::Serialize(record));
    const auto look = Material::Create("Engine/Sprite");
    look->SetName("fixture_look");
    const LateCitySettings hold([look, before] {
        DeviceQuality::Instance().ChangeQuality(QualityEnum::High);
        if (!before.empty()) LuaManager::Instance()->DoString(before);
        const auto building = SceneObject::Create("fixture");
        building->AddComponent<MeshRenderer>()->SetSharedMaterial(look);
        Tool::LuaHelper::AddInnerBuildToCityChild(building->GetTransform());
    });
    game.LogIn();
    game.Visit("city");
    EXPECT_TRUE(hold.WasHeld()) << "the loader was not held";
    EXPECT_EQ(DeviceQuality::Instance().GetCurrentQuality(), QualityEnum::High);
    game.RunScript("Driver.Frames(2)");
    problems = game.TakeProblems();
    return look->GetTexture("_DetailTex") != nullptr;
}

// A building that the scripts place while a late record is still to come gets the textures that the record gives its
// material for the higher qualities, once it has come.
TEST(CitySettings, ABuildingPlacedBeforeALateRecordCameGetsItsHighTextures) {
    std::string problems;
    EXPECT_TRUE(HighTexturesOfABuildingPlacedBeforeALateRecord("", problems));
    EXPECT_EQ(problems, "");
}

// What the scripts asked of the city before a late record came is done once it has come, though one of their requests
// fails then: a zone's callback that raises takes neither the building placed after it nor its textures along.
TEST(CitySettings, ARequestThatFailsOnceALateRecordHasComeTakesNoOtherWithIt) {
    std::string problems;
    EXPECT_TRUE(HighTexturesOfABuildingPlacedBeforeALateRecord(
        "GameFramework.Tool.LuaHelper.RefreshZoneMonster(3, 2, 0, 0, function() error('the scripts fail') end)",
        problems));
    EXPECT_NE(problems.find("the scripts fail"), std::string::npos);
}

// On a regional channel the first city entry asks the scripts, as the loading window goes, whether to offer the
// community page. A question that fails is no answer: the window goes all the same and the page is not offered.
TEST(CityCommunityPage, AQuestionThatFailsAtTheFirstEntryStillLetsTheLoadingWindowGo) {
    Driver::GameOptions options = SampleGame();
    options.mode = Driver::LoginMode::Sdk;
    Driver::Game game(options);
    StandIns::PlatformSdk& sdk = game.GetServices().sdk;
    sdk.values["opid"] = "2251";
    game.ReachLogin();
    // The platform's login goes on by itself once its notices are closed; the scripts start well before the first
    // scene has loaded.
    game.WaitFor(
        "the notices", [] { return LoginNoticeWin::Instance().IsShowing(); }, 60);
    game.GetPilot().Frames(1);
    game.Tap(*LoginNoticeWin::Instance().GetWindow()->ContentPane()->GetChild("btnClose"));
    game.WaitFor(
        "the scripts", [] { return LuaManager::IsRunning(); }, 60);
    game.RunScript("LocalManager = {IsOpenCafeHome = function() asked = true error('the question fails') end}");
    game.WaitFor(
        "the city", [] { return MainCityMgr::IsCurrentScene() && !MainCityMgr::Instance()->isLoading; }, 60);
    EXPECT_NE(game.TakeProblems().find("the question fails"), std::string::npos);
    EXPECT_NO_THROW(game.RunScript(
        "Driver.Frames(60) assert(asked, 'not asked') assert(Driver.IsInGame(), 'the loading window stays')"));
    EXPECT_FALSE(MainCityMgr::Instance()->isLoading);
    EXPECT_TRUE(sdk.CallsOf("CafeStartHome").empty());
    EXPECT_EQ(game.TakeProblems(), "");

    // Asked once a game: the zoom's end of a later entry leaves the page alone.
    game.RunScript("asked = false function GuideManager.GetPlayFirstTimeLine() return false end");
    MainCityMgr::Instance()->PreLoadingEnd();
    EXPECT_NO_THROW(game.RunScript("Driver.Frames(2) assert(not asked, 'asked again')"));
}

}  // namespace
