#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/BundleWriter.h"
#include "engine/base/TemporaryFolder.h"
#include "tools/pack/release/Release.h"

namespace Testing {

/// A small game made in code and released for real. Change it and publish again for the next version.
///
///     TestContent content;
///     content.Text("Config/Motto.txt", "Onward").Publish("1.0.0.1");
///     ServedResources resources(content.Release());
class TestContent {
public:
    /// A text in a bundle of its own, which is named after the path as the packer would name it.
    TestContent& Text(const std::string& path, const std::string& text, std::vector<std::string> dependencies = {});
    /// Any bundle; `assetNames` are the lower-case full paths in it.
    TestContent& Bundle(const std::string& name, const Engine::BundleWriter& bundle,
                        std::vector<std::string> assetNames, std::vector<std::string> dependencies = {});
    /// A file that is opened by path.
    TestContent& Raw(const std::string& name, const std::string& bytes);
    TestContent& BuiltIn(const Engine::BundleWriter& bundle);

    /// Signs the version lists published from now on with this private key (PEM text).
    TestContent& SignWith(std::string privateKeyPem) {
        m_patches.SetSigningKey(std::move(privateKeyPem));
        return *this;
    }
    /// Adds a version to the patch folder. The first one published is also the one in the packages.
    Pack::ResourceVersion Publish(const std::string& version);

    const Pack::Release& Release() const { return m_release; }

private:
    TestContent& Put(Pack::ReleaseFile file, Engine::ByteSpan bytes);

    Engine::TemporaryFolder m_folder;
    Pack::Release m_release{m_folder / "release"};
    Pack::PatchFolder m_patches{m_release.PatchFolderPath()};
    std::vector<Pack::ReleaseFile> m_files;
    std::optional<std::filesystem::path> m_builtIn;
    std::optional<Pack::ResourceVersion> m_packaged;
};

}  // namespace Testing
