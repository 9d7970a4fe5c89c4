// Runs the built binary as the host would: chosen arguments, a clean environment, no terminal.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace support {

struct RunResult {
  std::string out;
  std::string err;
  int exit_code = -1;  // 128 plus the signal's number when a signal ended the child
  int signal = 0;      // the signal that ended the child; 0 when it exited
  long peak_kib = 0;   // the child's peak resident memory, in KiB
};

struct RunOptions {
  std::vector<std::string> args;
  std::map<std::string, std::string> env;  // the whole environment of the child
  std::string input;                       // written to standard input, then closed
  bool stdout_closed = false;              // the reader of standard output is gone already
};

// The plug-in under test: the build's own, or the file that VELMORA_TEST_BINARY names (a release
// file).
const std::string& PluginBinary();
// Whether the programs under test run through an emulator, where this machine cannot run them
// itself: the one that VELMORA_TEST_LAUNCHER names (for a file of another architecture), else that
// of a build for another machine. Its memory and its loader are then the child's, and a program
// that executes itself again needs it too.
bool Emulated();
// "Z:\tmp\x" for /tmp/x: Wine's drive Z: is this machine's root.
std::string WinePath(const std::filesystem::path& path);
// `path` as the plug-in under test names it: a Windows program under Wine names this machine's
// files by Wine's drive Z:.
std::string ProgramPath(const std::filesystem::path& path);
// The words that start `program` of the build: the launcher, if any, then the program.
std::vector<std::string> Launched(const std::string& program);
// The words that run the plug-in with `args`.
inline std::vector<std::string> PluginCommand(const std::vector<std::string>& args = {}) {
  auto words = Launched(PluginBinary());
  words.insert(words.end(), args.begin(), args.end());
  return words;
}

// Runs `binary` (default: the plug-in, through the launcher) and waits for it. The child starts
// with the default action for SIGPIPE, as a shell would start it, whatever this process does with
// it. A child that has not ended after a few minutes is killed and the test fails, so that a hung
// run cannot hang the test binary.
RunResult Run(const RunOptions& options, const std::string& binary = "");

// A fresh folder under the system's temporary folder, removed on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The variables that name every service a run could reach, and the refusing port on this machine
// that they name unless a test puts its fake there, so that no run looks up or reaches another
// host.
inline constexpr const char* kServiceEndpointVariables[] = {
    "NIMBREL_VX_NG_API_ENDPOINT", "RESOURCE_MANAGER_ENDPOINT", "IAM_ENDPOINT"};
inline constexpr char kNowhere[] = "http://127.0.0.1:1";

// A temporary home for one run: HOME and NIMBREL_HOME point at it; colours off, locale en_US,
// no trace, no terminal, and the API, resource manager and IAM endpoints on a refusing loopback
// port. Tests add or change variables in `env` before running.
class TempHome {
 public:
  TempHome();
  const std::filesystem::path& path() const { return dir_.path(); }
  std::map<std::string, std::string> env;
  RunResult Run(std::vector<std::string> args, std::string input = "") const;

 private:
  TempDir dir_;
};

// Runs the binary under a shell that first applies `limits` ("ulimit -v 150000", or nothing), and
// kills it when it has not ended within `seconds`, which ends it with 137.
RunResult RunLimited(const TempHome& home, std::vector<std::string> args,
                     const std::string& limits = "", const std::string& seconds = "60",
                     const std::string& redirect = "");

// AddressSanitizer reserves terabytes of address space, far more than `ulimit -v` leaves a run,
// and its operator new ends the process where the program would meet std::bad_alloc: a run under
// a memory limit can only be checked in a build without it.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
// Whether a memory limit on a run is the program's alone: not under AddressSanitizer, nor under
// an emulator, whose own memory would count against it.
inline bool MemoryLimitsHold() { return !kAddressSanitizer && !Emulated(); }

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& content);
// The file's permission bits, such as 0600.
unsigned Mode(const std::filesystem::path& path);

}  // namespace support
