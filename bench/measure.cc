// velmora-bench-measure: runs one command and prints what it cost, on one line:
//
//   wall=S user=S sys=S maxrss_kb=K server_cpu=S exit=N
//
//   velmora-bench-measure [--server PID] [--in FILE] [--out FILE] [--err FILE] -- COMMAND ARG...
//
// Times are seconds. CPU and peak memory include the command's own children (a script's curl and
// jq). server_cpu is the CPU time that process PID used meanwhile, so that a benchmark can show
// its fake server is not what it measures.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

double Seconds(const timespec& t) { return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9; }
double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

// The CPU time of process `pid` so far (all its threads, those ended included); 0 without one.
double ProcessCpu(pid_t pid) {
  clockid_t clock;
  timespec t{};
  if (pid <= 0 || clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0) return 0;
  return Seconds(t);
}

int Usage() {
  std::fputs(
      "usage: velmora-bench-measure [--server PID] [--in FILE] [--out FILE] [--err FILE] "
      "-- COMMAND ARG...\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  pid_t server = 0;
  const char* files[3] = {"/dev/null", "/dev/null", "/dev/null"};
  int i = 1;
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") break;
    if (i + 1 >= argc) return Usage();
    if (arg == "--server") {
      server = static_cast<pid_t>(std::atoi(argv[++i]));
    } else if (arg == "--in") {
      files[0] = argv[++i];
    } else if (arg == "--out") {
      files[1] = argv[++i];
    } else if (arg == "--err") {
      files[2] = argv[++i];
    } else {
      return Usage();
    }
  }
  if (i + 1 >= argc) return Usage();
  char** command = argv + i + 1;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd = 0; fd < 3; ++fd) {
    const int flags = fd == 0 ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
    posix_spawn_file_actions_addopen(&actions, fd, files[fd], flags, 0644);
  }
  const double server_before = ProcessCpu(server);
  timespec start{}, end{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t child = 0;
  if (const int error = posix_spawnp(&child, command[0], &actions, nullptr, command, environ)) {
    std::fprintf(stderr, "velmora-bench-measure: cannot start %s: %s\n", command[0],
                 std::strerror(error));
    return 2;
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  clock_gettime(CLOCK_MONOTONIC, &end);
  const double server_cpu = ProcessCpu(server) - server_before;
  posix_spawn_file_actions_destroy(&actions);

  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::printf("wall=%.6f user=%.6f sys=%.6f maxrss_kb=%ld server_cpu=%.6f exit=%d\n",
              Seconds(end) - Seconds(start), Seconds(usage.ru_utime), Seconds(usage.ru_stime),
              usage.ru_maxrss, server_cpu, code);
  return 0;
}
