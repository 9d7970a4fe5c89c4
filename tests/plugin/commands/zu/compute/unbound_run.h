// Runs a command method of Instances that no command line reaches: its own flags are declared on
// a command made for the run, and the prompts are answered from `input`.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "plugin/commands/zu/command_run.h"
#include "plugin/commands/zu/compute/instances.h"

namespace plugin::commands::zu::compute {

class UnboundTest : public support::CommandTest {
 protected:
  using Method = Instances::Result (Instances::*)(const platform::cli::Context&);

  // Runs `method` on `args` with the flags that the unbound methods read declared: the interface
  // creation's texts, --json and -f.
  support::CommandOutcome RunUnbound(Method method, const std::vector<std::string>& args,
                                     std::string input = "") {
    static const platform::cli::Command kUnbound = Declared(
        {"ipv4", "ipv6", "secondary-addresses", "security-group-ids"}, {"json", "force, f"});
    return RunMethod(method, kUnbound, args, std::move(input));
  }

  // What a delete says and where it sends its request.
  struct Deletion {
    std::vector<std::string> args;  // the IDs
    std::string target;             // the request's path and query
    std::string question, progress, done;
  };

  // The outcomes of a delete's confirmation: a no (also after --force=false) says "Aborted." and
  // sends nothing, an unreadable answer fails at once, -f skips the question, and a yes that
  // meets an API error reports it.
  void ExpectConfirmedDelete(Method method, const Deletion& d) {
    server.On("DELETE", d.target.substr(0, d.target.find('?')))
        .Reply(204)
        .Reply(404, R"({"errors":[{"message":"not found"}]})");
    const std::string asked = d.question + "> ";
    std::vector<std::string> force_false = d.args, force = d.args;
    force_false.push_back("--force=false");
    force.push_back("-f");
    struct Case {
      const char* name;
      std::vector<std::string> args;
      std::string input, want_out;
      int want_code;
      std::size_t want_requests;
    };
    const Case cases[] = {
        {"declined", d.args, "n\n", asked + "n\nAborted.\n", 0, 0},
        {"declined after --force=false", force_false, "no\n", asked + "no\nAborted.\n", 0, 0},
        {"no answer", d.args, "", asked + "\n", 1, 0},
        {"forced", force, "", d.progress + "OK\n" + d.done + "\n", 0, 1},
        {"confirmed, then not found", d.args, "y\n",
         asked + "y\n" + d.progress + "FAILED\nnot found\n\n\n", 1, 2},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      support::CommandOutcome outcome = RunUnbound(method, c.args, c.input);
      EXPECT_EQ(outcome.out, c.want_out);
      EXPECT_EQ(outcome.code, c.want_code);
      EXPECT_EQ(server.Requests().size(), c.want_requests);
      if (!server.Requests().empty()) {
        EXPECT_EQ(Targets().back(), "DELETE " + d.target);
      }
    }
  }

  // Each of `args` fails with `want_out` alone and sends nothing.
  void ExpectUnboundRefusals(Method method, const std::vector<std::vector<std::string>>& args,
                             const std::string& want_out) {
    const std::size_t before = server.Requests().size();
    for (const std::vector<std::string>& line : args) {
      SCOPED_TRACE(testing::PrintToString(line));
      support::CommandOutcome outcome = RunUnbound(method, line);
      EXPECT_EQ(outcome.out, want_out);
      EXPECT_EQ(outcome.err, "");
      EXPECT_EQ(outcome.code, 1);
    }
    EXPECT_EQ(server.Requests().size(), before);
  }
};

}  // namespace plugin::commands::zu::compute
