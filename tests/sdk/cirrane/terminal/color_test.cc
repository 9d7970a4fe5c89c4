/*
 * Checks that text is wrapped in terminal colour sequences when colours are on, left alone when
 * they are off, and that Decolorize takes such sequences out again. A ColorEnv fixes the colour
 * variables for a scope, and the roles, called like functions, follow that setting. The setting
 * therefore has to be in place before a role is called.
 */
#include "sdk/cirrane/terminal/color.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/fake_ui.h"

namespace sdk::cirrane::terminal {
namespace {

using support::ColorEnv;

// Shared by the colours-off test and the round-trip test, so a new role is covered by both once it
// is listed here.
constexpr ColorRole kRoles[] = {HeaderColor,
                                CommandColor,
                                FailureColor,
                                SuccessColor,
                                EntityNameColor,
                                PromptColor,
                                TableContentHeaderColor,
                                WarningColor};

TEST(ColorsEnabled, FollowsTheColourVariableElseTheTerminal) {
  // Rows in which neither variable decides expect this value, so the test holds both in a terminal
  // and with its output redirected.
  const bool terminal = isatty(STDOUT_FILENO) == 1;
  struct Case {
    const char* name;
    const char* nimbrel;
    const char* cirrane;
    bool want;
  };
  const Case cases[] = {
      {"false", "false", nullptr, false},
      {"true", "true", nullptr, true},
      {"upper case is no keyword", "FALSE", nullptr, terminal},
      {"capitalised is no keyword", "True", nullptr, terminal},
      {"unset", nullptr, nullptr, terminal},
      {"empty falls through to the older name", "", "true", true},
      {"first non-empty name wins", "false", "true", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ColorEnv env(c.nimbrel, c.cirrane);
    EXPECT_EQ(ColorsEnabled(), c.want);
    EXPECT_EQ(HeaderColor("x") != "x", c.want);
  }
}

TEST(Colorize, WrapsTextInTheRoleSequence) {
  struct Case {
    const char* name;
    std::string got;
    std::string want;
  };
  // Has to come before the table: the role calls run while `cases` is being initialised, so a
  // later setting would not affect the strings in `got`.
  ColorEnv env("true", nullptr);
  const Case cases[] = {
      {"header", HeaderColor("Name"), "\x1b[1mName\x1b[0m"},
      {"command", CommandColor("nimbrel login"), "\x1b[33;1mnimbrel login\x1b[0m"},
      {"failure", FailureColor("FAILED"), "\x1b[31;1mFAILED\x1b[0m"},
      {"success", SuccessColor("OK"), "\x1b[32;1mOK\x1b[0m"},
      {"entity name keeps a percent sign", EntityNameColor("vm-%d"), "\x1b[36;1mvm-%d\x1b[0m"},
      {"prompt", PromptColor(">"), "\x1b[36;1m>\x1b[0m"},
      {"table content header", TableContentHeaderColor("r-1"), "\x1b[36;1mr-1\x1b[0m"},
      {"warning", WarningColor("careful"), "\x1b[35;1mcareful\x1b[0m"},
      {"empty text still coloured", FailureColor(""), "\x1b[31;1m\x1b[0m"},
      {"any attributes", Colorize("x", "4"), "\x1b[4mx\x1b[0m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.want);
  }
}

TEST(Colorize, LeavesTextAloneWhenColoursAreOff) {
  ColorEnv env("false", nullptr);
  for (const ColorRole& role : kRoles) {
    SCOPED_TRACE(role.attributes);
    EXPECT_EQ(role("50% done"), "50% done");
    EXPECT_EQ(role(""), "");
  }
}

TEST(Decolorize, RemovesOnlyShortColourSequences) {
  struct Case {
    const char* name;
    std::string text;
    std::string want;
  };
  // A sequence is removed when it has at most two attributes of at most two digits and ends in m,
  // K or |. So 31;1 goes, while 38;5;208 has three attributes and 100 has three digits, and both
  // stay as they are. Bytes that are not valid UTF-8 pass through beside a removed sequence.
  const Case cases[] = {
      {"one attribute", "\x1b[1mName\x1b[0m", "Name"},
      {"two attributes", "a\x1b[31;1mFAILED\x1b[0mb", "aFAILEDb"},
      {"no attribute", "\x1b[mx", "x"},
      {"erase line", "x\x1b[K", "x"},
      {"bar is a final character", "x\x1b[2|", "x"},
      {"256-colour sequence stays", "\x1b[38;5;208mx", "\x1b[38;5;208mx"},
      {"three digits stay", "\x1b[100mx", "\x1b[100mx"},
      {"other final character stays", "\x1b[2Jx", "\x1b[2Jx"},
      {"invalid UTF-8 beside a sequence", "\xff\x1b[1m\xfe", "\xff\xfe"},
      {"plain text", "漢字 100%", "漢字 100%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decolorize(c.text), c.want);
  }
}

TEST(Decolorize, UndoesEveryRole) {
  ColorEnv env("true", nullptr);
  for (const ColorRole& role : kRoles) {
    SCOPED_TRACE(role.attributes);
    // This works because the roles use sequences such as 36;1, within what Decolorize recognises.
    // A role with a 256-colour sequence would fail here.
    EXPECT_EQ(Decolorize(role("vm-1 %s")), "vm-1 %s");
  }
}

}  // namespace
}  // namespace sdk::cirrane::terminal
