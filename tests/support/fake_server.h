// A scripted HTTP server on 127.0.0.1 for tests: it runs on threads of the test process, records
// every request it receives and answers from a script. A scripted answer that is never given
// fails the test when the server goes, so a test cannot pass without the requests it scripted.
// A route asked far more often than any test needs is answered 500 from then on and fails the
// test too, so that a client in a loop ends.
// It also plays the failures a client must word: a port that refuses, a server that never
// answers, and TLS with certificates made at test time (see test_tls.h). As an HTTP server does,
// it answers 400 and closes at once when a connection starts with bytes that no request starts
// with, such as a SOCKS greeting.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/http/http.h"
#include "support/test_tls.h"

namespace support {

struct RecordedRequest {
  std::string method;
  std::string target;             // path and query exactly as on the request line
  platform::http::Header header;  // every line in the order received, names as sent
  std::string body;
  int connection = 0;  // 1 for the first connection the server accepted, 2 for the next, ...

  std::string path() const { return target.substr(0, target.find('?')); }
  // "" when the target has no "?".
  std::string query() const;
  // The first value under `name` in any letter case, "" when absent.
  std::string_view Header(std::string_view name) const;
  // How many lines carry `name` in any letter case.
  int Count(std::string_view name) const;
};

struct Answer {
  int status = 200;
  std::string reason;  // "" gives the usual phrase ("OK", "Not Found", ...)
  // Sent as given; "Content-Length" is added unless it or "Transfer-Encoding" is here.
  platform::http::Header header;
  std::string body;
  std::chrono::milliseconds delay{0};  // waited before the answer is written
  bool hang_up = false;                // the connection is closed once the answer is written
  // Written as it stands before the status line: the heads of interim answers, such as
  // "HTTP/1.1 103 Early Hints\r\nLink: </a.css>\r\n\r\n".
  std::string interim;
  // Written as they stand in place of all of the above but the delay: an answer cut anywhere.
  std::optional<std::string> bytes;
  // As a proxy's answer to CONNECT: once it is written, the connection is joined to this port of
  // 127.0.0.1, and bytes go either way until one side closes. A server in TLS mode is an HTTPS
  // proxy, whose tunnel runs within its TLS.
  std::optional<int> tunnel_to;
};

using Handler = std::function<Answer(const RecordedRequest&)>;

// The delay of an answer that a test's one-second limit must keep out: long past that limit on
// the busiest machine, and short of the clients' default limit of 30 s, so that a limit that
// does not hold lets the answer through and the test fails on what it got, not on a stopwatch.
inline constexpr std::chrono::seconds kLongAfterTheLimit{15};

// The most requests of one method and path that a server answers as scripted. The busiest
// route of the suite took 17 when this was set: only a client that asks for the same page
// without end gets this far, and the 500 past it ends the client's walk.
inline constexpr int kMostAnswersPerRoute = 1000;

// The answers of one method and path, given out in turn; the last one is repeated.
class Route {
 public:
  Route& Reply(int status, std::string body = "", platform::http::Header header = {});
  Route& Reply(Answer answer);
  // Computes the answer from the request, each time it comes to this step.
  Route& Handle(Handler handler);
  // The wait before the most recently scripted answer.
  Route& Delay(std::chrono::milliseconds delay);

 private:
  friend class FakeServer;
  struct Step {
    Answer answer;
    Handler handler;
    bool given = false;
  };
  Step Take();
  std::deque<Step> steps_;
  std::size_t passed_ = 0;  // the steps given and gone before the first of steps_
};

enum class Mode {
  kPlain,       // HTTP
  kTLS,         // HTTPS with a certificate from the test authority (or as `certificate` says)
  kClosedPort,  // a bound port that nobody listens on: every connection is refused
  kSilent,      // accepts connections, reads them and never answers
  kHangUp,      // accepts connections and closes each at once
  kQueueFull,   // its queue of connections is kept full: a connection is neither opened nor refused
  // A SOCKS5 proxy that asks for no authentication: it records each connection's destination
  // as a request "SOCKS5 host:port" and joins the connection to port `relay_to` of 127.0.0.1,
  // or refuses as `socks_refusal` says.
  kSocks5,
};

// How a SOCKS5 proxy refuses: at the greeting, or at the request to connect with the reply code
// that the refusal's value is (RFC 1928).
enum class SocksRefusal {
  kNone = 0,
  kNoAcceptableMethod = 0x100,  // none of the client's ways to authenticate
  kCloseAfterGreeting = 0x101,  // the connection closed once the greeting is read
  kGeneralFailure = 1,
  kNotAllowed = 2,
  kHostUnreachable = 4,
  kConnectionRefused = 5,
};

struct ServerOptions {
  Mode mode = Mode::kPlain;
  // An unscripted request is answered 404; with this set it also fails the test when the server
  // goes (checked on the test's own thread).
  bool fail_on_unexpected = true;
  // Likewise a scripted answer that no request took, named by its method, path and place.
  bool fail_on_unused = true;
  // Past this many requests of one method and path, each is answered 500, and the route fails
  // the test when the server goes, whatever the options above say. None for a server that
  // serves a script for as long as it runs.
  std::optional<int> most_answers = kMostAnswersPerRoute;
  CertificateOptions certificate;                    // kTLS only
  int relay_to = 0;                                  // kSocks5 only
  SocksRefusal socks_refusal = SocksRefusal::kNone;  // kSocks5 only
};

class FakeServer {
 public:
  explicit FakeServer(ServerOptions options = {});
  ~FakeServer();
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:P", or "https://..." in TLS mode.
  std::string URL() const;

  // The script of `method` and `path` (no query), made on first use.
  Route& On(const std::string& method, const std::string& path);
  // Answers every request that no route serves, in place of the 404.
  void Fallback(Handler handler);

  std::vector<RecordedRequest> Requests() const;
  // The requests that no route or fallback served.
  std::vector<RecordedRequest> Unexpected() const;
  int Connections() const;

  // Stops accepting, ends every connection and waits for the server's threads.
  void Stop();

 private:
  class Connection;
  void Accept();
  void Serve(Connection& connection, int number);
  void ServeSocks(Connection& connection, int number);
  Answer AnswerFor(const RecordedRequest& request);
  bool Wait(std::chrono::milliseconds delay);

  ServerOptions options_;
  // Sockets as support::sockets numbers them.
  std::intptr_t listen_fd_ = -1;
  std::intptr_t wake_[2] = {-1, -1};
  int port_ = 0;
  std::unique_ptr<TlsServerContext> tls_;

  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::map<std::pair<std::string, std::string>, Route> routes_;
  Handler fallback_;
  std::vector<RecordedRequest> requests_;
  std::vector<RecordedRequest> unexpected_;
  // The requests of each method and path so far, those refused past the bound included.
  std::map<std::pair<std::string, std::string>, int> asked_;
  std::vector<std::intptr_t> open_fds_;
  std::vector<std::intptr_t> queued_fds_;  // kQueueFull: the connections that fill the queue
  int connections_ = 0;
  std::thread acceptor_;
  std::vector<std::thread> workers_;
};

}  // namespace support
