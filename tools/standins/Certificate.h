#pragma once

#include <filesystem>

#include "engine/base/TemporaryFolder.h"

namespace StandIns {

/// A certificate for 127.0.0.1 that signs itself, with its key, made new for each object and kept as PEM files while it
/// lives. A client that trusts the certificate's file talks TLS to a stand-in that serves it.
class Certificate {
public:
    /// Throws std::runtime_error when the cipher library cannot make one.
    Certificate();

    std::filesystem::path CertificateFile() const { return m_folder / "certificate.pem"; }
    std::filesystem::path KeyFile() const { return m_folder / "key.pem"; }

private:
    Engine::TemporaryFolder m_folder;
};

}  // namespace StandIns
