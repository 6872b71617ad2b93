#include "engine/assets/Asset.h"

#include <atomic>
#include <functional>

namespace Engine {
namespace {

/// Set in the keys of assets from bundles, which thereby sort after all made in code.
constexpr uint64_t kFromBundle = uint64_t{1} << 63;

}  // namespace

Asset::Asset() {
    static std::atomic<uint64_t> made = 0;
    m_sortKey = ++made;
}

void Asset::SetOrigin(std::string_view bundle, std::string_view path) {
    std::string origin;
    origin.reserve(bundle.size() + 1 + path.size());
    origin.append(bundle).append(1, '\0').append(path);
    m_sortKey = std::hash<std::string>{}(origin) | kFromBundle;
}

}  // namespace Engine
