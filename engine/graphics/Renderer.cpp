/*
 * Keeps enabled renderers in one shared list for cameras to walk, and manages the materials in
 * their slots. Enabling appends to the list, while disabling or destruction removes by swapping
 * with the last entry, so the list's order is not stable. Shared materials stay shared until an
 * own one is asked for; then a clone takes the slot.
 */
#include "engine/graphics/Renderer.h"

#include "engine/graphics/Material.h"
#include "engine/graphics/internal/ActiveList.h"
#include "engine/graphics/internal/Culling.h"

namespace Engine {

std::span<Renderer* const> Renderer::Active() {
    return ActiveList<Renderer>();
}

Renderer::~Renderer() {
    Unlist();
}

std::shared_ptr<Material> Renderer::SharedMaterial() const {
    return m_materials.empty() ? nullptr : m_materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (m_materials.empty()) m_materials.emplace_back();
    m_materials.front() = std::move(material);
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    m_materials = std::move(materials);
}

std::shared_ptr<Material> Renderer::OwnMaterial() {
    // With no first material set, the one that draws by default moves into the slot, so that the
    // clone below starts from it.
    if (!SharedMaterial() && !DrawMaterials().empty()) SetSharedMaterial(DrawMaterials().front());
    if (!m_materials.empty()) MakeOwn(m_materials.front());
    return SharedMaterial();
}

const std::vector<std::shared_ptr<Material>>& Renderer::OwnMaterials() {
    for (std::shared_ptr<Material>& material : m_materials) MakeOwn(material);
    return m_materials;
}

void Renderer::MakeOwn(std::shared_ptr<Material>& material) {
    std::erase_if(m_ownMaterials, [](const auto& own) { return own.expired(); });
    // A material that is already this renderer's own stays, so asking twice clones once.
    if (!material || std::ranges::any_of(m_ownMaterials, [&](const auto& own) { return own.lock() == material; }))
        return;
    material = material->Clone();
    m_ownMaterials.push_back(material);
}

bool Renderer::IsVisible() const {
    // Zero means never seen. One seen in frame 9 still counts in frame 10, but not in 11.
    return culling.seenInFrame != 0 && culling.seenInFrame + 1 >= Gpu::FrameNumber();
}

void Renderer::OnEnable() {
    m_listIndex = static_cast<int>(ActiveList<Renderer>().size());
    ActiveList<Renderer>().push_back(this);
}

void Renderer::OnDisable() {
    Unlist();
}

void Renderer::Unlist() {
    // Makes a second call harmless, as when the destructor follows OnDisable.
    if (m_listIndex < 0) return;
    std::vector<Renderer*>& list = ActiveList<Renderer>();
    list[m_listIndex] = list.back();
    list.back()->m_listIndex = m_listIndex;
    list.pop_back();
    // Comes last: if this was the last entry, the line above the pop wrote its old index back.
    m_listIndex = -1;
}

}  // namespace Engine
