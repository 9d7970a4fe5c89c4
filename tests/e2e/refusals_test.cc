// What the program refuses, and how it tells the user: an answer that holds no record, a value
// that would address another resource, a question nobody answers, a number of the wrong kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/api_home.h"
#include "platform/text/split.h"
#include "support/catalogue.h"
#include "support/fake_server.h"
#include "support/iam_client_secret.h"
#include "support/run.h"

namespace {

using e2e::kAsUser;

constexpr char kNoJSON[] =
    "FAILED\njson: parse error at line 1, column 1: syntax error while parsing value - ";

// What a success without a record says, for the status as the server gave it.
std::string NoRecordRead(const std::string& status) {
  return "FAILED\nThe server answered " + status + " but sent no record.\n\n";
}
std::string NoRecordWrite(const std::string& status) {
  return "FAILED\nThe server answered " + status +
         " but sent no record. The request may have taken effect, so look before you try it "
         "again.\n\n";
}

// Runs lists, details, creates, an update and an action against successes whose body is `body`
// (a POST or PUT answered 201, the rest 200), and a delete against a 204.
void ExpectNoRecordIn(const std::string& body) {
  support::FakeServer api;
  api.Fallback([&](const support::RecordedRequest& r) {
    if (r.method == "DELETE") return support::Answer{.status = 204};
    const bool creates = r.method == "POST" || r.method == "PUT";
    return support::Answer{.status = creates ? 201 : 200, .body = body};
  });
  e2e::ApiHome home(api);
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const Case cases[] = {
      {{"key", "k1", "--json"}, NoRecordRead("200 OK")},
      {{"keys", "--json"}, NoRecordRead("200 OK")},
      {{"regions", "--json"}, NoRecordRead("200 OK")},
      {{"region", "r1", "--json"}, NoRecordRead("200 OK")},
      {{"zones", "r1", "--json"}, NoRecordRead("200 OK")},
      {{"images", "--json"}, NoRecordRead("200 OK")},
      {{"instance", "i1", "--json"}, NoRecordRead("200 OK")},
      {{"instance-network-interfaces", "i1", "--json"}, NoRecordRead("200 OK")},
      {{"vpcs", "--json"}, NoRecordRead("200 OK")},
      {{"subnet", "s1", "--json"}, NoRecordRead("200 OK")},
      {{"floating-ips", "--json"}, NoRecordRead("200 OK")},
      {{"key-create", "k", "ssh-rsa AAAA", "--json"}, NoRecordWrite("201 Created")},
      {{"vpc-update", "v1", "--name", "n", "--json"}, NoRecordWrite("200 OK")},
      {{"instance-start", "i1", "--json"}, NoRecordWrite("201 Created")},
      {{"instance-network-interface-floating-ip-add", "i1", "n1", "f1", "--json"},
       NoRecordWrite("201 Created")},
      {{"key", "k1"}, std::string("Getting key k1") + kAsUser + NoRecordRead("200 OK")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const auto r = home.Run(c.args);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.exit_code, 1);
  }

  const auto deleted = home.Run({"key-delete", "k1", "-f"});
  EXPECT_EQ(deleted.out, std::string("Deleting key k1") + kAsUser + "OK\nKey k1 is deleted.\n");
  EXPECT_EQ(deleted.exit_code, 0);
}

// A success whose body is empty or `null` holds no record: the command fails saying so, with the
// status as the server gave it, and for a write that the change may have been made; it shows
// nothing that nobody sent. A delete's 204 needs no body. A body that is not JSON, or blanks
// only, fails as one that is not JSON.
TEST(Refusals, ASuccessWithAnEmptyOrNullBodyIsNoRecord) {
  for (const char* body : {"", " null\n", "\xEF\xBB\xBFnull"}) {
    SCOPED_TRACE(testing::PrintToString(body));
    ExpectNoRecordIn(body);
  }

  support::FakeServer text;
  text.On("GET", "/v1/keys/k1").Reply(200, "x");
  text.On("GET", "/v1/keys/k2").Reply(200, " \r\n");
  const auto not_json = e2e::ApiHome(text).Run({"key", "k1", "--json"});
  EXPECT_EQ(not_json.out, std::string(kNoJSON) + "invalid literal\n\n");
  const auto blanks = e2e::ApiHome(text).Run({"key", "k2", "--json"});
  EXPECT_TRUE(blanks.out.starts_with(
      "FAILED\njson: parse error at line 2, column 1: syntax error while parsing value - "))
      << blanks.out;
}

// An answer cut short inside a string is reported by where the reading stopped and why, never by
// the bytes it stopped in: the string may be a password, or a refresh token that the IAM has
// already made the only live one, and may run as long as the answer. Standard output, standard
// error and the trace file hold none of it, and the report is as short for 4 MiB.
TEST(Refusals, AnAnswerCutShortInAStringIsReportedWithoutItsBytes) {
  const std::string cut =
      ": syntax error while parsing value - invalid string: missing closing quote";
  std::string long_secret;
  while (long_secret.size() < (4u << 20)) long_secret += "CutLong4MiB ";
  const std::string key = R"({"id":"k1","name":"k","password":")";
  struct Case {
    const char* name;
    std::string secret;
    std::string api_body;  // of the key; none: the API refuses the stored token
    std::string iam_body;  // of the token refresh that the refusal leads to
    std::string want_failure;
  };
  const std::string refresh = R"({"access_token":"e30.e30.c2ln","refresh_token":"CutRefr3sh)";
  const Case cases[] = {
      {"a password", "CutPassS3cret", key + "CutPassS3cret", "",
       "json: parse error at line 1, column 48" + cut + "\n"},
      {"a refresh token", "CutRefr3sh", "", refresh,
       "\nAuthentication failed. Unable to refresh auth token: json: parse error at line 1, "
       "column " +
           std::to_string(refresh.size() + 1) + cut + ". Try again later.\n\n"},
      {"4 MiB", long_secret.substr(0, 32), key + long_secret, "",
       "json: parse error at line 1, column " +
           std::to_string(key.size() + long_secret.size() + 1) + cut + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.iam_body.empty() && !support::kBinaryHasIAMClientSecret) continue;  // no refresh
    support::FakeServer api, iam;
    if (c.api_body.empty()) {
      api.On("GET", "/v1/keys/k1").Reply(401);
    } else {
      api.On("GET", "/v1/keys/k1").Reply(200, c.api_body);
    }
    if (!c.iam_body.empty()) iam.On("POST", "/identity/token").Reply(200, c.iam_body);
    e2e::ApiHome home(api);
    support::WriteFile(home.path() / "cfg" / "config.json", e2e::ExpiredHostFile("region-a"));
    home.env["IAM_ENDPOINT"] = iam.URL();
    const std::filesystem::path trace = home.path() / "trace.log";
    home.env["NIMBREL_TRACE"] = trace.string();
    const auto r = home.Run({"key", "k1", "--json"});
    EXPECT_EQ(r.out, "FAILED\n" + c.want_failure + "\n");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(iam.Requests().size(), c.iam_body.empty() ? 0u : 1u);
    const std::string log = support::ReadFile(trace);
    const std::size_t failing = log.find("Failing with error:");
    ASSERT_NE(failing, std::string::npos) << log.substr(0, 4096);
    EXPECT_LT(log.find('\n', failing) - failing, 400u) << log.substr(failing, 4096);
    const std::string* const texts[] = {&r.out, &r.err, &log};
    for (const std::string* text : texts) {
      EXPECT_EQ(text->find(c.secret), std::string::npos) << text->substr(0, 4096);
    }
  }
}

// An answer that is no JSON costs about what a sound answer of its size costs, whatever is
// wrong and wherever it stands: the parser is never made to copy the long token it stops in, and
// the report names the place alone. Each answer is made only when asked for, so that the test
// holds none of them when it starts the program, whose peak counts what the test holds then.
TEST(Refusals, ABrokenAnswerCostsNoMoreMemoryThanASoundOneOfItsSize) {
  constexpr std::size_t kSize = std::size_t{16} << 20;
  const std::string head = R"({"regions":[{"name":")";
  const std::string at = "FAILED\njson: parse error at line 1, column ";
  const std::string value = ": syntax error while parsing value - ";
  struct Case {
    const char* name;
    std::function<std::string()> body;
    std::string want;  // on standard output
  };
  const auto a = [] { return std::string(kSize, 'a'); };
  const Case sound = {"sound", [&] { return head + a() + "\"}]}"; }, ""};
  const Case cases[] = {
      {"a control character two bytes before a string's end",
       [&] { return head + a() + "\x01x\"}]}"; },
       at + std::to_string(head.size() + kSize + 1) + value +
           "invalid string: control character U+0001 (SOH) must be escaped to \\u0001\n\n"},
      {"a malformed number",
       [] { return R"({"regions":[{"name":"r","x":)" + std::string(kSize, '1') + ".x}]}"; },
       at + std::to_string(28 + kSize + 2) + value +
           "invalid number; expected digit after '.'\n\n"},
      {"a secret of escaped backslashes cut short",
       [] { return R"({"regions":[{"name":"r","password":")" + std::string(kSize, '\\'); },
       at + std::to_string(36 + kSize + 1) + value + "invalid string: missing closing quote\n\n"},
      {"a string cut ten bytes after an escaped slash",
       [&] { return head + a() + "\\/" + std::string(10, 'b'); },
       at + std::to_string(head.size() + kSize + 13) + value +
           "invalid string: missing closing quote\n\n"},
      {"a long string where a comma belongs",
       [&] { return R"({"regions":[{"name":"r"} ")" + a() + "\"]}"; },
       at + std::to_string(26 + kSize + 1) +
           ": syntax error while parsing array - unexpected string literal; expected ']'\n\n"},
  };
  const auto run = [](const Case& c) {
    support::FakeServer api;
    api.On("GET", "/v1/regions").Handle([&](const support::RecordedRequest&) {
      return support::Answer{.body = c.body()};
    });
    e2e::ApiHome home(api);
    return home.Run({"regions", "--json"});
  };
  // Its 16 MiB of output are not kept: this process holds as little as it can at each start.
  const long sound_peak = [&] {
    const auto r = run(sound);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return r.peak_kib;
  }();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = run(c);
    EXPECT_EQ(r.out, c.want);
    EXPECT_EQ(r.exit_code, 1);
    RecordProperty(
        c.name, std::to_string(r.peak_kib) + " KiB, sound " + std::to_string(sound_peak) + " KiB");
    // AddressSanitizer keeps freed blocks back, so there the peak says nothing of what is held.
    if (!support::kAddressSanitizer) {
      EXPECT_LE(r.peak_kib, sound_peak);
    }
  }
}

// The status line's phrase is the server's: shown as it came, bounded, its control characters
// written out; without one the code stands alone. The text is the same in every locale, as the
// other texts of the API's answers are.
TEST(Refusals, ASuccessWithoutARecordShowsTheServersPhraseAsData) {
  // "x" and fifty "é" of two bytes each: the 64th byte is the first half of one.
  std::string long_phrase = "x";
  for (int i = 0; i < 50; ++i) long_phrase += "\xC3\xA9";
  struct Case {
    std::string reason;
    std::string locale;
    std::string want;
  };
  const Case cases[] = {
      {"Made", "en_US", NoRecordWrite("201 Made")},
      {" ", "en_US", NoRecordWrite("201")},
      {"Created \x1b]0;owned\x07\xc2\x9b", "en_US",
       NoRecordWrite("201 Created \\x1b]0;owned\\a\\u009b")},
      {long_phrase, "en_US", NoRecordWrite("201 " + long_phrase.substr(0, 63) + "...")},
      {"", "de_DE",
       "FEHLGESCHLAGEN" + NoRecordWrite("201 Created").substr(std::string("FAILED").size())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.reason) + " " + c.locale);
    support::FakeServer api;
    api.On("POST", "/v1/keys").Reply({.status = 201, .reason = c.reason});
    const auto r = e2e::ApiHome(api, c.locale).Run({"key-create", "k", "ssh-rsa AAAA", "--json"});
    EXPECT_EQ(r.out, c.want);
    EXPECT_EQ(r.exit_code, 1);
  }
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

// A number that a field cannot take is quoted as the answer wrote it, so that the user finds it;
// of a long one, the report keeps the start and end alone.
TEST(Refusals, ARefusedNumberIsQuotedAsWritten) {
  const std::string refused = "FAILED\njson: cannot decode \"length\": ";
  const std::string integer = refused + "expected an integer, got the number ";
  std::string digits;
  for (int i = 0; i < 100'000; ++i) digits += "1234567890"[i % 10];
  struct Case {
    std::string number;
    std::string want;
  };
  const Case cases[] = {
      {"4096.0", integer + "4096.0\n\n"},
      {"1e2", integer + "1e2\n\n"},
      {"2.50E+3", integer + "2.50E+3\n\n"},
      {"-0.0", integer + "-0.0\n\n"},
      {digits, refused + "the number 1234567890123456...5678901234567890 is out of range for a "
                         "32-bit integer\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number.substr(0, 16));
    support::FakeServer api;
    api.On("GET", "/v1/keys/k1").Reply(200, R"({"id":"k1","length":)" + c.number + "}");
    const auto r = e2e::ApiHome(api).Run({"key", "k1", "--json"});
    EXPECT_EQ(r.out, c.want);
    EXPECT_EQ(r.exit_code, 1);
  }
}

}  // namespace
