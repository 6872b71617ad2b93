#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/PropertyBlock.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Renderer;
class SceneObject;
class Texture;
}  // namespace Engine

namespace GameFramework {

/// Dresses an alliance badge model with a pattern and a frame texture, each named by its asset path, and their two
/// colours, in a property block of its renderer, so that all badges share one material. Textures are shared by every
/// badge through a counted cache, and a read still under way is shared by all that ask for its path.
/// Made and driven by the scripts; main thread only. The model itself is the caller's.
class GuildBadge : public std::enable_shared_from_this<GuildBadge> {
public:
    /// The read of one path, and the badges waiting for it. Idle units are pooled.
    class UrlLoader : public std::enable_shared_from_this<UrlLoader> {
    public:
        static std::shared_ptr<UrlLoader> GetLoadUnit();
        /// The destroy method of the original is not needed: textures are unloaded by the cache.
        void LoadCompelete(const std::shared_ptr<Engine::Texture>& texture, bool checkUnUse);
        void Reset();
        void Listen(const std::shared_ptr<GuildBadge>& badge);
        void StopListening(const GuildBadge* badge);

        std::string httpUrl;

    private:
        std::vector<std::weak_ptr<GuildBadge>> OnLoadCompelete;
    };

    /// Dresses a new copy of the shared template; without one the badge is disposed at once.
    GuildBadge();
    explicit GuildBadge(Engine::Handle<Engine::SceneObject> badge);

    static bool HasShareBadge();
    /// Destroys the template registered before, unless it is this one.
    static void SetShareBadge(Engine::Handle<Engine::SceneObject> badge);
    static void DestroyShareBadge();

    void SetBadgeParam(const std::string& patternUrl, const std::string& frameUrl);
    /// Components from 0 to 255.
    void SetPatternColor(float r, float g, float b);
    void SetframeColor(float r, float g, float b);
    /// Lets go of the textures; the model stays.
    void Dispose();

    bool IsDisposed() const { return isDisposed; }
    Engine::Handle<Engine::SceneObject> Badge() const { return badge; }
    const std::shared_ptr<Engine::Texture>& PatternImage() const { return patternImage; }
    const std::shared_ptr<Engine::Texture>& FrameImage() const { return frameImage; }

    /// How many badge slots show the texture of that path; 0 when it is not cached.
    static int UseCount(const std::string& url);
    static bool IsCached(const std::string& url);

private:
    void initMaterial();
    std::shared_ptr<UrlLoader> LoadExternal(const std::string& url);
    static void FreeExternal(const std::shared_ptr<Engine::Texture>& texture);
    /// One more slot shows the texture.
    static void CountIn(const std::shared_ptr<Engine::Texture>& texture, const std::string& url);
    void onUrlLoadTextureComplete(const std::shared_ptr<Engine::Texture>& texture, const std::string& url);
    void setPatternTexture(const std::shared_ptr<Engine::Texture>& texture);
    void setFrameTexture(const std::shared_ptr<Engine::Texture>& texture);
    void ApplyBlock();

    bool isDisposed = false;
    std::shared_ptr<UrlLoader> m_patternLoader;
    std::shared_ptr<UrlLoader> m_frameLoader;
    std::string patternUrl;
    std::string frameUrl;
    std::shared_ptr<Engine::Texture> patternImage;
    std::shared_ptr<Engine::Texture> frameImage;
    Engine::PropertyBlock badgeMat;
    Engine::Handle<Engine::Renderer> render;
    Engine::Handle<Engine::SceneObject> badge;
};

}  // namespace GameFramework
