// The authorities certificates are checked against, as the system keeps them.
#include "platform/http/trust_store.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string_view>
#include <utility>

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

// The first certificate that `folder` holds under a hash name, or "".
std::string FirstHashLink(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return "";
  std::string found;
  while (found.empty()) {
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    if (!IsHashName(entry->d_name)) continue;
    std::string path = folder + "/" + entry->d_name;
    if (IsFile(path.c_str())) found = std::move(path);
  }
  ::closedir(dir);
  return found;
}

// The folder alone: one of its certificates stands as the file, which adds no authority that the
// folder lacks.
Trust FolderAlone(std::string folder) {
  std::string anchor = FirstHashLink(folder);
  if (anchor.empty()) return {folder, folder, true};  // a folder is no file any libcurl reads
  return {std::move(anchor), std::move(folder)};
}

}  // namespace

Trust TrustStore() {
  std::string file = Getenv("SSL_CERT_FILE");
  std::string folder = Getenv("SSL_CERT_DIR");
  if (!file.empty()) return {std::move(file), folder.empty() ? kHashedFolder : std::move(folder)};
  if (!folder.empty()) return FolderAlone(std::move(folder));
  // A lookup by hash costs a connection next to nothing, while parsing a whole bundle costs a run
  // tens of milliseconds of CPU: the bundle only where the system has no hashed folder.
  static const Trust system = []() -> Trust {
    Trust hashed = FolderAlone(kHashedFolder);
    if (!hashed.none) return hashed;
    for (const char* bundle : kBundles) {
      if (IsFile(bundle)) return {bundle, ""};
    }
    return hashed;
  }();
  return system;
}

}  // namespace platform::http
