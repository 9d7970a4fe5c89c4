// libcurl as the dynamic loader finds it, and the OpenSSL it loaded with it.
#include <dlfcn.h>
#include <poll.h>
#include <sys/socket.h>

#include <cstring>
#include <string>
#include <string_view>

#include "platform/http/curl_handle.h"
#include "platform/text/printf.h"

namespace platform::http {

void* OpenCurlLibrary(std::string& why) {
  // The runtime's soname: the development symlink need not exist where the plug-in runs.
  void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* said = dlerror();
    // The loader's words name the file and what failed; a path from the environment is bounded.
    const std::string_view words = said != nullptr ? said : "unknown reason";
    why = "libcurl.so.4 could not be loaded (" + text::EscapeControls(words.substr(0, 300)) +
          "); install libcurl " + kOldestCurl +
          " or later: the package libcurl4 or libcurl4t64 on Debian and Ubuntu, libcurl on "
          "Fedora and RHEL, libcurl4 on openSUSE";
  }
  return library;
}

void* CurlFunction(void* library, const char* name) { return dlsym(library, name); }

// dlsym searches the libraries that libcurl loaded with it too.
void* OpenSslFunction(void* library, const char* name) { return dlsym(library, name); }

void WaitReadable(curl_socket_t socket, int milliseconds) {
  pollfd answer{socket, POLLIN, 0};
  ::poll(&answer, 1, milliseconds);
}

curl_socket_t OpenSocket(const curl_sockaddr& address) {
  return ::socket(address.family, address.socktype | SOCK_CLOEXEC, address.protocol);
}

bool ConnectedTo(curl_socket_t socket, std::string_view peer) {
  sockaddr_storage address;
  socklen_t size = sizeof address;
  return ::getpeername(socket, reinterpret_cast<sockaddr*>(&address), &size) == 0 &&
         size == peer.size() && std::memcmp(&address, peer.data(), size) == 0;
}

}  // namespace platform::http
