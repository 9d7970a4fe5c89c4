/*
 * Settles which program the tests run, and how, and gives them temporary homes and file helpers.
 * The environment may choose the binary and the launcher, with the build's values as fallback;
 * each choice is made at first use and kept, so later changes of the variables have no effect.
 * Launched puts the launcher before the program, and ProgramPath writes paths in the form that
 * program understands, as TempHome does for its home.
 */
#include "support/run.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/os/environment.h"

#ifdef _WIN32
#define VELMORA_WINDOWS_TESTS 1
#else
#define VELMORA_WINDOWS_TESTS 0
#endif

namespace support {
namespace {

const std::string& Launcher() {
  static const std::string launcher = [] {
    // An empty variable falls back to the built-in launcher just as an unset one does.
    const std::string chosen = platform::os::GetEnvOrEmpty("VELMORA_TEST_LAUNCHER");
    return chosen.empty() ? std::string(VELMORA_EMULATOR) : chosen;
  }();
  return launcher;
}

}  // namespace

const std::string& PluginBinary() {
  static const std::string binary = [] {
    const std::string chosen = platform::os::GetEnvOrEmpty("VELMORA_TEST_BINARY");
    return chosen.empty() ? std::string(VELMORA_BINARY) : chosen;
  }();
  return binary;
}

bool Emulated() { return !Launcher().empty(); }

std::string WinePath(const std::filesystem::path& path) {
  // Wine by default maps drive Z: to the root folder, so `/tmp/a` becomes `Z:\tmp\a`.
  std::string text = "Z:" + path.string();
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  return text;
}

std::string ProgramPath(const std::filesystem::path& path) {
  // A test binary built for Windows names its files as the program does already.
  const bool wine = !VELMORA_WINDOWS_TESTS && PluginBinary().ends_with(".exe");
  return wine ? WinePath(path) : path.string();
}

std::vector<std::string> Launched(const std::string& program) {
  if (!Emulated()) return {program};
  return {Launcher(), program};
}

TempDir::~TempDir() {
  std::error_code ignored;
  // A test may have taken rights away from the folder, and without them its entries could not be
  // removed. Errors are dropped in both steps because a destructor must not throw.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

TempHome::TempHome() {
  env = {
      {"HOME", path().string()},  {"NIMBREL_HOME", ProgramPath(path())},
      {"PATH", "/usr/bin:/bin"},  {"LANG", "en_US.UTF-8"},
      {"NIMBREL_COLOR", "false"},
  };
  for (const char* name : kServiceEndpointVariables) env[name] = kNowhere;
}

RunResult TempHome::Run(std::vector<std::string> args, std::string input) const {
  return support::Run(RunOptions{std::move(args), env, std::move(input)});
}

std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps line ends as they are on Windows too, which byte-for-byte comparisons need.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& content) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace support
