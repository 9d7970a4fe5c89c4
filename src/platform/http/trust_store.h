// The choice of the authorities that the real transport checks certificates against: the
// variables SSL_CERT_FILE and SSL_CERT_DIR when either is set, else the system's hashed folder
// when it holds hash links, else the first of the usual bundle files that exists.
#pragma once

#include <string>

namespace platform::http {

// A bundle file and a hashed folder to check certificates against; "" names none.
struct Trust {
  std::string file;
  std::string folder;
};

// The variables are read on every call; what the system holds, at the first one only.
Trust TrustStore();

}  // namespace platform::http
