// velmora-fake-server: the tests' fake HTTP server for shell scripts. It listens on 127.0.0.1,
// prints its port on the first line of standard output (and, with --tls, the file of the
// authority to trust on the second), and serves until it gets SIGINT or SIGTERM.
//
//   velmora-fake-server [--tls] [--dir DIR] [--route METHOD PATH STATUS BODY_FILE]...
//   velmora-fake-server --api [--tls] [--token VALUE] [--page-size N] [--records N]
//
// A route answers its method and path with the status and the file's bytes. Any other request
// is served from DIR/METHOD/PATH (PATH "/" as "index") with status 200 when that file exists,
// else 404. Answers that hold JSON say so in "Content-Type".
//
// With --api it is the fake VPC API of fake_api.h instead: the sample account, or with --records
// N that many generated images, instances and VPCs; pages of --page-size records (50) when a
// request names no limit; --token is the one Authorization value it accepts (default: any).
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

#include "support/fake_api.h"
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
               "[--route METHOD PATH STATUS BODY_FILE]...\n"
               "       velmora-fake-server --api [--tls] [--token VALUE] [--page-size N] "
               "[--records N]\n";
  return 2;
}

// A count of at least 1, else none.
std::optional<int> Count(const char* text) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || n < 1 || n > 10'000'000) return std::nullopt;
  return static_cast<int>(n);
}

// Blocks the stop signals in every thread made after it, so that only sigwait takes them.
sigset_t BlockStopSignals() {
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  return stop;
}

void PrintAddress(int port, bool tls) {
  std::cout << port << "\n";
  if (tls) std::cout << support::TestAuthorityFile() << "\n";
  std::cout.flush();
}

int ServeAPI(int argc, char** argv) {
  support::FakeApiOptions options{.most_answers = std::nullopt};
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool valued = i + 1 < argc;
    if (arg == "--tls") {
      options.tls = true;
    } else if (arg == "--token" && valued) {
      options.token = argv[++i];
    } else if (arg == "--page-size" && valued && Count(argv[i + 1])) {
      options.page_size = *Count(argv[++i]);
    } else if (arg == "--records" && valued && Count(argv[i + 1])) {
      options.generated = Count(argv[++i]);
    } else {
      return Usage();
    }
  }
  sigset_t stop = BlockStopSignals();
  support::FakeApi api(options);
  PrintAddress(api.port(), options.tls);
  int signal = 0;
  sigwait(&stop, &signal);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--api") return ServeAPI(argc, argv);
  // A script's run is checked by the script, not by GoogleTest.
  support::ServerOptions options{
      .fail_on_unexpected = false, .fail_on_unused = false, .most_answers = std::nullopt};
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

  sigset_t stop = BlockStopSignals();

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

  PrintAddress(server.port(), options.mode == support::Mode::kTLS);
  int signal = 0;
  sigwait(&stop, &signal);
  server.Stop();
  return 0;
}
