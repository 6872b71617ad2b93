#pragma once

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

    /// For an asset from a bundle, its file name as authored, without the extension.
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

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
    bool m_destroyed = false;
};

}  // namespace Engine
