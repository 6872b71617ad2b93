/*
 * Collects files for a made-up game and releases them as versions. `Text`, `Bundle` and `Raw` go
 * through `Put`, which writes the bytes to the temporary folder and lists the file in `m_files`;
 * `Publish` turns the whole list into a version. The list is kept between versions, so a later one
 * holds the earlier files too, with those put again replaced.
 */
#include "tests/support/resources/TestContent.h"

#include "engine/assets/ContentPath.h"
#include "engine/base/File.h"
#include "engine/base/Md5.h"
#include "engine/base/Text.h"

namespace Testing {

TestContent& TestContent::Text(const std::string& path, const std::string& text,
                               std::vector<std::string> dependencies) {
    // "Config/Motto.txt" gives the bundle "config/motto" with the asset
    // "assets/resourcesassets/config/motto.txt".
    const std::string name = Engine::Text::ToLower(Engine::ContentPath::WithoutExtension(path));
    const std::string assetName = "assets/resourcesassets/" + Engine::Text::ToLower(path);
    return Bundle(name, Engine::BundleWriter(name).AddText(assetName, text), {assetName}, std::move(dependencies));
}

TestContent& TestContent::Bundle(const std::string& name, const Engine::BundleWriter& bundle,
                                 std::vector<std::string> assetNames, std::vector<std::string> dependencies) {
    return Put({name, {}, false, std::move(assetNames), std::move(dependencies)}, bundle.Finish());
}

TestContent& TestContent::Raw(const std::string& name, const std::string& bytes) {
    return Put({name, {}, true}, Engine::AsBytes(bytes));
}

TestContent& TestContent::BuiltIn(const Engine::BundleWriter& bundle) {
    m_builtIn = m_folder / "builtin";
    Engine::File::Write(*m_builtIn, bundle.Finish());
    return *this;
}

Pack::ResourceVersion TestContent::Publish(const std::string& version) {
    const Pack::ResourceVersion published = m_patches.Publish(version, m_files);
    if (!m_packaged) m_packaged = published;
    m_release.WritePackages(*m_packaged, published, m_builtIn);
    return published;
}

TestContent& TestContent::Put(Pack::ReleaseFile file, Engine::ByteSpan bytes) {
    // The hash is of the name, not of the bytes. It turns a name with slashes into a flat file
    // name, and the same name writes over its earlier file.
    file.file = m_folder / Engine::Md5::HexOf(file.name);
    Engine::File::Write(file.file, bytes);
    // Keeps each name in the list once, at its first place.
    const auto earlier = std::ranges::find(m_files, file.name, &Pack::ReleaseFile::name);
    (earlier == m_files.end() ? m_files.emplace_back() : *earlier) = std::move(file);
    return *this;
}

}  // namespace Testing
