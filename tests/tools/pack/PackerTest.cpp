/*
 * Packs small sources written into a temporary content folder and checks the result through the
 * engine's own loaders. In the Packing tests, Put writes a source, Run packs the folder into out
 * and keeps the manifest, and Fetch loads the bundles that the manifest names and takes an asset
 * from one. Run has to come before Fetch, and a bundle once loaded is kept, so a later Run does
 * not refresh it. Sprite outlines are also checked straight from pixels, without packing. Models
 * are expected mirrored in x, and pictures with y counted from the bottom.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/assets/Bundle.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/File.h"
#include "engine/base/Stream.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Sprite.h"
#include "engine/motion/AnimationClip.h"
#include "engine/scene/Scene.h"
#include "engine/system/Image.h"
#include "tests/support/common/Near.h"
#include "tools/pack/ContentError.h"
#include "tools/pack/Packer.h"
#include "tools/pack/SpriteOutlines.h"

namespace Pack {
namespace {

using namespace Engine;
using Testing::Near;
using Texts = std::vector<std::string>;

/// Red above blue, with a transparent right half.
constexpr std::string_view kFlag = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">
    <rect width="4" height="4" fill="#f00"/><rect y="4" width="4" height="4" fill="#00f"/></svg>)";

/// One triangle in the xy plane that faces +z, on a node that stands at x = 2 and is animated along its corners.
constexpr std::string_view kSail = R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}],
    "nodes": [{"name": "Cloth", "mesh": 0, "translation": [2, 0, 0], "rotation": [0, 0.7071068, 0, 0.7071068]}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
    "animations": [{"name": "Flap", "extras": {"loop": true, "events": [{"time": 1, "function": "Crack", "argument": 3}]},
        "samplers": [{"input": 1, "output": 0}], "channels": [{"sampler": 0, "target": {"node": 0, "path": "translation"}}]}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                  {"bufferView": 0, "byteOffset": 36, "componentType": 5126, "count": 3, "type": "SCALAR"}],
    "bufferViews": [{"buffer": 0, "byteLength": 48}], "buffers": [{"uri": "Sail.bin", "byteLength": 48}]})";
// Nine floats for the corners (0, 0, 0), (1, 0, 0) and (0, 1, 0), 36 bytes, then the key times 0,
// 1 and 2, which makes 48. The corners serve twice: as the mesh's positions and as the values of
// the translation track.
constexpr float kSailNumbers[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 2};

// The folder is declared first, and members are destroyed in reverse order, so it outlives the
// bundles that were opened from files in it.
struct Packing : testing::Test {
    // Scene is reached through static calls and so outlasts a test; without the reset, what one
    // test instantiates could still be there for the next.
    ~Packing() override {
        loaded.clear();
        Scene::Reset();
    }

    // Paths count from ResourcesAssets, and may climb out of it: "../Resources/Tips.txt" ends up
    // in content/Assets/Resources.
    std::filesystem::path Source(const std::string& path) const {
        return folder / "content/Assets/ResourcesAssets" / path;
    }
    void Put(const std::string& path, std::string_view text) const { File::Write(Source(path), text); }

    // Each call makes a new packer over the same two folders, so whatever it knows of an earlier
    // run comes from the disk. The packer is returned for its counts. When packing throws, the
    // assignment never happens and the manifest of the last good run stays.
    Packer Run() {
        Packer packer({folder / "content"}, folder / "out");
        manifest = packer.Run();
        return packer;
    }

    // Loads every bundle of the manifest that isn't raw, not just the one asked for, so that those
    // it depends on are there as well. The cache goes by name alone: fetch only after the last Run
    // that changes a bundle, or the old one is returned.
    template <class T>
    std::shared_ptr<T> Fetch(const std::string& bundle, const std::string& name) {
        for (const BuiltBundle& built : manifest.bundles) {
            if (!built.raw && !loaded[built.name]) loaded[built.name] = Bundle::Load(FileStream::Open(built.file));
        }
        // Throws std::out_of_range for a bundle that is raw or that the manifest doesn't name.
        return loaded.at(bundle)->Fetch<T>(name);
    }

    TemporaryFolder folder;
    Manifest manifest;
    std::map<std::string, std::shared_ptr<Bundle>> loaded;
};

TEST_F(Packing, GroupsSourcesIntoBundlesAsTheirSettingsSay) {
    // Files right in Lua64 go to the bundle named here, while those below go by the first folder
    // under it: UI/Deep/Page2.lua lands in lua64/ui.
    Put("Lua64/folder.pack", R"({"bundle": "lua64/external", "bundlePerFolder": true})");
    for (const char* path : {"Lua64/Main.lua", "Lua64/UI/Deep/Page10.lua", "Lua64/UI/Deep/Page2.lua",
                             "Config/Table.bytes", "Video/Intro.mp4", "../Resources/Tips.txt"}) {
        Put(path, "old");
    }
    // The same path under a second content folder. The folder listed later wins, so Main.lua reads
    // "new" and every other file still "old".
    File::Write(folder / "patch/Assets/ResourcesAssets/Lua64/Main.lua", "new");
    manifest = Packer({folder / "content", folder / "patch"}, folder / "out").Run();

    Texts names;
    // Read back from the disk, so this checks the saved manifest and not only the one that the
    // packer returned.
    for (const BuiltBundle& bundle : Manifest::Load(folder / "out").bundles) names.push_back(bundle.name);
    EXPECT_EQ(names, (Texts{"builtin", "config/table", "lua64/external", "lua64/ui", "video/intro.mp4"}));
    // Numbers in names are ordered by value: page2 comes before page10, where plain text order
    // would put it after.
    EXPECT_EQ(manifest.Find("lua64/ui")->assets, (Texts{"assets/resourcesassets/lua64/ui/deep/page2.lua.bytes",
                                                        "assets/resourcesassets/lua64/ui/deep/page10.lua.bytes"}));
    // A video is kept raw: the built file holds the source's bytes and isn't a bundle that Fetch
    // could load.
    EXPECT_EQ(File::ReadText(manifest.Find("video/intro.mp4")->file), "old");
    EXPECT_EQ(Fetch<TextAsset>("lua64/external", "main.lua")->Text(), "new");
}

TEST_F(Packing, RedoesOnlyWhatChangedAndGivesTheSameBytesAfresh) {
    Put("Flag.svg", kFlag);
    Put("Note.txt", "one");
    Put("Gone.txt", "soon");
    Run();
    // Copied now, because the next Run replaces the manifest and the entry for this bundle is gone
    // once its source is.
    const auto gone = manifest.Find("gone")->file;
    // These are two separate runs, both with nothing changed since the first: one has to import no
    // source, the other to write no file.
    EXPECT_EQ(Run().ImportedCount(), 0);
    EXPECT_EQ(Run().WrittenCount(), 0);

    Put("Flag.svg.pack", R"({"scale": 2})");
    std::filesystem::remove(Source("Gone.txt"));
    // Changed settings count as a change of the picture, which is the one import. The removed
    // source adds none, and its built file is deleted.
    EXPECT_EQ(Run().ImportedCount(), 1);
    // The picture is 8 wide, and a scale of 2 makes it 16.
    EXPECT_EQ(Fetch<Texture>("flag", "flag")->Width(), 16);
    EXPECT_FALSE(std::filesystem::exists(gone));

    // An empty output folder leaves nothing to reuse, so equal bytes show that packing step by
    // step ends where packing from nothing does.
    for (const BuiltBundle& fresh : Packer({folder / "content"}, folder / "again").Run().bundles) {
        EXPECT_EQ(File::ReadBytes(fresh.file), File::ReadBytes(manifest.Find(fresh.name)->file));
    }
}

TEST_F(Packing, PicturesStandUprightAndSheetsAreCutFromTheTopLeft) {
    Put("Flag.svg", kFlag);
    // Cells are named row by row from the top left: Red is the upper left, Empty the upper right
    // and Blue the lower left. The fourth cell has no name and yields no sprite.
    Put("Flag.svg.pack", R"({"cell": [4, 4], "sprites": ["Red", "Empty", "Blue"]})");
    Run();
    const auto texture = Fetch<ImageTexture>("flag", "flag");
    // Row 7 is the top one of 8, since pixels are counted from the bottom.
    EXPECT_EQ(texture->Pixel(0, 7), Color(1, 0, 0));
    EXPECT_EQ(texture->Pixel(4, 1), Color(0, 0, 1, 0)) << "an edge's colour bleeds into the transparent side";
    const auto sprites = loaded.at("flag")->FetchAll<Sprite>();
    ASSERT_EQ(sprites.size(), 3u);
    // Rectangles have their origin at the bottom left, so the top row of cells starts at y = 4 and
    // the lower one at 0.
    EXPECT_EQ(sprites[0]->TextureRect(), (Rect{0, 4, 4, 4}));
    EXPECT_EQ(sprites[2]->TextureRect(), (Rect{0, 0, 4, 4}));
    EXPECT_EQ(sprites[2]->Name(), "Blue");
    EXPECT_EQ(sprites[2]->GetTexture(), texture);
}

/// Whether a point lies inside or on a clockwise convex polygon.
bool IsWithin(const std::vector<Vector2>& polygon, const Vector2& point) {
    // Walking clockwise, the inside is on the right, where the cross product is negative. For an
    // edge (0, 1) and a point off by (1, 0) it is 0 * 0 - 1 * 1 = -1, so the point is inside. The
    // small tolerance admits points on the edge despite rounding, and the remainder joins the last
    // corner to the first.
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vector2 edge = polygon[(i + 1) % polygon.size()] - polygon[i], to = point - polygon[i];
        if (edge.x * to.y - edge.y * to.x > 1e-4f) return false;
    }
    return true;
}

// The sign tells the direction: negative for clockwise corners with y upwards. (0, 0), (0, 1), (1,
// 0) gives 0 * 0 - 1 * 1 = -1, for an area of a half.
float TwiceTheArea(Vector2 a, Vector2 b, Vector2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

TEST(SpriteOutlines, HoldEveryPixelThatShowsWithinTheRectangleInFewCorners) {
    // A sheet of 40 by 32 pixels, whose rectangle at (10, 4) of 20 by 24 holds a figure; everything round it is
    // painted, so that an outline that read beyond the rectangle would take it in.
    struct Case {
        const char* name;
        std::function<bool(int x, int y)> shows;
        bool outlined;
    };
    // The last three want no outline. With nothing showing there is nothing to enclose, and where
    // the painted pixels reach all four corners, a convex outline would be the rectangle itself.
    const Case cases[] = {
        {"disc", [](int x, int y) { return std::hypot(x - 9.5f, y - 11.5f) < 6; }, true},
        {"spear", [](int x, int y) { return std::abs(x - y * 0.7f - 1) < 1.2f; }, true},
        {"figure with a raised arm",
         [](int x, int y) { return (x >= 7 && x < 13 && y >= 2 && y < 16) || (x >= 12 && x < 14 && y >= 14); }, true},
        {"one faint pixel in a corner", [](int x, int y) { return x == 19 && y == 0; }, true},
        {"nothing", [](int, int) { return false; }, false},
        {"the whole rectangle", [](int, int) { return true; }, false},
        {"a frame round the edge", [](int x, int y) { return x == 0 || y == 0 || x == 19 || y == 23; }, false},
    };
    const Rect rect{10, 4, 20, 24};
    for (const Case& c : cases) {
        // Everything starts out opaque; the loop below then sets the alpha of the pixels inside
        // the rectangle only.
        TextureData sheet{.width = 40, .height = 32, .pixels = Bytes(40 * 32 * 4, 255)};
        std::vector<Vector2> shown;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 20; ++x) {
                const bool shows = c.shows(x, y);
                // Four bytes a pixel with alpha last, moved by the rectangle's origin: (0, 0) is
                // byte (4 * 40 + 10) * 4 + 3 = 683. The last column gets an alpha of 1, the least
                // that shows at all, so an outline that skipped faint pixels would fail.
                sheet.pixels[((y + 4) * 40 + x + 10) * 4 + 3] = shows ? (x == 19 ? 1 : 255) : 0;
                if (shows) shown.emplace_back(x + 10, y + 4);
            }
        }
        const SpriteOutline outline = OutlineOf(sheet, rect);
        EXPECT_EQ(!outline.Empty(), c.outlined) << c.name;
        // The whole rectangle is drawn in this case, so there are no corners or triangles to
        // check.
        if (outline.Empty()) continue;
        EXPECT_NO_THROW(outline.Check(rect)) << c.name;
        EXPECT_LE(outline.points.size(), kMostCorners) << c.name;
        // Each pixel that shows, and the half pixel round it that filtering spreads it over, lies inside.
        for (const Vector2& pixel : shown) {
            for (const Vector2 corner : {Vector2(-0.5f), Vector2(-0.5f, 1.5f), Vector2(1.5f), Vector2(1.5f, -0.5f)}) {
                // An outline can't leave its rectangle, so the spread is cut off at the edge. The
                // faint pixel at (29, 4) would reach from (28.5, 3.5) to (30.5, 5.5), and is held
                // to (28.5, 4) and (30, 5.5).
                const Vector2 reach = glm::clamp(pixel + corner, rect.Min(), rect.Max());
                EXPECT_TRUE(IsWithin(outline.points, reach))
                    << c.name << ": pixel " << pixel.x << ", " << pixel.y << " reaches outside";
            }
        }
        // The triangles are clockwise and cover the polygon once.
        float triangles = 0, polygon = 0;
        // Both sums below are twice the area, with the sign turned so that clockwise counts as
        // positive.
        for (size_t i = 0; i < outline.triangles.size(); i += 3) {
            const float twice =
                TwiceTheArea(outline.points[outline.triangles[i]], outline.points[outline.triangles[i + 1]],
                             outline.points[outline.triangles[i + 2]]);
            // Zero fails too, so a triangle without area is not accepted.
            EXPECT_LT(twice, 0) << c.name << ": triangle " << i / 3;
            triangles -= twice;
        }
        // A fan from the first corner measures a convex polygon whatever triangles the outline
        // chose. Triangles that overlapped would sum to more than this, and gaps would leave less.
        for (size_t i = 1; i + 1 < outline.points.size(); ++i)
            polygon -= TwiceTheArea(outline.points[0], outline.points[i], outline.points[i + 1]);
        EXPECT_NEAR(triangles, polygon, 1e-3f) << c.name;
        // An outline has to spare at least a fifth of the area to be worth having: here less than
        // 0.8 * 480 = 384 square pixels.
        EXPECT_LT(polygon / 2, 0.8f * rect.width * rect.height) << c.name;
    }
}

TEST_F(Packing, ASheetAsksForOutlinesAndOthersStoreNone) {
    // A small dot in the first cell, and a square that fills the second.
    constexpr std::string_view kDots = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="8">
        <circle cx="4" cy="4" r="1.5" fill="#f00"/><rect x="8" width="8" height="8" fill="#00f"/></svg>)";
    // The same picture is packed twice, and only the first asks for outlines, so the difference
    // between the two dots comes from the setting alone.
    Put("Dots.svg", kDots);
    Put("Dots.svg.pack", R"({"cell": [8, 8], "sprites": ["Dot", "Square"], "outline": true})");
    Put("Plain.svg", kDots);
    Put("Plain.svg.pack", R"({"cell": [8, 8], "sprites": ["Dot"]})");
    Run();
    const auto dot = Fetch<Sprite>("dots", "Dot");
    ASSERT_TRUE(dot);
    EXPECT_GE(dot->Outline().points.size(), 3u) << "the dot leaves the corners of its cell clear";
    EXPECT_NO_THROW(dot->Outline().Check(dot->TextureRect()));
    EXPECT_TRUE(Fetch<Sprite>("dots", "Square")->Outline().Empty()) << "an outline would save nothing";
    EXPECT_TRUE(Fetch<Sprite>("plain", "Dot")->Outline().Empty()) << "a sheet that does not ask has none";
}

TEST_F(Packing, ATemplateBuildsOnAModelAndDependsOnWhatItUses) {
    Put("Art/Flag.svg", kFlag);
    // A reference that starts with "./" or "../" counts from the folder of the file that holds it;
    // others, such as "Ships/Sail.prefab" below, count from ResourcesAssets.
    Put("Art/Cloth.mat",
        R"({"shader": "Engine/Unlit", "values": {"_Color": "#00ff00"}, "textures": {"_MainTex": "./Flag.svg"}})");
    Put("Ships/Sail.gltf", kSail);
    // Given with its length, because the numbers begin with zero bytes and text that ends at the
    // first of them would be empty.
    Put("Ships/Sail.bin", {reinterpret_cast<const char*>(kSailNumbers), sizeof(kSailNumbers)});
    // Shares the name and so the bundle ships/sail with the model it builds on. The override
    // replaces the material of the node called Cloth and leaves the rest of the model as it is.
    Put("Ships/Sail.prefab", R"({"template": "./Sail.gltf",
        "overrides": {"Cloth": {"components": {"MeshRenderer": {"materials": ["../Art/Cloth.mat"]}}}}})");
    Put("Ship.prefab", R"({"children": [{"template": "Ships/Sail.prefab", "name": "Fore", "position": [0, 5, 0]}]})");
    Run();
    // Ship.prefab names only Sail.prefab, yet art/cloth is listed, as the override inside that
    // template uses it. The picture is left to art/cloth, the bundle that refers to it.
    EXPECT_EQ(manifest.Find("ship")->dependencies, (Texts{"art/cloth", "ships/sail"}));
    EXPECT_EQ(manifest.Find("art/cloth")->dependencies, Texts{"art/flag"});

    // The model's node hangs right under Fore: an instance takes the place of the template's root
    // and the name given to it.
    const auto cloth = Fetch<ObjectTemplate>("ship", "Ship")->Instantiate()->GetTransform().Find("Fore/Cloth");
    const auto renderer = cloth->GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer->SharedMaterial()->MainColor(), Color(0, 1, 0));
    EXPECT_TRUE(renderer->SharedMaterial()->MainTexture());
    // Mirrored into left-handed space, and still facing the same way.
    EXPECT_TRUE(Near(cloth->Position(), {-2, 5, 0}));
    // The rotation is a quarter turn about y, which takes +z to +x; mirroring x makes that -x.
    EXPECT_TRUE(Near(cloth->Forward(), {-1, 0, 0}));
    // The corner (1, 0, 0) is mirrored as well, while the normal has no x to turn and stays +z.
    EXPECT_TRUE(Near(renderer->SharedMesh()->Data().positions[1], {-1, 0, 0}));
    EXPECT_TRUE(Near(renderer->SharedMesh()->Data().normals[0], {0, 0, 1}));

    const auto flap = Fetch<AnimationClip>("ships/sail", "Flap");
    EXPECT_TRUE(flap->Loops());
    // The last key time, as the file gives no length of its own.
    EXPECT_EQ(flap->Length(), 2);
    // Half way from (0, 0, 0) to (1, 0, 0), with x mirrored as for the node itself.
    EXPECT_TRUE(Near(flap->Tracks().at(0).Sample(0.5f), {-0.5f, 0, 0}));
    EXPECT_EQ(flap->Events().at(0).argument, Value(3));
}

// Objects are looked up by the names that a model gives them, so a name is changed only where siblings share it.
TEST_F(Packing, AModelsNodesKeepTheirNamesUnlessTheirSiblingsHaveThemAndStandWithoutAScene) {
    // Nodes 2 and 3 are both called Hand but have different parents; nodes 4 and 5 are both called
    // Twin and are both roots. Only the Twins clash.
    Put("Ships/Crew.gltf", R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0, 1, 4, 5]}],
        "nodes": [{"name": "Left", "children": [2]}, {"name": "Right", "children": [3]}, {"name": "Hand"},
                  {"name": "Hand"}, {"name": "Twin"}, {"name": "Twin"}],
        "animations": [{"name": "Wave", "samplers": [{"input": 1, "output": 0}],
                        "channels": [{"sampler": 0, "target": {"node": 3, "path": "translation"}}]}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                      {"bufferView": 0, "byteOffset": 36, "componentType": 5126, "count": 3, "type": "SCALAR"}],
        "bufferViews": [{"buffer": 0, "byteLength": 48}], "buffers": [{"uri": "Sail.bin", "byteLength": 48}]})");
    Put("Ships/Sail.bin", {reinterpret_cast<const char*>(kSailNumbers), sizeof(kSailNumbers)});
    Run();

    const auto crew = Fetch<ObjectTemplate>("ships/crew", "Crew")->Instantiate();
    Transform& root = crew->GetTransform();
    ASSERT_EQ(root.ChildCount(), 4);
    EXPECT_EQ(root.Child(2)->Name(), "Twin");
    // The first to come keeps its name and the second takes its index among the nodes, 5, as a
    // suffix.
    EXPECT_EQ(root.Child(3)->Name(), "Twin_5");
    for (const char* side : {"Left", "Right"}) {
        const auto hand = root.Find(side);
        ASSERT_TRUE(hand) << side;
        ASSERT_EQ(hand->ChildCount(), 1) << side;
        EXPECT_EQ(hand->Child(0)->Name(), "Hand") << side;
    }
    // The track stores a path and not an index, so the parent is what tells node 3 from the Hand
    // on the left.
    EXPECT_EQ(Fetch<AnimationClip>("ships/crew", "Wave")->Tracks().at(0).path, "Right/Hand");

    // A file without scenes: its roots are the nodes that are no node's child.
    Put("Ships/Mast.gltf", R"({"asset": {"version": "2.0"},
        "nodes": [{"name": "Yard"}, {"name": "Pole", "children": [0]}, {"name": "Flag"}]})");
    Run();
    const auto mast = Fetch<ObjectTemplate>("ships/mast", "Mast")->Instantiate();
    // The Pole lists node 0 as its child, so the Yard must hang below it although it comes first
    // in the file.
    EXPECT_TRUE(mast->GetTransform().Find("Pole/Yard"));
    EXPECT_TRUE(mast->GetTransform().Find("Flag"));
}

// A tail, a rope or a deep scene has bones or objects far deeper than a figure's: up to 256.
TEST_F(Packing, AModelOfAChainOfNodesAsDeepAsTheScenesAllowPacks) {
    // One depth on either side of the limit. The deeper model replaces the other under the same
    // name.
    for (const auto& [depth, packs] : {std::pair{250, true}, {300, false}}) {
        std::string nodes, path;
        // Each node has the next as its only child and the last has none. For a depth of 3 the
        // path becomes Bone0/Bone1/Bone2, which Find can follow only if no link of the chain was
        // dropped or renamed.
        for (int i = 0; i < depth; ++i) {
            const std::string children = i + 1 < depth ? fmt::format(R"(, "children": [{}])", i + 1) : "";
            nodes += fmt::format(R"({}{{"name": "Bone{}"{}}})", i ? ", " : "", i, children);
            path += fmt::format("{}Bone{}", i ? "/" : "", i);
        }
        Put("Ships/Tail.gltf",
            R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "nodes": [)" + nodes + "]}");
        if (!packs) {
            EXPECT_THROW(Run(), ContentError) << depth;
            continue;
        }
        Run();
        EXPECT_TRUE(Fetch<ObjectTemplate>("ships/tail", "Tail")->Instantiate()->GetTransform().Find(path)) << depth;
    }
}

TEST_F(Packing, AModelsPicturesAreSampledAsItsSamplersSay) {
    // White and opaque, 2 * 2 pixels of four bytes; what the pictures show doesn't matter here,
    // only how they are sampled.
    const Bytes png = Image{2, 2, Bytes(16, 255)}.EncodePng();
    for (const char* name : {"Edge.png", "Tiles.png", "Plain.png"})
        Put("Ships/" + std::string(name), {reinterpret_cast<const char*>(png.data()), png.size()});
    // The second sampler gives a wrap for one direction only, and the texture takes it: Mirror.
    // The third texture names no sampler and falls back to Repeat and Bilinear without mipmaps.
    Put("Ships/Crate.gltf", R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "nodes": [{"name": "Crate"}],
        "images": [{"name": "Edge", "uri": "Edge.png"}, {"name": "Tiles", "uri": "Tiles.png"},
                   {"name": "Plain", "uri": "Plain.png"}],
        "samplers": [{"magFilter": 9728, "wrapS": 33071, "wrapT": 33071}, {"minFilter": 9987, "wrapS": 33648}],
        "textures": [{"source": 0, "sampler": 0}, {"source": 1, "sampler": 1}, {"source": 2}]})");
    Run();
    const struct {
        const char* name;
        TextureWrap wrap;
        TextureFilter filter;
        bool mipmaps;
    } kCases[] = {{"Edge", TextureWrap::Clamp, TextureFilter::Point, false},
                  {"Tiles", TextureWrap::Mirror, TextureFilter::Trilinear, true},
                  {"Plain", TextureWrap::Repeat, TextureFilter::Bilinear, false}};
    for (const auto& [name, wrap, filter, mipmaps] : kCases) {
        const auto texture = Fetch<Texture>("ships/crate", name);
        EXPECT_EQ(texture->Wrap(), wrap) << name;
        EXPECT_EQ(texture->Filter(), filter) << name;
        // Only the sampler whose filter reads between mipmaps asks for them, so the others don't
        // carry any.
        EXPECT_EQ(texture->HasMipmaps(), mipmaps) << name;
    }
}

// The format's rule for a mesh without normals: its faces are flat, though they share vertices.
TEST_F(Packing, AModelWithoutNormalsHasFlatFaces) {
    // Two triangles that share the edge between corners 0 and 1 and stand at a right angle. Four
    // corners of 12 bytes and six indices of 2 make the 60 bytes of the buffer.
    constexpr float kCorners[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, -1};
    constexpr uint16_t kFaces[] = {0, 1, 2, 1, 0, 3};
    std::string buffer(reinterpret_cast<const char*>(kCorners), sizeof kCorners);
    buffer.append(reinterpret_cast<const char*>(kFaces), sizeof kFaces);
    Put("Ships/Fold.bin", buffer);
    Put("Ships/Fold.gltf", R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3"},
                      {"bufferView": 0, "byteOffset": 48, "componentType": 5123, "count": 6, "type": "SCALAR"}],
        "bufferViews": [{"buffer": 0, "byteLength": 60}], "buffers": [{"uri": "Fold.bin", "byteLength": 60}]})");
    Run();
    const MeshData& mesh = Fetch<Mesh>("ships/fold", "Fold")->Data();
    // The shared corners are split, because a vertex holds one normal and each face needs its own:
    // 2 * 3 instead of 4.
    ASSERT_EQ(mesh.positions.size(), 6u);
    const Vector3 faces[] = {{0, 0, 1}, {0, -1, 0}};
    // Goes through the indices, so the order of the vertices within the mesh is free; corners 0 to
    // 2 belong to the first face and 3 to 5 to the second.
    for (size_t corner = 0; corner < 6; ++corner) {
        EXPECT_TRUE(Near(mesh.normals[mesh.indices[corner]], faces[corner / 3])) << corner;
    }
}

TEST_F(Packing, AQuantizedModelIsReadAndItsTextureTakesTheCoordinatesItNamesAsItsTransformMovesThem) {
    // Whole numbers that stand for themselves, as their accessor isn't normalized: 2 is two units.
    // Nine of them take 18 bytes, and the tenth brings the coordinates to offset 20.
    constexpr int16_t kCorners[] = {0, 0, 0, 2, 0, 0, 0, 3, 0, 0};  // the last pads them to whole words
    // The texture reads the second set.
    constexpr uint16_t kCoordinates[] = {0, 0, 0, 0, 0, 0, 0, 0, 65535, 0, 0, 65535};
    std::string buffer(reinterpret_cast<const char*>(kCorners), sizeof kCorners);
    buffer.append(reinterpret_cast<const char*>(kCoordinates), sizeof kCoordinates);
    Put("Ships/Packed.bin", buffer);
    const Bytes png = Image{1, 1, Bytes(4, 255)}.EncodePng();
    Put("Ships/Paint.png", {reinterpret_cast<const char*>(png.data()), png.size()});
    const std::string model = R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
        "extensionsUsed": ["KHR_mesh_quantization", "KHR_texture_transform"], "extensionsRequired": [EXTENSIONS],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1, "TEXCOORD_1": 2}, "material": 0}]}],
        "materials": [{"pbrMetallicRoughness": {"baseColorTexture": {"index": 0, "texCoord": 1,
            "extensions": {"KHR_texture_transform": {"offset": [0.5, 0], "scale": [0.5, 0.5]}}}}}],
        "textures": [{"source": 0}], "images": [{"uri": "Paint.png"}],
        "accessors": [{"bufferView": 0, "componentType": 5122, "count": 3, "type": "VEC3"},
                      {"bufferView": 0, "byteOffset": 20, "componentType": 5123, "normalized": true, "count": 3,
                       "type": "VEC2"},
                      {"bufferView": 0, "byteOffset": 32, "componentType": 5123, "normalized": true, "count": 3,
                       "type": "VEC2"}],
        "bufferViews": [{"buffer": 0, "byteLength": 44}], "buffers": [{"uri": "Packed.bin", "byteLength": 44}]})";
    // Works on a copy, so the same model can be written once with extensions that are supported
    // and once with one that isn't.
    const auto with = [&](std::string_view extensions) {
        std::string text = model;
        return text.replace(text.find("EXTENSIONS"), 10, extensions);
    };
    Put("Ships/Packed.gltf", with(R"("KHR_mesh_quantization", "KHR_texture_transform")"));
    Run();
    const MeshData& mesh = Fetch<Mesh>("ships/packed", "Packed")->Data();
    ASSERT_EQ(mesh.positions.size(), 3u);
    EXPECT_TRUE(Near(mesh.positions[1], {-2, 0, 0}));
    EXPECT_TRUE(Near(mesh.positions[2], {0, 3, 0}));
    // The second set, scaled by 0.5, moved by (0.5, 0) and then turned so that v counts from the
    // bottom. The third corner (0, 1) becomes (0.5, 0.5) and stays there when turned; the first,
    // (0, 0), becomes (0.5, 0) and then (0.5, 1).
    const Vector3 coordinates[] = {{0.5f, 1, 0}, {1, 1, 0}, {0.5f, 0.5f, 0}};
    for (size_t corner = 0; corner < 3; ++corner)
        EXPECT_TRUE(Near(Vector3(mesh.uvs[0][corner]), coordinates[corner])) << corner;
    // The second set is also kept in its own place without the transform: (0, 1) is only turned,
    // to (0, 0).
    EXPECT_TRUE(Near(Vector3(mesh.uvs[1][2]), {0, 0, 0}));

    // Only the list of required extensions changes. The packer must refuse the model rather than
    // read it without what the file says it can't do without.
    Put("Ships/Packed.gltf", with(R"("KHR_draco_mesh_compression")"));
    try {
        Run();
        ADD_FAILURE() << "a model that needs an extension the packer lacks is packed";
    } catch (const ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("KHR_draco_mesh_compression is not supported"), std::string::npos);
    }
}

TEST_F(Packing, ADoubleSidedMaterialsFacesAreDrawnFromBehindToo) {
    std::string sail(kSail);
    const std::string attributes = R"({"POSITION": 0})";
    // Gives the triangle a material, and the insertion after the opening brace defines it. Both
    // edits rely on the exact text of kSail.
    sail.replace(sail.find(attributes), attributes.size(), attributes + R"(, "material": 0)");
    Put("Ships/Sail.gltf", sail.insert(1, R"("materials": [{"name": "Cloth", "doubleSided": true}],)"));
    Put("Ships/Sail.bin", {reinterpret_cast<const char*>(kSailNumbers), sizeof(kSailNumbers)});
    Run();
    const MeshData& mesh = Fetch<Mesh>("ships/sail", "Sail")->Data();
    // The back is a second set of three vertices behind the first, since its normals point the
    // other way and can't be shared.
    ASSERT_EQ(mesh.positions.size(), 6u);
    ASSERT_EQ(mesh.indices.size(), 6u);
    for (uint32_t corner = 0; corner < 3; ++corner) {
        EXPECT_EQ(mesh.positions[corner + 3], mesh.positions[corner]);
        EXPECT_TRUE(Near(mesh.normals[corner + 3], -mesh.normals[corner]));
    }
    EXPECT_TRUE(Near(mesh.normals[0], {0, 0, 1}));
    // Turned over, with the same last corner.
    EXPECT_EQ(mesh.indices[3], mesh.indices[1] + 3);
    EXPECT_EQ(mesh.indices[4], mesh.indices[0] + 3);
    EXPECT_EQ(mesh.indices[5], mesh.indices[2] + 3);
}

TEST_F(Packing, BadContentIsNamedByFileAndFieldAndChangesNothing) {
    // A file name, its text and how the message must go on after the path. Where the last is
    // empty, only the path is checked and the wording is left open.
    const std::array<std::string, 3> cases[] = {
        {"A.json", "{\n]", "parse error at line 2"},
        {"A.xyz", "", "no importer"},
        {"A.png", "garbage", "not a PNG"},
        {"A.svg", "<svg", ""},
        {"A.glb", "glTF", "not a glTF 2.0 model"},
        {"A.shader", "#pragma queue Sometime", ""},
        {"A.mat", R"({"shader": "Engine/Lid"})", "shader: the client has no shader"},
        {"A.mat", R"({"shader": "Engine/Lit", "value": {}})", "value: unknown field"},
        {"A.mat", R"({"shader": "Engine/Lit", "textures": {"_MainTex": "Note.txt"}})",
         "textures._MainTex: there is no texture"},
        {"A.prefab", R"({"template": "A.prefab"})", "template: a template cannot hold itself"},
        {"A.prefab", R"({"components": {"Light": {"range": "far"}}})", "Light: range:"},
        {"A.prefab", R"({"components": {"MeshRenderer": {"mesh": "B.glb"}}})",
         "components.MeshRenderer.mesh: there is no mesh"},
        {"A.asset", R"({"class": "Nothing"})", "class:"},
        {"A.anim", R"({"tracks": [{"component": "Light", "property": "glow"}]})", "tracks[0].property:"}};
    // The note is packed once and then changed, so every failing run below has a good change
    // waiting. Were one of them to write bundles before it found the fault, the note would read
    // "after" at the end.
    Put("Note.txt", "before");
    Run();
    Put("Note.txt", "after");
    for (const auto& [file, text, message] : cases) {
        Put(file, text);
        try {
            Run();
            ADD_FAILURE() << text;
        } catch (const ContentError& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with("Assets/ResourcesAssets/" + file + ": " + message))
                << error.what();
        }
        // Leaves one fault at a time; with two in the folder, the message might name the other
        // file.
        std::filesystem::remove(Source(file));
    }
    // The client refuses such sprites, so the packer names them.
    Put("A.svg", kFlag);
    // No width, a negative height, and a right edge at 6 + 4 = 10 in a picture that is 8 wide.
    for (const char* rect : {"[0, 0, 0, 4]", "[0, 0, 4, -1]", "[6, 0, 4, 4]"}) {
        Put("A.svg.pack", std::string(R"({"sprites": [{"name": "Flat", "rect": )") + rect + "}]}");
        EXPECT_THROW(Run(), ContentError) << rect;
    }
    std::filesystem::remove(Source("A.svg"));
    std::filesystem::remove(Source("A.svg.pack"));
    // This is the first Fetch of the test, so the bundle comes from the disk as the failed runs
    // left it, found through the manifest of the one that succeeded.
    EXPECT_EQ(Fetch<TextAsset>("note", "note")->Text(), "before");
}

TEST_F(Packing, ControllersAndTimelinesPlayAsTheyWereWritten) {
    Put("Show/Rise.anim", R"({"tracks": [{"property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 4, 0]]]}]})");
    Put("Show/Lift.controller",
        R"({"states": [{"name": "Rise", "clip": "./Rise.anim", "behaviours": [{"class": "AudioState"}]}]})");
    // The target is looked up from the object that has the Director, so "Late" is the child of
    // Set.
    Put("Show/Scene.timeline", R"({"tracks": [
        {"class": "MotionTrack", "target": "Late", "clips": [{"start": 0.25, "animation": "./Rise.anim"}]}]})");
    Put("Show/Scene.prefab", R"({"children": [
        {"name": "Lift", "components": {"Animator": {"controller": "./Lift.controller"}}},
        {"name": "Set", "components": {"Director": {"timeline": "./Scene.timeline"}}, "children": [{"name": "Late"}]}]})");
    // Puts the clip, controller, timeline and prefab in one bundle; by default each would get a
    // bundle of its own name.
    Put("Show/folder.pack", R"({"bundle": "show"})");
    Run();
    const auto scene = Fetch<ObjectTemplate>("show", "scene")->Instantiate();
    // After both steps half a second has passed. The animator is half way up the clip's 4 units,
    // at 2; the timeline starts the same clip at 0.25, so it has played a quarter of it and stands
    // at 1.
    Scene::Step(0.25);
    Scene::Step(0.25);
    EXPECT_TRUE(Near(scene->GetTransform().Find("Lift")->Position(), {0, 2, 0}));
    EXPECT_TRUE(Near(scene->GetTransform().Find("Set/Late")->Position(), {0, 1, 0}));

    // Rise is the only state, so the transition leads to one that doesn't exist; that has to come
    // out when packing and not in play.
    Put("Show/Lift.controller", R"({"states": [{"name": "Rise", "transitions": [{"to": "Fall"}]}]})");
    EXPECT_THROW(Run(), ContentError);
}

}  // namespace
}  // namespace Pack
