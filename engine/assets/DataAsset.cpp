/*
 * Builds data assets from records: the class name picks a registered factory, the remaining
 * members are assigned to the new asset's reflected fields, and the asset is then told that they
 * have changed. Read and From share this path, and Clone does the same with another asset's fields
 * as the source.
 */
#include "engine/assets/DataAsset.h"

#include <map>

#include <fmt/format.h>

#include "engine/assets/AssetKind.h"
#include "engine/assets/ContentResolver.h"

namespace Engine {
namespace {

const AssetKind<DataAsset> kRegistered;

constexpr std::string_view kClassKey = "class";

auto& Factories() {
    // A function's static is made on first use, so registrations during static initialisation in
    // other source files find the map ready, whatever their order.
    static std::map<std::string, DataAsset::Factory, std::less<>> factories;
    return factories;
}

std::shared_ptr<DataAsset> Make(std::string_view className) {
    const auto found = Factories().find(className);
    if (found == Factories().end()) throw FormatError(fmt::format("class: no data class is called \"{}\"", className));
    return found->second();
}

}  // namespace

void DataAsset::Register(std::string className, Factory factory) {
    Factories()[std::move(className)] = factory;
}

std::shared_ptr<DataAsset> DataAsset::Read(AssetReader& reader) {
    ContentResolver resolver(reader);
    return From(Value::Read(reader), resolver);
}

std::shared_ptr<DataAsset> DataAsset::From(const Value& record, ReferenceResolver& resolver,
                                           std::string_view defaultClass) {
    const Value* className = record.Find(kClassKey);
    std::shared_ptr<DataAsset> asset = Make(className ? className->AsText() : defaultClass);
    Value::Record fields = record.AsRecord();
    // The class key chose the factory and is not meant for the asset's own fields.
    std::erase_if(fields, [](const auto& field) { return field.first == kClassKey; });
    Fields::Of(*asset).Assign(std::move(fields), &resolver);
    asset->OnFieldsChanged();
    return asset;
}

std::shared_ptr<DataAsset> DataAsset::Clone() {
    // The typeid of *this is that of the most derived class, which is the name DataClass
    // registered.
    std::shared_ptr<DataAsset> copy = Make(TypeName(typeid(*this)));
    copy->SetName(Name());
    Fields::Of(*copy).CopyFrom(Fields::Of(*this), {});
    copy->OnFieldsChanged();
    return copy;
}

}  // namespace Engine
