#include "client/ui/shell/GLoaderExtensions.h"

#include <filesystem>
#include <map>
#include <optional>

#include "client/framework/boot/Singleton.h"
#include "client/platform/photos/PictureDownload.h"
#include "client/resources/manager/ResourceLoader.h"
#include "engine/base/Encoding.h"
#include "engine/base/File.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/gui/display/Picture.h"
#include "engine/system/Device.h"
#include "engine/system/WebRequest.h"

using namespace Engine;
using namespace Engine::Gui;
using Hzn::Framework::Managers::ResourceLoader;

namespace {

constexpr int kRetries = 6;
float silenceLimit = 30;  // Seconds.
constexpr std::string_view kFileScheme = "file://";

class TextureCache : public GameFramework::Singleton<TextureCache> {
public:
    struct Entry {
        std::shared_ptr<Picture> picture;
        int64_t uses = 0;
    };

    /// `texture` is null when the load failed. With `keepUnused` it stays although no waiter took it.
    void Complete(const std::string& url, const std::shared_ptr<Texture>& texture, DestroyMethod method,
                  bool keepUnused) {
        const Event<> waiters = loading.extract(url).mapped();
        if (texture) {
            cached[url] = {std::make_shared<Picture>(texture, method)};
            if (method == DestroyMethod::Unload) ResourceLoader::AddLifeRef(texture, url);
            Log::Guard([&] { finished.Raise(url); });
        }
        for (const auto& waiter : waiters.Handlers()) Log::Guard(waiter);
        if (const auto entry = cached.find(url); !keepUnused && entry != cached.end()) FreeIfUnused(entry);
    }

    void FreeIfUnused(std::map<std::string, Entry>::iterator entry) {
        if (entry->second.uses <= 0) cached.extract(entry).mapped().picture->Dispose();
    }

    void ReadResource(const std::string& url, bool keepUnused) {
        const auto answered = std::make_shared<bool>(false);
        const auto arrive = [this, url, keepUnused, answered](std::shared_ptr<Texture> texture, int) {
            if (!std::exchange(*answered, true)) Complete(url, texture, DestroyMethod::Unload, keepUnused);
        };
        // A refused read never calls back.
        if (ResourceLoader::ReadSimpleRes<Texture>(nullptr, url, {this, arrive}) == 0) arrive(nullptr, 0);
    }

    std::map<std::string, Entry> cached;
    /// Who waits for each load in flight.
    std::map<std::string, Event<>> loading;
    Event<std::string> finished;
};

/// Makes a retry pass by the caches on its way.
std::string Freshened(const std::string& url) {
    if (!WebRequest::IsWebAddress(url)) return url;
    const DateTime now = WallClock::LocalNow();
    const std::string stamp =
        fmt::format("{}/{}/{} {}:{:02}:{:02}", now.year, now.month, now.day, now.hour, now.minute, now.second);
    return url + (url.find('?') == std::string::npos ? '?' : '&') + Encoding::PercentEncode(stamp);
}

/// Where a loader's address leads: a web address, or one of the copies that the client makes itself below the
/// persistent folder.
struct Source {
    std::string webAddress;
    /// Below `folder`.
    std::filesystem::path ownFile;
    std::filesystem::path folder;
};

/// Addresses come from scripts and other players' data, so any file but the client's own, and a ".." or a link that
/// leads out of the persistent folder, gives none.
std::optional<Source> Fetchable(const std::string& url) {
    namespace fs = std::filesystem;
    if (WebRequest::IsWebAddress(url)) return Source{url};
    if (!url.starts_with(kFileScheme)) return std::nullopt;
    // Read as the file transfer reads it: escapes decoded, and no host.
    const std::string path = Encoding::PercentDecode(std::string_view(url).substr(kFileScheme.size()));
    if (!path.starts_with('/')) return std::nullopt;
    std::error_code error, ownError;
    const fs::path file = fs::canonical(path, error);
    const fs::path own = fs::canonical(Device::PersistentFolder(), ownError);
    if (error || ownError) return std::nullopt;
    const auto [ownEnd, fileEnd] = std::ranges::mismatch(own, file);
    if (ownEnd != own.end() || fileEnd == file.end()) return std::nullopt;
    return Source{{}, file.lexically_relative(own), own};
}

/// The file is opened without following links and checked once open, so a link swapped in after the check above
/// is refused too.
std::shared_ptr<Texture> ReadOwnFile(const Source& source) {
    const std::optional<Bytes> bytes =
        File::ReadBelow(source.folder, source.ownFile, GameFramework::PictureDownload::kLargestPicture);
    return bytes ? ImageTexture::Decode(*bytes) : nullptr;
}

Routine Download(std::string url) {
    std::shared_ptr<Texture> texture;
    const std::optional<Source> source = Fetchable(url);
    if (!source) Log::Warning("A loader reads web addresses and the client's own files, and no other: " + url);
    if (source && source->webAddress.empty()) {
        // Answers on a later frame, as a download does.
        co_await NextFrame();
        texture = ReadOwnFile(*source);
    }
    for (int attempt = 0; source && !source->webAddress.empty() && attempt <= kRetries && !texture; ++attempt) {
        const std::string& address = source->webAddress;
        const std::shared_ptr<WebRequest> request = WebRequest::Get(attempt == 0 ? address : Freshened(address));
        // A server that goes silent, or sends without end, costs an attempt and not the URL for good nor the memory.
        request->SetIdleTimeout(silenceLimit);
        request->SetMaxBodySize(GameFramework::PictureDownload::kLargestPicture);
        request->Send();
        co_await request;
        if (!request->Failed()) texture = ImageTexture::Decode(request->Data());
    }
    TextureCache::Instance().Complete(url, texture, DestroyMethod::Destroy, false);
}

}  // namespace

Event<std::string>& GLoaderExtensions::OnUrlTextureLoadFinishEvent() {
    return TextureCache::Instance().finished;
}

void GLoaderExtensions::PreLoadExternal(const std::string& url, Delegate<void()> onReadFinished) {
    TextureCache& cache = TextureCache::Instance();
    if (cache.cached.contains(url)) return onReadFinished();
    const auto [load, isNew] = cache.loading.try_emplace(url);
    load->second.Add(std::move(onReadFinished));
    if (isNew) cache.ReadResource(url, /*keepUnused=*/true);
}

void GLoaderExtensions::SetSilenceLimit(float seconds) {
    silenceLimit = seconds;
}

void GLoaderExtensions::AddTextureCount(const std::string& url, int addNum) {
    auto& cached = TextureCache::Instance().cached;
    if (const auto entry = cached.find(url); entry != cached.end()) entry->second.uses += addNum;
}

bool GLoaderExtensions::ShowOrWait() {
    const auto show = [this, url = Url()] {
        if (IsDestroyed() || Url() != url) return;
        auto& cached = TextureCache::Instance().cached;
        const auto entry = cached.find(url);
        if (entry == cached.end()) return OnExternalLoadFailed();
        ++entry->second.uses;
        OnExternalLoadSuccess(entry->second.picture);
    };
    m_wait.End();
    TextureCache& cache = TextureCache::Instance();
    if (cache.cached.contains(Url())) {
        show();
        return false;
    }
    const auto [load, isNew] = cache.loading.try_emplace(Url());
    load->second.Add({&m_wait, show});
    return isNew;
}

void GLoaderExtensions::LoadExternal() {
    if (ShowOrWait()) TextureCache::Instance().ReadResource(Url(), /*keepUnused=*/false);
}

Routine GLoaderExtensions::LoadWebRequest() {
    if (ShowOrWait()) co_await Download(Url());
}

void GLoaderExtensions::FreeExternal(const std::shared_ptr<Picture>& picture) {
    if (!TextureCache::HasInstance()) return;
    TextureCache& cache = TextureCache::Instance();
    const auto entry = std::ranges::find(cache.cached, picture, [](const auto& pair) { return pair.second.picture; });
    if (entry == cache.cached.end()) return;
    --entry->second.uses;
    cache.FreeIfUnused(entry);
}
