/*
 * Loads the signing key from its file, or generates one and stores it when there is no file, and
 * derives the public half either way.
 */
#include "tools/pack/release/SigningKey.h"

#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

#include "engine/base/Ed25519.h"
#include "engine/base/Encoding.h"
#include "engine/base/File.h"

namespace Pack {
namespace {

/// Made readable by its owner alone from the start, and never over a file that is there.
void WritePrivately(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::absolute(file).parent_path());
    // O_EXCL makes this fail even if the file appeared after the caller looked for it.
    const int descriptor = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) throw std::runtime_error("cannot make the signing key " + file.string());
    const bool written = write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // The close comes first in the condition, so the descriptor is released after a short write
    // too. A partial file is removed, or the next run would load it as the key.
    if (close(descriptor) != 0 || !written) {
        std::filesystem::remove(file);
        throw std::runtime_error("cannot write the signing key " + file.string());
    }
}

}  // namespace

SigningKey SigningKey::LoadOrCreate(const std::filesystem::path& file) {
    SigningKey key;
    if (const auto text = Engine::File::ReadText(file)) {
        key.privateKeyPem = *text;
    } else if (std::filesystem::exists(file)) {
        // A file that exists but can't be read stops the run; making a new key here would change
        // the public key that clients know.
        throw std::runtime_error("cannot read the signing key " + file.string());
    } else {
        key.privateKeyPem = Engine::Ed25519::GeneratePrivateKey();
        key.isNew = true;
        WritePrivately(file, key.privateKeyPem);
    }
    try {
        key.publicKey = Engine::Encoding::ToBase64(Engine::Ed25519::PublicKeyOf(key.privateKeyPem));
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(file.string() + ": " + error.what());
    }
    return key;
}

}  // namespace Pack
