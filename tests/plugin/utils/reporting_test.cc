// The failure report, the confirmation and JSON output, as the user meets them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/references.h"
#include "platform/cli/command.h"
#include "plugin/i18n/scoped_locale.h"
#include "plugin/utils/utils.h"
#include "support/fake_ui.h"
#include "support/process_state.h"

namespace plugin::utils {
namespace {

// Captures what is logged, with texts in en_US. The writer is declared before the logger that uses
// it, so it is built first and destroyed last. Tests set their own colours.
class Reporting : public testing::Test {
 protected:
  support::BufferWriter trace_;

 private:
  support::ScopedLocale locale_;
  support::ScopedTraceLogger tracing_{trace_};
};

TEST_F(Reporting, FailWithErrorSaysFailedAndTheMessageOnStandardOutput) {
  struct Case {
    const char* name;
    const char* colors;
    std::string message;
    std::string want_out;
  };
  // The report adds a line feed after the message and a blank line whatever the message ends with,
  // so "Bad thing\n" ends in three line feeds.
  const Case cases[] = {
      {"plain", "false", "image id is required", "FAILED\nimage id is required\n\n"},
      {"a percent sign stays", "false", "50% of %s", "FAILED\n50% of %s\n\n"},
      {"an API text with its own line feed", "false", "Bad thing\n", "FAILED\nBad thing\n\n\n"},
      {"coloured", "true", "m", "\x1b[31;1mFAILED\x1b[0m\nm\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::ColorEnv colors(c.colors);
    support::FakeUi ui;
    // The writer belongs to the fixture and is shared by the rows, so the text logged by the last
    // one has to go first.
    trace_.Clear();
    const platform::Error error = FailWithError(c.message, ui.ui());
    EXPECT_EQ(error.kind, platform::ErrorKind::kExit);
    EXPECT_EQ(error.exit_code, 1);
    // The message is empty because the text has already been shown; the error only carries the
    // exit code on, and printing its message again would add nothing.
    EXPECT_EQ(error.message, "");
    EXPECT_EQ(ui.out(), c.want_out);
    EXPECT_EQ(ui.err(), "");
    // The log, unlike the report, adds a line feed only when the message lacks one, so "Bad
    // thing\n" ends in just one. The two spaces after the colon are expected.
    EXPECT_EQ(trace_.str(),
              "Failing with error:  " + c.message + (c.message.ends_with("\n") ? "" : "\n"));
  }
}

TEST_F(Reporting, FailGotErrorNamesATimeoutByItsKindOrItsExactText) {
  support::ColorEnv colors("false");
  const std::string timeout = "FAILED\nTimed out trying to connect to Nimbrel Velmora.\n\n";
  struct Case {
    const char* name;
    platform::Error error;
    std::string want_out;
  };
  // Either sign is enough: the kind with any text, or exactly "context deadline exceeded" with the
  // default kind. The same words inside a longer message do not count, and that message is shown
  // as it is.
  const Case cases[] = {
      {"the deadline text", platform::MakeError("context deadline exceeded"), timeout},
      {"the timeout kind",
       platform::MakeError("operation timed out after 30000 ms", platform::ErrorKind::kTimeout),
       timeout},
      {"the text among other words",
       platform::MakeError("Get x: context deadline exceeded (Client.Timeout)"),
       "FAILED\nGet x: context deadline exceeded (Client.Timeout)\n\n"},
      {"another error", platform::MakeError("boom", platform::ErrorKind::kNetwork),
       "FAILED\nboom\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::FakeUi ui;
    const platform::Error error = FailGotError(c.error, ui.ui());
    EXPECT_EQ(error.exit_code, 1);
    EXPECT_EQ(ui.out(), c.want_out);
  }
}

TEST_F(Reporting, PromptDeleteAsksUnlessForcedAndEndsWithTwoWhenDeclined) {
  support::ColorEnv colors("false");
  // force is declared next to another flag, as in a command that also offers JSON output.
  const platform::cli::Command stop{
      .name = "instance-stop",
      .flags = {platform::cli::BoolFlag("json", ""), platform::cli::BoolFlag("force, f", "")}};
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::optional<int> want_code;  // nullopt: no error
    std::string want_out;
  };
  const std::string q = "Stop 50%x?> ";
  // The forced rows hold "n" as input: had it been read, the prompt would have ended with code 2.
  // Code 2 means declined, while 1 means that no usable answer came, either because input ended or
  // because the answer was neither yes nor no.
  const Case cases[] = {
      {"-f asks nothing", {"-f"}, "n\n", std::nullopt, ""},
      {"--force asks nothing", {"--force"}, "n\n", std::nullopt, ""},
      {"--force=false still asks", {"--force=false"}, "n\n", 2, q + "n\nAborted.\n"},
      {"yes", {}, "yes\n", std::nullopt, q + "yes\n"},
      {"no", {}, "n\n", 2, q + "n\nAborted.\n"},
      {"an empty line is no", {}, "\n", 2, q + "\nAborted.\n"},
      {"end of input fails", {}, "", 1, q + "\nFAILED\nCould not read from input: EOF\n\n"},
      {"another answer fails",
       {},
       "maybe\n",
       1,
       q + "maybe\nFAILED\ninput must be 'y', 'n', 'yes' or 'no'\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::FakeUi ui(c.input);
    auto line = platform::cli::ParseCommandLine(stop, c.args);
    // Ends the test when the arguments do not parse, so the line can be dereferenced below.
    ASSERT_TRUE(line) << line.error().message;
    // The question is shown as it stands: its "%" is no directive.
    platform::Result<void> got = PromptDelete(*line, "Stop 50%x?", ui.ui());
    if (c.want_code) {
      ASSERT_FALSE(got);
      EXPECT_EQ(got.error().kind, platform::ErrorKind::kExit);
      EXPECT_EQ(got.error().exit_code, *c.want_code);
      // As with FailWithError, the reason is already on standard output, so the returned error
      // holds only a code.
      EXPECT_EQ(got.error().message, "");
    } else {
      EXPECT_TRUE(got);
    }
    EXPECT_EQ(ui.out(), c.want_out);
    EXPECT_EQ(ui.err(), "");
  }
}

TEST_F(Reporting, PromptDeleteSaysAbortedInTheFailureColour) {
  support::ColorEnv colors("true");
  support::FakeUi ui("n\n");
  const platform::cli::Command stop{.name = "s",
                                    .flags = {platform::cli::BoolFlag("force, f", "")}};
  auto line = platform::cli::ParseCommandLine(stop, {});
  ASSERT_TRUE(line);
  ASSERT_FALSE(PromptDelete(*line, "Sure?", ui.ui()));
  // The first "n" and line feed are the answer as shown in the output. Aborted. follows in the
  // same bold red that FAILED has in the report.
  EXPECT_TRUE(ui.out().ends_with("n\n\x1b[31;1mAborted.\x1b[0m\n")) << ui.out();
}

TEST_F(Reporting, WriteJSONIndentsByFourInOneWriteWithoutALineBreakAfter) {
  struct Case {
    const char* name;
    // Each row wraps its own call, because the values differ in type and could not share one
    // field.
    std::function<platform::Result<void>(UI&)> write;
    std::string want;
  };
  const std::vector<models::ResourceReference> two = {
      {.Href = "https://h/a?x=1&y=<2>", .ID = "1", .Name = "a"}, {.Name = "b"}};
  // The empty values are told apart: a list with no entries gives [], an optional that holds no
  // list gives null, and a record with nothing set gives {}. The link of models::Next is the
  // exception to leaving out empty fields and is written as null.
  const Case cases[] = {
      {"records", [&](UI& ui) { return WriteJSON(two, ui); },
       "[\n"
       "    {\n"
       "        \"href\": \"https://h/a?x=1\\u0026y=\\u003c2\\u003e\",\n"
       "        \"id\": \"1\",\n"
       "        \"name\": \"a\"\n"
       "    },\n"
       "    {\n"
       "        \"name\": \"b\"\n"
       "    }\n"
       "]"},
      {"an empty list",
       [](UI& ui) { return WriteJSON(std::vector<models::ResourceReference>{}, ui); }, "[]"},
      {"a list never filled",
       [](UI& ui) {
         return WriteJSON(std::optional<std::vector<models::ResourceReference>>{}, ui);
       },
       "null"},
      {"an empty record", [](UI& ui) { return WriteJSON(models::ResourceReference{}, ui); }, "{}"},
      {"a link always written", [](UI& ui) { return WriteJSON(models::Next{}, ui); },
       "{\n    \"href\": null\n}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::FakeUi ui;
    // Text written beforehand shows that the JSON starts right where the output stood, with no
    // line feed or other separator added.
    ui.ui().Say("before");
    EXPECT_TRUE(c.write(ui.ui()));
    EXPECT_EQ(ui.out(), "before\n" + c.want);
    // One write for "before" and one for the whole JSON value; output sent in pieces would raise
    // the count.
    EXPECT_EQ(ui.out_writer().writes(), 2u);
  }
}

TEST_F(Reporting, LogfAddsTheLineBreak) {
  // The text reaches the fixture's writer through the trace logger. The format holds no line feed,
  // so the one expected at the end comes from Logf.
  Logf("value %d of %s", 3, "x");
  EXPECT_EQ(trace_.str(), "value 3 of x\n");
}

}  // namespace
}  // namespace plugin::utils
