// The fake VPC API that the e2e tests, the demo and the benchmark run against: its pages, its
// error documents and checks, its account's semantics, and the standalone server of the scripts.
#include "support/fake_api.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "client/network/vpcs.h"
#include "e2e/api_home.h"
#include "models/error_document.h"
#include "models/validation.h"
#include "platform/http/http.h"
#include "platform/http/url.h"
#include "platform/json/parse.h"
#include "platform/text/split.h"
#include "support/scoped_env.h"

namespace {

using platform::json::Value;

// Drives the in-process fake API with direct HTTP requests and with the built plug-in, then starts
// the standalone server as a child process. The direct tests send through Call, which returns a
// Reply, and read its JSON with At, Text and Size; ErrorCode does the same for error documents.
// Those readers turn a missing or mistyped member into an empty result, so that a wrong answer
// shows up as a failed comparison. A test that changes the account builds its own FakeApi, and its
// requests run in a fixed order, since later expectations count on the earlier changes.
constexpr char kToken[] = "Bearer t0k3n";

// A status of 0 means that no answer arrived. The body is kept beside the parsed JSON for failure
// messages and for decoding into the client's own types.
struct Reply {
  int status = 0;
  Value json;
  std::string body;
};

// One exchange with the fake over the real transport; `url` is absolute or a path under the base.
Reply Call(const std::string& base, std::string method, const std::string& url,
           std::optional<std::string> body = std::nullopt,
           platform::http::Header header = {{"Authorization", kToken}}) {
  auto got = platform::http::NewTransport({})->RoundTrip(
      {.method = std::move(method),
       .url = url.starts_with("http") ? url : base + url,
       .header = std::move(header),
       .body = std::move(body)});
  EXPECT_TRUE(got) << got.error().message;
  // The failure is already recorded, and gtest's ASSERT macros cannot be used in a function that
  // returns a value. The empty Reply has status 0, so a caller's check of the status fails as
  // well.
  if (!got) return {};
  Reply reply{.status = got->status, .body = got->body};
  // A body that does not parse is no failure here, since an answer such as 204 has none; json then
  // keeps its default value and the caller's own checks decide.
  if (auto json = platform::json::Parse(got->body)) reply.json = std::move(*json);
  return reply;
}

// Looks a member up by linear search, the first of equal names winning. Anything that is no
// object, or lacks the key, gives the shared kNull, so lookups can be nested: At(At(page, "next"),
// "href") needs no check for a last page without "next". The result refers into `v`: taken from a
// temporary such as Call(...).json, it must be used up within the same expression.
const Value& At(const Value& v, const std::string& key) {
  static const Value kNull;
  const auto* object = v.get_if<Value::Object>();
  if (object == nullptr) return kNull;
  for (const auto& [name, member] : *object) {
    if (name == key) return member;
  }
  return kNull;
}

// A value that is no string reads as empty text, which is how the paging loop notices that there
// is no next link.
std::string Text(const Value& v) {
  const auto* s = v.get_if<std::string>();
  return s == nullptr ? "" : *s;
}

// A missing member and an empty array both count 0.
std::size_t Size(const Value& v) {
  const auto* array = v.get_if<Value::Array>();
  return array == nullptr ? 0 : array->size();
}

// The error document's one item, checked for the keys every document of the API carries.
std::string ErrorCode(const Reply& reply) {
  models::Tolvaerror document;
  EXPECT_TRUE(platform::json::Decode(reply.json, document)) << reply.body;
  EXPECT_FALSE(document.Trace.empty()) << reply.body;
  // Each level is tested before it is dereferenced below: the list, its length, then the item's
  // own pointer. The empty code returned also fails the caller's comparison with the code it
  // wants.
  if (!document.Errors || document.Errors->size() != 1 || !document.Errors->front()) {
    ADD_FAILURE() << "not a one-item error document: " << reply.body;
    return "";
  }
  const models::TolvaerrorErrorsItems0& item = *document.Errors->front();
  EXPECT_FALSE(item.Message.empty());
  EXPECT_TRUE(item.MoreInfo.starts_with("https://")) << reply.body;
  return item.Code;
}

TEST(FakeApi, PagesFollowTheirNextLinksThroughEveryRecordOnce) {
  struct Case {
    const char* name;
    int records, page_size;
    // Added to the first request only; later requests take their limit from the next link. With
    // "&limit=45", 120 records must therefore still come as 45, 45 and 30.
    std::string first_query;
    std::vector<std::size_t> want_pages;
  };
  const Case cases[] = {
      {"default size", 120, 50, "", {50, 50, 20}},
      {"limit of the request", 120, 50, "&limit=45", {45, 45, 30}},
      {"one page of everything", 120, 1000, "", {120}},
      {"exact multiple", 100, 50, "", {50, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::FakeApi api({.page_size = c.page_size, .generated = c.records});
    // Every generated list holds the same count.
    for (const std::string list : {"images", "instances", "vpcs"}) {
      SCOPED_TRACE(list);
      std::string url = api.URL() + "/v1/" + list + "?version=2019-01-01" + c.first_query;
      std::vector<std::size_t> pages;
      std::set<std::string> ids;
      while (!url.empty()) {
        const Reply page = Call(api.URL(), "GET", url);
        ASSERT_EQ(page.status, 200) << page.body;
        EXPECT_EQ(At(page.json, "total_count").get_if<std::int64_t>() != nullptr, true);
        pages.push_back(Size(At(page.json, list)));
        for (const Value& record : *At(page.json, list).get_if<Value::Array>()) {
          // insert reports false for an ID seen before, so a record repeated on a later page fails
          // here. Together with the final count of distinct IDs, this shows that each record came
          // exactly once.
          EXPECT_TRUE(ids.insert(Text(At(record, "id"))).second);
        }
        const std::string next = Text(At(At(page.json, "next"), "href"));
        if (next.empty()) break;
        // The next link names the list, the page size and the token, as the API's do.
        const auto parts = platform::http::SplitURL(next);
        EXPECT_EQ(parts.base, api.URL() + "/v1/" + list);
        const auto query = platform::http::ParseQuery(parts.query.value_or(""));
        EXPECT_EQ(query.count("start"), 1u);
        EXPECT_EQ(query.count("limit"), 1u);
        // The link carries no version, which the API demands of each request. It already has a
        // query, hence "&" and not "?".
        url = next + "&version=2019-01-01";
      }
      EXPECT_EQ(pages, c.want_pages);
      EXPECT_EQ(ids.size(), static_cast<std::size_t>(c.records));
    }
  }
}

// The benchmark's VPCs keep the API's declared rules, and the built plug-in lists every one of
// them, in order, with the region's one default.
TEST(FakeApi, GeneratesVpcsByTheApiRulesThatTheBuiltPluginListsInFull) {
  support::FakeApi api({.generated = 120});
  e2e::ApiHome home(api.server());
  const auto vpcs = home.Run({"vpcs"});
  ASSERT_EQ(vpcs.exit_code, 0) << vpcs.err;
  int pages = 0;
  for (const std::string& target : e2e::Targets(api.server())) {
    // The comparison adds 1 for a request to the VPC list and 0 for any other request the plug-in
    // makes.
    pages += target.starts_with("GET /v1/vpcs?");
  }
  EXPECT_EQ(pages, 3);
  // The progress line, the headers, a row per VPC and the empty part after the last newline.
  const std::vector<std::string_view> lines = platform::text::Split(vpcs.out, '\n');
  ASSERT_EQ(lines.size(), 2u + 120u + 1u) << vpcs.out;
  EXPECT_EQ(std::string(lines[0]) + "\n", std::string("Listing vpcs") + e2e::kAsUser);
  EXPECT_TRUE(lines[1].starts_with("ID ")) << lines[1];
  EXPECT_EQ(lines.back(), "");
  int defaults = 0;
  for (int n = 1; n <= 120; ++n) {
    // Two lines precede the rows, so VPC 1 is at lines[2] and VPC 120 at lines[121].
    const std::string_view row = lines[n + 1];
    char name[16];
    std::snprintf(name, sizeof name, "vpc-%06d", n);
    // The spaces on both sides tie the match to a whole cell, so the name cannot match inside a
    // longer one.
    EXPECT_NE(row.find(std::string("   ") + name + "   "), std::string::npos) << row;
    EXPECT_TRUE(row.ends_with("Default(4f8a2c1e-.)   ")) << row;
    defaults += row.find("   yes   ") != std::string::npos;
  }
  EXPECT_EQ(defaults, 1);

  // Walks the same pages again without the plug-in, decoding each into the client's type and
  // checking it with the model's validation, where a result that holds something is a broken rule.
  // `page` is new in each round, so a Next from the page before cannot keep the loop going.
  for (std::string url = api.URL() + "/v1/vpcs?version=2019-01-01"; !url.empty();) {
    const Reply reply = Call(api.URL(), "GET", url);
    client::network::GetVpcsOKBody page;
    ASSERT_TRUE(platform::json::DecodeText(reply.body, page)) << reply.body;
    const models::ValidationResult broken = models::Validate(page);
    EXPECT_FALSE(broken) << broken->Error();
    url = page.Next && page.Next->Href ? *page.Next->Href + "&version=2019-01-01" : "";
  }
}

TEST(FakeApi, RefusesWhatTheApiRefusesWithItsErrorDocument) {
  support::FakeApi api({.token = kToken});
  struct Case {
    const char* name;
    std::string method, path;
    // Given by each row, because Call would otherwise add the valid token by default; the first
    // row's empty header is what leaves Authorization out.
    platform::http::Header header;
    int want_status;
    std::string want_code;
  };
  const platform::http::Header good = {{"Authorization", kToken}};
  const Case cases[] = {
      {"no Authorization", "GET", "/v1/images?version=2019-01-01", {}, 401, "not_authorized"},
      {"another token",
       "GET",
       "/v1/images?version=2019-01-01",
       {{"Authorization", "Bearer x"}},
       401,
       "not_authorized"},
      {"no version", "GET", "/v1/images", good, 400, "bad_request"},
      {"another version", "GET", "/v1/images?version=2020-01-01", good, 400, "bad_request"},
      {"unknown ID", "GET", "/v1/instances/i-none?version=2019-01-01", good, 404, "not_found"},
      {"unknown part", "GET", "/v1/instances/i-none/actions?version=2019-01-01", good, 404,
       "not_found"},
      {"unknown start token", "GET", "/v1/keys?version=2019-01-01&start=gone", good, 400,
       "bad_request"},
      {"limit that is no count", "GET", "/v1/keys?version=2019-01-01&limit=0", good, 400,
       "bad_request"},
      {"outside the API", "GET", "/v2/images?version=2019-01-01", good, 404, "not_found"},
      {"deleting a list", "DELETE", "/v1/images?version=2019-01-01", good, 405, "not_allowed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Reply reply = Call(api.URL(), c.method, c.path, std::nullopt, c.header);
    EXPECT_EQ(reply.status, c.want_status) << reply.body;
    // The status alone would not do: several rows share 400 or 404, and the code must agree with
    // it.
    EXPECT_EQ(ErrorCode(reply), c.want_code);
  }
}

TEST(FakeApi, ChangesTheSampleAccountAsTheApiWould) {
  support::FakeApi api;
  const std::string v = "?version=2019-01-01";

  const Reply made = Call(api.URL(), "POST", "/v1/keys" + v,
                          R"({"name":"new-key","public_key":"ssh-rsa AAAA me@here"})");
  ASSERT_EQ(made.status, 201) << made.body;
  const std::string key = "/v1/keys/" + Text(At(made.json, "id"));
  EXPECT_EQ(Text(At(made.json, "href")), api.URL() + key);
  EXPECT_EQ(Text(At(Call(api.URL(), "GET", key + v).json, "public_key")), "ssh-rsa AAAA me@here");
  // The new key is counted along with those the sample account starts with.
  EXPECT_EQ(Size(At(Call(api.URL(), "GET", "/v1/keys" + v).json, "keys")), 3u);

  const Reply renamed = Call(api.URL(), "PATCH", key + v, R"({"name":"renamed"})");
  EXPECT_EQ(renamed.status, 200);
  EXPECT_EQ(Text(At(Call(api.URL(), "GET", key + v).json, "name")), "renamed");
  // The PATCH named only the name, so the public key must survive it: a change merges into the
  // record and does not replace it.
  EXPECT_EQ(Text(At(Call(api.URL(), "GET", key + v).json, "public_key")), "ssh-rsa AAAA me@here");

  EXPECT_EQ(Call(api.URL(), "DELETE", key + v).status, 204);
  EXPECT_EQ(Call(api.URL(), "GET", key + v).status, 404);
  // A second delete finds nothing and is refused, not answered 204 again.
  EXPECT_EQ(Call(api.URL(), "DELETE", key + v).status, 404);

  // An action changes its instance; the API answers 201 for it.
  const std::string instance = std::string("/v1/instances/") + support::sample::kInstanceID;
  EXPECT_EQ(Text(At(Call(api.URL(), "GET", instance + v).json, "status")), "running");
  const Reply action = Call(api.URL(), "POST", instance + "/actions" + v, R"({"type":"stop"})");
  EXPECT_EQ(action.status, 201) << action.body;
  EXPECT_EQ(Text(At(action.json, "status")), "completed");
  EXPECT_EQ(Text(At(Call(api.URL(), "GET", instance + v).json, "status")), "stopped");
  // The stop just posted is recorded in the instance's list of actions as well as applied to its
  // status.
  EXPECT_EQ(Size(At(Call(api.URL(), "GET", instance + "/actions" + v).json, "actions")), 2u);

  // A deleted instance takes its parts with it.
  EXPECT_EQ(Call(api.URL(), "DELETE", instance + v).status, 204);
  EXPECT_EQ(Call(api.URL(), "GET", instance + "/network_interfaces" + v).status, 404);
  EXPECT_EQ(Size(At(Call(api.URL(), "GET", "/v1/instances" + v).json, "instances")),
            static_cast<std::size_t>(support::sample::kInstances - 1));
}

TEST(FakeApi, BindsAndReleasesFloatingIPsOfAnInterface) {
  support::FakeApi api;
  const std::string v = "?version=2019-01-01";
  const std::string nic = std::string("/v1/instances/") + support::sample::kInstanceID +
                          "/network_interfaces/0717e1e1-1a2b-4c3d-8e4f-5a6b7c8d9e02";
  EXPECT_EQ(Size(At(Call(api.URL(), "GET", nic + "/floating_ips" + v).json, "floating_ips")), 0u);
  // Binding does not create an address: one the account does not hold is answered 404.
  EXPECT_EQ(Call(api.URL(), "PUT", nic + "/floating_ips/198.51.100.1" + v).status, 404);
  const Reply bound = Call(api.URL(), "PUT", nic + "/floating_ips/203.0.113.20" + v);
  EXPECT_EQ(bound.status, 201) << bound.body;
  EXPECT_EQ(Text(At(At(bound.json, "target"), "name")), "eth1");
  EXPECT_EQ(Call(api.URL(), "GET", nic + "/floating_ips/203.0.113.20" + v).status, 200);
  EXPECT_EQ(Call(api.URL(), "DELETE", nic + "/floating_ips/203.0.113.20" + v).status, 204);
  // Read by its own ID, not through the interface: releasing the address leaves the floating IP in
  // the account and clears only its target.
  const Reply released =
      Call(api.URL(), "GET", "/v1/floating_ips/f10a7000-1a2b-4c3d-8e4f-5a6b7c8d9e02" + v);
  EXPECT_EQ(At(released.json, "target").is_null(), true) << released.body;
}

TEST(FakeApi, PlaysTheSampleAccountToTheBuiltPlugin) {
  support::FakeApi api;
  e2e::ApiHome home(api.server());
  const auto images = home.Run({"images"});
  EXPECT_EQ(images.out,
            std::string("Listing images") + e2e::kAsUser +
                "ID                                     Name              Format   OS          "
                "                             Arch    Created        Status      Visibility   \n"
                "7f2a1c3e-5b6d-4e8f-9a0b-1c2d3e4f5a6b   debian-12-amd64   qcow2    debian-12-amd64 "
                "(12.x Bookworm/Stable)   amd64   6 months ago   available   public   \n"
                "7f2a1c3e-5b6d-4e8f-9a0b-1c2d3e4f5a7c   debian-11-amd64   -        debian-11-amd64 "
                "(11.x Bullseye/Stable)   amd64   1 year ago     available   public   \n"
                "7f2a1c3e-5b6d-4e8f-9a0b-1c2d3e4f5a8d   web-base-2026     qcow2    -           "
                "                             amd64   3 hours ago    available   private   \n");
  EXPECT_EQ(images.exit_code, 0) << images.err;

  // The third argument is the answer to the confirmation prompt. Declining counts as success,
  // hence exit code 0.
  const auto declined = home.Run({"key-delete", support::sample::kKeyID}, "n\n");
  EXPECT_EQ(declined.exit_code, 0);
  EXPECT_TRUE(declined.out.ends_with("Aborted.\n")) << declined.out;

  const auto missing = home.Run({"image", "does-not-exist"});
  EXPECT_EQ(missing.out,
            std::string("Getting image does-not-exist") + e2e::kAsUser +
                "FAILED\nThe image \"does-not-exist\" was not found. For more "
                "details, refer to https://cloud.example.com/docs/vpc/api-errors\n\n\n");
  EXPECT_EQ(missing.exit_code, 1);

  // Covers all three runs, so it must stay after them. It also proves that the declined key-delete
  // sent no DELETE.
  for (const auto& request : api.Requests()) EXPECT_EQ(request.method, "GET") << request.target;
}

// The standalone server of scripts/demo and scripts/bench.
class FakeServerProcess {
 public:
  // Starts the server with its standard output on a pipe, from which Line reads. The argv pointers
  // refer into `args`, which must not change between filling argv and the spawn.
  explicit FakeServerProcess(std::vector<std::string> args) {
    args.insert(args.begin(), VELMORA_FAKE_SERVER);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its copy of the write end; otherwise the pipe would never reach its
    // end when the child exits, and Line would block instead of returning empty text.
    close(out[1]);
    stdout_ = fdopen(out[0], "r");
  }
  ~FakeServerProcess() {
    if (pid_ > 0) Stop();
    if (stdout_ != nullptr) fclose(stdout_);
  }
  // Blocks until the server has written a line or closed its output; at the end of output it
  // returns empty text. The newline is dropped.
  std::string Line() {
    char line[4096];
    if (fgets(line, sizeof line, stdout_) == nullptr) return "";
    std::string text = line;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  // The exit status after SIGTERM.
  int Stop() {
    // A child that has already exited keeps its process ID until waitpid collects it, so the
    // signal then does no harm and the status is the child's own. The value returned is the raw
    // wait status, to be read with WIFEXITED and WEXITSTATUS.
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    // Marks the child as collected, so the destructor does not stop it again; kill with process ID
    // 0 would signal the test's whole process group.
    pid_ = 0;
    return status;
  }

 private:
  pid_t pid_ = 0;
  FILE* stdout_ = nullptr;
};

TEST(FakeApiServer, StartsOnItsOwnPortAnswersOverTlsAndStopsOnSigterm) {
  FakeServerProcess server({"--api", "--tls", "--token", kToken, "--records", "60"});
  // The server prints its port first and the path of its certificate authority's file second, so
  // these two reads must keep their order.
  const std::string port = server.Line();
  const std::string authority = server.Line();
  ASSERT_FALSE(port.empty());
  ASSERT_TRUE(std::filesystem::exists(authority)) << authority;
  const std::string base = "https://127.0.0.1:" + port;
  {
    // The variables must be set before Call makes its transport, so that the server's own
    // authority is the one trusted.
    support::ScopedEnv trust{{"SSL_CERT_FILE", authority},
                             {"SSL_CERT_DIR", std::nullopt},
                             {"HTTPS_PROXY", std::nullopt},
                             {"https_proxy", std::nullopt}};
    const Reply images = Call(base, "GET", "/v1/images?version=2019-01-01");
    EXPECT_EQ(images.status, 200) << images.body;
    // Of the 60 records asked for, the first page holds 50.
    EXPECT_EQ(Size(At(images.json, "images")), 50u);
    // The empty header replaces Call's default token, which shows that --token is enforced over
    // TLS too.
    EXPECT_EQ(Call(base, "GET", "/v1/regions?version=2019-01-01", std::nullopt, {}).status, 401);
  }
  const int status = server.Stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The file existed while the server ran, so its absence now shows that the server removes it on
  // SIGTERM.
  EXPECT_FALSE(std::filesystem::exists(authority));
}

TEST(FakeApiServer, RefusesACountOfNoRecords) {
  FakeServerProcess server({"--api", "--records", "0"});
  // Empty text here is the end of the output: the server gave up without printing a port.
  EXPECT_EQ(server.Line(), "");
  const int status = server.Stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
}

}  // namespace
