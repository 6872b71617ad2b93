#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Object.h"

namespace Engine {

/// Shared data such as a mesh, a texture or an object template. Held by std::shared_ptr, on the main thread.
/// Unloading its bundle destroys an asset whoever still holds it: it then says so and is harmless to touch.
class Asset : public Object {
public:
    /// As a filter, every kind. A kind that bundles store declares its own; see AssetKind.
    static constexpr std::string_view kKind = "";

    Asset();

    /// For an asset from a bundle, its file name as authored, without the extension.
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    /// An order for sorting that is the same in every run. For an asset from a bundle it follows from the bundle's
    /// name and the asset's path, whichever of the loads finished first; those made in code come before them, in the
    /// order of their making.
    uint64_t SortKey() const { return m_sortKey; }
    /// For the bundle that built it.
    void SetOrigin(std::string_view bundle, std::string_view path);

    bool IsDestroyed() const override { return m_destroyed; }

    /// Frees what the asset holds. Its bundle, if still loaded, reads it anew when it is next fetched.
    void Destroy() {
        if (m_destroyed) return;
        m_destroyed = true;
        OnDestroy();
    }

protected:
    /// Called by the first Destroy, and not by the destructor.
    virtual void OnDestroy() {}

private:
    std::string m_name;
    uint64_t m_sortKey;
    bool m_destroyed = false;
};

}  // namespace Engine
