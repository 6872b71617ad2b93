/*
 * Loads bundles and builds their assets on demand. A fetch turns a name or kind into entry
 * indices, and At gives the asset in each slot, building it on first need; references met while
 * building come back through Resolve and Locate to At, perhaps in another bundle. The list of
 * loaded bundles ties them together: the constructor enters a bundle and Unload removes it. The
 * asynchronous fetches only unpack ahead on a loader thread; the assets are still built by At
 * afterwards.
 */
#include "engine/assets/Bundle.h"

#include <algorithm>
#include <set>

#include "engine/assets/AssetKind.h"
#include "engine/assets/AssetReader.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/ContentPath.h"
#include "engine/assets/LoaderThreads.h"
#include "engine/base/Log.h"

namespace Engine {
namespace {

/// How long a chain of references may be; it bounds the stack that a hostile bundle can take.
constexpr int kDeepestReference = 64;

/// In the order they were loaded. Never destructed, since a static may hold a bundle to the very end.
std::vector<Bundle*>& Loaded() {
    static auto& loaded = *new std::vector<Bundle*>;
    return loaded;
}

std::shared_ptr<BundleFile> Open(std::shared_ptr<Stream> stream) {
    try {
        return std::make_shared<BundleFile>(std::move(stream));
    } catch (const std::exception& error) {
        Log::Error("Cannot load a bundle: {}", error.what());
        return nullptr;
    }
}

std::shared_ptr<Bundle> Adopt(std::shared_ptr<BundleFile> file) {
    return file ? std::make_shared<Bundle>(std::move(file)) : nullptr;
}

bool IsOfKind(const BundleEntry& entry, std::string_view kind) {
    return kind.empty() || entry.kind == kind;
}

}  // namespace

// What a bundle remembers of one entry, at the same index as in the file.
struct Bundle::Slot {
    std::shared_ptr<Asset> asset;
    /// The stored form, for as long as a request holds it ready.
    std::weak_ptr<const Bytes> unpacked;
    // True while Build for this entry is on the stack, which is how At notices a circle.
    bool building = false;

    // A destroyed asset counts as not loaded, so the next fetch builds a new one in its place.
    bool IsLoaded() const { return asset && !asset->IsDestroyed(); }
};

// One entry of one bundle; a null bundle means nothing was found. The ordering is there for the
// set in Prefetch.
struct Bundle::Location {
    Bundle* bundle = nullptr;
    size_t index = 0;

    auto operator<=>(const Location&) const = default;
};

std::shared_ptr<Bundle> Bundle::Load(std::shared_ptr<Stream> stream) {
    return Adopt(Open(std::move(stream)));
}

Request<std::shared_ptr<Bundle>> Bundle::LoadAsync(std::shared_ptr<Stream> stream) {
    Request<std::shared_ptr<Bundle>> request;
    // A shared cell, since both functions hold copies: the first fills it and the second reads it.
    // Adopt belongs in the second, because constructing a Bundle changes the list of loaded
    // bundles, which is for the main thread only.
    const auto file = std::make_shared<std::shared_ptr<BundleFile>>();
    LoaderThreads::Run([=] { *file = Open(stream); }, [=] { request.Finish(Adopt(*file)); });
    return request;
}

Bundle::Bundle(std::shared_ptr<BundleFile> file)
    : m_name(file->Name()), m_file(std::move(file)), m_slots(m_file->Entries().size()) {
    Loaded().push_back(this);
}

Bundle::~Bundle() {
    Unload(false);
}

void Bundle::Unload(bool destroyAssets) {
    // Leaves the list before the file goes, because Locate and PurgeUnreferenced take each listed
    // bundle to have its file and slots. A second call, such as the destructor's, finds nothing
    // left to do.
    std::erase(Loaded(), this);
    m_file.reset();
    // The slots are moved out first, so code that runs in Destroy meets a bundle that is already
    // empty.
    for (const Slot& slot : std::exchange(m_slots, {})) {
        if (destroyAssets && slot.asset) slot.asset->Destroy();
    }
}

int Bundle::PurgeUnreferenced() {
    int purged = 0;
    for (int before = -1; before != purged;) {  // Each round lets go of what the last one's assets held.
        before = purged;
        for (Bundle* bundle : Loaded()) {
            for (Slot& slot : bundle->m_slots) {
                // A count of 1 means that only the slot holds the asset; an empty slot has a count
                // of 0 and is passed over too. If a mesh holds a texture whose slot comes earlier,
                // the first round frees the mesh, the second the texture, and a third finds
                // nothing and ends the loop.
                if (slot.asset.use_count() != 1) continue;
                std::exchange(slot.asset, nullptr)->Destroy();
                ++purged;
            }
        }
    }
    return purged;
}

std::vector<std::string> Bundle::AssetNames() const {
    return m_file ? m_file->Sources() : std::vector<std::string>();
}

Bundle::Indices Bundle::Match(std::string_view name, std::string_view kind) const {
    Indices indices;
    if (!m_file) return indices;
    for (const size_t index : m_file->Named(Text::ToLower(name))) {
        if (IsOfKind(m_file->Entries()[index], kind)) indices.push_back(index);
    }
    return indices;
}

Bundle::Indices Bundle::OfKind(std::string_view kind) const {
    Indices indices;
    // Counts the slots and not the file's entries, so an unloaded bundle, which has no slots and
    // no file, gives an empty list.
    for (size_t index = 0; index < m_slots.size(); ++index) {
        if (IsOfKind(m_file->Entries()[index], kind)) indices.push_back(index);
    }
    return indices;
}

// Looks in the nearest bundle first, then through the loaded ones from newest to oldest, so of two
// bundles with the same path the later one wins. The path is used as it stands; unlike Match, this
// does not lower its case.
Bundle::Location Bundle::Locate(const AssetReference& reference, Bundle* nearest) {
    const auto in = [&](Bundle* bundle) -> Location {
        for (const size_t index : bundle->m_file->Named(reference.path)) {
            if (IsOfKind(bundle->m_file->Entries()[index], reference.kind)) return {bundle, index};
        }
        return {};
    };
    Location found = nearest ? in(nearest) : Location();
    for (auto next = Loaded().rbegin(); !found.bundle && next != Loaded().rend(); ++next) found = in(*next);
    return found;
}

std::shared_ptr<Asset> Bundle::Resolve(const AssetReference& reference) {
    return Resolve(reference, nullptr);
}

std::shared_ptr<Asset> Bundle::Resolve(const AssetReference& reference, Bundle* nearest) {
    // Paths made in code go to their provider alone, so no bundle can stand in for them.
    if (reference.path.starts_with(AssetReference::kMadeInCode)) return BuiltInResources::Provided(reference.path);
    const auto [bundle, index] = Locate(reference, nearest);
    return bundle ? bundle->At(index) : nullptr;
}

std::shared_ptr<Asset> Bundle::At(size_t index) {
    // Shared by all bundles, since a chain of references may pass from one to another. The
    // outermost call sees 0; with 64 builds under way, one more reads as missing.
    static int depth = 0;
    if (!m_file) return nullptr;
    Slot& slot = m_slots[index];
    if (slot.IsLoaded()) return slot.asset;
    // The reference that would close a circle reads as missing, so assets never keep each other alive.
    if (slot.building || depth == kDeepestReference) return nullptr;

    slot.building = true;
    ++depth;
    // Build reports failure as null, not by throwing; an exception passing through here would
    // leave the depth raised and the slot marked as building. After a failure the slot stays
    // empty, so the next fetch tries again.
    slot.asset = Build(index);
    --depth;
    slot.building = false;
    return slot.asset;
}

std::shared_ptr<Asset> Bundle::Build(size_t index) {
    const BundleEntry& entry = m_file->Entries()[index];
    try {
        const AssetKinds::Loader load = AssetKinds::Find(entry.kind);
        if (!load) throw FormatError("unknown kind " + entry.kind);
        // Uses the bytes that Prefetch made ready if they are still alive, and otherwise unpacks
        // here. The local pointer keeps them alive while the reader works on them.
        std::shared_ptr<const Bytes> bytes = m_slots[index].unpacked.lock();
        if (!bytes) bytes = std::make_shared<Bytes>(m_file->Unpack(index));

        // Passing this bundle as the nearest makes an asset prefer neighbours from its own bundle
        // over those of the same path elsewhere.
        AssetReader reader(*bytes, [this](const AssetReference& reference) { return Resolve(reference, this); });
        std::shared_ptr<Asset> asset = load(reader);
        const std::string_view inner = ContentPath::Inner(entry.path);
        // A name that the loader set itself is kept.
        if (asset && asset->Name().empty())
            asset->SetName(std::string(inner.empty() ? ContentPath::Stem(entry.path) : inner));
        return asset;
    } catch (const std::exception& error) {
        Log::Error("Cannot load {} from the bundle {}: {}", entry.path, m_name, error.what());
        return nullptr;
    }
}

void Bundle::Prefetch(const Indices& indices, std::function<void(Bundle*)> done) {
    struct Piece {
        std::shared_ptr<BundleFile> file;
        size_t index = 0;
        std::shared_ptr<const Bytes> bytes;
    };
    const auto pieces = std::make_shared<std::vector<Piece>>();

    // Walks the references with a list instead of recursion. `seen` stops circles and takes an
    // entry shared by several assets once; references that were not found and assets already
    // loaded are skipped, along with what lies behind them.
    std::set<Location> seen;
    std::vector<Location> open;
    for (const size_t index : indices) open.push_back({this, index});
    while (!open.empty()) {
        const Location next = open.back();
        open.pop_back();
        if (!next.bundle || next.bundle->m_slots[next.index].IsLoaded() || !seen.insert(next).second) continue;
        // Holds the file, not the bundle, so the loader thread can go on unpacking if the bundle
        // is unloaded meanwhile.
        pieces->push_back({next.bundle->m_file, next.index});
        for (const AssetReference& reference : next.bundle->m_file->Entries()[next.index].references) {
            open.push_back(Locate(reference, next.bundle));
        }
    }

    const auto unpack = [pieces] {
        try {
            // The first failure ends the loop; the pieces after it keep null bytes, and Build
            // unpacks those itself.
            for (Piece& piece : *pieces) piece.bytes = std::make_shared<Bytes>(piece.file->Unpack(piece.index));
        } catch (const std::exception&) {
            // Building the asset meets the same fault, and reports it with the asset's name.
        }
    };
    LoaderThreads::Run(unpack, [pieces, file = m_file, done = std::move(done)] {
        // Finds the bundle again by its file, since a kept Bundle pointer might dangle by now. The
        // pieces keep the file alive, so no other file can have taken its address.
        const auto holderOf = [](const std::shared_ptr<BundleFile>& wanted) {
            const auto found = std::ranges::find(Loaded(), wanted, &Bundle::m_file);
            return found == Loaded().end() ? nullptr : *found;
        };
        for (const Piece& piece : *pieces) {
            if (Bundle* bundle = holderOf(piece.file)) bundle->m_slots[piece.index].unpacked = piece.bytes;
        }
        // Must come while `pieces` is still held: the slots have only weak pointers, so the bytes
        // last through this call and are then freed unless something else holds them.
        done(holderOf(file));
    });
}

}  // namespace Engine
