#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetWriter.h"
#include "tools/pack/ContentError.h"
#include "tools/pack/ImportResult.h"
#include "tools/pack/JsonField.h"

namespace Pack {

class ContentTree;

/// An importer's view of one source. All reading goes through it, which is how the packer knows when to import the
/// source again. Paths are content paths.
class Import {
public:
    /// Settings for one file lie beside it, under its whole name and this; those for a folder are `kFolderSettings`.
    static constexpr std::string_view kSettingsExtension = ".pack";
    static constexpr std::string_view kFolderSettings = "folder.pack";

    Import(const ContentTree& tree, std::string path) : m_tree(tree), m_path(std::move(path)) {}

    /// As authored: "Assets/ResourcesAssets/Art/Oak.png".
    const std::string& Path() const { return m_path; }

    /// The source itself, or another file. A missing file is a `ContentError`.
    Engine::Bytes Read() { return Read(m_path); }
    Engine::Bytes Read(const std::string& path);
    std::string ReadText(const std::string& path) { return std::string(Engine::AsText(Read(path))); }
    JsonField ReadJson() { return ReadJson(m_path); }
    JsonField ReadJson(const std::string& path) { return JsonField::Parse(ReadText(path), path); }
    bool Exists(const std::string& path);
    /// The files at any depth below a folder (with its slash), in authored order and without settings files.
    std::vector<std::string> Below(const std::string& folder);

    /// A setting from the source's own settings, else from the nearest folder's that has it; absent when none has.
    JsonField Setting(std::string_view key);

    /// The content path that a field gives, as a complete path, below Assets/ResourcesAssets/, or starting with "./" or
    /// "../" from the source. Empty for an absent field. Should the asset prove missing, the error names this field.
    std::string Reference(const JsonField& field);
    /// The same for a path written in another file.
    static std::string Resolve(std::string_view path, std::string_view writtenIn);

    /// The bundle that the source's place and settings call for.
    std::string Bundle();
    bool IsBuiltIn() const;

    /// Adds the source's main asset, one inside it ("PATH#name"), or any asset of any bundle.
    void Add(std::string_view kind, const Engine::AssetWriter& stored) { AddAs(m_path, kind, stored); }
    void AddInner(std::string_view name, std::string_view kind, const Engine::AssetWriter& stored);
    void AddAs(std::string_view path, std::string_view kind, const Engine::AssetWriter& stored,
               std::string_view bundle = {});
    void AddText(std::string_view path, Engine::ByteSpan bytes, std::string_view bundle = {});
    /// Adds a file that ships outside any bundle. It is named like one, but keeps its extension.
    void AddRaw(std::string_view path, Engine::Bytes bytes);

    [[noreturn]] void Fail(const std::string& what) const { throw ContentError(m_path, what); }

    ImportResult Finish() { return std::move(m_result); }

private:
    struct Settings {
        std::string owner;  ///< The path of a file, or of a folder with its slash.
        JsonField json;
    };

    /// Nearest first.
    const std::vector<Settings>& AllSettings();

    const ContentTree& m_tree;
    std::string m_path;
    std::optional<std::vector<Settings>> m_settings;
    ImportResult m_result;
};

/// The stored form of a record that has `Write(AssetWriter&)`.
template <class Data>
Engine::AssetWriter Stored(const Data& data) {
    Engine::AssetWriter writer;
    data.Write(writer);
    return writer;
}

}  // namespace Pack
