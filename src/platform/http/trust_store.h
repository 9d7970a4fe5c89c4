// The authorities that the real transport checks certificates against: where they are, and
// loaded as OpenSSL reads them.
#pragma once

#include <compare>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "platform/result.h"

typedef struct x509_store_st X509_STORE;
typedef struct X509_name_st X509_NAME;

namespace platform::http {

struct OpenSsl;

// A bundle file and hashed folders to check certificates against; "" names none. `folder` may
// be a colon-separated list, as OpenSSL reads SSL_CERT_DIR.
struct Trust {
  std::string file;
  std::string folder;
  // The file is read only once a handshake asks the folders for an issuer they lack.
  bool file_on_demand = false;

  auto operator<=>(const Trust&) const = default;
};

// The authorities to check against, the first that applies: SSL_CERT_FILE and SSL_CERT_DIR when
// either is set (with the folder /etc/ssl/certs when only the file is named, as OpenSSL has it);
// the system's hashed folder /etc/ssl/certs when it holds hash links, with the first of the usual
// bundle files that exists, in the order trust_store.cc lists them, read on demand; that bundle
// alone; else /etc/ssl/certs all the same. The variables are read on every call; what the system
// holds, at the first one only.
Trust TrustStore();

// The authorities of one Trust in a verification store of OpenSSL's own: every certificate of the
// bundle, and whatever OpenSSL's lookup by subject hash would find in each folder, in order, when
// a handshake asks for it. Nothing else: neither a bundle that libcurl was built with nor a file
// of a folder under a name other than its certificate's hash. Nothing is opened that is not a
// regular file, or a link to one. Loaded once per run for each Trust, and kept to the process's
// end.
class Authorities {
 public:
  Authorities(const OpenSsl& ssl, Trust trust, X509_STORE* store)
      : ssl_(ssl), trust_(std::move(trust)), store_(store) {}
  ~Authorities();
  Authorities(const Authorities&) = delete;
  Authorities& operator=(const Authorities&) = delete;

  // Makes the store the one that a TLS context (an SSL_CTX of libcurl's) checks the server's
  // certificates against, whatever libcurl put in the context's own; false when OpenSSL refused.
  bool CheckWith(void* tls_context) const;

  // For the store's lookups: adds to it what each folder files under the hash of `name`, read
  // once a run for each hash; and the file read on demand, once a run, the first time a lookup
  // calls ReadFileOnDemand, which says whether that added anything.
  void ReadFolders(const X509_NAME* name);
  bool ReadFileOnDemand();

 private:
  const OpenSsl& ssl_;
  const Trust trust_;
  X509_STORE* store_;
  std::mutex mutex_;
  std::set<unsigned long> hashes_read_;
  bool file_read_ = false;
};

// The authorities of `trust`, or an error when its bundle cannot be read.
Result<std::shared_ptr<const Authorities>> LoadAuthorities(const OpenSsl& ssl, const Trust& trust);

// The failure of a bundle that cannot be read: the words of the transport's too, where libcurl
// reads it.
Error UnreadableAuthorities();

}  // namespace platform::http
