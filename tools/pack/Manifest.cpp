/*
 * Converts between the list of built files and its JSON text, an object keyed by bundle name. The
 * file path is not stored: Load derives it again through FileOf from the name and the raw flag.
 */
#include "tools/pack/Manifest.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/base/File.h"
#include "tools/pack/JsonField.h"

namespace Pack {
namespace {

std::vector<std::string> Texts(const JsonField& list) {
    std::vector<std::string> texts;
    for (const JsonField& element : list.Elements()) texts.push_back(element.Text());
    return texts;
}

}  // namespace

const BuiltBundle* Manifest::Find(std::string_view name) const {
    const auto found = std::ranges::find(bundles, name, &BuiltBundle::name);
    // Points into `bundles`, so it holds only until that vector changes.
    return found == bundles.end() ? nullptr : &*found;
}

std::filesystem::path Manifest::FileOf(const std::filesystem::path& folder, const std::string& name, bool raw) {
    // With the name "ui", a bundle lies at bundles/ui.bundle and a raw file at raw/ui.
    return raw ? folder / "raw" / name : folder / "bundles" / (name + ".bundle");
}

Manifest Manifest::Load(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    Manifest manifest;
    for (const JsonField& entry : JsonField::Parse(Engine::File::ReadText(file).value_or("{}"), file).Members()) {
        const bool raw = entry["raw"].Bool(false);
        manifest.bundles.push_back(
            {entry.Key(), FileOf(folder, entry.Key(), raw), raw, Texts(entry["assets"]), Texts(entry["dependencies"])});
    }
    return manifest;
}

std::string Manifest::ToJson() const {
    // Keeps insertion order, so the text follows the order of `bundles` and equal lists give equal
    // bytes.
    auto json = nlohmann::ordered_json::object();
    for (const BuiltBundle& bundle : bundles) {
        json[bundle.name] = {{"raw", bundle.raw}, {"assets", bundle.assets}, {"dependencies", bundle.dependencies}};
    }
    return json.dump(2) + "\n";
}

}  // namespace Pack
