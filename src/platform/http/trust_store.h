// The choice of the authorities that the real transport checks certificates against.
#pragma once

#include <string>

namespace platform::http {

// A bundle file and a hashed folder to check certificates against; "" names none.
struct Trust {
  std::string file;
  std::string folder;
  // No authority at all: the folder holds no certificate and no bundle is named. `file` then
  // names what no libcurl can read, so that none adds a bundle it was built with.
  bool none = false;
};

// The authorities to check against, the first that applies: SSL_CERT_FILE and SSL_CERT_DIR when
// either is set (with the folder /etc/ssl/certs when only the file is named); the system's hashed
// folder /etc/ssl/certs when it holds hash links; the first of the usual bundle files that
// exists, in the order trust_store.cc lists them; else /etc/ssl/certs all the same. Where a folder
// alone is chosen, `file` is one of its certificates: libcurl since 8.17 reads the bundle it was
// built with wherever no file is named, and that bundle may hold authorities the folder does not
// or be missing. The variables are read on every call; what the system holds, at the first one
// only.
Trust TrustStore();

}  // namespace platform::http
