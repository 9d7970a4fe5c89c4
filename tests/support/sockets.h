// The socket calls of the fake servers that POSIX and Winsock spell differently; the rest (bind,
// listen, connect, the addresses) the two share, through the headers included here.
#pragma once

#ifdef _WIN32
// Without wincrypt.h, whose names clash with OpenSSL's, and without min and max as macros.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#endif

#include <cstddef>
#include <cstdint>

namespace support::sockets {

// A socket as either system numbers it; kNone (-1) for none.
using Socket = std::intptr_t;
inline constexpr Socket kNone = -1;

// A TCP socket over IPv4 that no program a test starts inherits.
Socket Open(bool blocking = true);
// The next connection of `listener`, which no program a test starts inherits either.
Socket Accept(Socket listener);
void Close(Socket socket);
// Ends both ways of the connection, which wakes a thread that waits on it.
void ShutDown(Socket socket);

// An entry of Poll's list that waits for `socket` to be readable.
pollfd Readable(Socket socket);
int Poll(pollfd* entries, std::size_t count, int timeout_ms);

// A connected pair: a byte that Wake writes to pair[1] makes pair[0] readable.
bool WakePair(Socket pair[2]);
void Wake(Socket writer);

// At most `size` bytes; what send and recv return. Writing to a peer that has gone is a failure,
// never a signal.
long Send(Socket socket, const char* data, std::size_t size);
long Receive(Socket socket, char* data, std::size_t size);

}  // namespace support::sockets
