/*
 * Builds a reproducible, uncompressed archive with libzip: entries are registered in the map's
 * sorted order, with fixed dates and modes, and written out together at closing.
 */
#include "tools/pack/release/StoredZip.h"

#include <memory>
#include <stdexcept>

#include <fmt/format.h>
#include <zip.h>

namespace Pack {
namespace {

/// The first of January 1980, the earliest date that the format has.
constexpr zip_uint16_t kDosDate = 1 << 5 | 1;
// The upper 16 bits hold the Unix mode: a regular file, writable by its owner and readable by
// everyone.
constexpr zip_uint32_t kPlainFileMode = 0100644u << 16;

bool AddEntry(zip_t* zip, const std::string& name, const std::filesystem::path& file) {
    // This only names the file. Its bytes are read when the archive is closed, so it has to stay
    // in place until then.
    zip_source_t* source = zip_source_file(zip, file.c_str(), 0, 0);
    const zip_int64_t added = source ? zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (added < 0) {
        // The archive owns the source only once it has been added; before that it must be freed
        // here. Freeing null does nothing.
        zip_source_free(source);
        return false;
    }
    const auto index = static_cast<zip_uint64_t>(added);
    return zip_set_file_compression(zip, index, ZIP_CM_STORE, 0) == 0 &&
           zip_file_set_dostime(zip, index, 0, kDosDate, 0) == 0 &&
           zip_file_set_external_attributes(zip, index, 0, ZIP_OPSYS_UNIX, kPlainFileMode) == 0;
}

}  // namespace

void WriteStoredZip(const std::filesystem::path& archive, const FileTree& entries) {
    std::filesystem::create_directories(archive.parent_path());
    // The deleter discards instead of closing, so an exception on the way drops the pending
    // entries and doesn't touch the earlier archive.
    std::unique_ptr<zip_t, decltype(&zip_discard)> zip(zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr),
                                                       &zip_discard);
    if (!zip) throw std::runtime_error("cannot write " + archive.string());
    const auto failure = [&] {
        return std::runtime_error(fmt::format("cannot write {}: {}", archive.string(), zip_strerror(zip.get())));
    };
    for (const auto& [name, file] : entries) {
        if (!AddEntry(zip.get(), name, file)) throw failure();
    }
    // Closing is what writes the archive, beside its place and then renamed. It frees the handle only on success.
    if (zip_close(zip.get()) != 0) throw failure();
    std::ignore = zip.release();
}

}  // namespace Pack
