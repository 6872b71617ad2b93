// The pool of temporary render textures, reused by size and format and dropped when they age.
#include "engine/graphics/RenderTexture.h"

namespace Engine {

namespace {

// The count passes this on the sixteenth aging in a row without a taker, and the entry is dropped
// then.
constexpr int kIdleFramesKept = 15;

struct Temporary {
    std::shared_ptr<RenderTexture> texture;
    bool isTaken = false;
    int idleFrames = 0;
};

std::vector<Temporary>& Pool() {
    static std::vector<Temporary> pool;
    return pool;
}

}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(const RenderTextureDescription& description) {
    // The request is normalized before comparing, so one whose size had to be clamped can still
    // match a texture made from it earlier.
    auto found = std::ranges::find_if(Pool(), [wanted = description.Normalized()](const Temporary& entry) {
        return !entry.isTaken && !entry.texture->IsDestroyed() && entry.texture->Description() == wanted;
    });
    // The insert may move the entries, so `found` takes the iterator that it returns.
    if (found == Pool().end()) found = Pool().insert(found, {Create(description)});
    found->isTaken = true;
    found->idleFrames = 0;
    // The last taker may have changed these, so they are set on reuse too.
    found->texture->SetFilter(TextureFilter::Bilinear);
    found->texture->SetWrap(TextureWrap::Clamp);
    return found->texture;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    // A texture that the pool doesn't hold, for instance after DropTemporaries, is ignored.
    if (const auto found = std::ranges::find(Pool(), texture, &Temporary::texture); found != Pool().end())
        found->isTaken = false;
}

size_t RenderTexture::TemporaryCount() {
    return Pool().size();
}

void RenderTexture::DropTemporaries() {
    // A taken texture lives on through its taker's pointer, but no longer belongs to the pool.
    Pool().clear();
}

void RenderTexture::AgeTemporaries() {
    for (Temporary& entry : Pool()) {
        // A texture that its taker dropped is as good as released.
        if (entry.texture.use_count() == 1) entry.isTaken = false;
        entry.idleFrames += !entry.isTaken;
    }
    std::erase_if(Pool(), [](const Temporary& entry) {
        return entry.idleFrames > kIdleFramesKept || entry.texture->IsDestroyed();
    });
}

}  // namespace Engine
