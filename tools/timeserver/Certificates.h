#pragma once
#include <filesystem>

namespace timeserver {

struct CertificateFiles {
    std::filesystem::path caCert;      // what a client must trust
    std::filesystem::path serverCert;  // for 127.0.0.1 and localhost, signed by the CA
    std::filesystem::path serverKey;
};

// The certificates in `folder`: "ca.pem", "server.pem" and "server-key.pem".
// When any is missing, a new local CA and a server certificate it signs are
// made (EC P-256, ten years); the CA's key is discarded, so nothing else can
// ever be signed with it. Throws std::runtime_error naming the file or step
// that failed.
CertificateFiles EnsureCertificates(const std::filesystem::path& folder);

}  // namespace timeserver
