// Runs of the built plug-in in a mount namespace of their own, so that a test can put in /etc
// what a case needs without touching the machine's: a shell script sets the namespace up from a
// folder of the test's and then runs the command. Root makes one at once; another user maps
// themselves to root for it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/run.h"

namespace e2e {

class MountNamespace {
 public:
  // `setup` runs as `sh -c SETUP sh FOLDER COMMAND...` and ends by running COMMAND.
  explicit MountNamespace(const char* setup) : setup_(setup) {}

  // Whether a run can be set up here from `folder`, and else why not: a container or a chroot
  // may admit no mount namespace, and a system may lack unshare.
  bool Available(const std::filesystem::path& folder, std::string& why) const {
    if (access(kUnshare, X_OK) != 0) {
      why = std::string(kUnshare) + " is not installed";
      return false;
    }
    const auto r = Run(folder, {"/bin/true"}, {{"PATH", "/usr/bin:/bin"}});
    why = "no mount namespace here: " + r.err;
    return r.exit_code == 0;
  }

  support::RunResult Run(const std::filesystem::path& folder,
                         const std::vector<std::string>& command,
                         const std::map<std::string, std::string>& env) const {
    std::vector<std::string> args{"--mount"};
    if (geteuid() != 0) args.push_back("--map-root-user");
    for (const char* arg : {"sh", "-c", setup_, "sh"}) args.push_back(arg);
    args.push_back(folder.string());
    args.insert(args.end(), command.begin(), command.end());
    return support::Run({.args = args, .env = env}, kUnshare);
  }

 private:
  static constexpr char kUnshare[] = "/usr/bin/unshare";
  const char* setup_;
};

}  // namespace e2e
