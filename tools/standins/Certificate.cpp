/*
 * Makes a P-256 key and a self-signed certificate for the loopback address, and writes both as PEM
 * files into the object's temporary folder. The constructor does all the work in order: key,
 * fields, extensions, signature, files.
 */
#include "tools/standins/Certificate.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace StandIns {
namespace {

constexpr long kValidSeconds = 7L * 24 * 60 * 60;
// Validity starts an hour in the past, so that a client whose clock runs a little behind still
// accepts it.
constexpr long kClockSlackSeconds = 60L * 60;

// Turns an OpenSSL free function into a stateless deleter, so that every object is released when a
// Check throws.
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, decltype([](T* object) { Free(object); })>;

void Check(bool done, const char* what) {
    if (!done) throw std::runtime_error(std::string("cannot make the stand-in's certificate: ") + what);
}

void AddExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is given as both issuer and subject, because it signs itself.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    const Owned<X509_EXTENSION, X509_EXTENSION_free> extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    Check(extension && X509_add_ext(certificate, extension.get(), -1) == 1, value);
}

void WritePem(const std::filesystem::path& path, auto write) {
    const Owned<BIO, BIO_free_all> file(BIO_new_file(path.c_str(), "w"));
    Check(file && write(file.get()) == 1, "a file");
}

}  // namespace

Certificate::Certificate() {
    const Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "a key");
    const Owned<X509, X509_free> certificate(X509_new());
    // Versions count from zero, so 2 means X.509 version 3, the first that allows extensions.
    Check(certificate && X509_set_version(certificate.get(), 2) == 1, "a certificate");
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -kClockSlackSeconds);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), kValidSeconds);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // The name was edited in place inside the certificate. Copying it to the issuer has to wait
    // until it is complete, since the two must match.
    X509_set_issuer_name(certificate.get(), name);
    AddExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(certificate.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    // Clients compare the host they connect to with these names, so both the address and
    // "localhost" work.
    AddExtension(certificate.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    // The signature covers all the fields above, so nothing may be changed after it. Success
    // returns the signature's size, hence the comparison with zero.
    Check(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "a signature");

    WritePem(CertificateFile(), [&](BIO* file) { return PEM_write_bio_X509(file, certificate.get()); });
    WritePem(KeyFile(), [&](BIO* file) {
        // No cipher is given, so the key is stored unencrypted and the server can load it without
        // a password.
        return PEM_write_bio_PrivateKey(file, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
}

}  // namespace StandIns
