#include "client/resources/update/VersionText.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/base/Text.h"

namespace Hzn::Framework::Managers::VersionText {
namespace {

namespace Text = Engine::Text;

constexpr std::size_t kMd5Digits = 32;
constexpr int kReleaseParts = 3;
constexpr std::size_t kFieldsWithSubPackage = 5;

/// Compares as versions do: part by part, a missing part below any other.
using Version = std::vector<std::int32_t>;

std::optional<Version> ReadVersion(std::string_view text) {
    Version version;
    for (const std::string& part : Text::Split(text, '.')) {
        const auto number = Text::Parse<std::int32_t>(part);
        if (!number || *number < 0) return std::nullopt;
        version.push_back(*number);
    }
    if (version.size() < 2 || version.size() > 4) return std::nullopt;
    return version;
}

bool ReadFlag(std::string_view field) {
    field = Text::Trim(field);
    if (Text::EqualsIgnoreCase(field, "True")) return true;
    if (Text::EqualsIgnoreCase(field, "False")) return false;
    throw std::invalid_argument(fmt::format("'{}' is neither True nor False", field));
}

/// Fields seen in place, so that reading a list allocates only what it keeps.
using FieldViews = std::vector<std::string_view>;

template <class Row>
AssetBundleInfo ReadInfo(const Row& row) {
    if (row.size() < 3) throw std::invalid_argument("a row needs a name, an MD5 and a size");
    return {std::string(row[0]), std::string(row[1]), ReadInt(row[2])};
}

/// A row that will be used to name and measure a file.
AssetBundleInfo ReadFileRow(const FieldViews& row) {
    AssetBundleInfo info = ReadInfo(row);
    if (!IsMd5(info.MD5)) throw std::invalid_argument(fmt::format("'{}' is not an MD5", info.MD5));
    if (info.Size < 0) throw std::invalid_argument(fmt::format("{} is not a size", info.Size));
    return info;
}

/// Calls `visit(fields)` for each line that has at least `columns` fields, as `Rows` gives them.
template <class Visit>
void ForEachRow(std::string_view text, int columns, Visit visit) {
    FieldViews fields;
    for (bool more = true; more;) {
        const std::size_t end = text.find('\n');
        more = end != std::string_view::npos;
        std::string_view line = text.substr(0, end);
        text.remove_prefix(more ? end + 1 : text.size());
        fields.clear();
        for (std::size_t at; (at = line.find('\t')) != std::string_view::npos; line.remove_prefix(at + 1)) {
            fields.push_back(line.substr(0, at));
        }
        fields.push_back(line);
        if (std::ssize(fields) >= columns) visit(fields);
    }
}

}  // namespace

std::string Cut(std::string_view version, int count) {
    Fields parts = Text::Split(version, '.');
    parts.resize(static_cast<std::size_t>(std::max(count, 0)), "0");
    return fmt::to_string(fmt::join(parts, "."));
}

bool SameRelease(std::string_view version, std::string_view other) {
    const auto release = ReadVersion(Cut(version, kReleaseParts));
    return release && release == ReadVersion(Cut(other, kReleaseParts));
}

bool InRange(std::string_view version, std::string_view range) {
    const Fields bounds = Text::Split(range, '-');
    if (bounds.size() < 2) return false;
    const auto release = ReadVersion(version.substr(0, version.rfind('.')));
    const auto lowest = ReadVersion(bounds[0]);
    const auto highest = ReadVersion(bounds[1]);
    return release && lowest && highest && *lowest <= *release && *release <= *highest;
}

bool IsMd5(std::string_view text) {
    return text.size() == kMd5Digits && text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

std::string VersionId(std::string_view text) {
    return std::string(text.substr(0, text.find('\n')));
}

std::vector<Fields> Rows(std::string_view text, int columns) {
    std::vector<Fields> rows;
    for (const std::string& line : Text::Split(text, '\n')) {
        Fields fields = Text::Split(line, '\t');
        if (std::ssize(fields) >= columns) rows.push_back(std::move(fields));
    }
    return rows;
}

std::int32_t ReadInt(std::string_view field) {
    if (const auto value = Text::Parse<std::int32_t>(field)) return *value;
    throw std::invalid_argument(fmt::format("'{}' is not a 32-bit number", field));
}

AssetBundleInfo ReadBundleInfo(const Fields& row) {
    return ReadInfo(row);
}

void ReadServerList(std::string_view text, int columns, ServerList& list) {
    ForEachRow(text, columns, [&](const FieldViews& fields) {
        AssetBundleInfo info = ReadFileRow(fields);
        if (list.contains(info.AssetBundleName)) throw std::invalid_argument(info.AssetBundleName + " comes twice");
        auto row = std::make_shared<RES_ITEM_DATA>();
        row->resName = std::move(info.AssetBundleName);
        row->resHash = std::move(info.MD5);
        row->resSize = info.Size;
        if (fields.size() >= kFieldsWithSubPackage) {
            row->classified_subpack = ReadFlag(fields[3]);
            row->classified_index = ReadInt(fields[4]);
        }
        list[row->resName] = row;
    });
}

int ReadPackageList(std::string_view text, int columns, PackageList& list) {
    int damaged = 0;
    ForEachRow(text, columns, [&](const FieldViews& fields) {
        try {
            const AssetBundleInfo info = ReadFileRow(fields);
            if (!list.contains(info.AssetBundleName)) list[info.AssetBundleName] = info;
        } catch (const std::invalid_argument&) {
            ++damaged;
        }
    });
    return damaged;
}

}  // namespace Hzn::Framework::Managers::VersionText
