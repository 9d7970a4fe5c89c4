// The built plug-in where libcurl cannot serve it: no libcurl.so.4 anywhere the loader looks (no
// libcurl-4.dll where a Windows program looks), one older than the oldest it runs with, one that
// lacks a function it needs. The metadata and every
// help need no libcurl; a command that needs HTTP fails in words that say what is missing, and
// the host file holds what it held.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/api_home.h"
#include "e2e/mount_namespace.h"
#include "e2e/windows_program.h"

namespace {

// Mounts over each folder of the loader's that holds a libcurl.so.4 a folder of links to all it
// holds but libcurl.so.4 and its versions, in memory, and runs the rest of its arguments. Exits
// with 97 when the namespace cannot be set up.
constexpr char kWithoutLibcurl[] = R"sh(
fake=$1; shift
fail() { echo "$1" >&2; exit 97; }
mount -t tmpfs tmpfs "$fake" || fail "no tmpfs"
n=0
for dir in /lib /usr/lib /lib64 /usr/lib64 /lib/*-linux-gnu /usr/lib/*-linux-gnu /usr/local/lib; do
  [ -e "$dir/libcurl.so.4" ] || continue
  real=$(readlink -f "$dir")
  grep -qxF "$real" "$fake/done" 2>/dev/null && continue
  echo "$real" >>"$fake/done"
  n=$((n + 1))
  mkdir "$fake/$n" "$fake/$n.links"
  mount --bind "$real" "$fake/$n" || fail "no bind of $real"
  ln -s "$fake/$n"/* "$fake/$n.links/" || fail "no links to $real"
  rm -f "$fake/$n.links"/libcurl.so.4*
  mount --bind "$fake/$n.links" "$real" || fail "no bind over $real"
done
exec "$@"
)sh";

std::string Failed(const support::FakeServer& api, const std::string& why) {
  return std::string("Listing regions") + e2e::kAsUser + "FAILED\nGet " + api.URL() +
         "/v1/regions?version=2019-01-01: HTTP is not available: " + why + "\n\n";
}

// A libcurl the program cannot run with is named, with why, at the first request.
TEST(Libcurl, OneTheProgramCannotRunWithIsNamedWithWhy) {
  if (support::Emulated()) GTEST_SKIP() << "the stand-ins are built for this machine alone";
  support::FakeServer api;
  struct Case {
    const char* folder;  // of VELMORA_STUB_CURL_DIR
    std::string want;
  };
  const Case cases[] = {
      // libcurl 7.61.1 lacks curl_multi_poll too: its version is what counts.
      {"old", "libcurl 7.61.1 is older than 7.76.0, the oldest that this program runs with"},
      {"lacking", "libcurl 7.80.0 lacks curl_multi_poll, which this program needs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    e2e::ApiHome home(api);
    home.env["LD_LIBRARY_PATH"] = std::string(VELMORA_STUB_CURL_DIR) + "/" + c.folder;
    const std::string host_file = support::ReadFile(home.path() / "cfg" / "config.json");
    const auto r = home.Run({"regions"});
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_EQ(r.out, Failed(api, c.want));
    EXPECT_EQ(support::ReadFile(home.path() / "cfg" / "config.json"), host_file);
  }
  EXPECT_TRUE(api.Requests().empty());
}

// With no libcurl.so.4 on the system, the metadata and help are what they are with one, and a
// command that needs HTTP says what is missing and what to install.
TEST(Libcurl, WithoutOneOnlyWhatNeedsHttpFails) {
  if (support::Emulated()) GTEST_SKIP() << "an emulated program's loader looks elsewhere";
  const e2e::MountNamespace without(kWithoutLibcurl);
  support::TempDir folder;
  if (std::string why; !without.Available(folder.path(), why)) GTEST_SKIP() << why;
  support::FakeServer api;
  e2e::ApiHome home(api);
  // A run of the suite with another libcurl names its folder: this run has none.
  home.env["LD_LIBRARY_PATH"] = "";
  const std::string host_file = support::ReadFile(home.path() / "cfg" / "config.json");
  const std::vector<std::vector<std::string>> commands = {
      {"SendMetadata"}, {"--help"}, {"regions", "--help"}};
  for (const auto& command : commands) {
    SCOPED_TRACE(command.front());
    const std::vector<std::string> words = support::PluginCommand(command);
    const auto with = home.Run(command);
    const auto r = without.Run(folder.path(), words, home.env);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, with.out);
    EXPECT_EQ(r.err, with.err);
  }
  const auto r = without.Run(folder.path(), support::PluginCommand({"regions"}), home.env);
  EXPECT_EQ(r.exit_code, 1) << r.err;
  const std::string want_start = Failed(api, "libcurl.so.4 could not be loaded (");
  EXPECT_EQ(r.out.substr(0, want_start.size() - 2), want_start.substr(0, want_start.size() - 2));
  const std::string want_end =
      "); install libcurl 7.76.0 or later: the package libcurl4 or libcurl4t64 on Debian and "
      "Ubuntu, libcurl on Fedora and RHEL, libcurl4 on openSUSE\n\n";
  EXPECT_TRUE(r.out.ends_with(want_end)) << r.out;
  EXPECT_EQ(support::ReadFile(home.path() / "cfg" / "config.json"), host_file);
  EXPECT_TRUE(api.Requests().empty());
}

// A Windows program loads libcurl-4.dll, and the DLLs that it loads, from the program's own folder
// and the system folder alone: a copy of them in the working folder and on PATH, where anyone may
// put a DLL, is never loaded. Without them beside it, the metadata and help are what they are
// with them, and a command that needs HTTP says what is missing and where it belongs.
TEST(Libcurl, OnWindowsOneInTheWorkingFolderOrOnPathIsNeverLoaded) {
  if (!e2e::WindowsProgram()) GTEST_SKIP() << "how Windows finds a DLL";
  namespace fs = std::filesystem;
  support::FakeServer api;
  e2e::ApiHome home(api);
  const fs::path installed = support::PluginBinary();
  const fs::path alone = home.path() / "alone";
  const fs::path planted = home.path() / "planted";
  fs::create_directories(alone);
  fs::create_directories(planted);
  const fs::path program = alone / installed.filename();
  fs::copy_file(installed, program);
  int dlls = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(installed.parent_path())) {
    if (entry.path().extension() != ".dll") continue;
    fs::copy_file(entry.path(), planted / entry.path().filename());
    ++dlls;
  }
  ASSERT_GT(dlls, 0) << "no DLL beside " << installed;
  std::map<std::string, std::string> env = home.env;
  env["PATH"] = planted.string() + ":" + env["PATH"];
  env["WINEPATH"] = e2e::WinePath(planted);
  const auto run = [&](const std::vector<std::string>& args) {
    std::vector<std::string> words = {"-c", R"(cd "$1" && shift && exec "$@")", "sh",
                                      planted.string()};
    for (const std::string& word : support::Launched(program.string())) words.push_back(word);
    words.insert(words.end(), args.begin(), args.end());
    return support::Run({.args = words, .env = env}, "/bin/sh");
  };
  const std::string host_file = support::ReadFile(home.path() / "cfg" / "config.json");
  for (const std::vector<std::string>& command :
       std::vector<std::vector<std::string>>{{"SendMetadata"}, {"--help"}, {"regions", "--help"}}) {
    SCOPED_TRACE(command.front());
    const auto with = home.Run(command);
    const auto r = run(command);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, with.out);
    EXPECT_EQ(r.err, with.err);
  }
  const auto r = run({"regions"});
  EXPECT_EQ(r.exit_code, 1) << r.err;
  const std::string want_start = Failed(api, "libcurl-4.dll could not be loaded (Windows error ");
  EXPECT_EQ(r.out.substr(0, want_start.size() - 2), want_start.substr(0, want_start.size() - 2));
  const std::string want_end = "); it belongs beside the program, in " + e2e::WinePath(alone) +
                               ", with libssl-3-x64.dll and libcrypto-3-x64.dll: reinstall the "
                               "program\n\n";
  EXPECT_TRUE(r.out.ends_with(want_end)) << r.out;
  EXPECT_EQ(support::ReadFile(home.path() / "cfg" / "config.json"), host_file);
  EXPECT_TRUE(api.Requests().empty());
}

}  // namespace
