#include "engine/graphics/internal/StillPicture.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/internal/Culling.h"
#include "engine/graphics/internal/DrawList.h"
#include "engine/graphics/internal/FrameUniforms.h"
#include "engine/graphics/internal/SampleResolve.h"
#include "engine/graphics/internal/WordHash.h"
#include "engine/system/Screen.h"

namespace Engine::Gpu {

namespace {

/// Of what the item draws with, but the values and textures that its programs read; 0 where it reads a picture that is
/// drawn into.
uint64_t ItemKey(const DrawItem& item) {
    WordHash hash;
    hash.Add(item.mesh->Version()).Add(item.subMesh).Add(item.matrix).Add(item.isCombined);
    hash.Add(item.material->Serial()).Add(item.material->GetKeywords().Hash()).Add(item.shader);
    hash.Add(item.queue).Add(item.redraw).Add(item.receivesShadows).Add(item.hasLocalLights);
    hash.Add(item.scissor.has_value());
    if (item.scissor) hash.Add(*item.scissor);
    // Values by instance are read as the corners' inputs, not as the programs' uniforms.
    hash.Add(*static_cast<const PropertyBlock*>(item.material));
    if (item.properties) hash.Add(*item.properties);
    hash.Add(item.shownIndices).Add(item.shownInstances);
    hash.Add(item.instances.data(), item.instances.size_bytes());
    if (item.lightmap) {
        const Texture* lightmap = item.lightmap->get();
        if (dynamic_cast<const RenderTexture*>(lightmap)) return 0;
        hash.Add(lightmap).Add(lightmap ? lightmap->Revision() : 0).Add(item.lightmapScaleOffset);
    }
    return hash.Value();
}

/// Of all that the picture of the still items depends on beyond them.
uint64_t ViewKey(const DrawContext& context, const FrameUniforms& uniforms, const Target& picture,
                 const Color& background, bool isTopRowFirst) {
    FrameUniforms view = uniforms;
    view.time = {};
    WordHash hash;
    hash.Add(&view, sizeof view).Add(picture.viewport).Add(picture.texture.get()).Add(background);
    if (picture.texture) {
        // A target freed and made again may come back at the same address, of another size.
        hash.Add(picture.texture->Width()).Add(picture.texture->Height());
    } else {
        hash.Add(Screen::Width()).Add(Screen::Height()).Add(isTopRowFirst);
    }
    hash.Add(Graphics::InvertCulling()).Add(Shader::GlobalMaximumLod()).Add(Shader::GlobalKeywords().Hash());
    hash.Add(context.pass).Add(context.keywords.Hash()).Add(context.localLightKeywords.Hash());
    return hash.Value();
}

/// Whether a picture drawn into the target can be kept as it is: one sample a pixel, 8 bits a channel, linear.
bool IsKeepable(const Target& picture) {
    if (!HasContext() || picture.viewport.IsEmpty()) return false;
    if (!picture.texture) return Screen::Framebuffer() != 0;
    const RenderTextureDescription& made = picture.texture->Description();
    return made.depthBits > 0 && made.format == RenderFormat::Rgba8 && !made.srgb && picture.texture->Samples() <= 1 &&
           !picture.texture->IsMultisampled();
}

}  // namespace

void StillPicture::ForgetAll() {
    All().clear();
}

size_t StillPicture::KeptBytes() {
    size_t bytes = 0;
    for (const auto& [camera, record] : All()) {
        if (record->m_color) bytes += size_t{8} * static_cast<size_t>(record->m_width) * record->m_height;
    }
    return bytes;
}

bool StillPicture::Sort(Run opaque, const DrawContext& context, const FrameUniforms& uniforms, const Target& picture,
                        const Color& background) {
    m_lastDrawn = FrameNumber();
    m_isCopied = false;
    m_still.clear();
    m_moving.clear();
    if (!IsKeepable(picture)) {
        Forget();
        return false;
    }
    const bool isTopRowFirst = !picture.texture && Screen::KeepsTopRowFirst();
    // An item stands still where it was drawn alike in the last frame: one that moves or changes in every frame, as a
    // boat or a turning sail does, is drawn over the picture of the others.
    m_keys.clear();
    for (const DrawItem* item : opaque) {
        // The dynamic shadow map is drawn again whenever its casters move.
        const bool takesShadows = item->receivesShadows && context.shadowKeywords != Keywords{};
        WordHash inputs(takesShadows ? 0 : ItemKey(*item));
        const bool drawsAlike = inputs.Value() != 0 && DrawsAsBefore(CallFor(*item, context), inputs);
        m_keys.push_back(drawsAlike ? inputs.Value() : 0);
    }
    m_sortedKeys.assign(m_keys.begin(), m_keys.end());
    std::ranges::sort(m_sortedKeys);
    WordHash key(ViewKey(context, uniforms, picture, background, isTopRowFirst));
    for (size_t i = 0; i < opaque.size(); ++i) {
        if (m_keys[i] != 0 && std::ranges::binary_search(m_lastItems, m_keys[i])) {
            m_still.push_back(opaque[i]);
            key.Add(m_keys[i]);
        } else {
            m_moving.push_back(opaque[i]);
        }
    }
    std::swap(m_lastItems, m_sortedKeys);
    const uint64_t now = m_still.empty() ? 0 : key.Value();
    const bool stoodStill = now != 0 && m_lastKey == now;
    m_lastKey = now;
    // The context that the textures were made in may have gone, and with it what they held.
    if (m_isKept && (!m_color || !m_depth || !m_framebuffer)) m_isKept = false;
    m_isCopied = m_isKept && now == m_keptKey;
    if (m_isCopied) return true;
    if (!stoodStill) return false;
    m_keptKey = now;
    return true;
}

void StillPicture::BindKept(const Target& picture, const Color& background) {
    const PixelBox whole = Target::Whole(picture.texture).viewport;
    const bool isTopRowFirst = !picture.texture && Screen::KeepsTopRowFirst();
    if (!m_framebuffer || whole.width != m_width || whole.height != m_height || isTopRowFirst != m_isTopRowFirst) {
        m_color.Reset();
        m_depth.Reset();
        m_framebuffer.Reset();
        m_width = whole.width;
        m_height = whole.height;
        m_isTopRowFirst = isTopRowFirst;
        const auto make = [&](Name& texture, GLenum inner, GLenum format, GLenum type) {
            BindForUpload(GL_TEXTURE_2D, texture.Ensure());
            glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(inner), m_width, m_height, 0, format, type, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        };
        make(m_color, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
        make(m_depth, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer.Ensure());
        // The driver works out mirrored positions otherwise: the picture must be mirrored as the screen is.
        if (m_isTopRowFirst) m_isTopRowFirst = Screen::KeepTopRowFirst();
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_color.Get(), 0);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_depth.Get(), 0);
    }
    BindFramebuffer(m_framebuffer.Get(), picture.viewport, picture.viewport == whole);
    Clear(background, true);
}

void StillPicture::Copy(const Target& picture) {
    if (!CopyPictureByDraw(m_color.Get(), m_depth.Get(), m_isTopRowFirst, m_height, picture.viewport)) {
        // Without the copy's program nothing can be kept: the still items are drawn after all.
        Forget();
        for (const DrawItem* item : m_still) m_moving.push_back(item);
        return;
    }
    if (m_isCopied) ++Statistics().keptPictures;
}

void StillPicture::Forget() {
    m_color.Reset();
    m_depth.Reset();
    m_framebuffer.Reset();
    m_width = m_height = 0;
    m_isKept = false;
    m_lastKey = m_keptKey = 0;
}

}  // namespace Engine::Gpu
