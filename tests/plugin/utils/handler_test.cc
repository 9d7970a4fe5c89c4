// The skeleton's steps that the handlers of every kind share: the delete confirmation, file
// arguments and the fields of progress lines.
#include "plugin/utils/handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cli/command.h"
#include "plugin/i18n/i18n.h"
#include "plugin/i18n/scoped_locale.h"
#include "support/fake_context.h"
#include "support/fake_ui.h"
#include "support/run.h"

namespace plugin::utils {
namespace {

// The steps on a fake UI and context, opened up for the test.
class Probe : public Steps {
 public:
  using Steps::ConfirmAndDelete;
  using Steps::FileArgument;
  using Steps::Who;
  Probe(support::FakeUi& ui, sdk::plugin::PluginContext& context) : Steps(ui.ui(), context) {}
};

// Common ground for the step tests: colours are off, so expected texts hold no escape codes, the
// texts are in en_US, and the context is a logged-in fake that the rows of one test share.
class HandlerSteps : public testing::Test {
 protected:
  HandlerSteps() : colors_("false"), context_(support::FakeContext::LoggedIn()) {}
  support::ColorEnv colors_;
  support::ScopedLocale locale_;
  std::unique_ptr<support::FakeContext> context_;
};

// Parses arguments against a command whose only declared flag is force. The result is dereferenced
// unchecked, so pass only arguments that parse.
platform::cli::Context Line(std::vector<std::string> args) {
  const platform::cli::Command command{.name = "thing-delete",
                                       .flags = {platform::cli::BoolFlag("force, f", "")}};
  return *platform::cli::ParseCommandLine(command, args);
}

TEST_F(HandlerSteps, DeleteAsksThenSaysItsLinesAroundTheCall) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    bool call_fails;
    // want_err has two uses: when the delete call itself fails it is the text on standard error,
    // otherwise it is the message of the returned error.
    std::string want_out, want_err;
    int want_code;  // 0 for success
    // How often the delete call ran; 0 shows that a declined or unreadable answer stopped before
    // it.
    int want_calls;
  };
  // The "%x" in the name would be damaged if the question or the progress lines were taken as a
  // format string.
  const std::string asked = "This will delete thing 5%x and cannot be undone. Continue?> ";
  const std::string deleted = "Deleting thing 5%x...\nOK\nThing 5%x is deleted.\n";
  // The answer appears in the output without its surrounding blanks, so "  YES \n" shows as "YES".
  // Declining is a success here and gives no error, whereas PromptDelete returns exit code 2 for
  // the same answer.
  const Case cases[] = {
      {"yes", {}, "y\n", false, asked + "y\n" + deleted, "", 0, 1},
      {"YES after blanks", {}, "  YES \n", false, asked + "YES\n" + deleted, "", 0, 1},
      {"no: Aborted. and success", {}, "n\n", false, asked + "n\nAborted.\n", "", 0, 0},
      {"an empty answer is a no", {}, "\n", false, asked + "\nAborted.\n", "", 0, 0},
      {"-f asks nothing", {"-f"}, "", false, deleted, "", 0, 1},
      {"--force=false asks", {"--force=false"}, "n\n", false, asked + "n\nAborted.\n", "", 0, 0},
      {"the end of input fails with its reason alone",
       {},
       "",
       false,
       asked + "\n",
       "Could not read from input: EOF",
       1,
       0},
      {"another answer fails at once",
       {},
       "maybe\n",
       false,
       asked + "maybe\n",
       "input must be 'y', 'n', 'yes' or 'no'",
       1,
       0},
      {"a failed call takes the failure path",
       {"--force"},
       "",
       true,
       "Deleting thing 5%x...\nFAILED\nboom\n\n",
       "FAILED\nFailed to delete thing.\n\n",
       1,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::FakeUi ui(c.input);
    Probe steps(ui, *context_);
    int calls = 0;
    // The texts are passed in ready-made; the step only decides which of them appear and whether
    // the callback runs.
    auto got = steps.ConfirmAndDelete(
        Line(c.args),
        {.question = "This will delete thing 5%x and cannot be undone. Continue?",
         .progress = "Deleting thing 5%x...",
         .done = "Thing 5%x is deleted.",
         .failed = "Failed to delete thing."},
        [&]() -> platform::Result<int> {
          // Counted before the failure is returned, so a call that fails still counts as made.
          ++calls;
          if (c.call_fails) return platform::MakeError("boom");
          return 0;
        });
    EXPECT_EQ(ui.out(), c.want_out);
    // Standard error is used only when the call fails: "boom" then goes to standard output and the
    // .failed text to standard error. With a bad answer it stays empty, and the reason is in the
    // returned error alone.
    EXPECT_EQ(ui.err(), c.want_code == 1 && c.call_fails ? c.want_err : "");
    EXPECT_EQ(calls, c.want_calls);
    // An assertion that ends the test, so the error is read below only when success and failure
    // are as expected.
    ASSERT_EQ(got.ok(), c.want_code == 0);
    if (!got) {
      EXPECT_EQ(got.error().exit_code, c.want_code);
      // After a failed call only the exit code is checked, since the reason has already been
      // printed.
      if (!c.call_fails) {
        EXPECT_EQ(got.error().message, c.want_err);
      }
    }
  }
}

TEST_F(HandlerSteps, AFileArgumentIsTheWholeFileAsUTF8TextOrAReportedFailure) {
  support::TempDir dir;
  const std::string file = (dir.path() / "id_rsa.pub").string();
  // The é takes two bytes in UTF-8, so this also shows that text beyond ASCII passes the encoding
  // check unchanged.
  support::WriteFile(file, "ssh-rsa AAAA é\n");
  const std::string binary = (dir.path() / "blob").string();
  // The bytes ff and fe never occur in valid UTF-8, so this file can be read but not accepted as
  // text.
  support::WriteFile(binary, "ssh-rsa \xff\xfe\n");
  const std::string missing = (dir.path() / "missing").string();
  // A folder exists and fails only when it is read, which is why its message says "read" where a
  // missing file's says "open".
  const std::string folder = dir.path().string();
  struct Case {
    const char* name;
    std::string value;
    std::string want;      // the value given back
    std::string want_out;  // or the failure reported
  };
  // A leading "@" makes the rest a path; without it the value is returned untouched. The messages
  // repeat the argument with its "@" and then the bare path.
  const Case cases[] = {
      {"plain text is itself", "ssh-rsa AAAA", "ssh-rsa AAAA", ""},
      {"the empty text is itself", "", "", ""},
      {"a file, its trailing line feed kept", "@" + file, "ssh-rsa AAAA é\n", ""},
      {"a missing file", "@" + missing, "",
       "FAILED\nfailed reading file @" + missing + ": open " + missing +
           ": no such file or directory\n\n"},
      {"\"@\" alone names the empty path", "@", "",
       "FAILED\nfailed reading file @: open : no such file or directory\n\n"},
      {"a folder", "@" + folder, "",
       "FAILED\nfailed reading file @" + folder + ": read " + folder + ": is a directory\n\n"},
      {"bytes that are not UTF-8", "@" + binary, "",
       "FAILED\nfailed reading file @" + binary + ": the content is not UTF-8 text\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::FakeUi ui;
    Probe steps(ui, *context_);
    auto got = steps.FileArgument(c.value);
    EXPECT_EQ(ui.out(), c.want_out);
    // A row expects failure exactly when it expects output, so a successful read must print
    // nothing.
    ASSERT_EQ(got.ok(), c.want_out.empty());
    if (got) {
      EXPECT_EQ(*got, c.want);
    } else {
      EXPECT_EQ(got.error().exit_code, 1);
    }
  }
}

TEST_F(HandlerSteps, ProgressFieldsColourTheAccountUserAndNamedValuesOnce) {
  // Turns colours on over the fixture's "false", since the escape codes are what this test looks
  // at.
  support::ColorEnv colors("true");
  support::FakeUi ui;
  Probe steps(ui, *context_);
  // The image name is itself placeholder text. It has to come out as it went in: a second round of
  // filling would put the account name in its place.
  const std::string line = i18n::T(
      "Getting image {{.ImageName}} under account {{.AccountName}} as user "
      "{{.Username}}...",
      steps.Who({{"ImageName", "{{.AccountName}}"}}));
  EXPECT_EQ(line,
            "Getting image \x1b[36;1m{{.AccountName}}\x1b[0m under account \x1b[36;1mTest "
            "Account\x1b[0m as user \x1b[36;1muser@example.test\x1b[0m...");
  // Fields in the second argument stay plain: with colours on, "s1" still comes back without
  // escape codes.
  EXPECT_EQ(steps.Who({}, {{"SubnetID", "s1"}}).at("SubnetID"), "s1");
}

TEST(AbsentWhenEmpty, AnEmptyListIsWrittenAsNullAndAFullOneAsItIs) {
  support::FakeUi ui;
  // The empty list becomes null here, although WriteJSON on its own writes an empty vector as [].
  ASSERT_TRUE(WriteJSON(AbsentWhenEmpty(std::vector<std::string>{}), ui.ui()));
  ASSERT_TRUE(WriteJSON(AbsentWhenEmpty(std::vector<std::string>{"a"}), ui.ui()));
  // Neither write ends with a line feed, so the second value begins right after null.
  EXPECT_EQ(ui.out(), "null[\n    \"a\"\n]");
}

}  // namespace
}  // namespace plugin::utils
