/*
 * Checks the console UI over in-memory streams: messages, confirmations, questions, selections and
 * tables. Cases that just write go through RunStreamCases, which compares the text on each stream
 * and the number of writes. Cases that need answers use a support::FakeUi built from scripted
 * input. Each test fixes the colour setting before it calls the UI, since the same call gives
 * different bytes with colours on.
 */
#include "sdk/cirrane/terminal/ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sdk/i18n/i18n.h"
#include "support/fake_ui.h"

namespace sdk::cirrane::terminal {
namespace {

struct StreamCase {
  const char* name;
  std::function<void(TerminalUI&)> act;
  std::string want_out;
  std::string want_err;
  std::size_t want_writes;  // over both streams: every message is written whole
};

// Each case gets its own streams and UI, so the write counts start from zero.
void RunStreamCases(const char* colour, const std::vector<StreamCase>& cases) {
  sdk::i18n::InitAtStart();
  support::ColorEnv colors(colour);
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Empty, since these cases never ask for anything.
    support::StringReader in("");
    // Declared before the UI, which is handed both writers, so that they outlive it.
    support::BufferWriter out, err;
    TerminalUI ui(in, out, err);
    c.act(ui);
    // Both streams are compared in each case, so a message sent to the wrong one fails twice.
    EXPECT_EQ(out.str(), c.want_out);
    EXPECT_EQ(err.str(), c.want_err);
    EXPECT_EQ(out.writes() + err.writes(), c.want_writes);
  }
}

TEST(TerminalUI, WritesEachMessageToItsStream) {
  // The lambda captures this by reference, so it has to live until RunStreamCases returns. Its
  // percent sign shows that an argument's text is not read as a format again.
  const platform::Error boom = platform::MakeError("boom 100%");
  // Say and Failed take a message without arguments literally, so "100%" stays as it is. Warn
  // formats even then, so its percent sign has to be doubled. Failed makes three writes for its
  // three lines: FAILED, the message and a blank one.
  RunStreamCases("false",
                 {
                     {"say without arguments keeps a percent sign",
                      [](TerminalUI& ui) { ui.Say("100%"); }, "100%\n", "", 1},
                     {"say with arguments formats",
                      [](TerminalUI& ui) { ui.Say("%s has %d", std::string("vm-1"), 2); },
                      "vm-1 has 2\n", "", 1},
                     {"warn always formats", [](TerminalUI& ui) { ui.Warn("disk 50%% full"); },
                      "disk 50% full\n", "", 1},
                     {"ok", [](TerminalUI& ui) { ui.Ok(); }, "OK\n", "", 1},
                     {"error goes to the error stream",
                      [](TerminalUI& ui) { ui.Error("%s!", "bad"); }, "", "bad!\n", 1},
                     {"failed with an error", [&](TerminalUI& ui) { ui.Failed("%v", boom); }, "",
                      "FAILED\nboom 100%\n\n", 3},
                     {"failed keeps a message without arguments",
                      [](TerminalUI& ui) { ui.Failed("50%"); }, "", "FAILED\n50%\n\n", 3},
                     {"failed with an empty message", [](TerminalUI& ui) { ui.Failed(""); }, "",
                      "FAILED\n\n\n", 3},
                     {"writer is the output stream",
                      [](TerminalUI& ui) {
                        // Text sent straight to Writer() has to land between the two messages, so
                        // Say may not hold its output back.
                        ui.Say("a");
                        (void)ui.Writer().Write("{}\n");
                        ui.Say("b");
                      },
                      "a\n{}\nb\n", "", 3},
                 });
}

TEST(TerminalUI, ColoursByRole) {
  const platform::Error boom = platform::MakeError("boom");
  // Sequences close before the line feed. After a red FAILED the error's own text stays plain,
  // whereas a warning is coloured throughout.
  RunStreamCases(
      "true",
      {
          {"ok in green bold", [](TerminalUI& ui) { ui.Ok(); }, "\x1b[32;1mOK\x1b[0m\n", "", 1},
          {"failed in red bold", [&](TerminalUI& ui) { ui.Failed("%v", boom); }, "",
           "\x1b[31;1mFAILED\x1b[0m\nboom\n\n", 3},
          {"warning in magenta bold", [](TerminalUI& ui) { ui.Warn("careful"); },
           "\x1b[35;1mcareful\x1b[0m\n", "", 1},
          {"say leaves text alone", [](TerminalUI& ui) { ui.Say("plain"); }, "plain\n", "", 1},
      });
}

TEST(TerminalUI, ConfirmAcceptsOnlyYesOrNo) {
  sdk::i18n::InitAtStart();
  support::ColorEnv colors("false");
  struct Case {
    const char* name;
    std::string input;
    bool want;
    std::string want_error;
    std::string want_out;
  };
  // Answers are trimmed, including a carriage return, and compared without regard to case. An
  // empty answer means no and is not an error. "maybe" fails at once even though a valid "y"
  // follows, because Confirm does not ask again.
  const Case cases[] = {
      {"upper case yes", "YES\n", true, "", "Really?> YES\n"},
      {"blanks around y", " y \n", true, "", "Really?> y\n"},
      {"carriage return before the line feed", "yes\r\n", true, "", "Really?> yes\n"},
      {"mixed case no", "No\n", false, "", "Really?> No\n"},
      {"empty answer", "\n", false, "", "Really?> \n"},
      {"other answer fails at once", "maybe\ny\n", false, "input must be 'y', 'n', 'yes' or 'no'",
       "Really?> maybe\n"},
      // The prompt's line is ended, so that a report after it starts a line of its own.
      {"end of input", "", false, "Could not read from input: EOF", "Really?> \n"},
      {"line without its line feed", "y", false, "Could not read from input: EOF", "Really?> \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fake for each row, so unread input such as the "y" after "maybe" cannot answer the
    // next one.
    support::FakeUi fake(c.input);
    platform::Result<bool> got = fake.ui().Confirm("Really?");
    // An empty want_error marks a row that must succeed; `want` is compared in those rows alone.
    if (c.want_error.empty()) {
      ASSERT_TRUE(got) << got.error().message;
      EXPECT_EQ(*got, c.want);
    } else {
      ASSERT_FALSE(got);
      EXPECT_EQ(got.error().message, c.want_error);
      // Callers tell the end of input by its kind, not by the text shown.
      EXPECT_EQ(got.error().kind == platform::ErrorKind::kEndOfInput,
                c.want_error.ends_with("EOF"));
    }
    EXPECT_EQ(fake.out(), c.want_out);
    // A refused answer is reported through the result, so nothing may appear on the error stream.
    EXPECT_EQ(fake.err(), "");
  }
}

TEST(TerminalUI, PromptingOperations) {
  sdk::i18n::InitAtStart();
  support::ColorEnv colors("false");
  struct Case {
    const char* name;
    std::string input;
    // Results of different types are turned into text, so that one column can hold them all.
    std::function<std::string(UI&)> act;
    std::string want;
    std::string want_out;
  };
  // Puts errors in the same column as values, marked by the "error: " prefix.
  auto text = [](platform::Result<std::string> r) {
    return r ? *r : "error: " + r.error().message;
  };
  auto index = [](platform::Result<int> r) {
    return r ? std::to_string(*r) : "error: " + r.error().message;
  };
  const std::vector<std::string> two = {"alpha", "beta"};
  const std::string list = "Pick\n1. alpha\n2. beta\nEnter a number";
  // std::to_string turns true into "1". SelectOne shows numbers from 1 but returns an index from
  // 0, so answer 2 gives "1", and an empty answer gives -1. It asks again after a number out of
  // range, unlike Confirm. An empty answer to ConfirmWithDefault gives the default passed in. The
  // password's line holds just the line feed, not the answer.
  const Case cases[] = {
      {"confirm formats its message", "y\n",
       [](UI& ui) { return std::to_string(*ui.Confirm("Delete %s?", "vm-1")); }, "1",
       "Delete vm-1?> y\n"},
      {"confirm with default true and an empty answer", "\n",
       [](UI& ui) { return std::to_string(*ui.ConfirmWithDefault(true, "Go")); }, "1", "Go> \n"},
      {"ask keeps UTF-8", " café \n", [&](UI& ui) { return text(ui.Ask("Name")); }, "café",
       "Name> café\n"},
      {"ask fails at the end of input", "", [&](UI& ui) { return text(ui.Ask("Name")); },
       "error: Could not read from input: EOF", "Name> \n"},
      {"password on a pipe is not echoed", "s3cret\n",
       [&](UI& ui) { return text(ui.AskForPassword("Password %d", 2)); }, "s3cret",
       "Password 2> \n"},
      {"select one asks again after an out-of-range number", "3\n2\n",
       [&](UI& ui) { return index(ui.SelectOne(two, "Pick")); }, "1",
       list + "> 3\nPlease enter a number between 1 to 2.\n" + list + "> 2\n"},
      {"select one with an empty answer", "\n",
       [&](UI& ui) { return index(ui.SelectOne(two, "Pick")); }, "-1", list + "> \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::FakeUi fake(c.input);
    EXPECT_EQ(c.act(fake.ui()), c.want);
    EXPECT_EQ(fake.out(), c.want_out);
  }
}

TEST(TerminalUI, TableAndPromptUseTheUiStreams) {
  support::ColorEnv colors("false");
  support::FakeUi fake("beta\n");
  auto table = fake.ui().Table({"ID", "Name"});
  table->Add({"r-1", "alpha"});
  table->Print();
  std::string answer;
  // `answer` starts empty, so the prompt shows "()" as its default.
  ASSERT_TRUE(fake.ui().Prompt("Name", {.NoLoop = true}).Resolve(&answer));
  EXPECT_EQ(answer, "beta");
  // Table and prompt share one output stream, so their text appears in the order of the calls.
  EXPECT_EQ(fake.out(), "ID    Name   \nr-1   alpha   \nName ()> beta\n");
  // Addresses are compared: the UI has to hand out the very writers it was given, not copies or
  // wrappers.
  EXPECT_EQ(&fake.ui().Writer(), &fake.out_writer());
  EXPECT_EQ(&fake.ui().ErrWriter(), &fake.err_writer());
}

}  // namespace
}  // namespace sdk::cirrane::terminal
