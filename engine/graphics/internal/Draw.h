#pragma once

#include <array>
#include <optional>
#include <span>

#include "engine/graphics/Keywords.h"
#include "engine/graphics/MeshData.h"
#include "engine/graphics/internal/Program.h"

namespace Engine {
class Material;
class Mesh;
class Shader;
}  // namespace Engine

namespace Engine::Gpu {

class WordHash;

/// Pass numbers that stand for several passes.
constexpr int kCameraPasses = -1;
constexpr int kShadowPasses = -2;

/// One mesh through the passes of one shader, into the bound target. It owns nothing.
struct DrawCall {
    const Mesh* mesh = nullptr;  ///< Must be drawable.
    SubMesh part;
    std::span<const uint32_t> indices;  ///< If there are any, these in place of `part`.
    Matrix4 matrix{1.0f};
    std::span<const ObjectRows> instances;  ///< If there are any, these in place of `matrix`.
    /// If there are any, only these of the instances, in this order: with the instances' values of their own.
    std::span<const uint32_t> shownInstances;
    /// If there are any, `mesh` holds copies of the instanced mesh's corners, one after another, and this gives the
    /// instance of each: every corner then reads its instance's values as its own, and one plain draw sends them.
    /// The pass's program is the instanced one, so the corners come out where the instanced draw would put them.
    std::span<const uint32_t> instanceOfCorner;
    const Shader* shader = nullptr;
    const Material* material = nullptr;
    const PropertyBlock* properties = nullptr;
    int pass = kCameraPasses;
    Keywords keywords;  ///< On top of the material's and the global ones.
    std::optional<Rect> scissor;
    bool flipFaces = false;
    bool isBlit = false;  ///< Neither culled nor tested against depth.
    /// The other draws that the same item may make in later frames, as like neighbours in the sorted order come and
    /// go (see DrawForm): their variants are made ready with this draw's, so that none compiles within a frame that
    /// merely brings one more of them into view.
    uint8_t otherForms = 0;
};

/// How an item that may merge can be drawn, by the engine's keywords that each draw switches on. Its instanced draw is
/// left to compile when a second copy first comes into view: made with every large mesh's draw, those variants came to
/// more than a hundred programs on the tour, where none of them was needed later.
namespace DrawForm {
constexpr uint8_t kPlaced = 1;      ///< Alone, by its own transform.
constexpr uint8_t kWorldSpace = 2;  ///< Merged with its neighbours, or alone with no transform.
}  // namespace DrawForm

void Draw(const DrawCall& call);
/// The same; whether any pass drew.
bool DrawPasses(const DrawCall& call);
/// Whether every pass that the call draws is opaque and writes depth and colour over all that it covers, with its
/// corners where they were in the last frame: so that another picture of its triangles covers the same pixels.
bool DrawsSolid(const DrawCall& call);

/// Whether every pass that the call draws is opaque, writes depth and every channel of colour over all that it
/// covers where it is nearest, and reads no clock and no picture that is drawn into: so that it draws the same again
/// while what it reads stays the same, and may be drawn after others rather than among them. Adds what it reads, with
/// the engine's values as they stand, to `inputs`.
bool DrawsAsBefore(const DrawCall& call, WordHash& inputs);

/// Whether every pass that the call draws places its corners by the object's rows and the camera's view, and draws
/// only where it is nearer than the depth already there, with no offset that pulls it forward, changing nothing where
/// it is not: so that a part of it that lies wholly behind that depth draws nothing at all.
bool HidesBehindDepth(const DrawCall& call);
/// Whether a pass of the call may write a depth farther than the one it draws over.
bool MayPushDepthBack(const DrawCall& call);

/// Draws a material, or a plain copy without one, over the viewport. Whether the material drew: false without one, and
/// where it could not draw and the source was copied plainly.
bool Blit(const std::shared_ptr<Texture>& source, const Target& destination, const Material* material, int pass);

/// Whether an image effect's material can be drawn over its picture in place, reading each pixel where it draws: where
/// the driver can, through one pass that compiles so and sets what it draws rather than blending it with the target,
/// which in place would hold the picture itself.
bool CanDrawInPlace(const Material& material);
/// Draws such a material over the target's viewport.
void DrawInPlace(const Target& target, const Material& material);

/// The material's shader if both are alive, else null.
const Shader* LivingShader(const Material* material);
bool Mirrors(const Matrix4& matrix);

/// The keywords that the renderer switches by itself.
struct EngineKeywords {
    static const EngineKeywords& Get();

    Keywords instancing{"INSTANCING"};
    Keywords worldSpace{"WORLD_SPACE"};  ///< Not instanced, with no transform: the vertices are in world space.
    Keywords hasMainTexture{"HAS_MAIN_TEXTURE"};
    Keywords fog{"FOG"};
    Keywords fogLinear{"FOG_LINEAR"};  ///< With "FOG": the fog has no falloff, so shaders spare working it out.
    Keywords shadows{"SHADOWS"};
    Keywords softShadows{"SOFT_SHADOWS"};
    Keywords lightmap{"LIGHTMAP"};
    Keywords localLights{"LOCAL_LIGHTS"};
    Keywords cutout{"CUTOUT"};
    Keywords inPlace{"IN_PLACE"};  ///< An image effect drawn over its picture, which it reads from `o_Color`.

    /// "LOCAL_LIGHTS", and how many of the slots of point and spot lights hold one where it is fewer than all.
    Keywords LocalLights(size_t count) const;

private:
    std::array<Keywords, 3> m_localLightCounts{Keywords("LOCAL_LIGHTS_1"), Keywords("LOCAL_LIGHTS_2"),
                                               Keywords("LOCAL_LIGHTS_3")};
};

}  // namespace Engine::Gpu
