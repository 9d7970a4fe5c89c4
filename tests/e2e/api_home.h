// A temporary home for runs of the built plug-in against a scripted VPC API on 127.0.0.1: a
// logged-in host configuration (account ACME, user user@example.com, resource group Default,
// region region-a unless another is given) and the API endpoint variable pointing at the server.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/fake_server.h"
#include "support/run.h"

namespace e2e {

// "Bearer" and an unsigned token whose claims hold the user's e-mail address.
inline constexpr char kToken[] = "Bearer e30.eyJlbWFpbCI6InVzZXJAZXhhbXBsZS5jb20ifQ.c2ln";

inline constexpr char kAsUser[] = " under account ACME as user user@example.com...\n";

// Control characters as a host file's JSON holds them and as the terminal is shown them: a line
// feed, a carriage return, both, NUL and an escape sequence.
struct Control {
  const char* json;
  const char* shown;
};
inline constexpr Control kControls[] = {{R"(\n)", R"(\n)"},
                                        {R"(\r)", R"(\r)"},
                                        {R"(\r\n)", R"(\r\n)"},
                                        {R"(\u0000)", R"(\x00)"},
                                        {R"(\u001b[2J)", R"(\x1b[2J)"}};

class ApiHome : public support::TempHome {
 public:
  explicit ApiHome(const support::FakeServer& api, const std::string& locale = "en_US",
                   const std::string& region = "region-a") {
    env["NIMBREL_CONFIG_HOME"] = support::ProgramPath(path() / "cfg");
    env["NIMBREL_VX_NG_API_ENDPOINT"] = api.URL();
    support::WriteFile(path() / "cfg" / "config.json",
                       std::string(R"({"IAMToken": ")") + kToken +
                           R"(", "CloudType": "public", "Region": ")" + region +
                           R"(", "Locale": ")" + locale +
                           R"(",)"
                           R"( "Account": {"GUID": "a1", "Name": "ACME", "Owner": ""},)"
                           R"( "ResourceGroup": {"GUID": "rg-1", "Name": "Default"}})");
  }
};

// The host file of a login whose access token "Bearer OLDTOKEN" has expired and whose refresh
// token is "REFRESH1": account "acc1" in `region`, then `extra`, more members each led by a comma.
inline std::string ExpiredHostFile(const std::string& region, const std::string& extra = "") {
  return R"({"IAMToken":"Bearer OLDTOKEN","IAMRefreshToken":"REFRESH1","CloudType":"public",)"
         R"("Region":")" +
         region + R"(","Account":{"GUID":"acc1","Name":"A","Owner":"o"})" + extra + "}";
}

// The method and target (path and query) of each request the server received, in order.
inline std::vector<std::string> Targets(const support::FakeServer& api) {
  std::vector<std::string> targets;
  for (const auto& r : api.Requests()) targets.push_back(r.method + " " + r.target);
  return targets;
}

// The API's text form of the moment `hours` hours before now, so that relative times hold.
inline std::string HoursAgo(int hours) {
  const std::time_t then =
      std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) - hours * 3600;
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&then));
  return text;
}

// Serves the list at `path` as three pages: the first to a request without a token, the second
// to "start=t2" and the third to "start=t3", wherever the token stands in the query.
// `page(n, next)` is the body of page n (1 to 3), whose next link is `next` ("" on the last page).
inline void ServeThreePages(support::FakeServer& api, const std::string& path,
                            std::function<std::string(int, const std::string&)> page) {
  const std::string next = api.URL() + path + "?start=";
  api.On("GET", path).Handle([page, next](const support::RecordedRequest& r) {
    const std::string query = "&" + r.query() + "&";
    if (query.find("&start=t2&") != std::string::npos) {
      return support::Answer{.body = page(2, next + "t3")};
    }
    if (query.find("&start=t3&") != std::string::npos) {
      return support::Answer{.body = page(3, "")};
    }
    return support::Answer{.body = page(1, next + "t2")};
  });
}

// The JSON of a list: one array of records, each of `ids` among them.
inline void ExpectArrayHolding(const support::RunResult& json,
                               std::initializer_list<const char*> ids) {
  EXPECT_EQ(json.exit_code, 0);
  EXPECT_TRUE(json.out.starts_with("[\n    {\n")) << json.out;
  EXPECT_TRUE(json.out.ends_with("\n    }\n]")) << json.out;
  for (const char* id : ids) {
    EXPECT_NE(json.out.find(std::string("\"") + id + "\""), std::string::npos) << id;
  }
}

// One list command with its filters: `args` list the records under `key` from `path`, and every
// page's request carries `query`, the first page's (the filters and the version, sorted), with
// the later pages' start tokens in their sorted place just before the version.
struct FilteredList {
  std::vector<std::string> args;
  std::string path, key, query;
};

// Runs each of `lists` with --json against its list served as three pages, and checks the
// records and the requests.
inline void ExpectFiltersOnEveryPage(const std::vector<FilteredList>& lists) {
  for (const FilteredList& list : lists) {
    SCOPED_TRACE(testing::PrintToString(list.args));
    support::FakeServer api;
    ServeThreePages(api, list.path, [&list](int n, const std::string& next) {
      return R"({")" + list.key + R"(":[{"id":"r)" + std::to_string(n) + R"("}])" +
             (next.empty() ? "" : R"(,"next":{"href":")" + next + R"("})") + "}";
    });
    ApiHome home(api);
    std::vector<std::string> args = list.args;
    args.push_back("--json");
    auto json = home.Run(args);
    ExpectArrayHolding(json, {"r1", "r2", "r3"});
    EXPECT_EQ(json.err, "");
    const std::string first = "GET " + list.path + "?" + list.query;
    const auto later = [&first](const std::string& token) {
      std::string target = first;
      return target.insert(target.find("version="), "start=" + token + "&");
    };
    EXPECT_EQ(Targets(api), (std::vector<std::string>{first, later("t2"), later("t3")}));
  }
}

}  // namespace e2e
