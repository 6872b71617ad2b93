#pragma once

#include <filesystem>
#include <string>

namespace Pack {

/// The studio's private key for version lists, kept in a file of its own that never belongs in a repository.
struct SigningKey {
    std::string privateKeyPem;
    std::string publicKey;  ///< Base64, as the application configuration gives it.
    bool isNew = false;     ///< It was made just now, there being no such file.

    /// Reads the key, or makes one and writes it there, readable by its owner alone. Throws `std::runtime_error`.
    static SigningKey LoadOrCreate(const std::filesystem::path& file);
};

}  // namespace Pack
