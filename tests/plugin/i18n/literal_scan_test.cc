/*
 * Checks the scanner that pulls string literals out of C++ source text, either the ids passed to a
 * named call or each literal in a file. Both tests feed it a small source held in a raw string and
 * compare the decoded texts and their positions. The samples mix in comments, character literals,
 * prefixes and raw strings, which a plain text search would misread.
 */
#include "support/literal_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(LiteralScan, FindsLiteralIdsAsTheCompilerReadsThem) {
  // The raw string's own delimiter cc lets the sample hold )" without ending early. Its text
  // starts with a line feed, so the first line of the sample is empty.
  const std::string source = R"cc(
    // T("in a comment") is no call, /* nor T("this") */
    auto a = T("Plain");
    auto b = i18n::T("Listing under {{.AccountName}}...\n", {{"AccountName", name}});
    auto c =
        T("Split over "
          "two lines, with \"quotes\", a tab\t"  // and a comment
          "and \x41 \101 \u00e9");
    auto d = T(variable);
    auto e = Say("T(\"inside a text\")");
    auto f = T("Spaced");
    auto g = T(R"(raw\n)");
    auto h = T("Prefix" + suffix);
    auto i = NotT("Other"), j = TT("Other");
    auto k = R"x({"T("raw")": '"'})x" + L"T(\"wide\")" + 1'000 + '"';
    auto l = T("After them");
  )cc";
  std::vector<std::string> ids;
  std::vector<std::string> lines;
  for (const support::Literal& call : support::ScanLiteralCalls(source, "f.cc", "T")) {
    ids.push_back(call.text);
    lines.push_back(call.Where());
  }
  EXPECT_EQ(ids, (std::vector<std::string>{
                     "Plain", "Listing under {{.AccountName}}...\n",
                     "Split over two lines, with \"quotes\", a tab\tand A A \xc3\xa9", "Spaced",
                     "raw\\n", "After them"}));
  EXPECT_EQ(lines, (std::vector<std::string>{"f.cc:3", "f.cc:4", "f.cc:6", "f.cc:11", "f.cc:12",
                                             "f.cc:16"}));
}

// The texts a table holds, as the catalogue tests read a file of kTablesOfIds.
TEST(LiteralScan, FindsEveryStringLiteralOnce) {
  const std::string source =
      R"cc(
    constexpr Refusal kEmpty{kErrEmpty, "Please enter value."};  // "not this"
    /* nor "this" */ const char c = '"', d = 'x';
    auto e =
        T("Joined "
          "over lines");
    auto f = R"(raw "quoted")" + u8"prefixed";
      )cc";
  std::vector<std::string> texts;
  std::vector<std::string> lines;
  for (const support::Literal& literal : support::ScanStringLiterals(source, "f.cc")) {
    texts.push_back(literal.text);
    lines.push_back(literal.Where());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Please enter value.", "Joined over lines",
                                             "raw \"quoted\"", "prefixed"}));
  EXPECT_EQ(lines, (std::vector<std::string>{"f.cc:2", "f.cc:5", "f.cc:7", "f.cc:7"}));
}

}  // namespace
