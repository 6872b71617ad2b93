#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/resources/update/VersionRecords.h"

/// Dotted version numbers and tab-separated lists. Whatever reads a server's list throws `std::invalid_argument` at the
/// first field that it can't accept, and keeps the rows before it.
namespace Hzn::Framework::Managers::VersionText {

using Fields = std::vector<std::string>;

/// The first `count` parts of a version, with "0" for those it lacks.
std::string Cut(std::string_view version, int count);
/// Whether two versions agree in their first three numbers.
bool SameRelease(std::string_view version, std::string_view other);
/// Whether `version`, less its last part, lies within "LOWEST-HIGHEST". What can't be ordered lies in no range.
bool InRange(std::string_view version, std::string_view range);

/// Exactly 32 hexadecimal digits. Nothing else from a server may become a file name.
bool IsMd5(std::string_view text);

/// The first line of a list.
std::string VersionId(std::string_view text);
/// The lines that have at least `columns` fields.
std::vector<Fields> Rows(std::string_view text, int columns);
/// A decimal number, with any white space around it.
std::int32_t ReadInt(std::string_view field);
AssetBundleInfo ReadBundleInfo(const Fields& row);

/// A name that comes twice is a fault.
void ReadServerList(std::string_view text, int columns, ServerList& list);
/// Of two rows with one name the first counts. A row that can't be read is passed over, and counted in the result:
/// the package's bundles are there all the same, and the rest of its list still names them.
int ReadPackageList(std::string_view text, int columns, PackageList& list);

}  // namespace Hzn::Framework::Managers::VersionText
