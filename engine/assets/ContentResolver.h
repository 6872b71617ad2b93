#pragma once

#include "engine/assets/AssetReader.h"
#include "engine/scene/Fields.h"

namespace Engine {

/// How templates and data assets spell a reference to an asset: as its content path, or, for a data asset that
/// belongs to nobody else, as its record written in place.
class ContentResolver : public ReferenceResolver {
public:
    /// The reader resolves the paths, and must outlive this.
    explicit ContentResolver(const AssetReader& reader) : m_reader(reader) {}

    std::shared_ptr<Object> ResolveAsset(const Value& reference, const std::type_info& wanted) override;
    /// Refused: only a template has objects to name.
    Handle<SceneObject> ResolveObject(const Value& reference) override;

private:
    const AssetReader& m_reader;
};

}  // namespace Engine
