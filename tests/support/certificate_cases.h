// The server certificates a client refuses, each with the end of the text the user reads for it:
// the same table for every client that words certificate failures.
#pragma once

#include <string>
#include <vector>

// Before run.h, whose Mode() would otherwise hide the server's Mode from it.
#include "support/fake_server.h"
#include "support/run.h"
#include "support/scoped_env.h"
#include "support/test_tls.h"

namespace support {

struct RefusedCertificate {
  const char* name;
  CertificateOptions certificate;
  std::string trusted;  // the authority file the client is pointed at
  std::string reason;   // what follows the host: " - " and the reason, or nothing
};

inline std::vector<RefusedCertificate> RefusedCertificates() {
  return {
      {"unknown authority", {}, OtherAuthorityFile(), " - unknown authority"},
      {"self-signed", {.self_signed = true}, TestAuthorityFile(), " - unknown authority"},
      {"another host name",
       {.hosts = {"other.test"}},
       TestAuthorityFile(),
       " - not valid for the requested host"},
      {"expired", {.expired = true}, TestAuthorityFile(), ""},
  };
}

// While it lives, clients trust `authority_file` alone: not the system's authorities.
class TrustOnly {
 public:
  explicit TrustOnly(const std::string& authority_file)
      : env_{{"SSL_CERT_FILE", authority_file}, {"SSL_CERT_DIR", no_authorities_.path().string()}} {
  }

 private:
  TempDir no_authorities_;
  ScopedEnv env_;
};

}  // namespace support
