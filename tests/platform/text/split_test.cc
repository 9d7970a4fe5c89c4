/*
 * Checks splitting at one character and replacing a literal piece of text. Splitting gives one
 * part more than there are separators, which is why empty text yields one empty part.
 */
#include "platform/text/split.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::text {
namespace {

TEST(Split, KeepsEmptyParts) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string_view> want;
  };
  const Case cases[] = {
      {"empty text is one empty part", "", {""}},
      {"no separator", "abc", {"abc"}},
      {"inner separators", "a\nbb\nc", {"a", "bb", "c"}},
      {"separator at both ends", "\na\n", {"", "a", ""}},
      {"neighbouring separators", "a\n\nb", {"a", "", "b"}},
      {"only a separator", "\n", {"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The text belongs to the table, so the views compared here do not outlive it.
    EXPECT_EQ(Split(c.text, '\n'), c.want);
  }
}

TEST(ReplaceAll, ReplacesEveryOccurrenceButNeverWhatItPutIn) {
  struct Case {
    const char* name;
    std::string text, from, to, want;
  };
  // The search goes on behind each inserted text; otherwise "{id}" replaced by "{id}{id}" would
  // never end. An empty piece would match at every position, so it changes nothing.
  const Case cases[] = {
      {"every occurrence", "${X} and ${X}", "${X}", "nimbrel", "nimbrel and nimbrel"},
      {"by nothing", "a ${X}b", "${X}", "", "a b"},
      {"the replacement holds what is replaced", "{id}/{id}", "{id}", "{id}{id}",
       "{id}{id}/{id}{id}"},
      {"nothing to replace", "abc", "{id}", "x", "abc"},
      {"an empty piece replaces nothing", "abc", "", "x", "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReplaceAll(c.text, c.from, c.to), c.want);
  }
}

}  // namespace
}  // namespace platform::text
