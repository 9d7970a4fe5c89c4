// velmora-fake-server: the tests' fake HTTP server for shell scripts. It listens on 127.0.0.1,
// prints its port on the first line of standard output (and, with --tls, the file of the
// authority to trust on the second), and serves until it gets SIGINT or SIGTERM.
//
//   velmora-fake-server [--tls] [--dir DIR] [--route METHOD PATH STATUS BODY_FILE]...
//
// A route answers its method and path with the status and the file's bytes. Any other request
// is served from DIR/METHOD/PATH (PATH "/" as "index") with status 200 when that file exists,
// else 404. Answers that hold JSON say so in "Content-Type".
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/fake_server.h"

namespace {

std::optional<std::string> ReadBody(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

support::Answer Canned(int status, std::string body) {
  support::Answer answer{.status = status, .body = std::move(body)};
  if (!answer.body.empty() && (answer.body.front() == '{' || answer.body.front() == '[')) {
    answer.header.emplace_back("Content-Type", "application/json");
  }
  return answer;
}

// DIR/METHOD/PATH for a request path; none when the path would leave DIR.
std::optional<std::filesystem::path> FileFor(const std::filesystem::path& dir,
                                             const support::RecordedRequest& request) {
  std::string path = request.path();
  if (path.find("..") != std::string::npos) return std::nullopt;
  if (path.empty() || path == "/") path = "/index";
  return dir / request.method / path.substr(1);
}

int Usage() {
  std::cerr << "usage: velmora-fake-server [--tls] [--dir DIR] "
               "[--route METHOD PATH STATUS BODY_FILE]...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  support::ServerOptions options{.fail_on_unexpected = false};
  std::optional<std::filesystem::path> dir;
  struct RouteArgs {
    std::string method, path, body_file;
    int status;
  };
  std::vector<RouteArgs> routes;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--tls") {
      options.mode = support::Mode::kTLS;
    } else if (arg == "--dir" && i + 1 < argc) {
      dir = argv[++i];
    } else if (arg == "--route" && i + 4 < argc) {
      routes.push_back({argv[i + 1], argv[i + 2], argv[i + 4], std::atoi(argv[i + 3])});
      i += 4;
    } else {
      return Usage();
    }
  }

  // Blocked before the server's threads start, so that only sigwait below takes them.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);

  support::FakeServer server(options);
  for (const RouteArgs& route : routes) {
    const std::optional<std::string> body = ReadBody(route.body_file);
    if (!body) {
      std::cerr << "velmora-fake-server: cannot read " << route.body_file << "\n";
      return 2;
    }
    server.On(route.method, route.path).Reply(Canned(route.status, *body));
  }
  server.Fallback([dir](const support::RecordedRequest& request) {
    if (dir) {
      if (const auto file = FileFor(*dir, request)) {
        if (auto body = ReadBody(*file); body && std::filesystem::is_regular_file(*file)) {
          return Canned(200, std::move(*body));
        }
      }
    }
    return Canned(404, "no canned answer for " + request.method + " " + request.path() + "\n");
  });

  std::cout << server.port() << "\n";
  if (options.mode == support::Mode::kTLS) std::cout << support::TestAuthorityFile() << "\n";
  std::cout.flush();
  int signal = 0;
  sigwait(&stop, &signal);
  server.Stop();
  return 0;
}
