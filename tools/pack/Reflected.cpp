/*
 * Turns JSON sources into stored assets. ReadWithCompletePaths parses a source and completes its
 * relative paths, and StoreReflected writes the record and reads it back through the loader of its
 * kind, which reveals its references. ImportDataAsset chains the two.
 */
#include "tools/pack/Reflected.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AssetKind.h"
#include "engine/assets/AssetReader.h"
#include "engine/assets/ContentPath.h"
#include "engine/assets/DataAsset.h"
#include "engine/base/Text.h"

namespace Pack {
namespace {

using namespace Engine;
using nlohmann::ordered_json;

void CompletePaths(ordered_json& json, const std::string& writtenIn) {
    if (json.is_structured()) {
        // Visits values only; the keys of an object stay as written.
        for (ordered_json& inner : json) CompletePaths(inner, writtenIn);
    } else if (const auto* text = json.get_ptr<const std::string*>()) {
        if (text->starts_with("./") || text->starts_with("../")) json = Import::Resolve(*text, writtenIn);
    }
}

/// Tells the import in which fields the references stand.
void NoteMentions(Import& import, const JsonField& field, const std::vector<AssetReference>& references) {
    if (field.IsText()) {
        // Brought to the completed lower-case form before comparing. Text that matches no
        // reference the loader asked for is left alone as plain text.
        const std::string path = Text::ToLower(ContentPath::Complete(field.Text()));
        if (std::ranges::count(references, path, &AssetReference::path)) import.Reference(field);
    } else if (field.IsList() || field.IsObject()) {
        for (const JsonField& inner : field.IsList() ? field.Elements() : field.Members()) {
            NoteMentions(import, inner, references);
        }
    }
}

}  // namespace

ordered_json ReadWithCompletePaths(Import& import, const std::string& path) {
    const JsonField source = import.ReadJson(path);
    if (!source.IsObject()) source.Fail("expected an object");
    ordered_json json = source.Json();
    CompletePaths(json, path);
    return json;
}

AssetWriter StoreReflected(Import& import, std::string_view kind, const ordered_json& record) {
    const JsonField source(record, import.Path());
    AssetWriter stored;
    source.ToValue().Write(stored);

    // Each asset the loader asks for is recorded as a need of `stored`, and it gets null in place
    // of the asset, as nothing is loaded here.
    AssetReader reader(stored.Data(), [&](const AssetReference& reference) {
        stored.Need(reference.path, reference.kind);
        return nullptr;
    });
    AssetKinds::Find(kind)(reader);
    // The references exist only once the loader above has run.
    if (!stored.References().empty()) NoteMentions(import, source, stored.References());
    return stored;
}

void ImportDataAsset(Import& import, std::string_view className) {
    ordered_json record = ReadWithCompletePaths(import, import.Path());
    // A given class replaces any that the source names.
    if (!className.empty()) record["class"] = className;
    import.Add(DataAsset::kKind, StoreReflected(import, DataAsset::kKind, record));
}

}  // namespace Pack
