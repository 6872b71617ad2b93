/*
 * Holds the inputs of a lightmap bake together with the list of its results, as plain public data.
 * Apart from Reflect, the one operation is Clear, which empties the results and leaves the inputs
 * alone.
 */
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Component.h"

namespace Engine {
class Asset;
class Light;
class SceneObject;
class Texture;
}  // namespace Engine

namespace GameFramework {

/// The settings of the tool that bakes lightmaps and writes the lightmap records. The client keeps its stored form
/// and can only clear what it put out.
class LightmapBakeEditorSetting : public Engine::Component {
public:
    // Sets the length of m_LODEnable, so changing it also changes the shape of that field.
    static constexpr int MAX_LOD_COUNT = 3;

    struct BakeTarget {
        void Reflect(Engine::Fields& fields);
        Engine::Handle<Engine::SceneObject> m_Target;
        int m_LightmapSize = -1;
    };
    // Distinct from the component LightmapInfo in the enclosing namespace; inside this class the
    // bare name means this record.
    struct LightmapInfo {
        void Reflect(Engine::Fields& fields);
        std::shared_ptr<Engine::Texture> m_LightmapColor, m_LightmapDir, m_Shadowmask;
        // Scale 1 in x and y, offset 0 in z and w: the whole lightmap, unshifted.
        Engine::Vector4 m_ScaleOffset{1, 1, 0, 0};
    };
    struct BakeInfo {
        void Reflect(Engine::Fields& fields);
        Engine::Handle<Engine::SceneObject> m_Target;
        LightmapInfo m_LightmapInfo;
    };

    void Reflect(Engine::Fields& fields) override;
    // Dropping the entries also releases their shared references to the textures; a texture held
    // elsewhere lives on.
    void Clear() { m_OutputInfo = {}; }

    std::vector<BakeTarget> m_Targets;
    std::vector<Engine::Handle<Engine::SceneObject>> m_Participants;
    std::vector<Engine::Handle<Engine::Light>> m_Lights;
    // The empty braces make every entry start as false.
    std::array<bool, MAX_LOD_COUNT> m_LODEnable{};
    bool m_PackAtlas = false;
    int m_AtlasSize = 2048;
    int m_AtlasPadding = 2;
    bool m_UpdateMaterial = true;
    std::string m_LightmapColorSuffix = "_Color";
    std::string m_LightmapDirSuffix = "_Dir";
    std::string m_ShadowmaskSuffix = "_Shadowmask";
    std::string m_MatColorPropName = "_LightmapColor";
    std::string m_MatDirPropName = "_LightmapDir";
    std::string m_MatShadowmaskPropName = "_Shadowmask";
    std::string m_OutputPath;  ///< An asset's path.
    std::vector<BakeInfo> m_OutputInfo;
};

}  // namespace GameFramework
