// The authorities that the real transport checks certificates against: where they are, and
// loaded as OpenSSL reads them.
#pragma once

#include <compare>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "platform/result.h"

// Windows' wincrypt.h makes a macro of the name X509_NAME: the struct's own name is used here.
typedef struct x509_store_st X509_STORE;
struct X509_name_st;

namespace platform::http {

struct OpenSsl;

// A bundle file and hashed folders to check certificates against; "" names none. `folder` may
// be a list, as OpenSSL reads SSL_CERT_DIR, separated by kFolderSeparator.
struct Trust {
  std::string file;
  std::string folder;
  // The file is read only once a handshake asks the folders for an issuer they lack.
  bool file_on_demand = false;
  // The certificates of the system's own store too (ReadSystemStore).
  bool system_store = false;

  auto operator<=>(const Trust&) const = default;
};

// The authorities to check against: SSL_CERT_FILE and SSL_CERT_DIR when either is set (with the
// folder kFolderOfFile when only the file is named, as OpenSSL has it), else SystemTrust(). The
// variables are read on every call.
Trust TrustStore();

// The system's side (trust_store_posix.cc, trust_store_windows.cc).
//
// Between the folders of SSL_CERT_DIR, as OpenSSL reads it: ':', and ';' on Windows.
extern const char kFolderSeparator;
// The folder read beside a file that SSL_CERT_FILE names alone: /etc/ssl/certs; none on Windows.
extern const char kFolderOfFile[];
// The authorities the system keeps, as found at the first call. On POSIX systems the first that
// applies: the hashed folder /etc/ssl/certs when it holds hash links, with the first of the usual
// bundle files that exists, in the order trust_store_posix.cc lists them, read on demand; that
// bundle alone; else /etc/ssl/certs all the same. On Windows the certificates of its ROOT store,
// which the user and their organisation manage.
Trust SystemTrust();
// Whether `path` names a regular file, or a link to one: what may be opened without blocking,
// as a FIFO or a pipe would.
bool IsFile(const std::string& path);
// Adds the certificates of the system's own store to `store`; false when it cannot be read.
bool ReadSystemStore(const OpenSsl& ssl, X509_STORE* store);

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
  void ReadFolders(const X509_name_st* name);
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
