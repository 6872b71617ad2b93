#include <fmt/format.h>

#include "engine/graphics/DebugLines.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/LodGroup.h"
#include "engine/graphics/SkinnedRenderer.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/StaticBatching.h"
#include "engine/graphics/internal/DrawList.h"
#include "tests/engine/graphics/Fixtures.h"

namespace Testing {
namespace {

using BatchingTest = DrawingTest;
using RendererTest = DrawingTest;

TEST_F(BatchingTest, HundredsOfQuadsWithPrivateUvsAreOneDraw) {
    const auto ground = Paint(kWhite);
    ground->SetMainTexture(FourColors());
    for (int i = 0; i < 400; ++i) {
        const auto tile = AddQuad(ground, {i % 20 * 0.1f - 0.95f, i / 20 * 0.1f - 0.95f, 0}, 0.1f);
        tile->OwnMesh()->SetUv(std::vector(4, Vector2(i % 2 ? 0.75f : 0.25f, 0.25f)));
        if (i % 2) tile->GetTransform().SetLocalScale({-0.1f, 0.1f, 0.1f});
    }
    Frame();
    EXPECT_EQ(Draws(), 1);
    EXPECT_TRUE(Looks(At(-0.95f, 0.55f), kRed));
    EXPECT_TRUE(Looks(At(-0.85f, 0.55f), kGreen));
}

TEST_F(BatchingTest, AListSortedFrameAfterFrameSortsAsAFreshOneAsItsItemsChange) {
    using Gpu::DrawItem, Gpu::DrawList;
    const std::array materials{Paint(kRed), Paint(kGreen), Paint(kBlue, "Engine/UnlitTransparent")};
    const auto order = [](const DrawList& list) {
        std::vector<ptrdiff_t> places;
        for (const DrawList::Run run : {list.Opaque(), list.Transparent()})
            for (const DrawItem* item : run) places.push_back(item - list.Items().data());
        return places;
    };
    DrawList kept;
    // Alike twice, then the distances change, then the count; each sort type.
    for (const auto& [distances, count] : {std::pair(0, 12), {0, 12}, {1, 12}, {1, 12}, {1, 11}, {2, 11}}) {
        for (const bool byOrderFirst : {false, true}) {
            DrawList fresh;
            kept.Clear();
            for (int i = 0; i < count; ++i) {
                DrawItem item;
                item.mesh = Mesh::Cube().get();
                ASSERT_TRUE(item.SetMaterial(materials[static_cast<size_t>(i % 3)].get()));
                item.distance = static_cast<float>(distances == 0 ? i : distances == 1 ? 12 - i : (i * 5) % 7);
                item.sortingOrder = i % 4 == 0;
                kept.Add(item);
                fresh.Add(item);
            }
            kept.Sort(byOrderFirst, true);
            fresh.Sort(byOrderFirst, true);
            EXPECT_EQ(order(kept), order(fresh)) << distances << " " << count << " " << byOrderFirst;
        }
    }
}

// A faceted shader takes each face's values from its triangle's last corner, so a mirrored copy keeps that one last.
TEST(MergingTest, AMirroredCopyTurnsItsTrianglesOverAndKeepsEachOnesLastCorner) {
    Engine::MeshData source, merged;
    source.indices = {0, 1, 2, 3, 4, 5};
    merged.AppendIndices(source, source.SubMeshAt(0), 10, true);
    merged.AppendIndices(source, source.SubMeshAt(0), 20, false);
    EXPECT_EQ(merged.indices, (std::vector<uint32_t>{11, 10, 12, 14, 13, 15, 20, 21, 22, 23, 24, 25}));
}

TEST_F(BatchingTest, EveryWayOfBatchingKeepsEachObjectsPlaceInTheLightmap) {
    Lighting::Current().lightmaps = {nullptr, FourColors()};
    const auto material = Paint(kWhite * 0.5f, "Engine/Lit");
    const auto root = SceneObject::Create("Root");
    std::vector<Handle<MeshRenderer>> cubes;
    for (const Vector2 cell : {Vector2(0, 0), Vector2(1, 0), Vector2(0, 1)}) {
        cubes.push_back(Add(Mesh::Cube(), material, {cell - 0.5f, 0}, Vector3(0.8f)));
        cubes.back()->GetTransform().SetParent(root->GetTransform());
        cubes.back()->SetLightmapIndex(1);
        cubes.back()->SetLightmapScaleOffset({0.5f, 0.5f, cell * 0.5f + 0.25f});
    }
    const auto check = [&](const char* way) {
        SCOPED_TRACE(way);
        Frame();
        EXPECT_EQ(Draws(), 1);
        EXPECT_TRUE(Looks(At(-0.5f, -0.5f), kRed));
        EXPECT_TRUE(Looks(At(0.5f, -0.5f), kGreen));
        EXPECT_TRUE(Looks(At(-0.5f, 0.5f), kBlue));
    };
    check("instanced");
    material->SetInstancingEnabled(false);
    check("merged");
    cubes[1]->SetLightmapScaleOffset({0.5f, 0.5f, 0.25f, 0.75f});
    Frame();
    EXPECT_TRUE(Looks(At(0.5f, -0.5f), kBlue)) << "a merged draw follows a new place in the lightmap";
    cubes[1]->SetLightmapScaleOffset({0.5f, 0.5f, 0.75f, 0.25f});
    StaticBatching::Combine(*root);
    check("static");

    cubes[0]->SetLightmapIndex(0);
    Frame();
    EXPECT_TRUE(Looks(At(-0.5f, -0.5f), Lighting::Current().ambient * 0.5f)) << "a hole leaves it lit in real time";
}

TEST_F(BatchingTest, AMergedDrawFollowsItsPiecesWhenTheyMoveChangeOrLeave) {
    const auto red = Paint(kRed);
    red->SetInstancingEnabled(false);
    std::vector<Handle<MeshRenderer>> quads;
    for (const float x : {-0.5f, 0.5f}) quads.push_back(AddQuad(red, {x, 0.5f, 0}, 0.5f));
    const auto expect = [&](const char* when, std::initializer_list<Vector2> lit, std::initializer_list<Vector2> dark) {
        SCOPED_TRACE(when);
        Frame();
        for (const Vector2 at : lit) EXPECT_TRUE(Looks(At(at.x, at.y), kRed)) << at.x << ", " << at.y;
        for (const Vector2 at : dark) EXPECT_TRUE(Looks(At(at.x, at.y), kBlack)) << at.x << ", " << at.y;
    };
    for (const char* when : {"first drawn", "standing still"}) {
        expect(when, {{-0.5f, 0.5f}, {0.5f, 0.5f}}, {{-0.5f, -0.5f}, {0.5f, -0.5f}});
        EXPECT_EQ(Draws(), 1);
    }

    quads[1]->GetTransform().SetPosition({0.5f, -0.5f, 0});
    expect("one moved", {{-0.5f, 0.5f}, {0.5f, -0.5f}}, {{0.5f, 0.5f}});
    // What was merged before is kept for a while, and a run of the same pieces in the same places draws it again.
    quads[1]->GetTransform().SetPosition({0.5f, 0.5f, 0});
    expect("moved back", {{-0.5f, 0.5f}, {0.5f, 0.5f}}, {{0.5f, -0.5f}});
    quads[1]->GetTransform().SetPosition({0.5f, -0.5f, 0});
    expect("moved again", {{-0.5f, 0.5f}, {0.5f, -0.5f}}, {{0.5f, 0.5f}});
    for (Vector3& position : quads[0]->OwnMesh()->EditVertices().positions) position.y -= 2;
    expect("one's own mesh changed", {{-0.5f, -0.5f}, {0.5f, -0.5f}}, {{-0.5f, 0.5f}});
    quads.push_back(AddQuad(red, {0.5f, 0.5f, 0}, 0.5f));
    expect("one more", {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}}, {{-0.5f, 0.5f}});
    EXPECT_EQ(Draws(), 1);
    quads[1]->Owner().SetActive(false);
    expect("one hidden", {{-0.5f, -0.5f}, {0.5f, 0.5f}}, {{0.5f, -0.5f}});
    quads[1]->Owner().SetActive(true);
    expect("back again", {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}}, {{-0.5f, 0.5f}});
}

TEST_F(BatchingTest, MergedMeshesKeptForLaterFramesGoWithTheirBuffersOnceNoFrameDrawsThem) {
    using Kind = Gpu::Name::Kind;
    Frame();
    const int before = Gpu::Name::Alive(Kind::Buffer);
    const auto red = Paint(kRed);
    red->SetInstancingEnabled(false);
    std::vector<Handle<MeshRenderer>> quads;
    for (const float x : {-0.5f, 0.5f}) quads.push_back(AddQuad(red, {x, 0.5f, 0}, 0.5f));
    for (const float y : {0.5f, -0.5f, 0.5f}) {
        quads[1]->GetTransform().SetPosition({0.5f, y, 0});
        Frame();
    }
    ASSERT_GT(Gpu::Name::Alive(Kind::Buffer), before);
    // The scene is left for one that merges nothing.
    for (const auto& quad : quads) quad->Owner().SetActive(false);
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(Gpu::Name::Alive(Kind::Buffer), before);
}

// Like neighbours in the sorted order draw as one, merged, and apart again once one leaves the view, each way with a
// variant of its own: both are made ready when the first of them draws, so that a frame which only brings one more into
// view, or takes one out, compiles no program (some milliseconds in software). So the world map's castle glows, which
// merge as a second comes into view while the map pans.
TEST_F(BatchingTest, ObjectsThatComeTogetherOrGoApartInViewCompileNoProgramThen) {
    const AllTrianglesSent withoutIdPrograms;
    int number = 0;
    for (const char* queue : {"Transparent", "Opaque"}) {
        for (const bool startTogether : {false, true}) {
            SCOPED_TRACE(fmt::format("{}, {}", queue, startTogether ? "going apart" : "coming together"));
            // A shader of its own, which has compiled nothing yet.
            const auto shader = Shader::Create(fmt::format(
                "#pragma shader \"Test/Batched{}\"\n#pragma queue {}\n#pragma property _Color color 1 1 1 1\n"
                "#pragma property _MainTex texture white\n#pragma pass\n#include \"engine/UnlitSurface.glsl\"\n",
                number++, queue));
            const auto material = Material::Create(shader);
            material->SetMainColor(kRed);
            const std::array quads{AddQuad(material, {-0.5f, 0, 0}, 0.4f), AddQuad(material, {0.5f, 0, 0}, 0.4f)};
            quads[1]->Owner().SetActive(startTogether);
            Frame();
            ASSERT_EQ(Draws(), 1);
            ASSERT_GT(Graphics::LastFrame().programs, 0);
            quads[1]->Owner().SetActive(!startTogether);
            Frame();
            EXPECT_EQ(Draws(), 1);
            EXPECT_EQ(Graphics::LastFrame().programs, 0);
            EXPECT_TRUE(Looks(At(-0.5f, 0), kRed));
            EXPECT_TRUE(Looks(At(0.5f, 0), startTogether ? kBlack : kRed));
            for (const auto& quad : quads) quad->Owner().SetActive(false);
        }
    }
}

TEST_F(BatchingTest, MembersOfAStaticBatchAreStillHiddenAndPaintedOneByOne) {
    const auto root = SceneObject::Create("Root");
    const auto red = Paint(kRed);
    std::vector<Handle<MeshRenderer>> quads;
    for (const float x : {-0.75f, -0.25f, 0.25f, 0.75f}) {
        quads.push_back(AddQuad(red, {x, 0, 0}, 0.4f));
        quads.back()->GetTransform().SetParent(root->GetTransform());
    }
    StaticBatching::Combine(*root);
    const Mesh* combined = quads[0]->GeometryFor(*camera).mesh;
    StaticBatching::Combine(*root);
    EXPECT_EQ(quads[0]->GeometryFor(*camera).mesh, combined);

    quads[1]->SetEnabled(false);
    quads[3]->OwnMaterial()->SetMainColor(kGreen);
    root->GetTransform().SetPosition({0, 0.5f, 0});
    Frame();
    EXPECT_EQ(Draws(), 2);
    for (const auto& [x, color] : {std::pair(-0.75f, kRed), {-0.25f, kBlack}, {0.25f, kRed}, {0.75f, kGreen}})
        EXPECT_TRUE(Looks(At(x, 0.5f), color)) << x;
}

// Ramparts joined with what stands beside them reach far beyond a near view: each member is sent by its parts in view.
TEST_F(BatchingTest, ALargeMemberOfAStaticBatchSendsOnlyItsPartsInView) {
    constexpr int kCells = 48;
    const long whole = 2 * kCells * kCells;
    const auto root = SceneObject::Create("Root");
    const auto red = Paint(kRed);
    std::vector<Handle<MeshRenderer>> members = {
        AddQuad(red, {-0.5f, 0.5f, 0}, 0.4f), Add(Grid(kCells, 6), red, {0, 0, 1}),
        AddQuad(red, {0.5f, -0.5f, 0}, 0.4f), AddQuad(red, {0.5f, 0.5f, 0}, 0.4f)};
    for (const auto& member : members) member->GetTransform().SetParent(root->GetTransform());
    members[3]->SetEnabled(false);
    StaticBatching::Combine(*root);
    for (int frame = 0; frame < 3; ++frame) Frame();
    EXPECT_EQ(Draws(), 1);
    EXPECT_LT(Graphics::LastFrame().triangles, whole / 3);
    EXPECT_GT(Graphics::LastFrame().triangles, 4) << "the ground's parts in view and both shown quads";
    for (const float x : {-0.97f, 0.0f, 0.97f}) {
        for (const float y : {-0.97f, 0.0f, 0.97f}) EXPECT_TRUE(Looks(At(x, y), kRed)) << x << ", " << y;
    }

    // Shrunk with its root, the whole ground is in view, and all of it is sent.
    root->GetTransform().SetLocalScale(Vector3(0.3f));
    Frame();
    EXPECT_EQ(Graphics::LastFrame().triangles, whole + 4);
}

TEST_F(BatchingTest, QueuedDrawsLastOneFrameAndInstancesTakeTheirOwnValues) {
    const Matrix4 places[] = {Math::Compose({-0.5f, 0.5f, 0}, {}, Vector3(0.5f)),
                              Math::Compose({0.5f, 0.5f, 0}, {}, Vector3(0.5f)),
                              Math::Compose({0.5f, -0.5f, 0}, {}, Vector3(0.5f))};
    PropertyBlock colors;
    colors.SetVectorArray("_Color", std::array{kRed.ToVector(), kGreen.ToVector()});  // one short
    Graphics::DrawMeshInstanced(Mesh::Cube(), places, Paint(kWhite), {.properties = &colors});
    colors.Clear();
    camera->SetCullingMask(1);
    const Matrix4 behind = Math::Compose({0, 0, 5}, {}, Vector3(2));
    Graphics::DrawMesh(Mesh::Quad(), behind, Paint(kBlue),
                       {.layer = 3, .camera = camera, .scissor = Rect{0, 0, 0.5f, 0.5f}});
    Graphics::DrawMesh(Mesh::Quad(), behind, Paint(kWhite), {.layer = 3});
    Frame();
    EXPECT_EQ(Draws(), 2);
    EXPECT_TRUE(Looks(At(-0.5f, 0.5f), kRed));
    EXPECT_TRUE(Looks(At(0.5f, 0.5f), kGreen));
    EXPECT_TRUE(Looks(At(-0.5f, -0.5f), kBlue));
    EXPECT_TRUE(Looks(At(0.1f, -0.5f), kBlack));
    Frame();
    EXPECT_EQ(Draws(), 0);
}

// The driver shades every instance it is sent, so a draw spread wider than the view sends only those in it.
TEST_F(BatchingTest, AnInstancedDrawSendsOnlyTheInstancesInViewEachWithItsOwnValues) {
    const auto at = [](float x, float y) { return Math::Compose({x, y, 0}, {}, Vector3(0.5f)); };
    const Matrix4 places[] = {at(-5, 0.5f), at(-0.5f, 0.5f), at(0.5f, 5), at(0.5f, 0.5f), at(0.5f, -0.5f), at(9, 9)};
    const Color kYellow(1, 1, 0);
    PropertyBlock colors;
    colors.SetVectorArray("_Color", std::array{kYellow.ToVector(), kRed.ToVector(), kYellow.ToVector(),
                                               kGreen.ToVector(), kBlue.ToVector()});  // one short
    const long cube = static_cast<long>(Mesh::Cube()->Data().indices.size() / 3);
    const auto material = Paint(kWhite);

    Graphics::DrawMeshInstanced(Mesh::Cube(), places, material, {.properties = &colors});
    Frame();
    EXPECT_EQ(Draws(), 1);
    EXPECT_EQ(Graphics::LastFrame().triangles, 3 * cube);
    EXPECT_EQ(Graphics::LastFrame().instances, 3);
    EXPECT_TRUE(Looks(At(-0.5f, 0.5f), kRed));
    EXPECT_TRUE(Looks(At(0.5f, 0.5f), kGreen));
    EXPECT_TRUE(Looks(At(0.5f, -0.5f), kBlue));
    EXPECT_TRUE(Looks(At(-0.5f, -0.5f), kBlack));

    Graphics::DrawMeshInstanced(Mesh::Cube(), std::span(places).subspan(1, 1), material, {.properties = &colors});
    Graphics::DrawMeshInstanced(Mesh::Cube(), std::array{places[0], places[2], places[5]}, material);
    Frame();
    EXPECT_EQ(Draws(), 1) << "none of the second draw is in view";
    EXPECT_EQ(Graphics::LastFrame().triangles, cube);
    EXPECT_EQ(Graphics::LastFrame().instances, 1);
    EXPECT_TRUE(Looks(At(-0.5f, 0.5f), kYellow)) << "the first of its own values";
}

// A software driver makes and frees a storage for each buffer filled anew: the draws' passing values share one.
TEST_F(BatchingTest, InstanceValuesGoIntoOneKeptBufferFrameAfterFrame) {
    const auto at = [](float x, float y) { return Math::Compose({x, y, 0}, {}, Vector3(0.4f)); };
    const std::array places{at(-0.5f, 0.5f), at(0.5f, 0.5f), at(0.5f, -0.5f)};
    PropertyBlock colors;
    colors.SetVectorArray("_Color", std::array{kRed.ToVector(), kGreen.ToVector(), kBlue.ToVector()});
    const auto material = Paint(kWhite);
    // The first frames make the buffers; later values go in after the earlier ones, at offsets of their own.
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        Graphics::DrawMeshInstanced(Mesh::Cube(), places, material, {.properties = &colors});
        Frame();
        EXPECT_EQ(Draws(), 1);
        EXPECT_LE(Graphics::LastFrame().streamStorages, frame < 2 ? 2 : 0);
        EXPECT_TRUE(Looks(At(-0.5f, 0.5f), kRed));
        EXPECT_TRUE(Looks(At(0.5f, 0.5f), kGreen));
        EXPECT_TRUE(Looks(At(0.5f, -0.5f), kBlue));
    }
}

// Each instance's rows take 48 bytes and its colour 16. For a storage of each size up to four times the first, the
// rows of a draw fit in it and then its colours overflow it: the colours must not take a new storage from under the
// rows put in the old one.
TEST_F(BatchingTest, AnInstancedDrawWhoseValuesFillTheStorageKeepsItsPlaces) {
    const auto material = Paint(kWhite);
    PropertyBlock colors;
    for (const size_t storage : {size_t{1} << 20, size_t{2} << 20, size_t{4} << 20}) {
        SCOPED_TRACE(storage);
        const size_t count = storage / 48;
        const std::vector<Matrix4> places(count, Math::Compose({0.5f, 0.5f, 0}, {}, Vector3(0.5f)));
        colors.SetVectorArray("_Color", std::vector<Vector4>(count, kGreen.ToVector()));
        Graphics::DrawMeshInstanced(Mesh::Quad(), places, material, {.properties = &colors});
        Frame();
        EXPECT_TRUE(Looks(At(0.5f, 0.5f), kGreen));
        EXPECT_TRUE(Looks(At(-0.5f, -0.5f), kBlack));
    }
}

// A ground seen from within reaches far beyond the view, and the driver clips every triangle it is sent.
TEST_F(BatchingTest, ALargeMeshThatStaysAsItIsSendsOnlyItsPartsInView) {
    const AllTrianglesSent partsAlone;
    constexpr int kCells = 48;
    const long whole = 2 * kCells * kCells;
    const auto ground = Grid(kCells, 6);
    Add(ground, Paint(kRed));
    const auto check = [&](const char* when, bool isDivided) {
        SCOPED_TRACE(when);
        Frame();
        if (isDivided)
            EXPECT_LT(Graphics::LastFrame().triangles, whole / 3);
        else
            EXPECT_EQ(Graphics::LastFrame().triangles, whole);
        for (const float x : {-0.97f, 0.0f, 0.97f}) {
            for (const float y : {-0.97f, 0.0f, 0.97f}) EXPECT_TRUE(Looks(At(x, y), kRed)) << x << ", " << y;
        }
    };
    check("first drawn", false);
    check("unchanged since", true);
    ground->Edit();
    check("changed", false);
    check("unchanged again", true);
    ground->SetLocalBounds(Bounds({0, 0, 0}, {3, 3, 1}));
    check("with its room for a shader", false);
    check("with its room for a shader, unchanged", false);
}

// A mesh may share its corners among many triangles, so that it is small enough to be merged with its like and
// still large enough to be divided; the merged draw is a mesh of its own, for which the parts' triangles mean nothing.
TEST_F(BatchingTest, DividedMeshesSmallEnoughToMergeAreMergedWhole) {
    constexpr int kCells = 16;
    constexpr int kCorners = kCells + 1;
    constexpr float kCell = 6.0f / kCells;
    MeshData grid;
    for (int row = 0; row < kCorners; ++row) {
        for (int column = 0; column < kCorners; ++column)
            grid.positions.emplace_back(-3 + kCell * static_cast<float>(column), -3 + kCell * static_cast<float>(row),
                                        0);
    }
    for (int row = 0; row < kCells; ++row) {
        for (int column = 0; column < kCells; ++column) {
            const auto corner = static_cast<uint32_t>(row * kCorners + column);
            // Each cell four times over: the triangles of a large mesh on the corners of a small one.
            for (int copy = 0; copy < 4; ++copy) {
                grid.indices.insert(grid.indices.end(), {corner, corner + kCorners, corner + kCorners + 1, corner,
                                                         corner + kCorners + 1, corner + 1});
            }
        }
    }
    const auto ground = Mesh::Create(std::move(grid));
    const auto red = Paint(kRed);
    red->SetInstancingEnabled(false);
    Add(ground, red, {0, 3.5f, 0});
    Add(ground, red, {0, -3.5f, 0});
    for (const char* when : {"first drawn", "unchanged since"}) {
        SCOPED_TRACE(when);
        Frame();
        EXPECT_EQ(Draws(), 1);
        EXPECT_TRUE(Looks(At(0, 0.8f), kRed));
        EXPECT_TRUE(Looks(At(0, -0.8f), kRed));
    }
}

TEST_F(RendererTest, SpritesOfOneTextureShareADraw) {
    const auto texture = FourColors();
    const auto add = [&](const Rect& rect, float y) {
        const auto renderer = SceneObject::Create()->AddComponent<SpriteRenderer>();
        renderer->SetSprite(std::make_shared<Sprite>(texture, rect, Vector2(0.5f, 0), 1));
        renderer->GetTransform().SetPosition({0, y, 0});
        return renderer;
    };
    add({0, 0, 2, 1}, -1)->SetFlipX(true);
    add({0, 1, 2, 1}, 0)->SetColor({1, 0, 0.5f});
    Frame();
    EXPECT_EQ(Draws(), 1);
    EXPECT_TRUE(Looks(At(-0.5f, -0.5f), kGreen));
    EXPECT_TRUE(Looks(At(0.5f, 0.5f), {1, 0, 0.5f}));
}

TEST_F(RendererTest, AMeshRewrittenEveryFrameKeepsItsIndicesUntilThoseChange) {
    const auto quad = AddQuad(Paint(kRed), {-0.5f, 0, 0});
    const auto mesh = quad->OwnMesh();
    Frame();
    EXPECT_TRUE(Looks(At(-0.5f, 0), kRed));

    for (Vector3& position : mesh->EditVertices().positions) position.x += 1;
    Frame();
    EXPECT_TRUE(Looks(At(-0.5f, 0), kBlack));
    EXPECT_TRUE(Looks(At(0.5f, 0), kRed));

    // Bottom-left, top-left, top-right: the upper left half.
    mesh->Edit().indices.resize(3);
    Frame();
    EXPECT_TRUE(Looks(At(0.25f, 0.25f), kRed));
    EXPECT_TRUE(Looks(At(0.75f, -0.25f), kBlack));

    // The kept indices are still checked against fewer vertices.
    const LogCapture log;
    MeshData& data = mesh->EditVertices();
    for (auto* channel : {&data.positions, &data.normals}) channel->resize(2);
    data.tangents.resize(2);
    data.uvs[0].resize(2);
    Frame();
    EXPECT_TRUE(log.Contains("an index names no vertex"));
    EXPECT_TRUE(Looks(At(0.25f, 0.25f), kBlack));
}

TEST_F(RendererTest, CompactVerticesDrawTheirColoursAndMergeWithOtherMeshes) {
    // A compact quad, red, beside an ordinary one whose vertices are green: small enough to be merged into one draw.
    const auto material = Material::Create("Engine/Sprite");
    const auto compact = Mesh::Create();
    compact->Edit().indices = {0, 1, 2, 0, 2, 3};
    const Color32 red{255, 0, 0, 255};
    compact->EditCompactVertices() = {{{-0.9f, -0.4f, 0}, {0, 0}, red},
                                      {{-0.9f, 0.4f, 0}, {0, 1}, red},
                                      {{-0.1f, 0.4f, 0}, {1, 1}, red},
                                      {{-0.1f, -0.4f, 0}, {1, 0}, red}};
    EXPECT_EQ(compact->VertexCount(), 4);
    EXPECT_FLOAT_EQ(compact->LocalBounds().Max().x, -0.1f);
    Add(compact, material);
    const auto plain = AddQuad(material, {0.5f, 0, 0}, 0.8f);
    plain->OwnMesh()->Edit().colors.assign(4, kGreen);
    Frame();
    EXPECT_EQ(Draws(), 1);
    EXPECT_TRUE(Looks(At(-0.5f, 0), kRed));
    EXPECT_TRUE(Looks(At(0.5f, 0), kGreen));

    // Compact vertices stand in for the channels; a mesh with both is refused.
    const LogCapture log;
    compact->Edit().positions.assign(4, Vector3());
    Frame();
    EXPECT_TRUE(log.Contains("it has channels as well as compact vertices"));
    EXPECT_TRUE(Looks(At(-0.5f, 0), kBlack));
    EXPECT_TRUE(Looks(At(0.5f, 0), kGreen));
}

TEST_F(RendererTest, CompactVerticesDrawTheSameFromMemoryAndFromTheirBuffer) {
    // Too many to be merged: drawn from memory in the frame after each change, and from a buffer once they keep still.
    const auto mesh = Mesh::Create();
    const auto place = [&](float left, Color32 color) {
        std::vector<CompactVertex>& vertices = mesh->EditCompactVertices();
        vertices.clear();
        for (int quad = 0; quad < 100; ++quad) {
            vertices.push_back({{left, -0.4f, 0}, {0, 0}, color});
            vertices.push_back({{left, 0.4f, 0}, {0, 1}, color});
            vertices.push_back({{left + 0.8f, 0.4f, 0}, {1, 1}, color});
            vertices.push_back({{left + 0.8f, -0.4f, 0}, {1, 0}, color});
        }
    };
    mesh->Edit().indices.clear();
    for (uint32_t quad = 0; quad < 100; ++quad) mesh->Edit().AddQuadIndices(4 * quad);
    place(-0.9f, {255, 0, 0, 255});
    Add(mesh, Material::Create("Engine/Sprite"));
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        EXPECT_TRUE(Looks(At(-0.5f, 0), kRed)) << frame;
    }
    place(0.1f, {0, 255, 0, 255});
    Frame();
    EXPECT_TRUE(Looks(At(-0.5f, 0), kBlack));
    EXPECT_TRUE(Looks(At(0.5f, 0), kGreen));
    Frame();
    EXPECT_TRUE(Looks(At(0.5f, 0), kGreen));
}

TEST_F(RendererTest, ASpriteShadedMeshIsPlacedByItsTransformAndWithoutOneByItsVertices) {
    // The sprite shader leaves the transform out where there is none: a moved quad must not fall back to its vertices.
    const auto quad = AddQuad(Paint(kRed, "Engine/Sprite"), {0.5f, 0.5f, 0}, 0.5f);
    Frame();
    EXPECT_TRUE(Looks(At(0.5f, 0.5f), kRed));
    EXPECT_TRUE(Looks(At(0, 0), kBlack));
    quad->GetTransform().SetLocalPose({}, {}, Vector3(1));
    Frame();
    EXPECT_TRUE(Looks(At(0, 0), kRed));
    EXPECT_TRUE(Looks(At(0.6f, 0.6f), kBlack));
}

TEST_F(RendererTest, AMeshThatKeepsStillGetsACopyOverItsPositionsAlone) {
    const auto cube = Mesh::Cube()->Clone();
    EXPECT_EQ(&cube->PositionsOnly(), cube.get()) << "on first sight";
    const Mesh& merged = cube->PositionsOnly();
    ASSERT_EQ(merged.VertexCount(), 8);
    const MeshData& from = cube->Data();
    ASSERT_EQ(merged.Data().indices.size(), from.indices.size());
    for (size_t i = 0; i < from.indices.size(); ++i)
        EXPECT_EQ(merged.Data().positions[merged.Data().indices[i]], from.positions[from.indices[i]]) << i;
    EXPECT_EQ(&cube->PositionsOnly(), &merged);

    cube->EditVertices();
    EXPECT_EQ(&cube->PositionsOnly(), cube.get()) << "after a change";
    // Four different corners merge into nothing smaller.
    const auto quad = Mesh::Quad()->Clone();
    quad->PositionsOnly();
    EXPECT_EQ(&quad->PositionsOnly(), quad.get());
}

TEST_F(RendererTest, ASkinFollowsItsBonesAndSoDoItsBounds) {
    const auto mesh = Mesh::Quad()->Clone();
    mesh->Edit().bindPoses = {Matrix4(1), Math::Compose({0, -0.5f, 0}, {}, Vector3(1))};
    mesh->Edit().skin = {{{0}, {1}}, {{0}, {1}}, {{1}, {1}}, {{0, 1}, {0.5f, 0.5f}}};
    const auto figure = SceneObject::Create("Figure");
    const auto bone = SceneObject::Create("Top", figure->GetTransform());
    bone->GetTransform().SetLocalPosition({0, 0.5f, 0});
    const auto skin = figure->AddComponent<SkinnedRenderer>();
    skin->SetSharedMesh(mesh);
    skin->SetSharedMaterial(Paint(kRed));
    skin->SetBones({figure->GetTransform(), bone->GetTransform()});
    figure->GetTransform().SetLocalPose({0, -2, 0}, {}, {-1, 1, 1});
    Frame();
    EXPECT_EQ(Draws(), 0);

    bone->GetTransform().SetLocalPosition({0, 3, 0});
    Frame();
    EXPECT_TRUE(Looks(At(0.4f, 0.5f), kRed));
    EXPECT_TRUE(Looks(At(-0.4f, 0.5f), kBlack));
    EXPECT_NEAR(skin->WorldBounds().Max().y, 1, 1e-4);
}

TEST_F(RendererTest, ALodGroupShowsOneLevelBySizeOnScreen) {
    const auto group = SceneObject::Create()->AddComponent<LodGroup>();
    group->SetLevels({{0.4f, {AddQuad(Paint(kRed), {}, 9)}}, {0.1f, {AddQuad(Paint(kGreen), {0, 0, 1}, 9)}}});
    for (const auto& [size, color] : {std::pair(1.0f, kRed), {2.0f, kGreen}, {6.0f, kBlack}}) {
        camera->SetOrthographicSize(size);
        Frame();
        EXPECT_TRUE(Looks(At(0, 0), color)) << size;
    }
    group->ForceLevel(7);
    Frame();
    EXPECT_TRUE(Looks(At(0, 0), kGreen));
}

TEST_F(RendererTest, DebugLinesShowWhenAskedAndExpire) {
    DebugLines::SetVisible(true);
    DebugLines::Add({-1, 0.01f, 0}, {1, 0.01f, 0}, kGreen);
    DebugLines::Add({0.51f, -1, 0}, {0.51f, 1, 0}, kRed, 1);
    Frame();
    EXPECT_TRUE(Looks(At(0, 0.01f), kGreen));
    EXPECT_EQ(DebugLines::All().size(), 1u);
}

}  // namespace
}  // namespace Testing
