/*
 * Runs a scripted HTTP or SOCKS5 server on loopback inside the test process. One thread accepts
 * connections and starts a thread for each one it keeps; that thread reads a request, records it,
 * chooses an answer, waits out its delay and writes it. Routes, records and the list of open
 * sockets are shared under one mutex, which is released before a handler runs or an answer is
 * written. The destructor first stops the threads and then reports scripted answers nobody took
 * and requests nobody expected, so those failures are raised on the thread that destroys the
 * server.
 */
#include "support/fake_server.h"

#include <gtest/gtest.h>
#include <openssl/ssl.h>
#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "support/sockets.h"

namespace support {
namespace {

using sockets::Socket;

// Turns a failed setup step into an exception that names it: a false result for "bind" throws
// "fake server: bind failed", so a test stops there and does not run against a server that is half
// made.
void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("fake server: ") + what + " failed");
}

bool EqualFold(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal walks `b` for as long as `a` lasts. The casts
  // matter too: std::tolower is undefined for a negative char, which a byte above 0x7f may be.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Returns a view into `text`, so the result must not outlive the caller's buffer.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

const char* Phrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 202:
      return "Accepted";
    case 204:
      return "No Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 304:
      return "Not Modified";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 409:
      return "Conflict";
    case 500:
      return "Internal Server Error";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    case 504:
      return "Gateway Timeout";
    default:
      // Keeps the status line complete for a code not listed, for example "HTTP/1.1 418 Status".
      return "Status";
  }
}

std::string Render(const Answer& answer) {
  // Raw bytes win over the status, headers, interim and body, which are then ignored. The delay,
  // hang_up and tunnel_to still apply, since Serve handles those itself.
  if (answer.bytes) return *answer.bytes;
  std::string out = answer.interim + "HTTP/1.1 " + std::to_string(answer.status) + " " +
                    (answer.reason.empty() ? Phrase(answer.status) : answer.reason) + "\r\n";
  bool sized = false;
  for (const auto& [name, value] : answer.header) {
    // A scripted length or transfer coding is left as it is, even when it disagrees with the body,
    // so a test can announce more bytes than it sends.
    sized = sized || EqualFold(name, "Content-Length") || EqualFold(name, "Transfer-Encoding");
    out += name + ": " + value + "\r\n";
  }
  if (!sized) out += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
  out += "\r\n";
  out += answer.body;
  return out;
}

}  // namespace

std::string RecordedRequest::query() const {
  const std::size_t mark = target.find('?');
  // For "/a?b=1" the mark is at 2 and the result is "b=1". A bare "/a?" gives "", the same as no
  // mark at all.
  return mark == std::string::npos ? "" : target.substr(mark + 1);
}

// The view points into this record. Requests() returns copies, so keep the copy in a variable for
// as long as the view is used.
std::string_view RecordedRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : header) {
    if (EqualFold(key, name)) return value;
  }
  return {};
}

int RecordedRequest::Count(std::string_view name) const {
  return static_cast<int>(std::count_if(
      header.begin(), header.end(), [&](const auto& line) { return EqualFold(line.first, name); }));
}

Route& Route::Reply(int status, std::string body, platform::http::Header header) {
  return Reply(Answer{.status = status, .header = std::move(header), .body = std::move(body)});
}

Route& Route::Reply(Answer answer) {
  // A null handler marks the step as a fixed answer; AnswerFor tests exactly that to decide
  // whether there is something to compute.
  steps_.push_back({std::move(answer), nullptr});
  return *this;
}

Route& Route::Handle(Handler handler) {
  // The blank Answer is only a carrier for Delay: AnswerFor uses its delay when the handler's own
  // answer sets none.
  steps_.push_back({Answer{}, std::move(handler)});
  return *this;
}

Route& Route::Delay(std::chrono::milliseconds delay) {
  // Delay on an unscripted route creates a step with the default answer, an empty 200, so there is
  // something to hold the wait. A later Reply adds a second step and does not replace this one.
  if (steps_.empty()) steps_.push_back({Answer{}, nullptr});
  steps_.back().answer.delay = delay;
  return *this;
}

// Must be called with the server's mutex held, since it changes the route. With A, B and C
// scripted, the first request pops A, the second pops B, and the third and later ones get C, which
// stays as the last step.
Route::Step Route::Take() {
  // A route that On made but nobody scripted still counts as a route: it answers an empty 200, not
  // the 404 of an unknown path.
  if (steps_.empty()) return Step{};
  // Marked before the copy and before any pop, because the last step stays in the queue and the
  // destructor reads its mark there.
  steps_.front().given = true;
  Step step = steps_.front();
  if (steps_.size() > 1) {
    steps_.pop_front();
    ++passed_;
  }
  return step;
}

// One accepted connection, plain or TLS: blocking reads and whole writes.
class FakeServer::Connection {
 public:
  // Takes ownership of `fd` and closes it in the destructor; `tls` is only borrowed and must
  // outlive the connection. A failed handshake does not throw, it makes every Read return false,
  // so Serve simply ends.
  Connection(Socket fd, ssl_ctx_st* tls) : fd_(fd) {
    if (tls == nullptr) return;
    ssl_ = SSL_new(tls);
    SSL_set_fd(ssl_, fd_);
    if (SSL_accept(ssl_) != 1) failed_ = true;
  }
  ~Connection() {
    if (ssl_ != nullptr) {
      // OpenSSL does not allow SSL_shutdown after a failed handshake, so the closing message is
      // sent only on a connection that got through it.
      if (!failed_) SSL_shutdown(ssl_);
      SSL_free(ssl_);
    }
    sockets::Close(fd_);
  }

  // Some bytes into `buffer`; false at the end of the stream or on failure.
  bool Read(std::string& buffer) {
    if (failed_) return false;
    char chunk[16384];
    const long got =
        ssl_ ? SSL_read(ssl_, chunk, sizeof chunk) : sockets::Receive(fd_, chunk, sizeof chunk);
    if (got <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(got));
    return true;
  }

  // The whole text, handed over in one call so that it leaves in as few segments as it can.
  void Write(const std::string& bytes) {
    if (ssl_ != nullptr) {
      SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size()));
      return;
    }
    std::size_t sent = 0;
    // A plain send may accept only part of the data, so the loop goes on from where the last one
    // ended. A client that has gone ends it quietly.
    while (sent < bytes.size()) {
      const long n = sockets::Send(fd_, bytes.data() + sent, bytes.size() - sent);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }

  // Joins the connection to `port` of 127.0.0.1 until either side closes, the bytes of a TLS
  // connection as they are within it; a stop of the server shuts this side and so ends it.
  void Relay(int port) {
    // This socket belongs to Relay and is not in open_fds_. Stop reaches the loop through the
    // client's side only.
    const Socket peer = sockets::Open();
    if (peer < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      std::string chunk;
      for (;;) {
        // What TLS has read already is no longer the socket's to show.
        const bool pending = ssl_ != nullptr && SSL_pending(ssl_) > 0;
        pollfd fds[2] = {sockets::Readable(fd_), sockets::Readable(peer)};
        if (!pending && sockets::Poll(fds, 2, -1) < 0) break;
        chunk.clear();
        // The client's side is served first, and `continue` goes back to the poll, so the blocking
        // receive from the peer below is reached only when the client's side had nothing to show.
        if (pending || fds[0].revents != 0) {
          if (!Read(chunk) ||
              sockets::Send(peer, chunk.data(), chunk.size()) != static_cast<long>(chunk.size())) {
            break;
          }
          continue;
        }
        char bytes[16384];
        const long got = sockets::Receive(peer, bytes, sizeof bytes);
        if (got <= 0) break;
        Write(std::string(bytes, static_cast<std::size_t>(got)));
      }
    }
    sockets::Close(peer);
  }

 private:
  Socket fd_;
  SSL* ssl_ = nullptr;
  bool failed_ = false;
};

FakeServer::FakeServer(ServerOptions options) : options_(std::move(options)) {
#ifdef SIGPIPE
  // TLS writes to a client that has gone would otherwise end the whole test process.
  signal(SIGPIPE, SIG_IGN);
#endif
  if (options_.mode == Mode::kTLS) tls_ = std::make_unique<TlsServerContext>(options_.certificate);
  listen_fd_ = sockets::Open();
  Check(listen_fd_ >= 0, "socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // The port is left at 0, so the system picks a free one and servers in parallel tests do not
  // collide; getsockname below then tells which it was.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  Check(bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0, "bind");
  socklen_t size = sizeof address;
  Check(getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0, "getsockname");
  port_ = ntohs(address.sin_port);
  // Bound but not listening: the port stays ours and every connection to it is refused.
  if (options_.mode == Mode::kClosedPort) return;
  if (options_.mode == Mode::kQueueFull) {
    // A queue of no length holds one connection that nobody accepts; the system drops every
    // later request to connect, and the client waits.
    Check(listen(listen_fd_, 0) == 0, "listen");
    for (int i = 0; i < 2; ++i) {
      const Socket fd = sockets::Open(/*blocking=*/false);
      Check(fd >= 0, "socket");
      // Kept open until Stop, since closing them could free the place in the queue. They don't
      // block, so the constructor need not wait for a connection that will not complete.
      queued_fds_.push_back(fd);
      (void)connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    return;
  }
  Check(listen(listen_fd_, 64) == 0, "listen");
  Check(sockets::WakePair(wake_), "a wake pair");
  // Started last, because the thread reads the listening socket, the wake pair and the TLS context
  // without a lock.
  acceptor_ = std::thread([this] { Accept(); });
}

FakeServer::~FakeServer() {
  // Once this returns the threads are joined, so the checks below can read the records and routes
  // without the mutex.
  Stop();
  if (options_.most_answers) {
    for (const auto& [key, asked] : asked_) {
      if (asked <= *options_.most_answers) continue;
      ADD_FAILURE() << "fake server: " << key.first << " " << key.second << " asked " << asked
                    << " times; past " << *options_.most_answers
                    << " each was answered 500 (a client asking for the same page without end?)";
    }
  }
  if (options_.fail_on_unexpected) {
    for (const RecordedRequest& request : unexpected_) {
      ADD_FAILURE() << "fake server: unexpected request " << request.method << " "
                    << request.target;
    }
  }
  if (options_.fail_on_unused) {
    for (const auto& [key, route] : routes_) {
      // Steps already popped are counted in again so that the message gives the place in the
      // script. With three answers and one request, passed_ is 1 and two steps remain: "answer 2
      // of 3" and "answer 3 of 3" are reported.
      const std::size_t all = route.passed_ + route.steps_.size();
      for (std::size_t i = 0; i < route.steps_.size(); ++i) {
        const Route::Step& step = route.steps_[i];
        if (step.given) continue;
        ADD_FAILURE() << "fake server: scripted answer never given: " << key.first << " "
                      << key.second << ", answer " << route.passed_ + i + 1 << " of " << all
                      << (step.handler ? " (computed)"
                                       : " (" + std::to_string(step.answer.status) + ")");
      }
    }
  }
}

std::string FakeServer::URL() const {
  return std::string(options_.mode == Mode::kTLS ? "https" : "http") +
         "://127.0.0.1:" + std::to_string(port_);
}

Route& FakeServer::On(const std::string& method, const std::string& path) {
  std::lock_guard lock(mutex_);
  // The reference stays valid as more routes are added, since std::map does not move its elements.
  // The lock covers only this lookup, so script a route before requests for it can arrive.
  return routes_[{method, path}];
}

// The handler runs on connection threads with the mutex released, so two requests may be in it at
// once; any state it captures needs its own protection.
void FakeServer::Fallback(Handler handler) {
  std::lock_guard lock(mutex_);
  fallback_ = std::move(handler);
}

std::vector<RecordedRequest> FakeServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<RecordedRequest> FakeServer::Unexpected() const {
  std::lock_guard lock(mutex_);
  return unexpected_;
}

int FakeServer::Connections() const {
  std::lock_guard lock(mutex_);
  return connections_;
}

// The order counts: the flag is set and the readers woken under one lock, the acceptor is joined
// before the workers because it alone adds to workers_, and the shared sockets are closed when no
// thread polls them any more. A second call returns at once. A handler must not call it, as its
// thread would then wait for itself.
void FakeServer::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
    // Wakes every reader blocked on a connection.
    for (Socket fd : open_fds_) sockets::ShutDown(fd);
  }
  stopped_.notify_all();
  if (wake_[1] >= 0) sockets::Wake(wake_[1]);
  if (acceptor_.joinable()) acceptor_.join();
  for (std::thread& worker : workers_) worker.join();
  for (Socket fd : {listen_fd_, wake_[0], wake_[1]}) {
    if (fd >= 0) sockets::Close(fd);
  }
  for (Socket fd : queued_fds_) sockets::Close(fd);
}

void FakeServer::Accept() {
  for (;;) {
    pollfd fds[2] = {sockets::Readable(listen_fd_), sockets::Readable(wake_[0])};
    if (sockets::Poll(fds, 2, -1) < 0) continue;
    // Looked at before the listening socket, so a stop wins over a connection that arrives at the
    // same moment.
    if (fds[1].revents != 0) return;
    const Socket fd = sockets::Accept(listen_fd_);
    if (fd < 0) continue;
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
    std::lock_guard lock(mutex_);
    // Stop may have run through open_fds_ just before this lock was taken. A worker started now
    // would miss its wake-up and could keep Stop waiting in join, so the connection is closed
    // here.
    if (stopping_) {
      sockets::Close(fd);
      return;
    }
    open_fds_.push_back(fd);
    const int number = ++connections_;
    // The TLS handshake runs on the connection's own thread, so a stalled client blocks no one.
    workers_.emplace_back([this, fd, number] {
      // Declared before the lock below, so the lock is released first and the socket is closed,
      // with any TLS goodbye, outside the mutex.
      auto connection = std::make_unique<Connection>(fd, tls_ ? tls_->get() : nullptr);
      Serve(*connection, number);
      // Forgotten before it is closed, so that Stop never shuts a descriptor reused since.
      std::lock_guard done(mutex_);
      open_fds_.erase(std::find(open_fds_.begin(), open_fds_.end(), fd));
    });
  }
}

// Reads requests one after the other until the client closes, answering each.
void FakeServer::Serve(Connection& connection, int number) {
  if (options_.mode == Mode::kHangUp) return;
  if (options_.mode == Mode::kSocks5) return ServeSocks(connection, number);
  std::string buffer;
  for (;;) {
    std::size_t end;
    // The buffer outlives one request: bytes read past its end stay for the next round, so
    // requests sent back to back are answered in order.
    while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
      if (!connection.Read(buffer)) return;
      // A request starts with its method, in capitals.
      if (options_.mode == Mode::kPlain && (buffer[0] < 'A' || buffer[0] > 'Z')) {
        connection.Write(
            "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
      }
    }
    if (options_.mode == Mode::kSilent) {
      // The bytes are thrown away unrecorded, so Requests() stays empty in this mode, while
      // Connections() still counts.
      buffer.clear();
      continue;
    }
    RecordedRequest request;
    request.connection = number;
    const std::string_view head(buffer.data(), end);
    std::size_t line_end = head.find("\r\n");
    const std::string_view first = head.substr(0, line_end);
    const std::size_t a = first.find(' '), b = first.rfind(' ');
    request.method = std::string(first.substr(0, a));
    // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, which gives six characters from 4:
    // "/a?b=1".
    request.target = std::string(first.substr(a + 1, b - a - 1));
    std::size_t length = 0;
    bool chunked = false;
    // line_end sits on the line break before the next header. `head` stops short of the blank
    // line, so the last header has no break after it: `next` is then npos, substr takes the rest
    // and the loop ends.
    while (line_end != std::string_view::npos && line_end < head.size()) {
      const std::size_t next = head.find("\r\n", line_end + 2);
      const std::string_view line = head.substr(line_end + 2, next - line_end - 2);
      line_end = next;
      const std::size_t colon = line.find(':');
      if (colon == std::string_view::npos) continue;
      const std::string name(line.substr(0, colon));
      const std::string value(Trim(line.substr(colon + 1)));
      if (EqualFold(name, "Content-Length")) length = std::strtoull(value.c_str(), nullptr, 10);
      if (EqualFold(name, "Transfer-Encoding")) chunked = EqualFold(value, "chunked");
      request.header.emplace_back(name, value);
    }
    // `head` and `first` are views into the buffer and are dead from here on; the method, target
    // and headers were copied out before.
    buffer.erase(0, end + 4);
    if (chunked) {
      for (;;) {
        std::size_t eol;
        while ((eol = buffer.find("\r\n")) == std::string::npos) {
          if (!connection.Read(buffer)) return;
        }
        // The size is hexadecimal and parsing stops at the first other character. For
        // "5\r\nhello\r\n" eol is 1 and size 5, so 1 + 2 + 5 + 2 = 10 bytes are needed and the
        // data starts at 3.
        const std::size_t size = std::strtoull(buffer.c_str(), nullptr, 16);
        while (buffer.size() < eol + 2 + size + 2) {
          if (!connection.Read(buffer)) return;
        }
        request.body.append(buffer, eol + 2, size);
        buffer.erase(0, eol + 2 + size + 2);
        if (size == 0) break;
      }
    } else {
      while (buffer.size() < length) {
        if (!connection.Read(buffer)) return;
      }
      request.body = buffer.substr(0, length);
      buffer.erase(0, length);
    }
    // The request is recorded here, before the delay, so a test can see it in Requests() while the
    // client still waits.
    const Answer answer = AnswerFor(request);
    if (!Wait(answer.delay)) return;
    connection.Write(Render(answer));
    if (answer.tunnel_to) return connection.Relay(*answer.tunnel_to);
    if (answer.hang_up) return;
  }
}

// The client's greeting, answered with no authentication, then its request to connect, answered
// as granted whatever it names, unless the refusal of the options says otherwise.
void FakeServer::ServeSocks(Connection& connection, int number) {
  const SocksRefusal refusal = options_.socks_refusal;
  std::string in;
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(in[at]); };
  const auto need = [&](std::size_t size) {
    while (in.size() < size) {
      if (!connection.Read(in)) return false;
    }
    return true;
  };
  // The second byte says how many method bytes follow, and `need` must succeed before `byte` may
  // look at it. A greeting of 05 01 00 is three bytes long and is removed whole, so that the
  // offsets below count from the request.
  if (!need(2) || !need(2 + byte(1))) return;
  in.erase(0, 2 + byte(1));
  if (refusal == SocksRefusal::kCloseAfterGreeting) return;
  if (refusal == SocksRefusal::kNoAcceptableMethod) return connection.Write("\x05\xff");
  // The length is given because the text holds a zero byte, at which a plain C string would end.
  connection.Write(std::string("\x05\x00", 2));
  if (!need(5)) return;
  const unsigned char type = byte(3);  // 1: IPv4, 3: a name of the length that follows, 4: IPv6
  // A name takes its length byte plus its characters. For "example.com" that is 12, the request is
  // 4 + 12 + 2 = 18 bytes, and the port is at 16 and 17: 01 BB is 1 * 256 + 187 = 443.
  const std::size_t address = type == 1 ? 4 : type == 4 ? 16 : 1 + byte(4);
  if (!need(4 + address + 2)) return;
  std::string host = in.substr(5, address - 1);
  if (type != 3) {
    char text[INET6_ADDRSTRLEN] = {};
    inet_ntop(type == 1 ? AF_INET : AF_INET6, in.data() + 4, text, sizeof text);
    host = text;
  }
  const int port = byte(4 + address) << 8 | byte(5 + address);
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(
        {.method = "SOCKS5", .target = host + ":" + std::to_string(port), .connection = number});
  }
  std::string reply("\x05\x00\x00\x01\x00\x00\x00\x00\x00\x00", 10);
  // The refusals with values above a byte have returned by now, so the cast keeps the code:
  // kHostUnreachable sends 4.
  reply[1] = refusal == SocksRefusal::kNone ? '\0' : static_cast<char>(refusal);
  connection.Write(reply);
  if (refusal == SocksRefusal::kNone) connection.Relay(options_.relay_to);
}

Answer FakeServer::AnswerFor(const RecordedRequest& request) {
  std::unique_lock lock(mutex_);
  requests_.push_back(request);
  // Counted by path without the query, so page after page of one listing adds up. With a bound of
  // 1000, request 1001 is the first to get the 500, and it takes no step from the script.
  const int asked = ++asked_[{request.method, request.path()}];
  if (options_.most_answers && asked > *options_.most_answers) {
    return Answer{.status = 500,
                  .body = "fake server: " + request.method + " " + request.path() + " asked " +
                          std::to_string(asked) + " times"};
  }
  Route::Step step;
  if (const auto route = routes_.find({request.method, request.path()}); route != routes_.end()) {
    // The step is a copy, which lets the handler run below without the lock while other threads
    // use the route.
    step = route->second.Take();
  } else if (fallback_) {
    step.handler = fallback_;
  } else {
    unexpected_.push_back(request);
    return Answer{.status = 404, .body = "no route for " + request.method + " " + request.path()};
  }
  lock.unlock();  // a handler may look at the server's records
  if (!step.handler) return step.answer;
  Answer answer = step.handler(request);
  if (answer.delay.count() == 0) answer.delay = step.answer.delay;
  return answer;
}

// False when the server stops first.
bool FakeServer::Wait(std::chrono::milliseconds delay) {
  std::unique_lock lock(mutex_);
  // A stop cuts the wait short, so a long scripted delay does not hold up the end of a test; Serve
  // then leaves without writing.
  if (delay.count() > 0) stopped_.wait_for(lock, delay, [this] { return stopping_; });
  return !stopping_;
}

}  // namespace support
