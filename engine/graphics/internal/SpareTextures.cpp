#include "engine/graphics/internal/SpareTextures.h"

#include <memory>
#include <vector>

namespace Engine::Gpu {

size_t TextureShape::Bytes() const {
    size_t bytes = size_t{format == GL_R8 ? 1u : 4u} * width * height * (target == GL_TEXTURE_CUBE_MAP ? 6 : 1);
    return mipmaps ? bytes / 3 * 4 : bytes;
}

namespace SpareTextures {
namespace {

struct Spare {
    TextureShape shape;
    std::unique_ptr<Name> name;
    /// Kept before the last Age, so the next one deletes it.
    bool waited = false;
};

/// Oldest first. Never destroyed, since textures held at namespace scope may be dropped after it otherwise.
std::vector<Spare>& Spares() {
    static auto* spares = new std::vector<Spare>;
    // Those of a context that has closed are gone with it.
    std::erase_if(*spares, [](const Spare& spare) { return !*spare.name; });
    return *spares;
}

}  // namespace

void Keep(const TextureShape& shape, Name& name) {
    const size_t bytes = shape.Bytes();
    if (!name || bytes < kLeastBytes || bytes > kLimitBytes) return name.Reset();
    std::vector<Spare>& spares = Spares();
    // A copy of this shape that has waited through a scene gives way. Pictures of one shape in different scenes, such
    // as the login screen's backdrop and the loading window's, want one between them; and both were kept or only one
    // as the first had been drawn or not before it went, which depends on the pace of loads.
    std::erase_if(spares, [&](const Spare& spare) { return spare.waited && spare.shape == shape; });
    size_t held = bytes;
    for (const Spare& spare : spares) held += spare.shape.Bytes();
    auto oldest = spares.begin();
    for (; oldest != spares.end() && held > kLimitBytes; ++oldest) held -= oldest->shape.Bytes();
    spares.erase(spares.begin(), oldest);
    spares.push_back({shape, std::make_unique<Name>(Name::Kind::Texture)});
    spares.back().name->TakeFrom(name);
}

bool Take(const TextureShape& shape, Name& name) {
    std::vector<Spare>& spares = Spares();
    for (auto spare = spares.begin(); spare != spares.end(); ++spare) {
        if (spare->shape != shape) continue;
        name.TakeFrom(*spare->name);
        spares.erase(spare);
        return true;
    }
    return false;
}

void Age() {
    std::vector<Spare>& spares = Spares();
    std::erase_if(spares, [](const Spare& spare) { return spare.waited; });
    for (Spare& spare : spares) spare.waited = true;
}

size_t HeldBytes() {
    size_t held = 0;
    for (const Spare& spare : Spares()) held += spare.shape.Bytes();
    return held;
}

int Count() {
    return static_cast<int>(Spares().size());
}

void Clear() {
    Spares().clear();
}

}  // namespace SpareTextures
}  // namespace Engine::Gpu
