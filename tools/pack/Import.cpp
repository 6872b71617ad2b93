/*
 * Gives an importer its access to one source: it reads files and settings, picks the bundle and
 * collects the products. Whatever is read or looked for passes through `Exists` or `Below`, which
 * note its digest in the result, and `ImportCache` later compares these. Settings are loaded once,
 * on first need, and both `Setting` and `Bundle` search them from the nearest outwards.
 */
#include "tools/pack/Import.h"

#include <filesystem>

#include <fmt/format.h>

#include "engine/assets/BuiltInResources.h"
#include "engine/assets/ContentPath.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Text.h"
#include "tools/pack/ContentTree.h"

namespace Pack {
namespace {

using namespace Engine;

bool IsBelow(std::string_view path, std::string_view folder) {
    return Text::EqualsIgnoreCase(path.substr(0, folder.size()), folder);
}

/// A path as bundles are named: in lower case, below the folder of bundled sources or else below Assets/.
std::string ShortName(std::string_view path) {
    if (path.ends_with('/')) path.remove_suffix(1);
    const bool bundled = IsBelow(path, ContentPath::kBundledFolder);
    // Without a match for the bundled folder, "Assets/Art/Oak" becomes "art/oak". A path with no
    // slash is kept whole, because `npos + 1` wraps to 0.
    return Text::ToLower(path.substr(bundled ? ContentPath::kBundledFolder.size() : path.find('/') + 1));
}

}  // namespace

Bytes Import::Read(const std::string& path) {
    std::optional<Bytes> bytes = Exists(path) ? m_tree.Read(path) : std::nullopt;
    if (!bytes) Fail("cannot read " + path);
    return std::move(*bytes);
}

// A missing file is noted too, with an empty digest, so the source is imported again once that
// file appears.
bool Import::Exists(const std::string& path) {
    m_result.inputs[path] = m_tree.Digest(path);
    return m_tree.Has(path);
}

// The digest still counts the settings files that are dropped from the list.
std::vector<std::string> Import::Below(const std::string& folder) {
    m_result.inputs[folder] = m_tree.Digest(folder);
    std::vector<std::string> paths = m_tree.Below(folder);
    std::erase_if(paths, [](const std::string& path) { return path.ends_with(kSettingsExtension); });
    return paths;
}

// For "Assets/Art/Oak.png" this tries "Assets/Art/Oak.png.pack", "Assets/Art/folder.pack" and
// "Assets/folder.pack", in that order.
const std::vector<Import::Settings>& Import::AllSettings() {
    if (m_settings) return *m_settings;
    m_settings.emplace();
    const auto add = [this](std::string_view owner, std::string_view suffix) {
        const std::string file = fmt::format("{}{}", owner, suffix);
        if (Exists(file)) m_settings->push_back({std::string(owner), ReadJson(file)});
    };
    add(m_path, kSettingsExtension);
    // The slash is cut off before each step; with it, `Folder` would be asked about the same
    // folder again.
    for (auto folder = ContentPath::Folder(m_path); !folder.empty();
         folder = ContentPath::Folder(folder.substr(0, folder.size() - 1))) {
        add(folder, kFolderSettings);
    }
    return *m_settings;
}

// A null counts as absent, so the search moves on to the next folder. When nothing is found, the
// field returned names the source's own settings file in its errors.
JsonField Import::Setting(std::string_view key) {
    for (const Settings& settings : AllSettings()) {
        if (const JsonField field = settings.json[key]) return field;
    }
    return JsonField::Parse("{}", m_path + std::string(kSettingsExtension))[key];
}

// "../Map/a.png" written in "Assets/Art/Oak.json" gives "Assets/Map/a.png".
std::string Import::Resolve(std::string_view path, std::string_view writtenIn) {
    if (!path.starts_with("./") && !path.starts_with("../")) return ContentPath::Complete(path);
    return (std::filesystem::path(ContentPath::Folder(writtenIn)) / path).lexically_normal().generic_string();
}

std::string Import::Reference(const JsonField& field) {
    const std::string path = Resolve(field.Text(""), m_path);
    // `emplace` leaves an existing entry alone, so the first field to name a path is the one
    // reported.
    m_result.mentions.emplace(Text::ToLower(path), field.Where());
    return path;
}

bool Import::IsBuiltIn() const {
    return IsBelow(m_path, BuiltInResources::kFolder);
}

// The nearest settings that decide win, and within one file `bundlePerFolder` goes before
// `bundle`.
std::string Import::Bundle() {
    if (IsBuiltIn()) return std::string(BuiltInResources::kBundleName);
    const std::string own = ShortName(ContentPath::WithoutExtension(m_path));
    for (const auto& [owner, json] : AllSettings()) {
        // Finds the folder just below the owner: with owner "Assets/Art/" and source
        // "Assets/Art/Trees/Oak.png" the search starts at 11, meets the slash at 16 and names the
        // bundle after "Assets/Art/Trees". A file directly in the owner has no such slash and
        // falls through to `bundle`.
        const size_t slash = m_path.find('/', owner.size());
        if (json["bundlePerFolder"].Bool(false) && slash != std::string::npos)
            return ShortName(m_path.substr(0, slash));
        const JsonField bundle = json["bundle"];
        if (bundle.IsText()) return Text::ToLower(bundle.Text());
        // True in a folder's settings puts the source in that folder's bundle. False, or true in
        // the source's own settings, gives it a bundle to itself.
        if (bundle) return bundle.Bool() && owner != m_path ? ShortName(owner) : own;
    }
    return own;
}

void Import::AddInner(std::string_view name, std::string_view kind, const AssetWriter& stored) {
    AddAs(fmt::format("{}#{}", m_path, name), kind, stored);
}

// Without a bundle the asset goes where the source belongs. The slash put before the name lets one
// test catch a leading dot as well as a dot after any slash.
void Import::AddAs(std::string_view path, std::string_view kind, const AssetWriter& stored, std::string_view bundle) {
    std::string name = bundle.empty() ? Bundle() : Text::ToLower(bundle);
    // The name becomes a path in the output folder.
    if (name.empty() || name.starts_with('/') || Text::Contains("/" + name, "/."))
        Fail("no bundle can be called " + name);
    m_result.products.push_back({std::move(name), false, PackedAsset::From(path, kind, stored)});
}

void Import::AddText(std::string_view path, ByteSpan bytes, std::string_view bundle) {
    AssetWriter stored;
    stored.WriteBytes(bytes);
    AddAs(path, TextAsset::kKind, stored, bundle);
}

void Import::AddRaw(std::string_view path, Bytes bytes) {
    m_result.products.push_back({ShortName(path), true, {{.path = std::string(path)}, std::move(bytes)}});
}

}  // namespace Pack
