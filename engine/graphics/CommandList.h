#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/graphics/PropertyId.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/scene/Handle.h"

namespace Engine {

class Material;
class Mesh;
class Renderer;

/// What a command reads or draws into: a texture, a temporary of the list by its name, or the picture that the
/// camera is drawing (outside a camera's render, the screen, which can only be drawn into).
struct TargetId {
    std::shared_ptr<Texture> texture;
    PropertyId temporary;

    TargetId() = default;
    TargetId(PropertyId name) : temporary(name) {}
    /// None is the camera's picture.
    template <std::derived_from<Texture> T>
    TargetId(std::shared_ptr<T> source) : texture(std::move(source)) {}

    static TargetId CameraTarget() { return {}; }
};

/// Recorded drawing that a camera replays at one stage of every render (Camera::AddCommandList).
/// Materials are read when the list runs, not when it is recorded.
class CommandList {
public:
    explicit CommandList(std::string name = {}) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }
    size_t Size() const { return m_commands.size(); }
    void Clear();

    /// Takes a pooled texture and makes it the global texture `name`. What the list does not release is released
    /// when it ends; the global keeps the picture until the pool hands the texture out again.
    void GetTemporary(PropertyId name, const RenderTextureDescription& description,
                      TextureFilter filter = TextureFilter::Bilinear);
    void ReleaseTemporary(PropertyId name);

    void SetGlobalFloat(PropertyId id, float value);
    void SetGlobalVector(PropertyId id, const Vector4& value);
    void SetGlobalMatrix(PropertyId id, const Matrix4& value);
    void SetGlobalTexture(PropertyId id, TargetId texture);

    /// Without a material, a plain copy. The destination becomes the target of later draws.
    void Blit(TargetId source, TargetId destination, std::shared_ptr<Material> material = nullptr, int pass = -1);

    void SetTarget(TargetId target);
    /// Draws into one texture's colour, tested against another's depth and stencil. Their sizes must agree.
    void SetTarget(TargetId color, TargetId depth);
    /// Draws into several textures' colours at once, output i into colour i, tested against the depth and stencil of
    /// `depth` if that is a texture with a depth buffer. All sizes must agree.
    void SetTargets(std::vector<TargetId> colors, TargetId depth);
    void ClearTarget(bool depth, bool color, const Color& background);

    /// These draw with the camera's view and light. Pass -1 is all of them.
    void DrawMesh(std::shared_ptr<Mesh> mesh, const Matrix4& matrix, std::shared_ptr<Material> material,
                  int subMesh = 0, int pass = -1);
    void DrawRenderer(Handle<Renderer> renderer, std::shared_ptr<Material> material, int subMesh = 0, int pass = -1);

    /// For the renderer.
    bool SamplesCameraDepth() const;
    void Run() const;

private:
    class Replay;

    std::string m_name;
    std::vector<std::function<void(Replay&)>> m_commands;
    std::vector<std::shared_ptr<Material>> m_materials;
};

}  // namespace Engine
