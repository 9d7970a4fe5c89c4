// The platform REST client against the loopback fake server: the token and its one refresh, the
// error answers, the failures before an answer, the URL rules and the paginated walk.
#include "plugin/api/clients/clients.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plugin/api/http/http.h"
#include "plugin/api/resource_groups.h"
#include "plugin/i18n/scoped_locale.h"
#include "sdk/cirrane/configuration/core_config/repository.h"
#include "sdk/cirrane/terminal/color.h"
#include "sdk/i18n/i18n.h"
#include "support/certificate_cases.h"
#include "support/fake_server.h"
#include "support/run.h"
#include "support/scoped_env.h"

namespace plugin::api::clients {
namespace {

namespace core_config = sdk::cirrane::configuration::core_config;
using platform::ErrorKind;
using support::FakeServer;

// Closes the message when a server cannot be reached; the case without any endpoint must not show
// it.
constexpr char kTip[] =
    "TIP: If you are behind a firewall and require an HTTP proxy, verify the https_proxy "
    "environment variable is correctly set. Else, check your network connection.";
// Both tokens differ from those in the host file, so requests and the rewritten file show which
// ones were used.
constexpr char kNewTokens[] =
    R"({"access_token":"NEW","refresh_token":"R2","token_type":"Bearer","expires_in":3600})";

// Messages can carry terminal colour codes; without them a case compares the words alone.
std::string Decolorized(const platform::Error& error) {
  return sdk::cirrane::terminal::Decolorize(error.message);
}

// Gives each test two loopback servers, one for the resource manager and one for identity, and a
// host file with the tokens OLD and R1. The environment points the client to the first server, the
// host file to the second. Tests that need a fresh server per row make their own and override the
// variable.
class PlatformClient : public ::testing::Test {
 protected:
  // Members are built before this body runs, so the server's URL and the directory are ready for
  // WriteHost.
  PlatformClient() {
    sdk::i18n::InitAtStart();
    WriteHost(R"("IAMEndpoint":")" + iam.URL() + R"(")");
  }

  // A host file of a logged-in user with `extra` members.
  void WriteHost(const std::string& extra) {
    // Zzz is a member the configuration does not know, written first, so a rewrite of the file
    // shows whether unknown members survive and how keys are ordered.
    host_text = R"({"Zzz":1,"Locale":"en_US","IAMToken":"Bearer OLD","IAMRefreshToken":"R1",)" +
                extra + "}";
    support::WriteFile(host_file(), host_text);
    // Replaces the repository and destroys the one before it, so make a client after this call,
    // not before, if it is to use the new settings.
    config = core_config::NewCoreConfigFromPath((dir.path() / ".cf/config.json").string(),
                                                host_file().string(), nullptr);
  }
  std::filesystem::path host_file() const { return dir.path() / "config.json"; }

  // The resource manager's client as the lookup makes it.
  APIClient Client() {
    // The HTTP client and the default header are made from the same configuration, so settings
    // such as SSLDisabled take effect only in a client made after they are written.
    return NewResourceManagerClient(*config, {.HTTPClient = http::NewHTTPClient(*config),
                                              .DefaultHeader = http::DefaultHeader(*config)});
  }

  // The order of declaration matters: env reads rm.URL(), so rm has to be built first. Variables
  // given as nullopt are absent during the test, which keeps a proxy or timeout of the machine
  // running it from changing the outcome.
  FakeServer rm, iam;
  support::ScopedEnv env{{"RESOURCE_MANAGER_ENDPOINT", rm.URL()},
                         {"NIMBREL_HTTP_TIMEOUT", std::nullopt},
                         {"CIRRANE_HTTP_TIMEOUT", std::nullopt},
                         {"HTTP_PROXY", std::nullopt},
                         {"http_proxy", std::nullopt},
                         {"HTTPS_PROXY", std::nullopt},
                         {"https_proxy", std::nullopt}};
  support::TempDir dir;
  support::ScopedLocale locale;
  // What WriteHost wrote last, so that a test can tell whether the file was changed since.
  std::string host_text;
  std::unique_ptr<core_config::Repository> config;
};

TEST_F(PlatformClient, A401IsRefreshedOutsideTheClientAndSentOnceMore) {
  // Replies are given in the order they are queued, so the first request meets the 401 and its
  // repetition the 200.
  rm.On("GET", "/v1/x").Reply(401, R"({"message":"expired"})").Reply(200, "{}");
  iam.On("POST", "/identity/token").Reply(200, kNewTokens);
  APIClient client = Client();
  const auto got = client.Get("/v1/x");
  ASSERT_TRUE(got) << got.error().message;
  EXPECT_EQ(got->status, 200);

  const auto sent = rm.Requests();
  // The lines below index into the list, so a wrong count has to end the test first.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].Header("Authorization"), "Bearer OLD");
  EXPECT_EQ(sent[1].Header("Authorization"), "Bearer NEW");
  const auto refresh = iam.Requests();
  ASSERT_EQ(refresh.size(), 1u);
  // R1 comes from the host file. The answer carries R2, which has to replace it there, or the next
  // refresh would send the old one.
  EXPECT_EQ(refresh[0].body, "grant_type=refresh_token&refresh_token=R1&response_type=cloud_iam");
  // The token client of every refresh, not the lookup's own: no default header of the client.
  EXPECT_EQ(refresh[0].Count("User-Agent"), 0);
  EXPECT_EQ(refresh[0].Count("Accept-Language"), 0);
  // The raw write: keys in ascending order, unknown ones kept.
  EXPECT_EQ(support::ReadFile(host_file()),
            "{\n  \"IAMEndpoint\": \"" + iam.URL() +
                "\",\n  \"IAMRefreshToken\": \"R2\",\n  \"IAMToken\": \"Bearer NEW\",\n"
                "  \"Locale\": \"en_US\",\n  \"Zzz\": 1\n}");
}

TEST_F(PlatformClient, AFailedRefreshEndsTheRequestWithItsMessage) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    std::string want;
  };
  // Only the first row's code leads to the login hint. Other codes, and bodies that are not JSON,
  // give the general text with the server's own words inside. Those words are inserted as values,
  // so "100%" and "{{.Error}}" come out unchanged.
  const Case cases[] = {
      {"refresh token refused", 400, R"({"errorCode":"CQNIM0407E","errorMessage":"gone"})",
       "\nYour login state has expired. Use 'nimbrel login' to relogin and try again.\n"},
      {"another code, a percent sign kept", 400,
       R"({"errorCode":"XYZ0001E","errorMessage":"100% {{.Error}} bad"})",
       "\nAuthentication failed. Unable to refresh auth token: Remote server error. Status code: "
       "400, error code: XYZ0001E, message: 100% {{.Error}} bad. Try again later.\n"},
      {"no error document", 500, "oops",
       "\nAuthentication failed. Unable to refresh auth token: Error response from server. "
       "Status code: 500; message: oops. Try again later.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets its own servers, as queued replies and recorded requests would otherwise carry
    // over to the next one.
    FakeServer rm_here, iam_here;
    support::ScopedEnv here{{"RESOURCE_MANAGER_ENDPOINT", rm_here.URL()}};
    WriteHost(R"("IAMEndpoint":")" + iam_here.URL() + R"(")");
    rm_here.On("GET", "/v1/x").Reply(401);
    iam_here.On("POST", "/identity/token").Reply(c.status, c.body);
    APIClient client = Client();
    const auto got = client.Get("/v1/x");
    ASSERT_FALSE(got);
    EXPECT_EQ(Decolorized(got.error()), c.want);
    // Without a new token the request is not repeated, and the host file keeps the old tokens byte
    // for byte.
    EXPECT_EQ(rm_here.Requests().size(), 1u);
    EXPECT_EQ(support::ReadFile(host_file()), host_text);
  }
}

TEST_F(PlatformClient, ASecond401IsTheServerErrorAndNoThirdRequest) {
  // This single reply answers both requests, so the one sent with the new token is refused too.
  // The refresh happens once per request, which is what keeps a server that refuses every token
  // from causing an endless loop.
  rm.On("GET", "/v1/x").Reply(401, R"({"message":"still no"})");
  iam.On("POST", "/identity/token").Reply(200, kNewTokens);
  APIClient client = Client();
  const auto got = client.Get("/v1/x");
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().message,
            "Error response from server. Status code: 401; description: 401 still no.");
  EXPECT_EQ(got.error().status, 401);
  EXPECT_EQ(rm.Requests().size(), 2u);
  EXPECT_EQ(iam.Requests().size(), 1u);
}

TEST_F(PlatformClient, ErrorAnswersBecomeTheServerError) {
  struct Case {
    std::string body;
    std::string want_description;
  };
  // A message that is not empty is shown behind the status code. In the other rows the whole body
  // becomes the description, so an empty message gives the JSON text itself and an empty body
  // gives nothing between "description: " and the full stop.
  const Case cases[] = {
      {R"({"message":"M"})", "403 M"},
      {R"({"message":""})", R"({"message":""})"},
      {R"({"error":"x"})", R"({"error":"x"})"},
      {"not json", "not json"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    FakeServer rm_here;
    support::ScopedEnv here{{"RESOURCE_MANAGER_ENDPOINT", rm_here.URL()}};
    rm_here.On("GET", "/v1/x").Reply(403, c.body);
    APIClient client = Client();
    const auto got = client.Get("/v1/x");
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().message, "Error response from server. Status code: 403; description: " +
                                       c.want_description + ".");
  }
}

TEST_F(PlatformClient, FailuresBeforeAnAnswerAreWordedForTheUser) {
  // Nothing accepts connections at this URL, so the request fails before there is a status.
  FakeServer closed({.mode = support::Mode::kClosedPort});
  {
    support::ScopedEnv here{{"RESOURCE_MANAGER_ENDPOINT", closed.URL()}};
    APIClient client = Client();
    const auto got = client.Get("/v1/x?a=1");
    ASSERT_FALSE(got);
    const std::string& text = got.error().message;
    EXPECT_TRUE(text.starts_with("Get " + closed.URL() + "/v1/x?a=1: ")) << text;
    EXPECT_TRUE(text.ends_with(std::string("\n") + kTip)) << text;
    // The reason between the URL and the tip comes from the system and varies, so the test only
    // asks that there is one: the right side is the length of the message without it.
    EXPECT_GT(text.size(), ("Get " + closed.URL() + "/v1/x?a=1: \n" + kTip).size()) << text;
  }

  for (const support::RefusedCertificate& c : support::RefusedCertificates()) {
    SCOPED_TRACE(c.name);
    // Limits what counts as trusted to the case's own setting, so the outcome does not depend on
    // the certificates installed on the machine.
    support::TrustOnly trust(c.trusted);
    FakeServer tls({.mode = support::Mode::kTLS, .certificate = c.certificate});
    tls.On("GET", "/v1/x").Reply(200, "{}");
    support::ScopedEnv here{{"RESOURCE_MANAGER_ENDPOINT", tls.URL()}};
    APIClient client = Client();
    const auto got = client.Get("/v1/x");
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().message, "Received invalid SSL certificate from 127.0.0.1:" +
                                       std::to_string(tls.port()) + c.reason);

    // The same server and certificate are accepted once the check is off, which shows that the
    // refusal above came from the certificate and not from the connection.
    WriteHost(R"("SSLDisabled":true)");
    APIClient insecure = Client();
    const auto accepted = insecure.Get("/v1/x");
    EXPECT_TRUE(accepted) << accepted.error().message;
    // Turns the check on again for the next certificate. WriteHost replaces all extra members, so
    // IAMEndpoint is gone from the file here; these requests get no 401 and need no refresh.
    WriteHost("\"SSLDisabled\":false");
  }
}

TEST_F(PlatformClient, WithoutAnEndpointThePathAloneIsRefusedAndTheErrorStaysAsItIs) {
  support::ScopedEnv here{{"RESOURCE_MANAGER_ENDPOINT", std::nullopt}};
  APIClient client = Client();
  // The resource manager's client cleans the path even with no endpoint, unlike the bare APIClient
  // in the next test, which returns it untouched.
  EXPECT_EQ(client.url("a//b"), "/a/b");
  const auto got = client.Get("a//b");
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().kind, ErrorKind::kNetwork) << got.error().message;
  EXPECT_TRUE(got.error().message.starts_with("Get /a/b: ")) << got.error().message;
  // The kind is a network error as with the closed port, yet the advice about proxies is left out.
  EXPECT_EQ(got.error().message.find("TIP:"), std::string::npos);
}

TEST_F(PlatformClient, FullURLsStandBaseURLsAreJoinedToTheCleanedPath) {
  APIClient client({}, *config);
  EXPECT_EQ(client.url("a//b/"), "a//b/");  // no base: the path as it is
  // The base is a function that is asked when a URL is built, so it can be set after the client is
  // made. Nothing is sent to this port; the test only builds URLs.
  client.BaseURL = [] { return std::string("http://127.0.0.1:9"); };
  struct Case {
    const char* path;
    const char* want;
  };
  // A path with its own http or https scheme is taken whole, without cleaning. Otherwise "." and
  // doubled slashes go, ".." removes the part before it but never climbs above the root, and a
  // trailing slash is dropped. Thus "/a/./b/../c" becomes "/a/c". Cleaning ends at the question
  // mark, so "/v1/g/?start=a//b" loses the slash before the mark and keeps those behind it.
  const Case cases[] = {
      {"https://127.0.0.1:7/x//y", "https://127.0.0.1:7/x//y"},
      {"http://127.0.0.1:7/x/../y", "http://127.0.0.1:7/x/../y"},
      {"HTTPS://h/x", "HTTPS://h/x"},  // a scheme's letter case does not matter
      {"a//b/", "http://127.0.0.1:9/a/b"},
      {"", "http://127.0.0.1:9/"},
      {"/a/./b/../c", "http://127.0.0.1:9/a/c"},
      {"/../..", "http://127.0.0.1:9/"},
      // The query carries page tokens: it goes out byte for byte.
      {"/v1/g/?start=a//b/../c&x=./", "http://127.0.0.1:9/v1/g?start=a//b/../c&x=./"},
      {"?start=%2F", "http://127.0.0.1:9/?start=%2F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(client.url(c.path), c.want);
  }
  // A fragment sign ends the cleaned part as a question mark does.
  EXPECT_EQ(cleanPath("a/b/#x//y"), "/a/b#x//y");
}

// Adds the walk over pages to the fixture. Page writes a server's answer with its next link, and
// Walk follows those links from a first path and gathers the names of the groups on the way.
class Paging : public PlatformClient {
 protected:
  // The names of the groups the walk offered, until `stop_after` of them.
  platform::Result<std::vector<std::string>> Walk(const std::string& path,
                                                  std::size_t stop_after = 100) {
    std::vector<std::string> names;
    APIClient client = Client();
    const auto handler = NewRCPaginatedResources<ResourceGroup>();
    auto walked = client.GetPaginated<ResourceGroup>(path, handler, [&](const ResourceGroup& g) {
      names.push_back(g.Name);
      // False ends the walk after the current item. With stop_after at 2, the second name is
      // stored first and 2 < 2 then fails, so exactly two names remain.
      return names.size() < stop_after;
    });
    // Names gathered before the failure are dropped, so a caller cannot take part of a list for
    // the whole.
    if (!walked) return walked.error();
    return names;
  }

  // Names and link go into the JSON without escaping, so they must hold no quotes or backslashes.
  // An empty next marks the last page.
  static std::string Page(const std::string& next, const std::vector<std::string>& names) {
    std::string items;
    for (const std::string& name : names) {
      items += std::string(items.empty() ? "" : ",") + R"({"name":")" + name + R"("})";
    }
    return R"({"next_url":")" + next + R"(","resources":[)" + items + "]}";
  }
};

TEST_F(Paging, FollowsRelativeAndSameServerNextPagesUntilTheLast) {
  // The links change form on the way: a relative path with a query, a full URL on the same server,
  // then none. The fake server matches the path without the query, so "/v1/g2" also answers
  // "/v1/g2?start=a//b/../c".
  rm.On("GET", "/v1/g").Reply(200, Page("/v1/g2?start=a//b/../c", {"a", "b"}));
  rm.On("GET", "/v1/g2").Reply(200, Page(rm.URL() + "/v1/h", {"c"}));
  rm.On("GET", "/v1/h").Reply(200, Page("", {"d"}));
  const auto got = Walk("/v1/g");
  ASSERT_TRUE(got) << got.error().message;
  EXPECT_EQ(*got, (std::vector<std::string>{"a", "b", "c", "d"}));
  const auto sent = rm.Requests();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1].target, "/v1/g2?start=a//b/../c");
  EXPECT_EQ(sent[2].target, "/v1/h");
  for (const auto& r : sent) EXPECT_EQ(r.Header("Authorization"), "Bearer OLD");
}

TEST_F(Paging, ACallbackThatAnswersFalseStopsBeforeTheNextItemAndPage) {
  // No reply is set up for "/v1/g2". The single recorded request shows that the walk ended without
  // asking for it.
  rm.On("GET", "/v1/g").Reply(200, Page("/v1/g2", {"a", "b", "c"}));
  const auto got = Walk("/v1/g", 2);
  ASSERT_TRUE(got) << got.error().message;
  EXPECT_EQ(*got, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(rm.Requests().size(), 1u);
}

TEST_F(Paging, APageThatCannotBeReadEndsTheWalk) {
  struct Case {
    const char* name;
    std::string body;
    std::string want_start;
  };
  // A page without resources is an error and not an empty list; an empty result would hide an
  // answer of the wrong form.
  const Case cases[] = {
      {"not JSON", "xx", "Error parsing JSON: "},
      {"no resources", R"({"next_url":""})", "Error parsing JSON: the page holds no"},
      {"resources of the wrong kind", R"({"resources":{"name":"a"}})", "Error parsing JSON: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServer rm_here;
    support::ScopedEnv here{{"RESOURCE_MANAGER_ENDPOINT", rm_here.URL()}};
    rm_here.On("GET", "/v1/g").Reply(200, c.body);
    const auto got = Walk("/v1/g");
    ASSERT_FALSE(got);
    EXPECT_TRUE(got.error().message.starts_with(c.want_start)) << got.error().message;
    // Some cause has to follow the prefix; its words are left open, as they depend on the parser.
    EXPECT_GT(got.error().message.size(), std::string("Error parsing JSON: ").size());
  }
}

TEST_F(Paging, ANextPageThatTheWalkReadBeforeEndsIt) {
  struct Case {
    const char* name;
    std::string second_next;  // the next page after "/v1/g2"
    bool full_url = false;    // written with the server's URL in front
  };
  // Pages are compared by the address they lead to, not by how the link is written: "/v1//g2/."
  // cleans to "/v1/g2", and the full URL of "/v1/g" is the first page again.
  const Case cases[] = {
      {"itself", "/v1/g2"},
      {"the first page", "/v1/g"},
      {"the first page by its full URL", "/v1/g", true},
      {"itself in another form", "/v1//g2/."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServer rm_here;
    support::ScopedEnv here{{"RESOURCE_MANAGER_ENDPOINT", rm_here.URL()}};
    rm_here.On("GET", "/v1/g").Reply(200, Page("/v1/g2", {"a"}));
    rm_here.On("GET", "/v1/g2")
        .Reply(200, Page((c.full_url ? rm_here.URL() : "") + c.second_next, {"b"}));
    const auto got = Walk("/v1/g");
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().message,
              "The server gave the same page token twice; the list cannot be completed.");
    // The repeated page is noticed before it is requested, so the count stays at the two pages
    // read.
    EXPECT_EQ(rm_here.Requests().size(), 2u);
  }
}

TEST_F(Paging, ANextPageOnAnotherServerIsNotSentTheToken) {
  FakeServer other;
  const std::string elsewhere = other.URL() + "/v1/g?start=2";
  struct Case {
    const char* name;
    std::string next;
  };
  const Case cases[] = {
      {"another port", elsewhere},
      {"another scheme", "https://127.0.0.1:" + std::to_string(rm.port()) + "/v1/g"},
      {"another host", "http://localhost:" + std::to_string(rm.port()) + "/v1/g"},
      {"another host behind user information",
       "http://127.0.0.1@" + other.URL().substr(7) + "/v1/g"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServer rm_here;
    support::ScopedEnv here{{"RESOURCE_MANAGER_ENDPOINT", rm_here.URL()}};
    rm_here.On("GET", "/v1/g").Reply(200, Page(c.next, {"a"}));
    const auto got = Walk("/v1/g");
    ASSERT_FALSE(got);
    // The message names the refused link as the server wrote it, and the server on which the walk
    // has to stay.
    EXPECT_EQ(got.error().message, "Refused to send the authentication token to " + c.next +
                                       ": the next page is not on " + rm_here.URL());
    EXPECT_EQ(rm_here.Requests().size(), 1u);
  }
  // The refusal comes before a connection is made: the other server saw no request at all, not
  // even one without the token.
  EXPECT_TRUE(other.Requests().empty());
}

}  // namespace
}  // namespace plugin::api::clients
