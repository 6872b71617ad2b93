#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>

#include "tools/pack/Import.h"

namespace Pack {

/// Turns one kind of source into assets. To teach the packer a format, add a source file with
///
///     const Importer kImporter({".tmx"}, ImportTileMap);
///
/// A pattern is the end of a lower-case path, and the longest that fits a file wins: ".table.json" before ".json".
/// One that starts with a slash, such as "/package.json", claims that file's whole folder, which is then imported once,
/// through that file. The function throws to refuse a source, best by `Import::Fail` or `JsonField::Fail`.
class Importer {
public:
    using Function = std::function<void(Import&)>;

    struct Entry {
        std::string_view pattern;
        Function run;

        bool ClaimsFolder() const { return pattern.starts_with('/'); }
    };

    Importer(std::initializer_list<std::string_view> patterns, const Function& run);

    /// Null when no importer takes the file.
    static const Entry* For(std::string_view path);
};

}  // namespace Pack
