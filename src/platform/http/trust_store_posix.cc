// Where a POSIX system keeps its authorities: a hashed folder and a bundle file, by its family.
#include <dirent.h>
#include <sys/stat.h>

#include <string>
#include <string_view>

#include "platform/http/trust_store.h"

namespace platform::http {
namespace {

constexpr char kHashedFolder[] = "/etc/ssl/certs";
// The bundles of the systems' families, in the order looked for.
constexpr const char* kBundles[] = {
    "/etc/pki/tls/certs/ca-bundle.crt",                   // Fedora, RHEL and their kin
    "/etc/pki/ca-trust/extracted/pem/tls-ca-bundle.pem",  // the same, without the link
    "/etc/ssl/ca-bundle.pem",                             // openSUSE
    "/etc/pki/tls/cacert.pem",
    "/etc/ssl/cert.pem",
    "/etc/ssl/certs/ca-certificates.crt",  // Debian and its kin
};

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

// Whether `folder` holds a certificate under a hash name, readable or not.
bool HoldsHashLinks(const char* folder) {
  DIR* dir = ::opendir(folder);
  if (dir == nullptr) return false;
  bool found = false;
  while (!found) {
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    found = IsHashName(entry->d_name) && IsFile(std::string(folder) + "/" + entry->d_name);
  }
  ::closedir(dir);
  return found;
}

}  // namespace

extern const char kFolderSeparator = ':';
extern const char kFolderOfFile[] = "/etc/ssl/certs";

Trust SystemTrust() {
  static const Trust system = []() -> Trust {
    std::string bundle;
    for (const char* path : kBundles) {
      if (bundle.empty() && IsFile(path)) bundle = path;
    }
    // What OpenSSL's default paths trust, the bundle and the hashed folder beside it. A lookup by
    // hash reads only the authorities a handshake asks for, while parsing a whole bundle costs a
    // run tens of milliseconds of CPU: that only where the folder lacks an issuer.
    if (HoldsHashLinks(kHashedFolder)) return {bundle, kHashedFolder, !bundle.empty()};
    if (!bundle.empty()) return {bundle, ""};
    return {"", kHashedFolder};
  }();
  return system;
}

bool IsFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The system's authorities are files here, which the Trust names.
bool ReadSystemStore(const OpenSsl&, X509_STORE*) { return true; }

}  // namespace platform::http
