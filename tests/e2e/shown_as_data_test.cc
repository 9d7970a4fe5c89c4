// What a server, the host's file or the token holds reaches the terminal as data: no control
// character or bidirectional mark of theirs can drive the terminal or make one name read as
// another, while what the user typed is shown as typed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/api_home.h"
#include "e2e/windows_program.h"
#include "platform/json/parse.h"
#include "platform/json/value.h"
#include "support/fake_server.h"
#include "support/iam_client_secret.h"
#include "support/run.h"

namespace {

using e2e::kAsUser;

// A key whose name holds a right-to-left override (shown raw, "\u202egnp.exe" reads "exe.png"),
// DEL, the C1 control sequence introducer and an isolate, written as JSON escapes.
constexpr char kHostileKey[] =
    R"({"id":"k1","name":"\u202egnp.exe","type":"r\u007fsa\u009b2J","fingerprint":"f\u2066p\u2069"})";

TEST(ShownAsData, TablesDetailsAndFailuresWriteOutControlsAndBidirectionalMarks) {
  support::FakeServer api;
  api.On("GET", "/v1/keys").Reply(200, std::string(R"({"keys":[)") + kHostileKey + "]}");
  api.On("GET", "/v1/keys/k1").Reply(200, kHostileKey);
  api.On("GET", "/v1/keys/k2")
      .Reply(404,
             R"({"errors":[{"message":"no key \u061cnamed \u200ek2\u200f\u001b]0;t\u0007"}]})");
  e2e::ApiHome home(api);
  struct Case {
    std::vector<std::string> args;
    std::string want_out;
    int want_exit;
  };
  const Case cases[] = {
      {{"keys"},
       std::string("Listing keys") + kAsUser +
           "ID   Name            Type              Length   FingerPrint   Created            "
           "Resource Group   \n"
           "k1   \\u202egnp.exe   r\\x7fsa\\u009b2J   0        -             a long while ago   -  "
           " "
           "\n",
       0},
      {{"key", "k1"},
       std::string("Getting key k1") + kAsUser +
           "                    \n"
           "ID               k1   \n"
           "Name             \\u202egnp.exe   \n"
           "Type             r\\x7fsa\\u009b2J   \n"
           "Length           0   \n"
           "FingerPrint      f\\u2066p\\u2069   \n"
           "Key                 \n"
           "Created          a long while ago   \n"
           "Resource Group   -   \n",
       0},
      {{"key", "k2"},
       std::string("Getting key k2") + kAsUser +
           "FAILED\nno key \\u061cnamed \\u200ek2\\u200f\\x1b]0;t\\a\n\n\n",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const auto r = home.Run(c.args);
    EXPECT_EQ(r.out, c.want_out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_code, c.want_exit);
  }
}

// JSON writes DEL and the C1 controls as escapes, which every reader takes for the same value;
// every other text stays as it was, bidirectional marks included, since JSON is read by programs.
TEST(ShownAsData, JSONWritesDELAndTheC1ControlsAsEscapes) {
  support::FakeServer api;
  api.On("GET", "/v1/keys/k1").Reply(200, kHostileKey);
  e2e::ApiHome home(api);
  const auto r = home.Run({"key", "k1", "--json"});
  EXPECT_EQ(r.out,
            "{\n"
            "    \"created_at\": \"0001-01-01T00:00:00.000Z\",\n"
            "    \"fingerprint\": \"f\xe2\x81\xa6p\xe2\x81\xa9\",\n"
            "    \"id\": \"k1\",\n"
            "    \"name\": \"\xe2\x80\xaegnp.exe\",\n"
            "    \"type\": \"r\\u007fsa\\u009b2J\"\n"
            "}");
  EXPECT_EQ(r.exit_code, 0);
  const platform::Result<platform::json::Value> shown = platform::json::Parse(r.out);
  ASSERT_TRUE(shown) << shown.error().message;
  EXPECT_EQ(*shown->Find("type")->get_if<std::string>(),
            "r\x7fsa\xc2\x9b"
            "2J");
}

// The account's and the targeted group's names come from the host's file, the e-mail from the
// token: all are written out in the progress line. The name the user typed stays as typed.
TEST(ShownAsData, TheProgressLineWritesOutWhatTheUserDidNotType) {
  support::FakeServer api;
  api.On("POST", "/v1/keys").Reply(201, R"({"id":"k9","name":"n"})");
  e2e::ApiHome home(api);
  // Claims {"email":"u\u009b31m\u202e@example.com"}.
  const std::string token =
      "Bearer e30.eyJlbWFpbCI6InVcdTAwOWIzMW1cdTIwMmVAZXhhbXBsZS5jb20ifQ.c2ln";
  support::WriteFile(home.path() / "cfg" / "config.json",
                     R"({"IAMToken":")" + token +
                         R"(","CloudType":"public","Region":"region-a","Locale":"en_US",)"
                         R"("Account":{"GUID":"a1","Name":"AC\u001b[2JME\u2067"},)"
                         R"("ResourceGroup":{"GUID":"rg-1","Name":"De\u202efault\u007f"}})");
  const auto r = home.Run({"key-create", "my\xe2\x80\xaekey", "ssh-rsa AAAA"});
  EXPECT_TRUE(
      r.out.starts_with("Creating key my\xe2\x80\xaekey in resource group "
                        "De\\u202efault\\x7f under account AC\\x1b[2JME\\u2067 as user "
                        "u\\u009b31m\\u202e@example.com...\n"))
      << r.out;
  EXPECT_EQ(r.exit_code, 0) << r.out;
}

// Of the account's and the resource group's names from the host's file, a line feed is written
// out as well as every other control: shown raw, it would start a line that reads as the
// program's own.
TEST(ShownAsData, TheProgressLineWritesOutEveryControlOfTheAccountsAndTheGroupsNames) {
  support::FakeServer api;
  api.On("GET", "/v1/keys").Reply(200, R"({"keys":[]})");
  api.On("POST", "/v1/keys").Reply(201, R"({"id":"k9","name":"k"})");
  for (const e2e::Control& control : e2e::kControls) {
    SCOPED_TRACE(control.json);
    e2e::ApiHome home(api);
    support::WriteFile(home.path() / "cfg" / "config.json",
                       std::string(R"({"IAMToken":")") + e2e::kToken +
                           R"(","CloudType":"public","Region":"region-a","Locale":"en_US",)"
                           R"("Account":{"GUID":"a1","Name":"AC)" +
                           control.json + R"(ME"},"ResourceGroup":{"GUID":"rg-1","Name":"De)" +
                           control.json + R"(fault"}})");
    const std::string who =
        std::string("under account AC") + control.shown + "ME as user user@example.com...\n";
    const auto list = home.Run({"keys"});
    EXPECT_EQ(list.out,
              "Listing keys " + who +
                  "ID   Name   Type   Length   FingerPrint   Created   Resource Group   \n");
    EXPECT_EQ(list.err, "");
    EXPECT_EQ(list.exit_code, 0);
    const auto create = home.Run({"key-create", "k", "ssh-rsa AAAA"});
    EXPECT_TRUE(create.out.starts_with(std::string("Creating key k in resource group De") +
                                       control.shown + "fault " + who))
        << create.out;
    EXPECT_EQ(create.exit_code, 0);
  }
}

// The resource manager's and the token service's texts reach the failure report as data too.
TEST(ShownAsData, TheResourceManagersAndTheTokenServicesTextsAreWrittenOut) {
  if (!support::kBinaryHasIAMClientSecret) GTEST_SKIP() << "the binary cannot refresh";
  support::FakeServer api, rm, iam;
  api.On("GET", "/v1/keys").Reply(401, "");
  rm.On("GET", "/v1/resource_groups").Reply(500, R"({"message":"group \u202eputd\u009b"})");
  iam.On("POST", "/identity/token")
      .Reply(400, R"({"errorCode":"BXNIM0400E","errorMessage":"no \u2068token\u2069\u001b[8m"})");
  e2e::ApiHome home(api);
  home.env["RESOURCE_MANAGER_ENDPOINT"] = rm.URL();
  home.env["IAM_ENDPOINT"] = iam.URL();
  support::WriteFile(home.path() / "cfg" / "config.json",
                     std::string(R"({"IAMToken":")") + e2e::kToken +
                         R"(","IAMRefreshToken":"r","CloudType":"public","Region":"region-a",)"
                         R"("Locale":"en_US","Account":{"GUID":"a1","Name":"ACME"}})");
  const auto group = home.Run({"key-create", "k", "ssh-rsa AAAA", "--resource-group-name", "dev"});
  EXPECT_EQ(group.out,
            "FAILED\nError response from server. Status code: 500; description: 500 group "
            "\\u202eputd\\u009b.\n\n");
  EXPECT_EQ(group.exit_code, 1);
  const auto refresh = home.Run({"keys"});
  EXPECT_EQ(refresh.out,
            std::string("Listing keys") + kAsUser +
                "FAILED\n\nAuthentication failed. Unable to refresh auth token: Remote "
                "server error. Status code: 400, error code: BXNIM0400E, message: no "
                "\\u2068token\\u2069\\x1b[8m. Try again later.\n\n\n");
  EXPECT_EQ(refresh.exit_code, 1);
}

// A trace on standard error writes out what the server sent that could drive the terminal, and
// keeps the lines, tabs and the colour of its own labels; a trace file keeps every byte.
TEST(ShownAsData, ATraceOnStandardErrorWritesOutTheServersControlsAFileKeepsThem) {
  support::FakeServer api;
  // An OSC title sequence in a header; a screen clear, the C1 introducer both as a raw byte and
  // as UTF-8, an invalid byte, a tab and a line break in the body.
  const std::string body = "down \x1b[2J\x9b\xc2\x9b\xff\tnow\r\nthen";
  api.On("GET", "/v1/keys").Reply(503, body, {{"X-Note", "\x1b]0;owned\x07"}});
  e2e::ApiHome home(api);
  home.env["NIMBREL_COLOR"] = "true";
  home.env["NIMBREL_TRACE"] = "true";
  const auto traced = home.Run({"keys"});
  EXPECT_EQ(traced.exit_code, 1);
  EXPECT_NE(traced.err.find("\n\x1b[1mREQUEST:\x1b[0m ["), std::string::npos) << traced.err;
  EXPECT_NE(traced.err.find("\r\nX-Note: \\x1b]0;owned\\a\r\n"), std::string::npos) << traced.err;
  EXPECT_NE(traced.err.find("\r\n\r\ndown \\x1b[2J\\x9b\\u009b\\xff\tnow\r\nthen\n"),
            std::string::npos)
      << traced.err;
  for (const char* raw : {"\x07", "\x1b]", "\x1b[2J", "\x9b", "\xff"}) {
    EXPECT_EQ(traced.err.find(raw), std::string::npos) << testing::PrintToString(raw);
  }

  const std::filesystem::path file = home.path() / "trace.log";
  home.env["NIMBREL_TRACE"] = file.string();
  const auto logged = home.Run({"keys"});
  EXPECT_EQ(logged.err.find("REQUEST:"), std::string::npos) << logged.err;
  const std::string log = support::ReadFile(file);
  EXPECT_NE(log.find("\r\nX-Note: \x1b]0;owned\x07\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\r\n\r\n" + body + "\n"), std::string::npos) << log;

  // A terminal named as the trace file is shown what standard error is shown: a POSIX terminal,
  // which a Windows program cannot tell from a file.
  if (e2e::WindowsProgram()) return;
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  home.env["NIMBREL_TRACE"] = ::ptsname(terminal);
  // Held open here too, so that what the run wrote stays readable after it ends.
  const int held = ::open(home.env["NIMBREL_TRACE"].c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(held, 0);
  const auto shown = home.Run({"keys"});
  EXPECT_EQ(shown.exit_code, 1);
  ASSERT_EQ(::fcntl(terminal, F_SETFL, O_NONBLOCK), 0);
  std::string screen;
  char chunk[4096];
  for (ssize_t n; (n = ::read(terminal, chunk, sizeof chunk)) > 0;) screen.append(chunk, n);
  ::close(held);
  ::close(terminal);
  EXPECT_NE(screen.find("down \\x1b[2J\\x9b\\u009b\\xff"), std::string::npos) << screen;
  for (const char* raw : {"\x07", "\x1b]", "\x1b[2J", "\x9b", "\xff"}) {
    EXPECT_EQ(screen.find(raw), std::string::npos) << testing::PrintToString(raw);
  }
}

}  // namespace
