/*
 * Keeps a local certificate authority and a server certificate on disk, made with OpenSSL.
 * EnsureCertificates returns the three paths at once when the files are there; otherwise it makes
 * the CA key and certificate, then the server's, and writes them as PEM. The order matters, since
 * the server certificate takes its issuer name, key identifier and signature from the finished CA.
 * Failed OpenSSL steps go through Fail, which throws.
 */
#include "Certificates.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

namespace fs = std::filesystem;

namespace timeserver {
namespace {

constexpr long kValidDays = 3650;

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

// Takes the oldest error off OpenSSL's queue for the message; with the queue empty, the text stays
// "unknown error".
[[noreturn]] void Fail(const std::string& step) {
    char detail[256] = "unknown error";
    if (unsigned long code = ERR_get_error()) ERR_error_string_n(code, detail, sizeof detail);
    throw std::runtime_error(fmt::format("{}: {}", step, detail));
}

Key NewKey() {
    Key key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    if (!key) Fail("cannot generate a key");
    return key;
}

// The context gives OpenSSL both certificates, because values such as "hash" and "keyid:always"
// are worked out from them. X509_add_ext stores a copy, so the extension made here is freed.
void AddExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension || !X509_add_ext(certificate, extension, -1)) Fail(fmt::format("cannot add extension {}", value));
    X509_EXTENSION_free(extension);
}

// Positive and random, so that a remade CA never repeats a serial a client has seen.
long RandomSerial() {
    uint32_t value = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1) Fail("cannot draw a serial number");
    // The shift clears the top bit: 0xFFFFFFFF becomes 0x7FFFFFFF, which stays positive even in a
    // 32-bit long.
    return long(value >> 1);
}

// A certificate for `key` named `commonName`; self-signed when issuer is null.
Certificate NewCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey) {
    Certificate certificate(X509_new(), X509_free);
    X509* cert = certificate.get();
    // Version 2 means X.509 v3, as the field counts from zero; extensions need it. The validity
    // starts an hour ago, so a client whose clock is a little behind still accepts the
    // certificate.
    if (!cert || !X509_set_version(cert, 2) || !ASN1_INTEGER_set(X509_get_serialNumber(cert), RandomSerial()) ||
        !X509_gmtime_adj(X509_getm_notBefore(cert), -3600) ||
        !X509_gmtime_adj(X509_getm_notAfter(cert), kValidDays * 24 * 3600) || !X509_set_pubkey(cert, key))
        Fail("cannot fill a certificate");
    X509_NAME* name = X509_get_subject_name(cert);
    const auto* cn = reinterpret_cast<const unsigned char*>(commonName);
    const auto* org = reinterpret_cast<const unsigned char*>("Screw Puzzle local time service");
    if (!X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, org, -1, -1, 0) ||
        !X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, cn, -1, -1, 0) ||
        !X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name))
        Fail("cannot name a certificate");
    X509* signer = issuer ? issuer : cert;
    AddExtension(cert, signer, NID_subject_key_identifier, "hash");
    if (!issuer) {
        AddExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert, signer, NID_key_usage, "critical,digitalSignature");
        AddExtension(cert, signer, NID_ext_key_usage, "serverAuth");
        // Clients match the host against this list, so both the address and the name are in it.
        AddExtension(cert, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
        // Taken from the CA's subject key identifier, so the CA must already carry one.
        AddExtension(cert, signer, NID_authority_key_identifier, "keyid:always");
    }
    // Signed last, because the signature covers the names and extensions set above.
    if (!X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256())) Fail("cannot sign a certificate");
    return certificate;
}

// Opens a file for writing, readable by its owner only when `secret`.
std::unique_ptr<FILE, decltype(&fclose)> OpenForWriting(const fs::path& path, bool secret) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, secret ? 0600 : 0644);
    FILE* file = fd < 0 ? nullptr : fdopen(fd, "w");
    if (!file) {
        // Until fdopen succeeds nothing else owns the descriptor, so it is closed by hand.
        if (fd >= 0) ::close(fd);
        throw std::runtime_error(fmt::format("cannot write \"{}\"", path.string()));
    }
    return {file, fclose};
}

void WriteCertificate(const fs::path& path, X509* certificate) {
    auto file = OpenForWriting(path, false);
    if (!PEM_write_X509(file.get(), certificate)) Fail(fmt::format("cannot write \"{}\"", path.string()));
}

void WriteKey(const fs::path& path, EVP_PKEY* key) {
    auto file = OpenForWriting(path, true);
    if (!PEM_write_PrivateKey(file.get(), key, nullptr, nullptr, 0, nullptr, nullptr))
        Fail(fmt::format("cannot write \"{}\"", path.string()));
}

}  // namespace

CertificateFiles EnsureCertificates(const fs::path& folder) {
    const CertificateFiles files{folder / "ca.pem", folder / "server.pem", folder / "server-key.pem"};
    // The three files belong together: one missing means all are made again, and clients must then
    // trust the new ca.pem.
    if (fs::exists(files.caCert) && fs::exists(files.serverCert) && fs::exists(files.serverKey)) return files;

    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw std::runtime_error(fmt::format("cannot create \"{}\": {}", folder.string(), error.message()));
    Key caKey = NewKey();
    Certificate ca = NewCertificate(caKey.get(), "Screw Puzzle local CA", nullptr, nullptr);
    Key serverKey = NewKey();
    Certificate server = NewCertificate(serverKey.get(), "127.0.0.1", ca.get(), caKey.get());
    // In a new folder, a run stopped before server.pem is opened leaves that file missing, so the
    // next call starts over.
    WriteCertificate(files.caCert, ca.get());
    WriteKey(files.serverKey, serverKey.get());
    WriteCertificate(files.serverCert, server.get());
    return files;
}

}  // namespace timeserver
