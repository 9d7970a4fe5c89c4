#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "support/run.h"

namespace support {
namespace {

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

}  // namespace

RunResult Run(const RunOptions& options, const std::string& binary) {
  // Long enough for any run on a loaded machine; only a hung child meets it.
  constexpr auto kLimit = std::chrono::minutes(3);
  // Writing to a child that has stopped reading must fail here, not end the test binary.
  signal(SIGPIPE, SIG_IGN);
  // Close-on-exec, so that a child that another thread starts meanwhile holds none of this run's
  // pipes open: this run's child would wait on it for the end of its input, and this process for
  // the end of its output. The child's own copies, made by dup2, stay open.
  int in[2], out[2], err[2];
  Check(pipe2(in, O_CLOEXEC) == 0 && pipe2(out, O_CLOEXEC) == 0 && pipe2(err, O_CLOEXEC) == 0,
        "pipe");
  if (options.stdout_closed) close(out[0]), out[0] = -1;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  std::vector<std::string> argv_s = binary.empty() ? PluginCommand() : std::vector{binary};
  argv_s.insert(argv_s.end(), options.args.begin(), options.args.end());
  const std::string& program = argv_s.front();
  std::vector<char*> argv;
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_s;
  for (const auto& [k, v] : options.env) env_s.push_back(k + "=" + v);
  // A run of the suite against another libcurl names its folder here; the child loads the same.
  const char* library_path = std::getenv("LD_LIBRARY_PATH");
  if (library_path != nullptr && !options.env.contains("LD_LIBRARY_PATH")) {
    env_s.push_back(std::string("LD_LIBRARY_PATH=") + library_path);
  }
  // Wine, as a launcher, keeps its prefix (and its other settings) where this process has them,
  // not in the home folder that a test gives the child.
  for (char** variable = environ; Emulated() && *variable != nullptr; ++variable) {
    const std::string_view entry(*variable);
    const std::string name(entry.substr(0, entry.find('=')));
    if (name.starts_with("WINE") && !options.env.contains(name)) env_s.emplace_back(entry);
  }
  std::vector<char*> envp;
  for (auto& e : env_s) envp.push_back(e.data());
  envp.push_back(nullptr);

  // The child shares this process's memory until it execs, and the kernel counts this process's
  // peak so far into the child's: reset it, and give back first what this process has freed but
  // its heap still keeps, so that the child's figure is its own unless this process holds more
  // right now. Under AddressSanitizer glibc's heap holds nothing, and its first malloc_trim, met by
  // two threads at once, can walk an arena that is not yet set up.
  if (!kAddressSanitizer) malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  pid_t pid;
  int rc = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (rc != 0) {
    errno = rc;
    Check(false, "posix_spawn");
  }

  RunResult result;
  size_t written = 0;
  if (options.input.empty()) close(in[1]), in[1] = -1;
  std::string* sinks[] = {&result.out, &result.err};
  int open_fds = out[0] >= 0 ? 2 : 1;
  pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
  const auto deadline = std::chrono::steady_clock::now() + kLimit;
  bool killed = false;
  while (open_fds > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 && !killed) {
      ADD_FAILURE() << program << " did not end within " << kLimit.count() << " minutes; killed";
      kill(pid, SIGKILL);
      killed = true;
    }
    const int ready = poll(fds, 3, killed ? -1 : static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    Check(ready >= 0, "poll");
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[65536];
      ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, n);
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_fds;
      }
    }
    if (fds[2].fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t n = write(fds[2].fd, options.input.data() + written, options.input.size() - written);
      if (n > 0) written += n;
      if (n < 0 || written == options.input.size()) {
        close(fds[2].fd);
        fds[2].fd = -1;
      }
    }
  }
  if (fds[2].fd >= 0) close(fds[2].fd);

  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  result.peak_kib = usage.ru_maxrss;
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + result.signal;
  return result;
}

RunResult RunLimited(const TempHome& home, std::vector<std::string> args, const std::string& limits,
                     const std::string& seconds, const std::string& redirect) {
  std::vector<std::string> sh{"-c",
                              limits + (limits.empty() ? "" : " && ") + "exec timeout -s KILL " +
                                  seconds + " \"$@\"" + redirect,
                              "sh"};
  for (auto& word : PluginCommand(args)) sh.push_back(word);
  return Run({sh, home.env}, "/bin/sh");
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
  Check(mkdtemp(pattern.data()) != nullptr, "mkdtemp");
  path_ = pattern;
}

unsigned Mode(const std::filesystem::path& path) {
  struct stat st {};
  Check(stat(path.c_str(), &st) == 0, "stat");
  return st.st_mode & 07777;
}

}  // namespace support
