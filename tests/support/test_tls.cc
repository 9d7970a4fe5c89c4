/*
 * Makes throwaway certificates and the TLS server contexts that present them. Shared creates one
 * set of authorities on first use: a root, an intermediate signed by it and an unrelated root,
 * each with its certificate in a PEM file. Each TlsServerContext issues a fresh leaf from that
 * set, or a self-signed one. The authorities' keys stay in memory, so a leaf verifies only against
 * files written by the same process.
 */
#include "support/test_tls.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "support/run.h"
#include "support/sockets.h"

namespace support {
namespace {

// A key and a certificate, owned.
struct Identity {
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
};

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test TLS: ") + what + " failed");
}

// The context lets OpenSSL work out values: "hash" is taken from the key of `cert`, and "keyid" is
// copied from the identifier of `issuer`, so both must be in place before the call. X509_add_ext
// stores a copy, hence the free.
void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  Check(ext != nullptr, "an extension");
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

bool IsIPAddress(const std::string& host) {
  unsigned char buffer[16];
  return inet_pton(AF_INET, host.c_str(), buffer) == 1 ||
         inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

// A certificate for `name`, signed by `issuer` (itself when none).
Identity MakeIdentity(const std::string& name, const Identity* issuer, bool authority,
                      const CertificateOptions& options) {
  // Atomic, so that contexts made on several threads still get distinct serial numbers.
  static std::atomic<long> serial{1};
  Identity id;
  id.key = EVP_EC_gen("P-256");
  Check(id.key != nullptr, "a key");
  id.cert = X509_new();
  // The field counts from zero: 2 means X.509 v3, the version that allows extensions.
  X509_set_version(id.cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(id.cert), serial++);
  const long day = 24 * 3600;
  // Valid from a day ago to 30 days ahead; an expired one ran from 30 days ago to a day ago.
  X509_gmtime_adj(X509_getm_notBefore(id.cert), options.expired ? -30 * day : -day);
  X509_gmtime_adj(X509_getm_notAfter(id.cert), options.expired ? -day : 30 * day);
  X509_set_pubkey(id.cert, id.key);
  X509_NAME_add_entry_by_txt(X509_get_subject_name(id.cert), "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(name.c_str()), -1, -1, 0);
  X509* signer = issuer ? issuer->cert : id.cert;
  // The name is copied, so a self-signed certificate needs its subject set before this.
  X509_set_issuer_name(id.cert, X509_get_subject_name(signer));
  if (authority) {
    AddExtension(id.cert, signer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(id.cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(id.cert, signer, NID_subject_key_identifier, "hash");
  } else {
    std::string names;
    for (const std::string& host : options.hosts) {
      if (!names.empty()) names += ",";
      names += (IsIPAddress(host) ? "IP:" : "DNS:") + host;
    }
    AddExtension(id.cert, signer, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(id.cert, signer, NID_ext_key_usage, "serverAuth");
    if (!names.empty()) AddExtension(id.cert, signer, NID_subject_alt_name, names);
    if (issuer) AddExtension(id.cert, signer, NID_authority_key_identifier, "keyid");
  }
  // Signing comes last, since the signature covers every field and extension set above.
  Check(X509_sign(id.cert, issuer ? issuer->key : id.key, EVP_sha256()) > 0, "signing");
  return id;
}

std::string Pem(X509* cert) {
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, cert);
  char* data = nullptr;
  // `data` points into the BIO's own buffer, so it is copied out before BIO_free.
  const long size = BIO_get_mem_data(bio, &data);
  std::string out(data, static_cast<std::size_t>(size));
  BIO_free(bio);
  return out;
}

// The authorities of this process, with their files in a folder removed at exit.
struct Authorities {
  // Members initialise in this order, which matters: Write needs the folder, and `intermediate` is
  // signed with the key of `test`.
  TempDir dir;
  Identity test = MakeIdentity("Velmora Test Authority", nullptr, true, {});
  Identity intermediate = MakeIdentity("Velmora Test Intermediate Authority", &test, true, {});
  Identity other = MakeIdentity("Velmora Other Authority", nullptr, true, {});
  std::string test_file = Write("test-ca.pem", test);
  std::string intermediate_file = Write("intermediate-ca.pem", intermediate);
  std::string other_file = Write("other-ca.pem", other);

  std::string Write(const char* name, const Identity& id) {
    const std::filesystem::path path = dir.path() / name;
    WriteFile(path, Pem(id.cert));
    return path.string();
  }
};

Authorities& Shared() {
  static Authorities authorities;  // its folder goes when the process ends
  return authorities;
}

}  // namespace

const std::string& TestAuthorityFile() { return Shared().test_file; }
const std::string& IntermediateAuthorityFile() { return Shared().intermediate_file; }
const std::string& OtherAuthorityFile() { return Shared().other_file; }

// The file name under which OpenSSL looks up an authority in a certificate folder: a subject hash
// of 0x1a2b3c gives "001a2b3c.0".
std::string TestAuthorityHashName() {
  char name[16];
  std::snprintf(name, sizeof name, "%08lx.0", X509_subject_name_hash(Shared().test.cert));
  return name;
}

TlsServerContext::TlsServerContext(const CertificateOptions& options) {
  Authorities& authorities = Shared();
  // `self_signed` is tested first, so it decides the issuer even when `intermediate` is set too.
  const Identity* issuer = options.self_signed    ? nullptr
                           : options.intermediate ? &authorities.intermediate
                                                  : &authorities.test;
  Identity leaf = MakeIdentity(options.hosts.empty() ? "server" : options.hosts.front(), issuer,
                               false, options);
  ctx_ = SSL_CTX_new(TLS_server_method());
  Check(ctx_ != nullptr, "a server context");
  Check(SSL_CTX_use_certificate(ctx_, leaf.cert) == 1, "the server certificate");
  if (options.intermediate) {
    // Sent along with the leaf, so that a client trusting only the root can build the path.
    Check(SSL_CTX_add1_chain_cert(ctx_, authorities.intermediate.cert) == 1, "the chain");
  }
  // Loaded after the certificate, so OpenSSL also checks that the two match.
  Check(SSL_CTX_use_PrivateKey(ctx_, leaf.key) == 1, "the server key");
  // No session tickets: nothing here resumes a session, and libcurl 7.88 on GnuTLS holds an
  // answer through an HTTPS proxy that comes in one of the proxy's records with a ticket until
  // the time limit.
  SSL_CTX_set_num_tickets(ctx_, 0);
  // The context holds its own references, so these only drop the ones MakeIdentity returned.
  X509_free(leaf.cert);
  EVP_PKEY_free(leaf.key);
}

TlsServerContext::~TlsServerContext() { SSL_CTX_free(ctx_); }

}  // namespace support
