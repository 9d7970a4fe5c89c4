// For tests only: OpenLog with the user and group databases it asks and a step that it takes
// between its look at the name and its open, so that a test can give it the accounts it needs,
// and change what stands at the name at that very moment, every time, without a race.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/result.h"
#include "platform/terminal/stream.h"

namespace platform::terminal::seam {

// The questions that the private-group rule asks of the user and group databases; nullopt where
// they cannot tell.
class Accounts {
 public:
  virtual ~Accounts() = default;
  virtual std::optional<gid_t> PrimaryGroup(uid_t user) const = 0;
  virtual std::optional<bool> HasMember(gid_t group) const = 0;
  // Whether a user but `user` has `group` as their primary group.
  virtual std::optional<bool> IsAnothersPrimaryGroup(gid_t group, uid_t user) const = 0;
};

// The system's databases, as the name service gives them.
const Accounts& SystemAccounts();

// OpenLog(path) with `accounts` in place of the system's, running `between_look_and_open`, when
// it is set, just before it opens the name.
Result<std::unique_ptr<FileWriter>> OpenLog(const std::string& path, const Accounts& accounts,
                                            const std::function<void()>& between_look_and_open);

}  // namespace platform::terminal::seam
