/*
 * Turns a reference into an asset: a record is built in place as a data asset, while text such as
 * "Oak.glb" becomes "assets/resourcesassets/oak.glb" and goes to the reader with the wanted kind.
 */
#include "engine/assets/ContentResolver.h"

#include "engine/assets/AssetKind.h"
#include "engine/assets/ContentPath.h"
#include "engine/assets/DataAsset.h"
#include "engine/base/Text.h"

namespace Engine {

std::shared_ptr<Object> ContentResolver::ResolveAsset(const Value& reference, const std::type_info& wanted) {
    if (reference.IsRecord()) return DataAsset::From(reference, *this, TypeName(wanted));
    return m_reader.Resolve(
        {Text::ToLower(ContentPath::Complete(reference.AsText())), std::string(AssetKinds::Of(wanted))});
}

Handle<SceneObject> ContentResolver::ResolveObject(const Value&) {
    throw FormatError("only a template can refer to an object");
}

}  // namespace Engine
