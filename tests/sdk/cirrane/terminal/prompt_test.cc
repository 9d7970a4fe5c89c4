/*
 * Feeds scripted answers to a Prompt and compares both what it writes and what it leaves in its
 * destination. A Resolver made by Into hides the destination's type, so that bool, integer, float
 * and text cases fit in one table. RunCases gives each case its own Prompt over in-memory streams,
 * lets the resolver do the asking, then checks the results. Null and std::any destinations are
 * tested by hand, since Into covers neither.
 */
#include "sdk/cirrane/terminal/prompt.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "sdk/i18n/i18n.h"
#include "support/fake_ui.h"

// g++ 12 warns falsely about the members that designated initializers leave out.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace sdk::cirrane::terminal {
namespace {

// Resolves a prompt into a fresh variable holding `initial`; gives the variable's final value,
// or "error: " and the error's text.
using Resolver = std::function<std::string(Prompt&)>;

// T is deduced from the argument, so integer cases spell out their width, and text cases name
// std::string because a literal would give a const char*. Each call copies `initial`, so no answer
// carries over to another call.
template <class T>
Resolver Into(T initial) {
  return [initial](Prompt& prompt) -> std::string {
    T value = initial;
    platform::Result<void> resolved = prompt.Resolve(&value);
    if (!resolved) return "error: " + resolved.error().message;
    std::ostringstream text;
    // Streams print one-byte integers as characters, so an int8_t of 65 would come out as "A"
    // without the cast. bool is kept out so that boolalpha can print true or false.
    if constexpr (std::is_integral_v<T> && sizeof(T) == 1 && !std::is_same_v<T, bool>) {
      text << static_cast<int>(value);
    } else {
      text << std::boolalpha << value;
    }
    return text.str();
  };
}

struct Case {
  const char* name;
  std::string message;
  std::vector<std::string> choices;
  PromptOptions options;
  // Each answer needs its line feed: a last line without one is dropped and reads as the end of
  // input.
  std::string input;
  Resolver resolve;
  // Includes the echo of each answer, which the prompt writes itself with outer blanks removed: "
  // 42 " appears as "42".
  std::string want_out;
  std::string want;
};

void RunCases(const std::vector<Case>& cases) {
  sdk::i18n::InitAtStart();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::StringReader in(c.input);
    support::BufferWriter out;
    // The prompt gets plain pointers to `in` and `out`, which are declared before it and so
    // outlive it.
    Prompt prompt(c.message, c.choices, c.options);
    prompt.Reader = &in;
    prompt.Writer = &out;
    // The resolver does the prompting, so it has to run before the output is compared.
    EXPECT_EQ(c.resolve(prompt), c.want);
    EXPECT_EQ(out.str(), c.want_out);
  }
}

TEST(Prompt, ResolvesSingleValues) {
  support::ColorEnv colors("false");
  // A bool's default shows as [Y/n] or [y/N], a required one as [y/n], and HideDefault drops the
  // brackets. A refused answer brings a hint and the question again, as "12x" does before 42; with
  // NoLoop the error is returned instead and no hint is written. 300 is refused for int8_t, which
  // ends at 127, and "-1" for an unsigned type. The end of input returns an error even without
  // NoLoop, after a line feed that ends the prompt's line.
  RunCases({
      {"bool default true, empty answer keeps it",
       "Go",
       {},
       {},
       "\n",
       Into(true),
       "Go [Y/n]> \n",
       "true"},
      {"bool default false", "Go", {}, {}, "yes\n", Into(false), "Go [y/N]> yes\n", "true"},
      {"required bool asks again after an empty answer",
       "Go",
       {},
       {.Required = true},
       "\n N \n",
       Into(true),
       "Go [y/n]> \nPlease enter value.\nGo [y/n]> N\n",
       "false"},
      {"bool hint for another word",
       "Go",
       {},
       {.HideDefault = true},
       "ok\nY\n",
       Into(false),
       "Go> ok\nPlease enter 'y', 'n', 'yes' or 'no'.\nGo> Y\n",
       "true"},
      {"integer asks again after a non-number",
       "Count",
       {},
       {},
       "12x\n 42 \n",
       Into<std::int64_t>(0),
       "Count (0)> 12x\nPlease enter a valid number.\nCount (0)> 42\n",
       "42"},
      {"integer with a plus sign",
       "Count",
       {},
       {.NoLoop = true},
       "+7\n",
       Into<std::int32_t>(1),
       "Count (1)> +7\n",
       "7"},
      {"narrow integer refuses what it cannot hold",
       "Count",
       {},
       {.NoLoop = true},
       "300\n",
       Into<std::int8_t>(0),
       "Count (0)> 300\n",
       "error: input is not a number"},
      {"unsigned refuses a sign",
       "Count",
       {},
       {.NoLoop = true},
       "-1\n",
       Into<std::uint64_t>(3),
       "Count (3)> -1\n",
       "error: input is not a number"},
      {"float", "Ratio", {}, {}, "1.5\n", Into(0.25), "Ratio (0.25)> 1.5\n", "1.5"},
      {"float refuses text",
       "Ratio",
       {},
       {.NoLoop = true},
       "abc\n",
       Into(0.0f),
       "Ratio (0)> abc\n",
       "error: input is not a floating point number"},
      {"text shows an empty default and is trimmed",
       "Name",
       {},
       {},
       "  hello world  \n",
       Into<std::string>(""),
       "Name ()> hello world\n",
       "hello world"},
      {"text keeps UTF-8 answers",
       "Name",
       {},
       {},
       "café 漢字\n",
       Into<std::string>("x"),
       "Name (x)> café 漢字\n",
       "café 漢字"},
      {"required text shows no default",
       "Name",
       {},
       {.Required = true, .NoLoop = true},
       "\n",
       Into<std::string>("x"),
       "Name> \n",
       "error: input is empty"},
      {"hidden input on a pipe writes only a line feed",
       "Secret",
       {},
       {.HideInput = true},
       "s3cret\n",
       Into<std::string>(""),
       "Secret ()> \n",
       "s3cret"},
      {"validation refuses with its own text",
       "Name",
       {},
       {.HideDefault = true,
        .ValidateFunc = [](const std::string& answer) -> platform::Result<void> {
          // The refusal's message doubles as the hint, and since NoLoop is not set the question is
          // asked again.
          if (answer == "bad") return platform::MakeError("not bad, please");
          return {};
        }},
       "bad\ngood\n",
       Into<std::string>(""),
       "Name> bad\nnot bad, please\nName> good\n",
       "good"},
      {"end of input",
       "Name",
       {},
       {},
       "",
       Into<std::string>("x"),
       "Name (x)> \n",
       "error: Could not read from input: EOF"},
      {"partial last line is dropped",
       "Go",
       {},
       {},
       "y",
       Into(false),
       "Go [y/N]> \n",
       "error: Could not read from input: EOF"},
      {"read error ends the prompt whatever the options",
       "Go",
       {},
       {.Required = true},
       "maybe\n",
       Into(false),
       "Go [y/n]> maybe\nPlease enter 'y', 'n', 'yes' or 'no'.\nGo [y/n]> \n",
       "error: Could not read from input: EOF"},
  });
}

TEST(Prompt, ResolvesChoices) {
  support::ColorEnv colors("false");
  const std::vector<std::string> greek = {"alpha", "beta", "gamma"};
  // The full list is written again on each round, which is why the cases that ask twice contain it
  // twice.
  const std::string list = "Pick\n1. alpha\n2. beta\n3. gamma\nEnter a number";
  // Choices count from 1, and the default is shown by its number: "beta" gives (2), while "delta"
  // matches nothing and gives (). With three choices, "4" and "x" draw the same hint. The integer
  // destination is refused before anything is written, hence its empty output.
  RunCases({
      {"current value is the default; out of range asks again",
       "Pick",
       greek,
       {},
       "4\n3\n",
       Into<std::string>("beta"),
       list + " (2)> 4\nPlease enter a number between 1 to 3.\n" + list + " (2)> 3\n",
       "gamma"},
      {"no equal choice shows empty parentheses",
       "Pick",
       greek,
       {},
       "x\n1\n",
       Into<std::string>("delta"),
       list + " ()> x\nPlease enter a number between 1 to 3.\n" + list + " ()> 1\n",
       "alpha"},
      {"empty answer leaves the destination",
       "Pick",
       greek,
       {.HideDefault = true},
       "\n",
       Into<std::string>("beta"),
       list + "> \n",
       "beta"},
      {"no loop returns the range error",
       "Pick",
       greek,
       {.NoLoop = true},
       "0\n",
       Into<std::string>(""),
       list + " ()> 0\n",
       "error: input is out of range"},
      {"only a text destination",
       "Pick",
       greek,
       {},
       "1\n",
       Into<std::int32_t>(0),
       "",
       "error: Pick (unsupported destination type: *int32)"},
  });
}

TEST(Prompt, ChecksTheDestinationBeforeWriting) {
  support::ColorEnv colors("false");
  // The single answer must survive both refused calls unread, because the third Resolve below uses
  // it.
  support::StringReader in("7\n");
  support::BufferWriter out;
  Prompt prompt = NewPrompt("Count");
  prompt.Reader = &in;
  prompt.Writer = &out;

  // The cast supplies the destination's type, which a bare nullptr would not carry.
  platform::Result<void> nil = prompt.Resolve(static_cast<bool*>(nullptr));
  ASSERT_FALSE(nil);
  EXPECT_EQ(nil.error().message, "Count (invalid destination: nil)");

  std::any unknown = std::vector<int>{};
  platform::Result<void> held = prompt.Resolve(&unknown);
  ASSERT_FALSE(held);
  // rfind with position 0 tests for a prefix. The message goes on after this text, and the rest is
  // left unchecked.
  EXPECT_EQ(held.error().message.rfind(
                "Count (invalid destination: pointer to an interface of an unknown type ", 0),
            0u)
      << held.error().message;
  // Neither refusal may show the question, so the writer is still empty here.
  EXPECT_EQ(out.str(), "");

  // A held value of a known kind takes the answer and keeps its kind.
  std::any known = std::int32_t{1};
  ASSERT_TRUE(prompt.Resolve(&known));
  EXPECT_EQ(out.str(), "Count (1)> 7\n");
  // Checked first because any_cast to another type than the held one throws.
  ASSERT_EQ(known.type(), typeid(std::int32_t));
  EXPECT_EQ(std::any_cast<std::int32_t>(known), 7);
}

TEST(Prompt, ColoursTheMarkerAndTheHints) {
  support::ColorEnv colors("true");
  // The marker and the hint carry sequences, while the message and the echoed answers stay plain.
  RunCases({
      {"marker and hint",
       "Go",
       {},
       {.HideDefault = true},
       "x\ny\n",
       Into(false),
       "Go\x1b[36;1m>\x1b[0m x\n\x1b[31;1mPlease enter 'y', 'n', 'yes' or 'no'.\x1b[0m\n"
       "Go\x1b[36;1m>\x1b[0m y\n",
       "true"},
  });
}

}  // namespace
}  // namespace sdk::cirrane::terminal
