/*
 * Opens descriptors close-on-exec in the very call that makes them, leaving no moment in which a
 * child started by another thread could inherit one; the rest passes straight through to POSIX.
 */
#include <fcntl.h>
#include <unistd.h>

#include "support/sockets.h"

namespace support::sockets {

Socket Open(bool blocking) {
  return socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (blocking ? 0 : SOCK_NONBLOCK), 0);
}

Socket Accept(Socket listener) { return accept4(listener, nullptr, nullptr, SOCK_CLOEXEC); }

void Close(Socket socket) { close(socket); }

void ShutDown(Socket socket) { shutdown(socket, SHUT_RDWR); }

pollfd Readable(Socket socket) { return {static_cast<int>(socket), POLLIN, 0}; }

int Poll(pollfd* entries, std::size_t count, int timeout_ms) {
  return poll(entries, count, timeout_ms);
}

bool WakePair(Socket pair[2]) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  pair[0] = fds[0];
  pair[1] = fds[1];
  return true;
}

// The `!` uses the result up, because GCC still warns about an ignored write after a plain cast to
// void.
void Wake(Socket writer) { (void)!write(writer, "x", 1); }

long Send(Socket socket, const char* data, std::size_t size) {
  return send(socket, data, size, MSG_NOSIGNAL);
}

long Receive(Socket socket, char* data, std::size_t size) { return recv(socket, data, size, 0); }

}  // namespace support::sockets
