#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"

namespace Engine {

class AssetReader;
class Fields;
class ReferenceResolver;
class Value;

/// An asset that is nothing but reflected fields: settings, a weather, an animator's controller.
/// It is authored as a record of those fields and a "class", the name that a `DataClass` registered.
class DataAsset : public Asset {
public:
    static constexpr std::string_view kKind = "data";
    using Factory = std::shared_ptr<DataAsset> (*)();

    static void Register(std::string className, Factory factory);
    static std::shared_ptr<DataAsset> Read(AssetReader& reader);
    /// Throws a `FormatError` that names the field at fault.
    static std::shared_ptr<DataAsset> From(const Value& record, ReferenceResolver& resolver,
                                           std::string_view defaultClass = {});

    /// A new asset of the same name and class with the same reflected fields. The class must be registered.
    std::shared_ptr<DataAsset> Clone();

    /// See Fields.h.
    virtual void Reflect(Fields& fields) = 0;
    /// The fields have been set. Throws `FormatError` to refuse them. In the packer, other assets read as missing.
    virtual void OnFieldsChanged() {}
};

/// Registers a class of data assets under its name: `const DataClass<Weather> kRegistered;` in its source file.
template <class T>
struct DataClass {
    DataClass() {
        DataAsset::Register(TypeName(typeid(T)), []() -> std::shared_ptr<DataAsset> { return std::make_shared<T>(); });
    }
};

}  // namespace Engine
