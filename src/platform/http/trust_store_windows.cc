// Where Windows keeps its authorities: the ROOT store, read into the transport's own store.
#include "platform/http/trust_store.h"

// windows.h reads wincrypt.h, which makes macros of names of OpenSSL's types (X509_NAME): read
// first, so that OpenSSL's headers undefine them again.
#include <windows.h>

#include <string>

#include "platform/http/openssl.h"
#include "platform/os/wide.h"

namespace platform::http {

extern const char kFolderSeparator = ';';
extern const char kFolderOfFile[] = "";

// Under Wine too the ROOT store holds authorities (the host's own), so that a check of the
// transport's over it refuses an authority in no store there as on Windows.
Trust SystemTrust() { return {.system_store = true}; }

// A file on a disk: a pipe or a console device is none. Opening it for no access reads nothing
// and, unlike a FIFO's open, does not wait.
bool IsFile(const std::string& path) {
  const HANDLE file = ::CreateFileW(os::Widen(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool disk = ::GetFileType(file) == FILE_TYPE_DISK;
  ::CloseHandle(file);
  return disk;
}

bool ReadSystemStore(const OpenSsl& ssl, X509_STORE* store) {
  const HCERTSTORE root = ::CertOpenSystemStoreW(0, L"ROOT");
  if (root == nullptr) return false;
  // One that OpenSSL cannot read, or has already, is left out; the rest stand.
  for (PCCERT_CONTEXT certificate = ::CertEnumCertificatesInStore(root, nullptr);
       certificate != nullptr; certificate = ::CertEnumCertificatesInStore(root, certificate)) {
    const unsigned char* bytes = certificate->pbCertEncoded;
    X509* read =
        ssl.read_certificate(nullptr, &bytes, static_cast<long>(certificate->cbCertEncoded));
    if (read == nullptr) continue;
    ssl.store_add_cert(store, read);
    ssl.certificate_free(read);
  }
  ::CertCloseStore(root, 0);
  return true;
}

}  // namespace platform::http
