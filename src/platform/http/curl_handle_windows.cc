// libcurl-4.dll as Windows loads it, from the program's own folder or the system folder alone,
// and the OpenSSL DLLs it loaded with it.
// With windows.h, which it reads after what must come before it.
#include <winsock2.h>

#include <cstring>
#include <string>
#include <string_view>

#include "platform/http/curl_handle.h"
#include "platform/os/wide.h"
#include "platform/text/printf.h"

namespace platform::http {
namespace {

// The folder of the program's file, "" where Windows does not say.
std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return L"";
    if (n < path.size()) {
      path.resize(n);
      const std::size_t end = path.find_last_of(L"\\/");
      return end == std::wstring::npos ? L"" : path.substr(0, end);
    }
    path.resize(path.size() * 2);
  }
}

// Windows' words for `code` in English, or "" where it has none.
std::string SystemWords(DWORD code) {
  wchar_t* words = nullptr;
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
      reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  std::wstring text(words != nullptr ? std::wstring_view(words, n) : std::wstring_view());
  ::LocalFree(words);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' ||
                           text.back() == L'.')) {
    text.pop_back();
  }
  return os::Narrow(text);
}

}  // namespace

void* OpenCurlLibrary(std::string& why) {
  // The program's folder and System32, for the DLL and for those it loads in turn: never the
  // working folder or PATH, where anyone may have put a DLL of the same name.
  HMODULE library =
      ::LoadLibraryExW(L"libcurl-4.dll", nullptr,
                       LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (library == nullptr) {
    const DWORD code = ::GetLastError();
    const std::string words = SystemWords(code);
    // The folder's name is the user's: bounded.
    const std::string folder = os::Narrow(ProgramFolder());
    why =
        "libcurl-4.dll could not be loaded (Windows error " + std::to_string(code) +
        (words.empty() ? "" : ": " + text::EscapeControls(std::string_view(words).substr(0, 200))) +
        "); it belongs beside the program, in " +
        text::EscapeControls(std::string_view(folder).substr(0, 300)) +
        ", with libssl-3-x64.dll and libcrypto-3-x64.dll: reinstall the program";
  }
  return library;
}

void* CurlFunction(void* library, const char* name) {
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name));
}

// The DLLs of OpenSSL that libcurl-4.dll imports, which Windows loaded beside it: the program
// loads no other DLL of their names.
void* OpenSslFunction(void*, const char* name) {
  for (const wchar_t* dll : {L"libssl-3-x64.dll", L"libcrypto-3-x64.dll"}) {
    const HMODULE module = ::GetModuleHandleW(dll);
    if (module == nullptr) continue;
    if (const FARPROC function = ::GetProcAddress(module, name)) {
      return reinterpret_cast<void*>(function);
    }
  }
  return nullptr;
}

void WaitReadable(curl_socket_t socket, int milliseconds) {
  WSAPOLLFD answer{socket, POLLIN, 0};
  ::WSAPoll(&answer, 1, milliseconds);
}

curl_socket_t OpenSocket(const curl_sockaddr& address) {
  return ::WSASocketW(address.family, address.socktype, address.protocol, nullptr, 0,
                      WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
}

bool ConnectedTo(curl_socket_t socket, std::string_view peer) {
  sockaddr_storage address;
  int size = sizeof address;
  return ::getpeername(socket, reinterpret_cast<sockaddr*>(&address), &size) == 0 &&
         static_cast<std::size_t>(size) == peer.size() &&
         std::memcmp(&address, peer.data(), peer.size()) == 0;
}

}  // namespace platform::http
