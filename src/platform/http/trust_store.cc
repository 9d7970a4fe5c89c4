// The authorities certificates are checked against, as the system keeps them and as OpenSSL
// reads them.
#include "platform/http/trust_store.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/http/openssl.h"

namespace platform::http {
namespace {

constexpr char kHashedFolder[] = "/etc/ssl/certs";
// The bundles of systems whose hashed folder holds no hash links, in the order looked for.
constexpr const char* kBundles[] = {
    "/etc/pki/tls/certs/ca-bundle.crt",                   // Fedora, RHEL and their kin
    "/etc/pki/ca-trust/extracted/pem/tls-ca-bundle.pem",  // the same, without the link
    "/etc/ssl/ca-bundle.pem",                             // openSUSE
    "/etc/pki/tls/cacert.pem",
    "/etc/ssl/cert.pem",
    "/etc/ssl/certs/ca-certificates.crt",
};

std::string Getenv(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// "5ad8a5d6.0": a subject hash in lower-case hexadecimal, a dot and a sequence number, the name
// under which a hashed folder holds a certificate.
bool IsHashName(std::string_view name) {
  if (name.size() < 10 || name[8] != '.') return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool digit = c >= '0' && c <= '9';
    if (i < 8 && !digit && !(c >= 'a' && c <= 'f')) return false;
    if (i > 8 && !digit) return false;
  }
  return true;
}

bool IsFile(const char* path) {
  struct stat st;
  return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// Whether `folder` holds a certificate under a hash name, readable or not.
bool HoldsHashLinks(const char* folder) {
  DIR* dir = ::opendir(folder);
  if (dir == nullptr) return false;
  bool found = false;
  while (!found) {
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    found =
        IsHashName(entry->d_name) && IsFile((std::string(folder) + "/" + entry->d_name).c_str());
  }
  ::closedir(dir);
  return found;
}

// As libcurl has them: a chain may end at any authority of the store, and the store's own go
// before those a server sends.
constexpr unsigned long kChainFlags = X509_V_FLAG_TRUSTED_FIRST | X509_V_FLAG_PARTIAL_CHAIN;

Result<std::shared_ptr<const Authorities>> Load(const OpenSsl& ssl, const Trust& trust) {
  X509_STORE* store = ssl.store_new();
  if (store == nullptr) return MakeError("out of memory for the authorities", ErrorKind::kNetwork);
  auto loaded = std::make_shared<const Authorities>(ssl, store);
  ssl.store_set_flags(store, kChainFlags);
  bool read = true;
  if (!trust.file.empty()) {
    X509_LOOKUP* file = ssl.store_add_lookup(store, ssl.lookup_file());
    read = file != nullptr && ssl.lookup_ctrl(file, X509_L_FILE_LOAD, trust.file.c_str(),
                                              X509_FILETYPE_PEM, nullptr) > 0;
  }
  if (read && !trust.folder.empty()) {
    X509_LOOKUP* folders = ssl.store_add_lookup(store, ssl.lookup_hash_dir());
    read = folders != nullptr && ssl.lookup_ctrl(folders, X509_L_ADD_DIR, trust.folder.c_str(),
                                                 X509_FILETYPE_PEM, nullptr) > 0;
  }
  // What OpenSSL noted of a failure here is no later handshake's.
  ssl.clear_errors();
  if (!read) return UnreadableAuthorities();
  return loaded;
}

}  // namespace

Trust TrustStore() {
  std::string file = Getenv("SSL_CERT_FILE");
  std::string folder = Getenv("SSL_CERT_DIR");
  if (!file.empty()) return {std::move(file), folder.empty() ? kHashedFolder : std::move(folder)};
  if (!folder.empty()) return {"", std::move(folder)};
  // A lookup by hash reads only the authorities a handshake asks for, while parsing a whole
  // bundle costs a run tens of milliseconds of CPU: the bundle only where the system has no
  // hashed folder.
  static const Trust system = []() -> Trust {
    if (HoldsHashLinks(kHashedFolder)) return {"", kHashedFolder};
    for (const char* bundle : kBundles) {
      if (IsFile(bundle)) return {bundle, ""};
    }
    return {"", kHashedFolder};
  }();
  return system;
}

Authorities::~Authorities() { ssl_.store_free(store_); }

bool Authorities::CheckWith(void* tls_context) const {
  // SSL_CTX_set1_verify_cert_store: the context holds a reference of its own.
  return ssl_.ctx_ctrl(static_cast<SSL_CTX*>(tls_context), SSL_CTRL_SET_VERIFY_CERT_STORE, 1,
                       store_) == 1;
}

Result<std::shared_ptr<const Authorities>> LoadAuthorities(const OpenSsl& ssl, const Trust& trust) {
  // Kept to the process's end, so that no destructor runs after libcrypto's own exit handler.
  static std::mutex& mutex = *new std::mutex;
  static auto& loaded = *new std::map<Trust, std::shared_ptr<const Authorities>>;
  const std::lock_guard lock(mutex);
  if (const auto found = loaded.find(trust); found != loaded.end()) return found->second;
  Result<std::shared_ptr<const Authorities>> authorities = Load(ssl, trust);
  if (authorities) loaded.emplace(trust, *authorities);
  return authorities;
}

Error UnreadableAuthorities() {
  return MakeError("the authorities to check the server's certificate against could not be read",
                   ErrorKind::kNetwork);
}

}  // namespace platform::http
