// A reader that goes away before the plug-in has written everything: the failed write is ignored
// and the run ends with its own exit code, not by a signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/run.h"

namespace {

struct Ended {
  bool by_signal = false;
  int code = -1;  // the exit code, or the signal's number
  std::string err;
};

// Runs the plug-in with a standard output whose reader is already gone, and with the default
// action for SIGPIPE even when this test process ignores it.
Ended RunIntoClosedPipe(const support::TempHome& home, const std::vector<std::string>& args) {
  int out[2], err[2];
  EXPECT_EQ(pipe(out), 0);
  EXPECT_EQ(pipe(err), 0);
  close(out[0]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  for (int fd : {out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  std::vector<std::string> words{VELMORA_BINARY};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables;
  for (const auto& [name, value] : home.env) variables.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);

  pid_t pid = -1;
  const int spawned =
      posix_spawn(&pid, VELMORA_BINARY, &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(out[1]);
  close(err[1]);
  Ended ended;
  EXPECT_EQ(spawned, 0);
  if (spawned != 0) {
    close(err[0]);
    return ended;
  }
  char buffer[4096];
  for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) ended.err.append(buffer, n);
  close(err[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  ended.by_signal = WIFSIGNALED(status);
  ended.code = ended.by_signal ? WTERMSIG(status) : WEXITSTATUS(status);
  return ended;
}

TEST(ClosedOutput, TheRunKeepsItsExitCodeWhenNobodyReads) {
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  const Case cases[] = {
      {{"SendMetadata"}, 0},
      {{"images", "--help"}, 0},
      {{"instances", "--bogus"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
    support::TempHome home;
    home.env["NIMBREL_PLUGIN_NAMESPACE"] = "vx-ng";
    const Ended ended = RunIntoClosedPipe(home, c.args);
    EXPECT_FALSE(ended.by_signal) << "ended by signal " << ended.code;
    EXPECT_EQ(ended.code, c.code);
    EXPECT_EQ(ended.err, "");
  }
}

}  // namespace
