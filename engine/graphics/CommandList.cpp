/*
 * Records drawing as closures and plays them back in order. Each recording method appends a lambda
 * that holds its arguments by value; Run builds one Replay and passes it to each lambda, so target
 * names are resolved only then. Replay carries what the commands of a run share: the temporaries,
 * the camera's picture, and whether a usable target is bound. Order therefore matters: a temporary
 * must be taken before a command names it, and a draw lands in whatever the last bind left.
 * Materials are also kept in a list of their own, so SamplesCameraDepth can answer without running
 * anything.
 */
#include "engine/graphics/CommandList.h"

#include <array>
#include <span>

#include "engine/base/Log.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/internal/CameraRender.h"

namespace Engine {

/// The state of one run of a list: its temporaries, and the camera that it runs for.
class CommandList::Replay {
public:
    // Binds the picture at once, so a list may draw without setting a target first. m_picture is
    // computed from m_render, which must stay declared before it.
    explicit Replay(const std::string& name)
        : m_name(name),
          m_render(Gpu::CameraRender::Current()),
          m_picture(m_render ? m_render->Picture() : Gpu::Target::Whole(nullptr)) {
        (m_render ? m_render->Uniforms() : Gpu::FrameUniforms::Now()).Publish();
        Bind(m_picture);
    }

    ~Replay() {
        for (const auto& [name, texture] : m_temporaries) RenderTexture::ReleaseTemporary(texture);
    }

    // Releasing the name first matters when a list takes it twice: overwriting the map entry would
    // lose the earlier texture without giving it back to the pool.
    void Take(PropertyId name, const RenderTextureDescription& description, TextureFilter filter) {
        Release(name);
        const auto texture = m_temporaries[name] = RenderTexture::GetTemporary(description);
        texture->SetFilter(filter);
        Shader::Globals().SetTexture(name, texture);
    }

    void Release(PropertyId name) {
        // Extracting removes the entry as it hands the texture over, so the destructor cannot
        // release it a second time. An unknown name yields an empty node and does nothing.
        if (const auto taken = m_temporaries.extract(name)) RenderTexture::ReleaseTemporary(taken.mapped());
    }

    // A temporary of this list hides a global texture of the same name; the global is asked only
    // when the list holds none.
    std::shared_ptr<Texture> TextureOf(const TargetId& id) const {
        if (IsPicture(id)) return m_picture.texture;
        if (id.texture) return id.texture;
        const auto found = m_temporaries.find(id.temporary);
        return found != m_temporaries.end() ? found->second : Shader::Globals().GetTexture(id.temporary);
    }

    std::optional<Gpu::Target> TargetOf(const TargetId& id) const {
        if (IsPicture(id)) return m_picture;
        // The cast gives null for a missing texture as well as for one of another type, so both
        // end in the error below.
        auto texture = std::dynamic_pointer_cast<RenderTexture>(TextureOf(id));
        if (texture && !texture->IsDestroyed()) return Gpu::Target::Whole(std::move(texture));
        Log::Error("The command list \"{}\" draws into something that is no render texture", m_name);
        return std::nullopt;
    }

    /// Without a target, the draws that follow are skipped.
    void Bind(const std::optional<Gpu::Target>& target) {
        // Without a new target the earlier framebuffer stays bound in GL, so this flag alone keeps
        // later draws and clears out of it.
        m_hasTarget = target.has_value();
        if (target) Gpu::BindTarget(*target);
    }

    void Bind(const std::optional<Gpu::Target>& color, const std::optional<Gpu::Target>& depth) {
        // Falls back to the colour target alone when there is no separate depth to attach. If the
        // colour itself is missing, that call turns drawing off.
        if (!color || !depth || !color->texture || !depth->texture || !depth->texture->HasDepth() ||
            color->texture == depth->texture)
            return Bind(color);
        // SameSize dereferences both textures, so the null checks above must come first.
        if (const std::array pair{&*color, &*depth}; !SameSize(pair)) return Bind(std::optional<Gpu::Target>());
        const GLuint colorName = color->texture->Prepare();
        const GLuint depthName = depth->texture->DepthTexture();
        Gpu::BindFramebuffer(m_mixed.Ensure(), color->viewport, true);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorName, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depthName, 0);
        m_hasTarget = true;
    }

    void Bind(const std::vector<TargetId>& colors, const TargetId& depth) {
        std::vector<GLenum> buffers;
        std::vector<Gpu::Target> targets;
        for (const TargetId& color : colors) {
            std::optional<Gpu::Target> target = TargetOf(color);
            // One unusable colour drops the whole bind, since skipping it would shift the later
            // outputs. A target without a texture cannot be attached to this framebuffer.
            if (!target || !target->texture) return Bind(std::optional<Gpu::Target>());
            targets.push_back(std::move(*target));
        }
        // A default TargetId means no depth here, although the same value among the colours means
        // the camera's picture.
        const std::optional<Gpu::Target> depthTarget =
            depth.texture || depth.temporary.IsValid() ? TargetOf(depth) : std::optional<Gpu::Target>();
        const bool hasDepth = depthTarget && depthTarget->texture && depthTarget->texture->HasDepth();
        std::vector<const Gpu::Target*> attached;
        for (const Gpu::Target& target : targets) attached.push_back(&target);
        if (hasDepth) attached.push_back(&*depthTarget);
        // The test for empty must come first, because SameSize reads the first element.
        if (targets.empty() || !SameSize(attached)) return Bind(std::optional<Gpu::Target>());
        Gpu::BindFramebuffer(m_multiple.Ensure(), targets.front().viewport, true);
        for (const Gpu::Target& target : targets) {
            // The number of buffers so far is the colour's index: the first goes to attachment 0,
            // the second to attachment 1.
            const GLenum attachment = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(buffers.size());
            glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, target.texture->Prepare(), 0);
            buffers.push_back(attachment);
        }
        // Attachments left from a wider earlier bind would be drawn into too.
        for (GLint extra = static_cast<GLint>(buffers.size()); extra < m_multipleWidth; ++extra) {
            // After a bind of three colours, a bind of one detaches attachments 1 and 2.
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + extra, GL_TEXTURE_2D, 0, 0);
        }
        m_multipleWidth = static_cast<GLint>(buffers.size());
        // Attaching 0 removes a depth texture that an earlier bind of this run may have left.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D,
                               hasDepth ? depthTarget->texture->DepthTexture() : 0, 0);
        glDrawBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
        m_hasTarget = true;
    }

    void Blit(const TargetId& source, const TargetId& destination, const Material* material, int pass) {
        const auto target = TargetOf(destination);
        if (target) Gpu::Blit(TextureOf(source), *target, material, pass);
        // Binds even when the target is empty, so after a failed blit the following draws are
        // skipped instead of landing in the previous target.
        Bind(target);
    }

    void Clear(const std::optional<Color>& color, bool depth) const {
        if (m_hasTarget) Gpu::Clear(color, depth);
    }

    void Draw(Gpu::DrawItem item, const Material* material, int pass) const {
        // SetMaterial comes last because it changes the item as well as reporting success; a false
        // result also ends the draw.
        if (!m_hasTarget || !item.mesh || !item.mesh->IsDrawable() || item.subMesh < 0 ||
            item.subMesh >= item.mesh->SubMeshCount() || !item.SetMaterial(material))
            return;
        Gpu::DrawContext context = m_render ? m_render->Context() : Gpu::DrawContext();
        // A pass below kCameraPasses is raised to it.
        context.pass = std::max(pass, Gpu::kCameraPasses);
        // The lights are tested against the mesh's box moved into the world by the item's matrix.
        // Outside a camera's render there are none to ask.
        item.hasLocalLights = m_render && m_render->Lights().Reach(item.mesh->LocalBounds().Transformed(item.matrix));
        Gpu::DrawList::Draw(item, context);
    }

    void Draw(Renderer& renderer, const Material* material, int subMesh, int pass) const {
        // Geometry is chosen for a camera, so a list run outside a camera's render borrows the
        // main one, and draws nothing if there is none.
        const Camera* camera = m_render ? &m_render->GetCamera() : Camera::Main().Get();
        if (!camera) return;
        const Renderer::Geometry geometry = renderer.GeometryFor(*camera);
        // The index counts within the renderer's own part of the mesh. With firstSubMesh 4 and a
        // count of 2, index 1 becomes 5 and index 2 is refused. A negative count sets no upper
        // limit here; the other Draw still checks against the mesh.
        if (subMesh < 0 || (geometry.subMeshCount >= 0 && subMesh >= geometry.subMeshCount)) return;
        Gpu::DrawItem item = Gpu::DrawItem::Of(renderer, geometry);
        item.subMesh = geometry.firstSubMesh + subMesh;
        Draw(item, material, pass);
    }

private:
    /// Attachments of one framebuffer must be of one size, or a strict driver takes none of it.
    bool SameSize(std::span<const Gpu::Target* const> targets) const {
        // Needs at least one target, each with a texture.
        const RenderTexture& first = *targets.front()->texture;
        const bool same = std::ranges::all_of(targets, [&](const Gpu::Target* target) {
            return target->texture->Width() == first.Width() && target->texture->Height() == first.Height();
        });
        if (!same) Log::Error("The command list \"{}\" draws into textures of different sizes together", m_name);
        return same;
    }

    /// The camera's target texture stands for its picture too, which may be in an intermediate texture for now.
    bool IsPicture(const TargetId& id) const {
        return id.texture ? m_render && id.texture == m_render->GetCamera().TargetTexture() : !id.temporary.IsValid();
    }

    // A reference is enough because Run keeps the Replay on its stack, within the life of the
    // list.
    const std::string& m_name;
    // Null when the list runs outside a camera's render.
    const Gpu::CameraRender* m_render;
    Gpu::Target m_picture;
    bool m_hasTarget = false;
    std::map<PropertyId, std::shared_ptr<RenderTexture>> m_temporaries;
    // These framebuffers are made at first use and go with the Replay. Attachments thus carry over
    // between binds of one run, but not into the next run.
    Gpu::Name m_mixed{Gpu::Name::Kind::Framebuffer};
    Gpu::Name m_multiple{Gpu::Name::Kind::Framebuffer};
    GLint m_multipleWidth = 0;
};

void CommandList::Clear() {
    m_commands.clear();
    m_materials.clear();
}

void CommandList::GetTemporary(PropertyId name, const RenderTextureDescription& description, TextureFilter filter) {
    m_commands.push_back([=](Replay& replay) { replay.Take(name, description, filter); });
}

void CommandList::ReleaseTemporary(PropertyId name) {
    m_commands.push_back([=](Replay& replay) { replay.Release(name); });
}

void CommandList::SetGlobalFloat(PropertyId id, float value) {
    m_commands.push_back([=](Replay&) { Shader::Globals().SetFloat(id, value); });
}

void CommandList::SetGlobalVector(PropertyId id, const Vector4& value) {
    m_commands.push_back([=](Replay&) { Shader::Globals().SetVector(id, value); });
}

void CommandList::SetGlobalMatrix(PropertyId id, const Matrix4& value) {
    m_commands.push_back([=](Replay&) { Shader::Globals().SetMatrix(id, value); });
}

void CommandList::SetGlobalTexture(PropertyId id, TargetId texture) {
    // Looked up while running, so a temporary's name gives the texture it stands for at this point
    // of the list.
    m_commands.push_back([=](Replay& replay) { Shader::Globals().SetTexture(id, replay.TextureOf(texture)); });
}

void CommandList::Blit(TargetId source, TargetId destination, std::shared_ptr<Material> material, int pass) {
    // The lambda holds its own reference for drawing; this one serves SamplesCameraDepth.
    m_materials.push_back(material);
    m_commands.push_back([=](Replay& replay) { replay.Blit(source, destination, material.get(), pass); });
}

void CommandList::SetTarget(TargetId target) {
    m_commands.push_back([=](Replay& replay) { replay.Bind(replay.TargetOf(target)); });
}

void CommandList::SetTargets(std::vector<TargetId> colors, TargetId depth) {
    m_commands.push_back([colors = std::move(colors), depth](Replay& replay) { replay.Bind(colors, depth); });
}

void CommandList::SetTarget(TargetId color, TargetId depth) {
    m_commands.push_back([=](Replay& replay) { replay.Bind(replay.TargetOf(color), replay.TargetOf(depth)); });
}

void CommandList::ClearTarget(bool depth, bool color, const Color& background) {
    m_commands.push_back(
        [=](Replay& replay) { replay.Clear(color ? std::optional(background) : std::nullopt, depth); });
}

void CommandList::DrawMesh(std::shared_ptr<Mesh> mesh, const Matrix4& matrix, std::shared_ptr<Material> material,
                           int subMesh, int pass) {
    m_materials.push_back(material);
    m_commands.push_back([=](Replay& replay) {
        // The item only borrows the mesh; the lambda's shared pointer keeps it alive until the
        // list is cleared or destroyed.
        replay.Draw({.mesh = mesh.get(), .subMesh = subMesh, .matrix = matrix}, material.get(), pass);
    });
}

void CommandList::DrawRenderer(Handle<Renderer> renderer, std::shared_ptr<Material> material, int subMesh, int pass) {
    m_materials.push_back(material);
    m_commands.push_back([=](Replay& replay) {
        // The handle is tested at each run, so a renderer destroyed after recording is passed
        // over.
        if (renderer) replay.Draw(*renderer, material.get(), subMesh, pass);
    });
}

// Asks the shaders that the materials have now, so a shader swapped after recording counts.
bool CommandList::SamplesCameraDepth() const {
    return std::ranges::any_of(m_materials, [](const auto& material) {
        const Shader* shader = Gpu::LivingShader(material.get());
        return shader && shader->SamplesCameraDepth();
    });
}

void CommandList::Run() const {
    // The destructor returns leftover temporaries to the pool, also when a command throws.
    Replay replay(m_name);
    for (const auto& command : m_commands) command(replay);
}

}  // namespace Engine
