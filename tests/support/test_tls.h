// TLS material made at test time: a certificate authority, server certificates it signs, and the
// server side of a TLS connection. Clients are pointed at the authority with SSL_CERT_FILE.
#pragma once

#include <string>
#include <vector>

struct ssl_ctx_st;

namespace support {

struct CertificateOptions {
  // The names the certificate is valid for: IP addresses and DNS names.
  std::vector<std::string> hosts = {"127.0.0.1"};
  bool expired = false;      // its validity ended yesterday
  bool self_signed = false;  // signed by its own key, not by the test authority
  // Signed by the test intermediate authority, which the test authority signs and the server
  // sends with the certificate.
  bool intermediate = false;
};

// The PEM file of the test authority, made once per process and removed at its end.
const std::string& TestAuthorityFile();
// The PEM file of the test intermediate authority alone.
const std::string& IntermediateAuthorityFile();
// The PEM file of another authority, which signs nothing the fake servers present.
const std::string& OtherAuthorityFile();
// The name under which a hashed folder of authorities holds the test authority ("1a2b3c4d.0").
std::string TestAuthorityHashName();

// A server's TLS settings with a certificate made for `options`.
class TlsServerContext {
 public:
  explicit TlsServerContext(const CertificateOptions& options);
  ~TlsServerContext();
  TlsServerContext(const TlsServerContext&) = delete;
  TlsServerContext& operator=(const TlsServerContext&) = delete;

  ssl_ctx_st* get() const { return ctx_; }

 private:
  ssl_ctx_st* ctx_ = nullptr;
};

}  // namespace support
