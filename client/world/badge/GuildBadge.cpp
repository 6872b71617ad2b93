#include "client/world/badge/GuildBadge.h"

#include <algorithm>
#include <unordered_map>

#include "client/framework/boot/Debug.h"
#include "client/framework/boot/Singleton.h"
#include "client/framework/events/EventDispatch.h"
#include "client/resources/manager/ResourceLoader.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/graphics/Renderer.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;
using Hzn::Framework::Managers::ResourceLoader;

namespace {

const PropertyId kPattern("_MainTex"), kFrame("_BackTex"), kPatternColor("_BackBlackColor"),
    kFrameColor("_BackWhiteColor");

/// Shared by all badges for as long as the client runs.
struct Cache : Singleton<Cache> {
    Cache() { EventDispatch::Instance().AddEvent(EventConst::RETURN_LOGIN, this, &Cache::OnReturnLogin); }

    /// The return to login abandons the reads under way, whose answers then never come: the next game's badges that
    /// ask for their paths read them anew.
    void OnReturnLogin() { urlLoaderInfoDic.clear(); }

    std::unordered_map<std::string, std::shared_ptr<Texture>> texturesDic;
    std::unordered_map<std::string, int> texturesCount;
    std::unordered_map<const Texture*, std::string> texturesUrl;
    std::unordered_map<std::string, std::shared_ptr<GuildBadge::UrlLoader>> urlLoaderInfoDic;
    Handle<SceneObject> shareBadgeObj;
    std::vector<std::shared_ptr<GuildBadge::UrlLoader>> pool;

    /// Forgets a texture under its path and identity, and unloads it.
    void Drop(const std::string& url, const std::shared_ptr<Texture>& texture) {
        texturesCount.erase(url);
        texturesDic.erase(url);
        urlLoaderInfoDic.erase(url);
        texturesUrl.erase(texture.get());
        ResourceLoader::UnloadAsset(texture);
    }
};

Color From255(float r, float g, float b) {
    return {r / 255, g / 255, b / 255, 1};
}

}  // namespace

std::shared_ptr<GuildBadge::UrlLoader> GuildBadge::UrlLoader::GetLoadUnit() {
    auto& pool = Cache::Instance().pool;
    if (pool.empty()) return std::make_shared<UrlLoader>();
    auto unit = std::move(pool.front());
    pool.erase(pool.begin());
    return unit;
}

void GuildBadge::UrlLoader::Reset() {
    httpUrl.clear();
    OnLoadCompelete.clear();
}

void GuildBadge::UrlLoader::Listen(const std::shared_ptr<GuildBadge>& listener) {
    const auto same = [&](const std::weak_ptr<GuildBadge>& held) { return held.lock() == listener; };
    if (std::ranges::none_of(OnLoadCompelete, same)) OnLoadCompelete.push_back(listener);
}

void GuildBadge::UrlLoader::StopListening(const GuildBadge* listener) {
    std::erase_if(OnLoadCompelete,
                  [&](const std::weak_ptr<GuildBadge>& held) { return held.lock().get() == listener; });
}

void GuildBadge::UrlLoader::LoadCompelete(const std::shared_ptr<Texture>& arrived, bool checkUnUse) {
    Cache& cache = Cache::Instance();
    const std::string url = httpUrl;
    // A read forgotten at a return to login, that answers all the same, leaves a newer one of its path alone.
    if (const auto reading = cache.urlLoaderInfoDic.find(url);
        reading != cache.urlLoaderInfoDic.end() && reading->second.get() == this) {
        cache.urlLoaderInfoDic.erase(reading);
    }
    std::shared_ptr<Texture> texture = arrived;
    if (texture) {
        if (cache.texturesUrl.contains(texture.get())) {
            // The same texture object under another path: what this path has cached is delivered.
            const auto cached = cache.texturesDic.find(url);
            texture = cached != cache.texturesDic.end() ? cached->second : texture;
        } else {
            cache.texturesCount[url] = 0;
            cache.texturesDic[url] = texture;
            cache.texturesUrl[texture.get()] = url;
            ResourceLoader::AddLifeRef(texture, url);
        }
    }
    const auto listeners = std::move(OnLoadCompelete);
    for (const auto& held : listeners) {
        if (const auto listener = held.lock()) listener->onUrlLoadTextureComplete(texture, url);
    }
    Reset();
    cache.pool.push_back(shared_from_this());
    if (!checkUnUse || !texture || !cache.texturesUrl.contains(texture.get())) return;
    // Nobody took it on arrival.
    const std::string& owner = cache.texturesUrl[texture.get()];
    if (const auto count = cache.texturesCount.find(owner); count != cache.texturesCount.end() && count->second == 0) {
        cache.Drop(std::string(owner), texture);
    }
}

GuildBadge::GuildBadge() {
    const Handle<SceneObject> shared = Cache::Instance().shareBadgeObj;
    if (!shared) {
        Debug::LogError("未设置共用项，请使用独立接口");
        isDisposed = true;
        return;
    }
    badge = shared->Instantiate();
    initMaterial();
}

GuildBadge::GuildBadge(Handle<SceneObject> model) : badge(std::move(model)) {
    initMaterial();
}

void GuildBadge::initMaterial() {
    render = badge ? badge->GetComponentInChildren<Renderer>(true) : nullptr;
    if (!render) {
        isDisposed = true;
        Debug::LogError("找不到旗帜材质球");
        return;
    }
    badgeMat = render->Properties();
}

bool GuildBadge::HasShareBadge() {
    return static_cast<bool>(Cache::Instance().shareBadgeObj);
}

void GuildBadge::SetShareBadge(Handle<SceneObject> shared) {
    // The one registered already, given again, is kept rather than destroyed.
    if (shared == Cache::Instance().shareBadgeObj) return;
    DestroyShareBadge();
    Cache::Instance().shareBadgeObj = std::move(shared);
}

void GuildBadge::DestroyShareBadge() {
    if (const auto shared = std::exchange(Cache::Instance().shareBadgeObj, nullptr)) shared->DestroyNow();
}

void GuildBadge::SetBadgeParam(const std::string& pattern, const std::string& frame) {
    if (isDisposed) return;
    // Both paths are in force before either is asked for, and what was shown is let go of only after: a path that
    // moves to the other slot then shows in its new slot, and stays cached.
    const bool newPattern = pattern != patternUrl, newFrame = frame != frameUrl;
    std::shared_ptr<Texture> oldPattern, oldFrame;
    std::shared_ptr<UrlLoader> oldPatternLoader, oldFrameLoader;
    if (newPattern) {
        oldPattern = std::exchange(patternImage, nullptr);
        oldPatternLoader = std::exchange(m_patternLoader, nullptr);
        patternUrl = pattern;
    }
    if (newFrame) {
        oldFrame = std::exchange(frameImage, nullptr);
        oldFrameLoader = std::exchange(m_frameLoader, nullptr);
        frameUrl = frame;
    }
    if (newPattern) m_patternLoader = LoadExternal(pattern);
    if (newFrame) m_frameLoader = LoadExternal(frame);
    // A read that one slot still waits for goes on being listened to.
    for (const auto& loader : {oldPatternLoader, oldFrameLoader}) {
        if (loader && loader != m_patternLoader && loader != m_frameLoader) loader->StopListening(this);
    }
    FreeExternal(oldPattern);
    FreeExternal(oldFrame);
}

std::shared_ptr<GuildBadge::UrlLoader> GuildBadge::LoadExternal(const std::string& url) {
    Cache& cache = Cache::Instance();
    if (const auto cached = cache.texturesDic.find(url); cached != cache.texturesDic.end()) {
        onUrlLoadTextureComplete(cached->second, url);
        return nullptr;
    }
    if (const auto reading = cache.urlLoaderInfoDic.find(url); reading != cache.urlLoaderInfoDic.end()) {
        reading->second->Listen(shared_from_this());
        return reading->second;
    }
    const auto unit = UrlLoader::GetLoadUnit();
    unit->httpUrl = url;
    cache.urlLoaderInfoDic[url] = unit;
    unit->Listen(shared_from_this());
    const int request = ResourceLoader::ReadSimpleRes<ImageTexture>(
        nullptr, url, [unit](std::shared_ptr<ImageTexture> texture, int) { unit->LoadCompelete(texture, true); });
    if (request == 0 && cache.urlLoaderInfoDic[url] == unit) {
        // Refused: no answer will come, so the unit goes back to the pool now.
        cache.urlLoaderInfoDic.erase(url);
        unit->Reset();
        cache.pool.push_back(unit);
        return nullptr;
    }
    return unit;
}

void GuildBadge::FreeExternal(const std::shared_ptr<Texture>& texture) {
    Cache& cache = Cache::Instance();
    const auto registered = texture ? cache.texturesUrl.find(texture.get()) : cache.texturesUrl.end();
    if (registered == cache.texturesUrl.end()) return;
    const std::string url = registered->second;
    if (--cache.texturesCount[url] <= 0) cache.Drop(url, texture);
}

void GuildBadge::CountIn(const std::shared_ptr<Texture>& texture, const std::string& url) {
    // Two spellings of one path read one texture, which is cached and released under the first; counting it under the
    // other would unload it while the first's badges still show it.
    Cache& cache = Cache::Instance();
    const auto registered = cache.texturesUrl.find(texture.get());
    ++cache.texturesCount[registered != cache.texturesUrl.end() ? registered->second : url];
}

void GuildBadge::onUrlLoadTextureComplete(const std::shared_ptr<Texture>& texture, const std::string& url) {
    if (!texture || isDisposed) return;
    if (url == frameUrl) {
        setFrameTexture(texture);
    } else if (url == patternUrl) {
        setPatternTexture(texture);
    }
}

void GuildBadge::setPatternTexture(const std::shared_ptr<Texture>& texture) {
    CountIn(texture, patternUrl);
    // Each slot counts once, however often its texture is set.
    FreeExternal(std::exchange(patternImage, texture));
    badgeMat.SetTexture(kPattern, texture);
    ApplyBlock();
}

void GuildBadge::setFrameTexture(const std::shared_ptr<Texture>& texture) {
    CountIn(texture, frameUrl);
    FreeExternal(std::exchange(frameImage, texture));
    badgeMat.SetTexture(kFrame, texture);
    ApplyBlock();
}

void GuildBadge::SetPatternColor(float r, float g, float b) {
    badgeMat.SetColor(kPatternColor, From255(r, g, b));
    ApplyBlock();
}

void GuildBadge::SetframeColor(float r, float g, float b) {
    badgeMat.SetColor(kFrameColor, From255(r, g, b));
    ApplyBlock();
}

void GuildBadge::ApplyBlock() {
    if (render) render->Properties() = badgeMat;
}

void GuildBadge::Dispose() {
    isDisposed = true;
    for (auto* loader : {&m_patternLoader, &m_frameLoader}) {
        if (*loader) (*loader)->StopListening(this);
        loader->reset();
    }
    FreeExternal(std::exchange(patternImage, nullptr));
    FreeExternal(std::exchange(frameImage, nullptr));
}

int GuildBadge::UseCount(const std::string& url) {
    const auto& counts = Cache::Instance().texturesCount;
    const auto found = counts.find(url);
    return found != counts.end() ? found->second : 0;
}

bool GuildBadge::IsCached(const std::string& url) {
    return Cache::Instance().texturesDic.contains(url);
}

}  // namespace GameFramework
