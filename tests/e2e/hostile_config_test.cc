// The host configuration file under faults, through the built binary: whatever stands at the
// file's place, a valid login is never wiped, nothing hangs, and no copy is left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "support/catalogue.h"
#include "support/run.h"
#include "support/users.h"

namespace {

namespace fs = std::filesystem;

const std::string kLogin =
    R"({"IAMToken":"Bearer t","IAMRefreshToken":"r","Locale":"en_US","Region":"us-south")";

std::string Describe(const fs::path& p) {
  const fs::file_status st = fs::symlink_status(p);
  if (fs::is_symlink(st)) return "link to " + fs::read_symlink(p).string();
  if (fs::is_fifo(st)) return "FIFO";
  if (fs::is_regular_file(st)) return "file of " + std::to_string(fs::file_size(p)) + " bytes";
  return "other";
}

int Temporaries(const fs::path& dir) {
  int found = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().find(".tmp-") != std::string::npos) ++found;
  }
  return found;
}

TEST(HostileConfig, WhatStandsAtTheFilesPlaceIsRefusedOrReadNeverWiped) {
  const std::string deep = std::string(600, '[') + std::string(600, ']');
  struct Case {
    const char* name;
    // Makes what stands at `file` (in the folder `dir`).
    std::function<void(const fs::path& file, const fs::path& dir)> make;
    std::string limits;
    int want_exit;
    std::string want_err;  // P for the file's path
  };
  const auto content = [](std::string text) {
    return [text](const fs::path& file, const fs::path&) { support::WriteFile(file, text); };
  };
  const auto link = [](std::vector<std::pair<std::string, std::string>> links) {
    return [links](const fs::path&, const fs::path& dir) {
      for (const auto& [from, to] : links) fs::create_symlink(to, dir / from);
    };
  };
  std::string numbers;  // valid, about 10 MB, far more in memory once parsed
  for (int i = 0; i < 5'000'000; ++i) numbers += "1,";
  const Case cases[] = {
      {"a valid file read under memory pressure", content(kLogin + R"(,"Zzz":[)" + numbers + "1]}"),
       "ulimit -v 150000", 2, "configuration error: read P: json: out of memory\n"},
      {"600 levels of nesting are valid JSON", content(kLogin + R"(,"Zzz":)" + deep + "}"), "", 0,
       ""},
      {"deeper than the limit",
       content(kLogin + R"(,"Zzz":)" + std::string(1001, '[') + std::string(1001, ']') + "}"), "",
       2, "configuration error: read P: json: nesting deeper than 1000 levels\n"},
      {"larger than the cap", content(kLogin + "}" + std::string(17 << 20, ' ')), "", 2,
       "configuration error: read P: file is larger than 16 MiB\n"},
      {"an endless device", link({{"config.json", "/dev/zero"}}), "", 2,
       "configuration error: open P: not a regular file\n"},
      {"a random device", link({{"config.json", "/dev/urandom"}}), "", 2,
       "configuration error: open P: not a regular file\n"},
      {"a FIFO", [](const fs::path& file, const fs::path&) { ::mkfifo(file.c_str(), 0600); }, "", 2,
       "configuration error: open P: not a regular file\n"},
      {"a link to itself", link({{"config.json", "config.json"}}), "", 2,
       "configuration error: open P: too many levels of symbolic links\n"},
      {"a chain that loops", link({{"config.json", "a"}, {"a", "b"}, {"b", "a"}}), "", 2,
       "configuration error: open P: too many levels of symbolic links\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!support::MemoryLimitsHold() && !c.limits.empty()) {
      std::cout << "not run where a memory limit is not the plug-in's alone: " << c.name << "\n";
      continue;
    }
    support::TempHome home;
    const fs::path dir = home.path() / "cfg";
    const fs::path file = dir / "config.json";
    fs::create_directories(dir);
    home.env["NIMBREL_CONFIG_HOME"] = support::ProgramPath(dir);
    c.make(file, dir);
    const std::string before = Describe(file);
    const std::string bytes =
        fs::is_regular_file(fs::symlink_status(file)) ? support::ReadFile(file) : "";

    const auto started = std::chrono::steady_clock::now();
    auto command = support::RunLimited(home, {}, c.limits);
    // A guard against a hang (a FIFO or a lock waited for), not a figure.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
    EXPECT_EQ(command.exit_code, c.want_exit);
    std::string want_err = c.want_err;
    if (const auto p = want_err.find('P'); p != std::string::npos) {
      want_err.replace(p, 1, support::ProgramPath(file));
    }
    if (c.want_exit != 0) {
      EXPECT_EQ(command.err, want_err);
      EXPECT_EQ(command.out, "");
    }
    // The metadata's translation set-up only ignores what it cannot read.
    auto metadata = support::RunLimited(home, {"SendMetadata"}, c.limits);
    EXPECT_EQ(metadata.exit_code, 0);
    EXPECT_TRUE(metadata.out.starts_with("{\"Name\":\"velmora-ng\""));

    EXPECT_EQ(Describe(file), before);
    if (!bytes.empty()) {
      EXPECT_TRUE(support::ReadFile(file) == bytes) << "changed";
    }
    EXPECT_EQ(Temporaries(dir), 0);
  }
}

TEST(HostileConfig, OfAKeyGivenInTwoLetterCasesTheLaterWins) {
  support::TempHome home;
  const fs::path dir = home.path() / "cfg";
  home.env["NIMBREL_CONFIG_HOME"] = support::ProgramPath(dir);
  const std::string initial = R"({"Locale":"fr_FR","locale":"de_DE"})";
  support::WriteFile(dir / "config.json", initial);
  auto r = home.Run({"SendMetadata"});
  EXPECT_EQ(r.exit_code, 0);
  const std::string id = "List all floating ips";
  EXPECT_NE(r.out.find(support::SourceText("plugin/i18n/resources", "de_DE", id)),
            std::string::npos);
  EXPECT_EQ(r.out.find(support::SourceText("plugin/i18n/resources", "fr_FR", id)),
            std::string::npos);
  EXPECT_EQ(support::ReadFile(dir / "config.json"), initial);
}

// A folder the user may not write, holding the user's own file: the file can only be written in
// place. Parallel runs over a file that the load would tidy, some of them killed at any moment,
// never change it, let alone lose its login.
TEST(HostileConfig, RunsOnAFileThatCanOnlyBeWrittenInPlaceNeverLoseTheLogin) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the binary as another user";
  support::TempHome home;
  ::chmod(home.path().c_str(), 0755);
  const fs::path dir = home.path() / "cfg";
  const fs::path file = dir / "config.json";
  fs::create_directories(dir);
  ::chmod(dir.c_str(), 0755);
  home.env["NIMBREL_CONFIG_HOME"] = support::ProgramPath(dir);
  // A text where a number belongs: read, this is tidied by rewriting the file.
  const std::string initial = kLogin + R"(,"HTTPTimeout":"30","Zzz":[1,2,3]})";
  support::WriteFile(file, initial);
  ASSERT_EQ(::chown(file.c_str(), support::kNobody, support::kNobody), 0);
  ::chmod(file.c_str(), 0600);
  const std::string as_nobody = "exec setpriv --reuid=65534 --regid=65534 --clear-groups";

  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::thread> runs;
    std::vector<int> exits(16, -1);
    for (int i = 0; i < 16; ++i) {
      // Every other run is killed after a few milliseconds, wherever it is.
      const std::string limit = i % 2 ? "0.0" + std::to_string(1 + (i * 7 + round) % 9) : "60";
      runs.emplace_back([&, i, limit] {
        std::vector<std::string> args = {i % 3 ? "SendMetadata" : "regions"};
        std::vector<std::string> sh{"-c", as_nobody + " timeout -s KILL " + limit + " \"$@\"",
                                    "sh"};
        for (auto& word : support::PluginCommand(args)) sh.push_back(word);
        exits[i] = support::Run({sh, home.env}, "/bin/sh").exit_code;
      });
    }
    for (auto& t : runs) t.join();
    for (int i = 0; i < 16; i += 2) EXPECT_NE(exits[i], 137) << "run " << i << " was not killed";
    EXPECT_EQ(support::ReadFile(file), initial);
    EXPECT_EQ(Temporaries(dir), 0);
  }
}

// Started with standard output closed, the program must not hand that number to the trace file:
// its output would land in the trace log.
TEST(HostileConfig, AClosedStandardOutputIsNoPlaceForTheTraceFile) {
  support::TempHome home;
  const fs::path dir = home.path() / "cfg";
  home.env["NIMBREL_CONFIG_HOME"] = support::ProgramPath(dir);
  support::WriteFile(dir / "config.json", R"({"Locale":"en_US"})");
  const fs::path trace = home.path() / "trace.log";
  home.env["NIMBREL_TRACE"] = trace.string();
  // Without a command word the application's help goes to standard output.
  auto r = support::RunLimited(home, {}, "", "60", " >&-");
  EXPECT_EQ(r.exit_code, 0);
  ASSERT_TRUE(fs::exists(trace));
  EXPECT_EQ(support::ReadFile(trace), "");
}

}  // namespace
