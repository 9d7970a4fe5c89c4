/*
 * Maps the same calls onto Winsock, casting between its unsigned SOCKET and the signed Socket and
 * turning a failed creation into kNone. Open also starts Winsock, on its first call, and the other
 * calls rely on that having happened.
 */
#include <algorithm>
#include <climits>

#include "support/sockets.h"

namespace support::sockets {
namespace {

// Winsock takes lengths as int, so a larger size is cut to INT_MAX and gives a partial transfer
// instead of a negative length.
int Size(std::size_t size) { return static_cast<int>(std::min<std::size_t>(size, INT_MAX)); }

}  // namespace

Socket Open(bool blocking) {
  // Runs once, even when threads race to it; a failed start is remembered, so later calls return
  // kNone too.
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  if (!started) return kNone;
  const SOCKET made =
      WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (made == INVALID_SOCKET) return kNone;
  u_long nonblocking = blocking ? 0 : 1;
  ioctlsocket(made, FIONBIO, &nonblocking);
  return static_cast<Socket>(made);
}

Socket Accept(Socket listener) {
  const SOCKET made = accept(static_cast<SOCKET>(listener), nullptr, nullptr);
  if (made == INVALID_SOCKET) return kNone;
  SetHandleInformation(reinterpret_cast<HANDLE>(made), HANDLE_FLAG_INHERIT, 0);
  return static_cast<Socket>(made);
}

void Close(Socket socket) { closesocket(static_cast<SOCKET>(socket)); }

// A shut socket does not end a recv that waits on it under every Windows: cancelling its calls
// does.
void ShutDown(Socket socket) {
  shutdown(static_cast<SOCKET>(socket), SD_BOTH);
  CancelIoEx(reinterpret_cast<HANDLE>(socket), nullptr);
}

pollfd Readable(Socket socket) {
  pollfd entry{};
  entry.fd = static_cast<SOCKET>(socket);
  entry.events = POLLIN;
  return entry;
}

int Poll(pollfd* entries, std::size_t count, int timeout_ms) {
  return WSAPoll(entries, static_cast<ULONG>(count), timeout_ms);
}

// Winsock has no pipe to poll: a connection to itself over loopback is the pair.
bool WakePair(Socket pair[2]) {
  const Socket listener = Open();
  // The port stays 0, so bind picks a free one and getsockname writes it back for connect to use.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof address;
  const bool listening =
      listener != kNone &&
      bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) == 0 &&
      listen(listener, 1) == 0;
  pair[1] = listening ? Open() : kNone;
  const bool connected = pair[1] != kNone && connect(pair[1], reinterpret_cast<sockaddr*>(&address),
                                                     sizeof address) == 0;
  // The listener's backlog lets connect finish before accept is called, so one thread can make
  // both ends in turn.
  pair[0] = connected ? Accept(listener) : kNone;
  if (listener != kNone) Close(listener);
  // An empty pair[0] stands for a failure at any step above, which leaves at most pair[1] to
  // close.
  if (pair[0] != kNone) return true;
  if (pair[1] != kNone) Close(pair[1]);
  pair[1] = kNone;
  return false;
}

void Wake(Socket writer) { send(static_cast<SOCKET>(writer), "x", 1, 0); }

long Send(Socket socket, const char* data, std::size_t size) {
  return send(static_cast<SOCKET>(socket), data, Size(size), 0);
}

long Receive(Socket socket, char* data, std::size_t size) {
  return recv(static_cast<SOCKET>(socket), data, Size(size), 0);
}

}  // namespace support::sockets
