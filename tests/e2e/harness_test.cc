#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <signal.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "e2e/api_home.h"
#include "support/run.h"

namespace {

TEST(Harness, CapturesStreamsAndExitCode) {
  support::TempHome home;
  auto r = support::Run({{"-c", "read x; echo out:$x; echo err >&2; exit 7"}, home.env, "in\n"},
                        "/bin/sh");
  EXPECT_EQ(r.out, "out:in\n");
  EXPECT_EQ(r.err, "err\n");
  EXPECT_EQ(r.exit_code, 7);
}

// The closed-output test relies on this: with nobody reading, a child that keeps the default
// action for SIGPIPE dies of it, although this process ignores the signal.
TEST(Harness, AClosedOutputEndsAChildThatKeepsTheDefaultSigpipe) {
  support::TempHome home;
  auto r = support::Run(
      {.args = {"-c", "echo x; echo after >&2"}, .env = home.env, .stdout_closed = true},
      "/bin/sh");
  EXPECT_EQ(r.signal, SIGPIPE);
  EXPECT_EQ(r.exit_code, 128 + SIGPIPE);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

// Tests run the binary from several threads at once: a child that one thread starts must hold
// none of another run's pipes open, or two children that read their input to its end wait on
// each other until the time limit kills them.
TEST(Harness, RunsFromSeveralThreadsEachSeeTheEndOfTheirOwnInput) {
  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&wrong, t] {
      const std::string input = "input of thread " + std::to_string(t);
      for (int i = 0; i < 30; ++i)
        wrong[t] += support::Run({{}, {}, input}, "/bin/cat").out != input;
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

// CI runs the suite once for each libcurl of its list, naming the library's folder in
// LD_LIBRARY_PATH: a run of the binary loads the libcurl that this process would, or each of
// those runs tests the system's libcurl again.
TEST(Harness, ARunLoadsTheLibcurlThatThisProcessWould) {
  namespace fs = std::filesystem;
  if (support::Emulated()) GTEST_SKIP() << "the plug-in is another architecture's";
  void* library = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  link_map* map = nullptr;
  ASSERT_EQ(dlinfo(library, RTLD_DI_LINKMAP, &map), 0) << dlerror();
  const fs::path want = fs::canonical(map->l_name);
  dlclose(library);

  support::FakeServer api;
  api.On("GET", "/v1/regions").Reply(200, R"({"regions":[]})");
  e2e::ApiHome home(api);
  // The loader writes what it loads to a file of this name and the process's number.
  home.env["LD_DEBUG"] = "libs";
  home.env["LD_DEBUG_OUTPUT"] = (home.path() / "loader").string();
  auto r = home.Run({"regions"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  std::vector<fs::path> loaded;
  for (const auto& entry : fs::directory_iterator(home.path())) {
    if (!entry.path().filename().string().starts_with("loader.")) continue;
    const std::string log = support::ReadFile(entry.path());
    constexpr std::string_view kInit = "calling init: ";
    for (std::size_t at = log.find(kInit); at != std::string::npos; at = log.find(kInit, at)) {
      at += kInit.size();
      const fs::path path = log.substr(at, log.find('\n', at) - at);
      if (path.filename() == "libcurl.so.4") loaded.push_back(fs::canonical(path));
    }
  }
  EXPECT_EQ(loaded, std::vector<fs::path>{want});
}

}  // namespace
