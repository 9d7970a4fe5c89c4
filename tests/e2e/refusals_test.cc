// What the program refuses, and how it tells the user: an answer that holds no record, a value
// that would address another resource, a question nobody answers, a number of the wrong kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/api_home.h"
#include "platform/text/split.h"
#include "support/catalogue.h"
#include "support/fake_server.h"
#include "support/run.h"

namespace {

using e2e::kAsUser;

constexpr char kNoJSON[] =
    "FAILED\njson: parse error at line 1, column 1: syntax error while parsing value - ";

// Runs a list, a detail, a create and an update against successes whose body is `body`, and a
// delete against a 204.
void ExpectNoRecordIn(const std::string& body, const std::string& out) {
  support::FakeServer api;
  api.Fallback([&](const support::RecordedRequest& r) {
    if (r.method == "DELETE") return support::Answer{.status = 204};
    return support::Answer{.status = r.method == "POST" ? 201 : 200, .body = body};
  });
  e2e::ApiHome home(api);
  const std::vector<std::vector<std::string>> commands = {
      {"key", "k1", "--json"},
      {"keys", "--json"},
      {"regions", "--json"},
      {"region", "r1", "--json"},
      {"zones", "r1", "--json"},
      {"images", "--json"},
      {"instance", "i1", "--json"},
      {"instance-network-interfaces", "i1", "--json"},
      {"vpcs", "--json"},
      {"subnet", "s1", "--json"},
      {"floating-ips", "--json"},
      {"key-create", "k", "ssh-rsa AAAA", "--json"},
      {"vpc-update", "v1", "--name", "n", "--json"},
  };
  for (const std::vector<std::string>& args : commands) {
    SCOPED_TRACE(testing::PrintToString(args));
    const auto r = home.Run(args);
    EXPECT_EQ(r.out, out);
    EXPECT_EQ(r.exit_code, 1);
  }
  const auto table = home.Run({"key", "k1"});
  EXPECT_EQ(table.out, std::string("Getting key k1") + kAsUser + out);

  const auto deleted = home.Run({"key-delete", "k1", "-f"});
  EXPECT_EQ(deleted.out, std::string("Deleting key k1") + kAsUser + "OK\nKey k1 is deleted.\n");
  EXPECT_EQ(deleted.exit_code, 0);
}

// A success whose body is empty or `null` holds no record: the command fails as it does for a
// body that is not JSON or of another kind, and shows nothing that nobody sent. A delete's 204
// needs no body.
TEST(Refusals, ASuccessWithAnEmptyOrNullBodyIsNoRecord) {
  struct Case {
    const char* body;
    std::string out;
  };
  const Case cases[] = {
      {"", std::string(kNoJSON) + "unexpected end of input; expected '[', '{', or a literal\n\n"},
      {" null\n", "FAILED\njson: cannot decode: expected an object, got null\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.body));
    ExpectNoRecordIn(c.body, c.out);
  }

  support::FakeServer text;
  text.On("GET", "/v1/keys/k1").Reply(200, "x");
  const auto not_json = e2e::ApiHome(text).Run({"key", "k1", "--json"});
  EXPECT_EQ(not_json.out, std::string(kNoJSON) + "invalid literal; last read: 'x'\n\n");
}

// "", "." and ".." would name the collection, the resource itself or its parent: refused before
// anything is sent, in the user's words and language.
TEST(Refusals, APathValueThatWouldAddressAnotherResourceIsNamedInTheUsersWords) {
  const std::string id =
      "{{.Value}} cannot be used as a name or ID: an empty value, \".\" and \"..\" would address "
      "another resource. Nothing was sent.";
  const auto refusal = [&](const std::string& locale, const std::string& quoted) {
    return platform::text::ReplaceAll(support::SourceText("plugin/i18n/resources", locale, id),
                                      "{{.Value}}", quoted);
  };
  struct Case {
    std::vector<std::string> args;
    std::string locale;
    std::string want_out;
  };
  const Case cases[] = {
      {{"key", ".."},
       "en_US",
       std::string("Getting key ..") + kAsUser + "FAILED\n" + refusal("en_US", "\"..\"") + "\n\n"},
      {{"key", "."},
       "en_US",
       std::string("Getting key .") + kAsUser + "FAILED\n" + refusal("en_US", "\".\"") + "\n\n"},
      {{"key", ""},
       "en_US",
       std::string("Getting key ") + kAsUser + "FAILED\n" + refusal("en_US", "\"\"") + "\n\n"},
      {{"vpc-delete", "..", "-f"},
       "en_US",
       std::string("Deleting vpc ..") + kAsUser + "FAILED\n" + refusal("en_US", "\"..\"") + "\n\n"},
      {{"instance-network-interface", "i1", ".", "--json"},
       "en_US",
       "FAILED\n" + refusal("en_US", "\".\"") + "\n\n"},
      {{"key", "..", "--json"}, "de_DE", "FEHLGESCHLAGEN\n" + refusal("de_DE", "\"..\"") + "\n\n"},
      {{"key", "..", "--json"},
       "ja_JP",
       support::SourceText("plugin/i18n/resources", "ja_JP", "FAILED") + "\n" +
           refusal("ja_JP", "\"..\"") + "\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args) + " " + c.locale);
    support::FakeServer api;
    const auto r = e2e::ApiHome(api, c.locale).Run(c.args);
    EXPECT_EQ(r.out, c.want_out);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(api.Requests().empty());
  }
}

// A question that meets the end of its input ends its line, so that the report after it starts a
// line of its own.
TEST(Refusals, AQuestionAtTheEndOfInputEndsItsLineBeforeTheReport) {
  support::FakeServer api;
  e2e::ApiHome home(api);
  const auto stop = home.Run({"instance-stop", "i1"});
  EXPECT_EQ(stop.out, "stop server instance: i1?> \nFAILED\nCould not read from input: EOF\n\n");
  EXPECT_EQ(stop.exit_code, 1);
  const auto deletion = home.Run({"key-delete", "k1"});
  EXPECT_EQ(deletion.out, "This will delete key k1 and cannot be undone. Continue?> \n");
  EXPECT_EQ(deletion.err, "Could not read from input: EOF\n");
  EXPECT_EQ(deletion.exit_code, 1);
  EXPECT_TRUE(api.Requests().empty());
}

// A number that a field cannot take is quoted as the answer wrote it, so that the user finds it.
TEST(Refusals, ARefusedNumberIsQuotedAsWritten) {
  for (const std::string number : {"4096.0", "1e2", "2.50E+3", "-0.0"}) {
    SCOPED_TRACE(number);
    support::FakeServer api;
    api.On("GET", "/v1/keys/k1").Reply(200, R"({"id":"k1","length":)" + number + "}");
    const auto r = e2e::ApiHome(api).Run({"key", "k1", "--json"});
    EXPECT_EQ(r.out,
              "FAILED\njson: cannot decode \"length\": expected an integer, got the number " +
                  number + "\n\n");
    EXPECT_EQ(r.exit_code, 1);
  }
}

}  // namespace
