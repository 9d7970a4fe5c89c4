// What a run's trace hides: the secrets of every exchange, wherever in a head or a body they
// stand, and at no cost per secret in time or memory.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/api_home.h"
#include "support/run.h"

namespace {

namespace fs = std::filesystem;

constexpr char kHidden[] = "[PRIVATE DATA HIDDEN]";

// Tokens in an answer that a pretty printer wrote, blanks or a line break before the colon,
// values holding commas and escaped quotes, and cookies both ways, never reach the trace.
TEST(TraceHiding, SecretsInPrettyPrintedAnswersAndCookiesAreHidden) {
  support::FakeServer api;
  api.On("GET", "/v1/regions")
      .Reply(200,
             "{\n  \"regions\" : [ {\"name\" : \"region-a\", \"status\" : \"available\"} ],\n"
             "  \"access_token\" : \"secret-access\",\n  \"refresh_token\"\n    : "
             "\"ab,secret-refresh\",\n  \"password\": \"p\\\"s,secret-password\"\n}",
             {{"Set-Cookie", "session=secret-cookie; HttpOnly"}});
  e2e::ApiHome home(api);
  home.env["NIMBREL_TRACE"] = "true";
  auto r = home.Run({"regions"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("region-a"), std::string::npos);
  for (const char* secret :
       {"secret-access", "secret-refresh", "secret-password", "secret-cookie"}) {
    EXPECT_EQ(r.err.find(secret), std::string::npos) << secret << " in\n" << r.err;
  }
  for (const std::string& hidden :
       {std::string("Set-Cookie: ") + kHidden, std::string("\"access_token\":\"") + kHidden,
        std::string("\"refresh_token\":\"") + kHidden,
        std::string("\"password\":\"") + kHidden + "\"\n}"}) {
    EXPECT_NE(r.err.find(hidden), std::string::npos) << hidden << " not in\n" << r.err;
  }
}

// A secret is hidden whole wherever the trace would show it: in a member's value that holds
// what reads as form parameters, and in the lines the program writes of its own, such as the
// failure it reports, while standard output keeps the server's words.
TEST(TraceHiding, NoLineOfTheTraceShowsASecret) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    std::vector<std::string> secrets;  // none of which the trace shows
    std::string out;                   // on standard output
    std::vector<std::string> traced;
    platform::http::Header header = {};  // of the answer
  };
  const Case cases[] = {
      {"a member's value holding parameters",
       200,
       R"({"regions":[],"password":"hunter2&passcode=x","refresh_token":"r&token=s"})",
       {"hunter2"},
       "Listing regions under account ACME",
       {std::string(R"("password":")") + kHidden + R"(","refresh_token":")" + kHidden + "\"}"}},
      {"the failure of an answer that quotes a secret",
       500,
       R"({"errors":[{"code":"bad","message":"bad token=S3cr3tQz&"}]})",
       {"S3cr3tQz"},
       "bad token=S3cr3tQz&",
       {std::string("token=") + kHidden + "&",
        std::string("Failing with error:  bad token=") + kHidden + "&\n"}},
      {"quoted values in a plain answer",
       500,
       "error: password=\"QV1\" token=\"QV2\"",
       {"QV"},
       "FAILED",
       {std::string("\nerror: password=") + kHidden + " token=" + kHidden + "\n"}},
      {"an answer's head with a lone quote before its secrets",
       200,
       R"({"regions":[]})",
       {"SECRET"},
       "Listing regions under account ACME",
       {"X-Note: \"a\r\n", std::string("Set-Cookie: ") + kHidden + "\n",
        std::string("X-Auth-Refresh-Token: ") + kHidden + "\n"},
       {{"X-Note", "\"a"},
        {"Set-Cookie", "sess=SECRETCOOKIE"},
        {"X-Auth-Refresh-Token", "SECRETREFRESH"},
        {"X-Other", "token\": \"v\""}}},
      {"member values left open in a head, before header lines with secrets",
       200,
       R"({"regions":[]})",
       {"SEC"},
       "Listing regions under account ACME",
       {std::string("X-Debug: {\"access_token\":\"") + kHidden + "\r\n",
        std::string("Set-Cookie: ") + kHidden + "\n",
        std::string("X-Debug: {\"token\":\"") + kHidden + "\r\n",
        std::string("X-Auth-Refresh-Token: ") + kHidden + "\n"},
       {{"X-Debug", "{\"access_token\": \"cut"},
        {"Set-Cookie", "sid=\"SEC1\"; Path=/"},
        {"X-Debug", "{\"token\":\""},
        {"X-Auth-Refresh-Token", "ab\"SEC2"}}},
      {"a parameter's value that runs into a member's key",
       500,
       R"(password=x\ "token":"SEC3")",
       {"SEC3"},
       "FAILED",
       {std::string("\npassword=") + kHidden + "\":\"" + kHidden + "\"\n"},
       {{"Content-Type", "text/plain"}}},
      {"keys wherever a quote stands, and quoted values that open with a blank or hold a brace",
       500,
       R"(["token":"KS1"] {"a":"token":"KS2"} {)"
       "\xc2\xa0"
       R"("token":"KS3"} )"
       R"({"a":true"password":"KS4"} (("apikey":"KS5")))"
       "\npassword=\" KS6\"\npassword=ab{\"KS7",
       {"KS"},
       "FAILED",
       {std::string("[\"token\":\"") + kHidden + "\"]",
        std::string("{\"a\":\"token\":\"") + kHidden, std::string("\xc2\xa0\"token\":\"") + kHidden,
        std::string("true\"password\":\"") + kHidden, std::string("((\"apikey\":\"") + kHidden,
        std::string("\npassword=") + kHidden + "\n"},
       {{"Content-Type", "text/plain"}}},
      {"keys that only a reading with their escapes finds",
       500,
       R"({"token\"x":"KE1","n":1} {"token\"x\\\\":"KE2"})",
       {"KE"},
       "FAILED",
       {std::string(R"({"token\"x":")") + kHidden + R"(","n":1})",
        std::string(R"({"token\"x\\\\":")") + kHidden + "\"}"},
       {{"Content-Type", "text/plain"}}},
      {"quoted values that end only at a quote that can close them",
       500,
       "password=\"a\"SQ1\npassword=\"\"SQ2\npassword=\"PQ4\\\\\"SQ3\npassword=\"a&SQ4\"&user=bob",
       {"SQ"},
       "FAILED",
       {std::string("\npassword=") + kHidden + "\npassword=" + kHidden + "\npassword=" + kHidden +
        "\npassword=" + kHidden + "&user=bob\n"},
       {{"Content-Type", "text/plain"}}},
      // Heads whose names hold blanks or controls are refused, and so never dumped.
      {"an answer's head with blanks or a tab before a colon",
       500,
       R"({"regions":[]})",
       {"SEC"},
       "its header is malformed",
       {},
       {{"Set-Cookie  ", " SEC1"},
        {"Authorization  ", "SEC2"},
        {"X-Auth-Refresh-Token ", "SEC3"},
        {"Set-Cookie\t", "SEC4"}}},
      {"an answer's head with hidden names in other letter cases, a form feed or a vertical tab "
       "before their colons",
       500,
       R"({"regions":[]})",
       {"LC1", "LC2", "LC3", "LC4", "LC5", "FF1", "VT1"},
       "its header is malformed",
       {},
       {{"set-cookie  ", "sid=LC1"},
        {"SET-COOKIE ", "LC2"},
        {"cookie ", "LC3"},
        {"x-auth-token ", "LC4"},
        {"authorization\t", "LC5"},
        {"Set-Cookie\f", "FF1"},
        {"Set-Cookie\v", "VT1"}}},
      // The server writes each value as it stands, so a line end in a value folds it.
      {"an answer's head with folded secret headers",
       200,
       R"({"regions":[]})",
       {"FD1", "FD2", "FD3", "FD4", "FD5", "FD6", "Expires", "10: 18"},
       "Listing regions under account ACME",
       {std::string("Set-Cookie: ") + kHidden + "\n",
        std::string("X-Auth-Token: ") + kHidden + "\n",
        std::string("Authorization: ") + kHidden + "\n"},
       {{"Set-Cookie", "a=FD1\r\n session=FD2; Expires=Wed, 09 Jun 2027 10:18:14 GMT"},
        {"X-Auth-Token", "FD3\r\n FD4"},
        {"authorization", "Bearer\r\n\tFD5:FD6"}}},
      {"an answer's head with folded ordinary headers",
       200,
       R"({"regions":[]})",
       {},
       "Listing regions under account ACME",
       {"X-Note: first second-part\r\n", "X-Tab: a b: c\r\n"},
       {{"X-Note", "first\r\n second-part"}, {"X-Tab", "a\r\n\tb: c"}}},
      {"an answer's body that echoes a request's headers in lower case",
       500,
       "host: 127.0.0.1\nauthorization: Bearer LB1\ncookie: sid=LB2\n",
       {"LB1", "LB2"},
       "FAILED",
       {std::string("\nauthorization: ") + kHidden + "\ncookie: " + kHidden + "\n"},
       {{"Content-Type", "text/plain"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::FakeServer api;
    api.On("GET", "/v1/regions").Reply(c.status, c.body, c.header);
    e2e::ApiHome home(api);
    const fs::path log = home.path() / "trace.log";
    for (const bool to_file : {true, false}) {
      SCOPED_TRACE(to_file ? "traced to a file" : "traced to standard error");
      home.env["NIMBREL_TRACE"] = to_file ? log.string() : "true";
      const auto r = home.Run({"regions"});
      EXPECT_EQ(r.exit_code, c.status == 200 ? 0 : 1) << r.err;
      EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
      const std::string trace = to_file ? support::ReadFile(log) : r.err;
      for (const std::string& secret : c.secrets) {
        EXPECT_EQ(trace.find(secret), std::string::npos) << secret << " in\n" << trace;
      }
      for (const std::string& hidden : c.traced) {
        EXPECT_NE(trace.find(hidden), std::string::npos) << hidden << " not in\n" << trace;
      }
      // The whole trace, heads and bodies alike: no CR LF in it has a blank or a tab after it,
      // so no line of a traced head starts with one, which a reader would take for the rest of
      // the header above it.
      for (const std::string_view fold : {"\r\n ", "\r\n\t"}) {
        EXPECT_EQ(trace.find(fold), std::string::npos) << "a folded line in\n" << trace;
      }
    }
  }
}

// An answer of values that each open the next one and none ends: each kind of value is read once
// from where the last one stopped, not again from every value, which would take hours. The bound
// only guards against that.
TEST(TraceHiding, AnAnswerOfValuesThatNeverEndIsReadOnce) {
  for (const std::string_view value : {"token=", "password=\""}) {
    SCOPED_TRACE(value);
    std::string body;
    while (body.size() < (std::size_t{8} << 20)) body += value;
    support::FakeServer api;
    api.On("GET", "/v1/regions").Reply(500, body, {{"Content-Type", "text/plain"}});
    body = std::string();
    e2e::ApiHome home(api);
    home.env["NIMBREL_TRACE"] = (home.path() / "trace.log").string();
    const auto r = support::RunLimited(home, {"regions"});
    EXPECT_EQ(r.exit_code, 1) << r.err;
    const std::string trace = support::ReadFile(home.path() / "trace.log");
    const std::string hidden =
        "\r\n\r\n" + std::string(value.substr(0, value.find('=') + 1)) + kHidden + "\n";
    EXPECT_NE(trace.find(hidden), std::string::npos) << trace.substr(0, 2000);
  }
}

// Hiding the secrets of a large answer holds nothing per match and no copy of the answer: an
// answer that is all secrets, traced to a file, costs the run about what an untraced run costs.
TEST(TraceHiding, HidingTheSecretsOfALargeAnswerCostsNoMemoryPerSecret) {
  constexpr std::string_view kSecret = "token=&";
  constexpr std::size_t kCount = (std::size_t{32} << 20) / kSecret.size();
  std::string body;
  body.reserve(kCount * kSecret.size());
  for (std::size_t i = 0; i < kCount; ++i) body += kSecret;
  support::FakeServer api;
  api.On("GET", "/v1/regions").Reply(200, body);
  body = std::string();
  e2e::ApiHome home(api);
  const auto untraced = home.Run({"regions"});
  home.env["NIMBREL_TRACE"] = (home.path() / "trace.log").string();
  const auto traced = home.Run({"regions"});
  EXPECT_EQ(traced.exit_code, untraced.exit_code);
  EXPECT_EQ(traced.out, untraced.out);

  const std::string trace = support::ReadFile(home.path() / "trace.log");
  const std::string hidden = std::string("token=") + kHidden + "&";
  std::size_t found = 0;
  for (std::size_t at = trace.find(hidden); at != std::string::npos;
       at = trace.find(hidden, at + hidden.size())) {
    ++found;
  }
  EXPECT_EQ(found, kCount);
  EXPECT_EQ(trace.find(kSecret), std::string::npos);

  const long body_kib = static_cast<long>(kCount * kSecret.size()) >> 10;
  RecordProperty("untraced_peak_kib", std::to_string(untraced.peak_kib));
  RecordProperty("traced_peak_kib", std::to_string(traced.peak_kib));
  // The answer is hidden and written a piece at a time: beyond the untraced run, less than one
  // more copy of it, though its hidden form is four times as long. AddressSanitizer keeps freed
  // blocks back for a while, so there the peak says nothing of what the program holds.
  if (!support::kAddressSanitizer) {
    EXPECT_LE(traced.peak_kib, untraced.peak_kib + body_kib);
  }
}

}  // namespace
