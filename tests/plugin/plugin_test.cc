/*
 * Checks the plug-in from the outside: how the host's namespace and arguments become one argument
 * list, what the metadata says, and what a whole run prints and returns. The runs use a fake
 * context and a fake UI, so exit code, standard output and standard error can be compared exactly
 * without a process being started.
 */
#include "plugin/plugin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/i18n/scoped_locale.h"
#include "support/fake_context.h"
#include "support/fake_ui.h"
#include "support/process_state.h"

namespace plugin {
namespace {

TEST(RunArguments, NamespaceWordsTakeThePlaceOfTheProgramName) {
  using Words = std::vector<std::string>;
  struct Case {
    std::string command_namespace;
    Words args;
    Words want;
  };
  // The namespace is cut at each single space, so "a  b" gives an empty word in the middle and an
  // empty namespace still gives one empty word. Arguments are not cut: "x y" stays one.
  const Case cases[] = {
      {"vx-ng", {"instances", "--json"}, {"vx-ng", "instances", "--json"}},
      {"", {"images"}, {"", "images"}},
      {"", {}, {""}},
      {"vx vx-ng", {"images"}, {"vx", "vx-ng", "images"}},
      {"a  b", {}, {"a", "", "b"}},
      {" a ", {"x y"}, {"", "a", "", "x y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.command_namespace + "'");
    EXPECT_EQ(RunArguments(c.command_namespace, c.args), c.want);
  }
}

TEST(Metadata, DescribesThePluginAndIsTheSameOnEachCall) {
  TolvaCliPlugin tolva;
  const auto m = tolva.GetMetadata();
  EXPECT_EQ(m.Name, "velmora-ng");
  EXPECT_FALSE(m.Aliases.has_value());
  EXPECT_EQ(m.Version.String(), "0.1.0");
  EXPECT_EQ(m.MinCliVersion.String(), "0.13.1");
  EXPECT_EQ(m.SDKVersion.String(), "0.0.0");
  // The encoded forms are compared, which covers the fields not checked one by one above.
  EXPECT_EQ(sdk::plugin::EncodeMetadata(m), sdk::plugin::EncodeMetadata(tolva.GetMetadata()));
}

TEST(Plugin, RunsAWholeCommandInProcessThroughTheUIsWriters) {
  const support::ScopedLocale locale;
  support::ColorEnv colors("false");
  const support::ScopedTraceLogger no_trace(nullptr);  // a run sets the context's own
  struct Case {
    const char* name;
    bool logged_in;
    std::vector<std::string> args;
    int want_code;
    std::string want_out, want_err;
  };
  // Failures of a check or a command go to standard output with code 1, while an unknown word is
  // reported on standard error with code 3.
  const Case cases[] = {
      {"a check fails",
       false,
       {"images"},
       1,
       "FAILED\nNot logged in. Use 'nimbrel login' to log in.\n\n",
       ""},
      {"a command fails",
       true,
       {"instance-delete", "-f"},
       1,
       "FAILED\ninstance id is required\n\n",
       ""},
      {"an unknown word", true, {"ins"}, 3, "", "No help topic for 'ins'\n"},
      {"the version flag", true, {"--version"}, 0, "cirrane tolva version 0.1.3\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new context for each row, so the login state set for one does not reach the next.
    auto context = support::FakeContext::LoggedIn();
    context->logged_in = c.logged_in;
    context->command_namespace = "vx-ng";
    support::FakeUi ui;
    // The plug-in is handed a pointer to the UI, so the UI is declared first and outlives it.
    TolvaCliPlugin tolva(&ui.ui());
    EXPECT_EQ(tolva.Run(*context, c.args), c.want_code);
    EXPECT_EQ(ui.out(), c.want_out);
    EXPECT_EQ(ui.err(), c.want_err);
  }
}

}  // namespace
}  // namespace plugin
