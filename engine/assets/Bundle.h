#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetReference.h"
#include "engine/assets/Request.h"

namespace Engine {

class BundleFile;
class Stream;

/// A loaded file of assets. It keeps its stream, reads each asset when first fetched, and gives that same asset from
/// then on. While it is loaded, references from other bundles resolve against it. Main thread only.
///
/// Dropping the last pointer to a bundle is the same as Unload(false). An unloaded bundle answers nothing.
class Bundle : public Object {
public:
    template <class T>
    using List = std::vector<std::shared_ptr<T>>;

    /// None, with an error in the log, when the stream holds no sound bundle.
    static std::shared_ptr<Bundle> Load(std::shared_ptr<Stream> stream);
    static Request<std::shared_ptr<Bundle>> LoadAsync(std::shared_ptr<Stream> stream);

    /// The asset that a reference names, from any loaded bundle or made in code; none when it is missing.
    static std::shared_ptr<Asset> Resolve(const AssetReference& reference);
    /// Destroys the assets of loaded bundles that nothing else holds. Returns how many.
    static int PurgeUnreferenced();

    explicit Bundle(std::shared_ptr<BundleFile> file);
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;
    ~Bundle() override;

    const std::string& Name() const { return m_name; }
    /// The lower-case full path of each source file in the bundle, in authored order.
    std::vector<std::string> AssetNames() const;
    bool Contains(std::string_view name) const { return !Match(name, Asset::kKind).empty(); }

    /// The first asset of kind T with that full path, file name or bare name, each with or without its extension and
    /// in any case. None when it is missing or damaged (which is logged). Fetch<Asset> takes any kind.
    template <class T = Asset>
    std::shared_ptr<T> Fetch(std::string_view name) {
        return First<T>(Match(name, T::kKind));
    }

    /// Every asset of kind T, in authored order.
    template <class T = Asset>
    List<T> FetchAll() {
        return Every<T>(OfKind(T::kKind));
    }

    /// The same, with the reading and unpacking done on a loader thread.
    template <class T = Asset>
    Request<std::shared_ptr<T>> FetchAsync(std::string_view name) {
        return Later<std::shared_ptr<T>>(Match(name, T::kKind), &Bundle::First<T>);
    }
    template <class T = Asset>
    Request<List<T>> FetchAllAsync() {
        return Later<List<T>>(OfKind(T::kKind), &Bundle::Every<T>);
    }

    /// Closes the stream. Assets already fetched are destroyed too, or else live on for as long as they are held.
    void Unload(bool destroyAssets);
    bool IsDestroyed() const override { return !m_file; }

private:
    using Indices = std::vector<size_t>;
    struct Slot;
    struct Location;

    static Location Locate(const AssetReference& reference, Bundle* nearest);
    static std::shared_ptr<Asset> Resolve(const AssetReference& reference, Bundle* nearest);

    Indices Match(std::string_view name, std::string_view kind) const;
    Indices OfKind(std::string_view kind) const;
    std::shared_ptr<Asset> At(size_t index);
    std::shared_ptr<Asset> Build(size_t index);
    /// Unpacks the entries and all they refer to on a loader thread, then calls back with this bundle, or with
    /// null when it has been unloaded meanwhile.
    void Prefetch(const Indices& indices, std::function<void(Bundle*)> done);

    template <class T>
    std::shared_ptr<T> First(const Indices& indices) {
        for (const size_t index : indices)
            if (auto asset = std::dynamic_pointer_cast<T>(At(index))) return asset;
        return nullptr;
    }

    template <class T>
    List<T> Every(const Indices& indices) {
        List<T> assets;
        for (const size_t index : indices)
            if (auto asset = std::dynamic_pointer_cast<T>(At(index))) assets.push_back(std::move(asset));
        return assets;
    }

    template <class Result>
    Request<Result> Later(const Indices& indices, Result (Bundle::*fetch)(const Indices&)) {
        Request<Result> request;
        Prefetch(indices, [=](Bundle* bundle) { request.Finish(bundle ? (bundle->*fetch)(indices) : Result()); });
        return request;
    }

    std::string m_name;
    std::shared_ptr<BundleFile> m_file;
    std::vector<Slot> m_slots;  // One for each entry of the file.
};

}  // namespace Engine
