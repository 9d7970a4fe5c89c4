// Where the built binary sends the user's credentials: over TLS, or over plain HTTP to this
// computer only; into an API host that the region name cannot turn into another; and to URLs
// whose scheme may be written in any letter case.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "e2e/api_home.h"
#include "support/fake_server.h"
#include "support/iam_client_secret.h"
#include "support/run.h"

namespace {

using support::FakeServer;

// A logged-in host whose every request would go through `proxy`, a loopback server that answers
// nothing: a request that left for another host would be seen there, and reach no one else.
class ProxiedHome : public support::TempHome {
 public:
  explicit ProxiedHome(const FakeServer& proxy, const std::string& region = "us-south") {
    env["NIMBREL_CLI"] = "nimbrel";
    env["NIMBREL_CONFIG_HOME"] = support::ProgramPath(path() / "cfg");
    for (const char* name : {"HTTP_PROXY", "HTTPS_PROXY"}) env[name] = proxy.URL();
    support::WriteFile(path() / "cfg" / "config.json", e2e::ExpiredHostFile(region));
  }
};

const std::vector<std::string> kLookup = {"key-create", "k", "ssh-rsa AAAA",
                                          "--resource-group-name", "dev"};

TEST(Credentials, GoOverPlainHTTPOnlyToThisComputer) {
  FakeServer proxy({.fail_on_unexpected = false});
  FakeServer api;  // refuses the stored token, so that the run refreshes it
  api.On("GET", "/v1/keys").Reply(401);
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    std::vector<std::string> args;
    std::string want;  // the failure after "FAILED\n"
    bool refreshes = false;
  };
  const std::string refused = "Refused to send credentials to ";
  const std::string advice = " over plain HTTP: use an https:// address";
  const Case cases[] = {
      {"VPC API",
       {{"NIMBREL_VX_NG_API_ENDPOINT", "http://api.example.test"}},
       {"keys"},
       refused + "http://api.example.test" + advice},
      {"VPC API, a port and the scheme in capitals",
       {{"NIMBREL_VX_NG_API_ENDPOINT", "HTTP://api.example.test:8080"}},
       {"keys"},
       refused + "http://api.example.test:8080" + advice},
      {"resource manager",
       {{"RESOURCE_MANAGER_ENDPOINT", "http://rm.example.test"}},
       kLookup,
       refused + "http://rm.example.test" + advice},
      {"IAM",
       {{"NIMBREL_VX_NG_API_ENDPOINT", api.URL()}, {"IAM_ENDPOINT", "http://iam.example.test"}},
       {"keys"},
       "\nAuthentication failed. Unable to refresh auth token: " + refused +
           "http://iam.example.test" + advice + ". Try again later.\n",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.refreshes && !support::kBinaryHasIAMClientSecret) continue;  // refreshes nothing
    ProxiedHome home(proxy);
    for (const auto& [name, value] : c.env) home.env[name] = value;
    const auto r = home.Run(c.args);
    const std::size_t failed = r.out.find("FAILED\n");
    ASSERT_NE(failed, std::string::npos) << r.out;
    EXPECT_EQ(r.out.substr(failed), "FAILED\n" + c.want + "\n\n");
    EXPECT_EQ(r.exit_code, 1);
  }
  EXPECT_TRUE(proxy.Requests().empty());
}

// The region's name becomes a label of the API's host name: anything else is refused before a
// request is made, so that it can name neither another host nor a port or a path. The refusal
// shows the name with its controls written out, a line feed too. When the endpoint variable names
// the host, the region is not part of it, and any name will do.
TEST(Credentials, TheRegionNameIsAHostLabel) {
  FakeServer proxy({.fail_on_unexpected = false});
  FakeServer api;
  api.On("GET", "/v1/keys").Reply(200, R"({"keys":[]})");
  struct Case {
    std::string json;   // as the host file writes it
    std::string shown;  // as the refusal shows it
  };
  std::vector<Case> cases;
  for (const char* region : {"127.0.0.1:9/x", "a@b", "#", "eu de", "eu.de", "US_South", "a.b"}) {
    cases.push_back({region, region});
  }
  for (const e2e::Control& control : e2e::kControls) {
    cases.push_back({std::string("eu") + control.json + "FAILED",
                     std::string("eu") + control.shown + "FAILED"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    ProxiedHome home(proxy, c.json);
    home.env.erase("NIMBREL_VX_NG_API_ENDPOINT");
    const auto r = home.Run({"keys"});
    EXPECT_EQ(r.out, "FAILED\nThe targeted region \"" + c.shown +
                         "\" is not a region name: a region name holds only letters, digits and "
                         "hyphens.\n\n");
    EXPECT_EQ(r.exit_code, 1);

    e2e::ApiHome named(api, "en_US", c.json);
    const auto listed = named.Run({"keys", "--json"});
    EXPECT_EQ(listed.out, "[]");
    EXPECT_EQ(listed.exit_code, 0) << listed.err;
  }
  EXPECT_TRUE(proxy.Requests().empty());
  EXPECT_EQ(api.Requests().size(), cases.size());
}

// "HTTP://host" is a URL, not a path: as an endpoint, and as a next page of the resource
// manager, which is followed as a page of the same server.
TEST(Credentials, ASchemeInCapitalsIsAURL) {
  FakeServer proxy({.fail_on_unexpected = false});
  FakeServer api, rm;
  api.On("GET", "/v1/keys").Reply(200, R"({"keys":[]})");
  api.On("POST", "/v1/keys").Reply(201, R"({"id":"k1","name":"k","type":"rsa"})");
  const std::string upper = "HTTP://" + rm.URL().substr(std::string_view("http://").size());
  rm.On("GET", "/v1/resource_groups").Handle([&](const support::RecordedRequest& r) {
    if (r.query().find("start=2") != std::string::npos) {
      return support::Answer{.body = R"({"next_url":"","resources":[{"id":"g7","name":"dev"}]})"};
    }
    return support::Answer{.body = R"({"next_url":")" + upper +
                                   R"(/v1/resource_groups?start=2","resources":[]})"};
  });
  ProxiedHome home(proxy);
  home.env["NIMBREL_VX_NG_API_ENDPOINT"] =
      "HTTP://" + api.URL().substr(std::string_view("http://").size());
  home.env["RESOURCE_MANAGER_ENDPOINT"] = upper;

  const auto listed = home.Run({"keys"});
  EXPECT_EQ(listed.exit_code, 0) << listed.out << listed.err;
  const auto created = home.Run(kLookup);
  EXPECT_EQ(created.exit_code, 0) << created.out << created.err;
  const auto pages = rm.Requests();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1].target, "/v1/resource_groups?start=2");
  EXPECT_EQ(pages[1].Header("Authorization"), "Bearer OLDTOKEN");
  EXPECT_NE(api.Requests().back().body.find(R"("resource_group":{"id":"g7"})"), std::string::npos);
  EXPECT_TRUE(proxy.Requests().empty());
}

}  // namespace
