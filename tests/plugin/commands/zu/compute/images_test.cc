// images and image, and through them the skeleton's list, detail, paging and failure steps, run
// whole against a scripted API.
#include "plugin/commands/zu/compute/images.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cli/command.h"
#include "plugin/commands/zu/command_run.h"

namespace plugin::commands::zu::compute {
namespace {

using support::kAsUser;

// The sample records differ in what they leave out, so one list shows both a full row and the
// gaps. This one has all the fields the views show; created at 09:00, it reads "3 hours ago"
// against the fixture's clock, which stands at 12:00.
constexpr char kUbuntu[] =
    R"({"id":"img-1","name":"ubuntu","format":"qcow2","architecture":"amd64",)"
    R"("status":"available","visibility":"public","created_at":"2019-06-01T09:00:00Z",)"
    R"("operating_system":{"name":"ubuntu-18","vendor":"Canonical","version":"18.04"},)"
    R"("file":{"href":"https://f/img-1","checksum":"abc123"}})";
// Has no format, architecture, visibility, creation time, operating system or file. The list and
// the detail view fill these gaps differently: without a format the list shows a dash, while the
// detail drops the row.
constexpr char kBare[] = R"({"id":"img-2","name":"bare","status":"pending"})";
constexpr char kWin[] = R"({"id":"img-3","name":"win","format":"vhdx"})";

// A column is as wide as its longest cell plus three spaces, so this header fits only the rows
// below: "img-1" makes ID 5 + 3 = 8 wide and "a long while ago" makes Created 16 + 3 = 19. Cells
// of the last column are not padded to a common width, just followed by three spaces. A longer
// value in a sample record changes the header as well.
const std::string kHeader =
    "ID      Name     Format   OS                  Arch    Created            Status      "
    "Visibility   \n";
// A missing format or operating system is a dash, a missing architecture, status or visibility an
// empty cell, and a missing creation time "a long while ago".
const std::string kRows =
    "img-1   ubuntu   qcow2    ubuntu-18 (18.04)   amd64   3 hours ago        available   "
    "public   \n"
    "img-2   bare     -        -                           a long while ago   pending        \n"
    "img-3   win      vhdx     -                           a long while ago                  \n";

// Pastes text into a page body, so `images` must already be valid JSON records joined by commas,
// and `next` must need no escaping. An empty `next` leaves the key out, which marks the last page.
std::string Page(const std::string& images, const std::string& next = "") {
  std::string page = R"({"images":[)" + images + "]";
  if (!next.empty()) page += R"(,"next":{"href":")" + next + R"("})";
  return page + "}";
}

class ImagesTest : public support::CommandTest {
 protected:
  // A full URL with a limit of its own. The requests that follow it carry only its start token:
  // the limit is dropped and the version is added again.
  std::string Next(const std::string& token) {
    return server.URL() + "/v1/images?limit=1&start=" + token;
  }
  // Replies are handed out in the order queued, one to a request, so the links have to match: the
  // first page leads to t2, the second to t3, and the third has no link, which ends the list.
  void ThreePages() {
    server.On("GET", "/v1/images")
        .Reply(200, Page(kUbuntu, Next("t2")))
        .Reply(200, Page(kBare, Next("t3")))
        .Reply(200, Page(kWin));
  }
};

TEST_F(ImagesTest, ThreePagesMakeOneTableInTheOrderReceived) {
  ThreePages();
  auto r = Run({"images", "ignored", "arguments"});
  EXPECT_EQ(r.out, "Listing images" + kAsUser + kHeader + kRows);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(Targets(), (std::vector<std::string>{"GET /v1/images?version=2019-01-01",
                                                 "GET /v1/images?start=t2&version=2019-01-01",
                                                 "GET /v1/images?start=t3&version=2019-01-01"}));
  EXPECT_EQ(server.Requests()[0].Header("Authorization"), "Bearer access-1");
}

// The two ends pin a single array over all pages: it opens with a key of the first record and
// closes on the last record, with no final line feed. Keys are written in sorted order, so
// "architecture" leads although the record sends "id" first.
TEST_F(ImagesTest, JSONIsEveryRecordOfEveryPageAndNothingElse) {
  ThreePages();
  auto r = Run({"images", "--json"});
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(r.out.starts_with("[\n    {\n        \"architecture\": \"amd64\",\n")) << r.out;
  EXPECT_TRUE(r.out.ends_with("        \"name\": \"win\"\n    }\n]")) << r.out;
  EXPECT_NE(r.out.find("\"id\": \"img-2\""), std::string::npos);
  EXPECT_EQ(r.out.find("Listing"), std::string::npos);
}

// One queued reply answers both runs, because the server repeats its last reply. With no rows,
// each column shrinks to its title plus three spaces.
TEST_F(ImagesTest, AnEmptyListIsTheHeaderAloneOrAnEmptyArray) {
  server.On("GET", "/v1/images").Reply(200, R"({"images":[]})");
  EXPECT_EQ(Run({"images"}).out,
            "Listing images" + kAsUser +
                "ID   Name   Format   OS   Arch   Created   Status   Visibility   \n");
  EXPECT_EQ(Run({"images", "--json"}).out, "[]");
}

// The first page arrives intact in each case and the second one fails, so a table or a partial
// array in the output could only come from printing too early. The cause goes to standard output
// and the general line to standard error.
TEST_F(ImagesTest, AFailedPagePrintsNothingOfThePagesBefore) {
  struct Case {
    const char* name;
    int status;
    std::string second_page;
    std::vector<std::string> args;
    std::string want_out;
  };
  // A message from an errors document ends with one more line feed than the other messages: three
  // follow "boom", two follow the status text.
  const Case cases[] = {
      {"an error document",
       500,
       R"({"errors":[{"message":"boom"}]})",
       {"images"},
       "Listing images" + kAsUser + "FAILED\nboom\n\n\n"},
      {"under --json, no progress line either",
       500,
       R"({"errors":[{"message":"boom"}]})",
       {"images", "--json"},
       "FAILED\nboom\n\n\n"},
      {"a status without a document",
       403,
       "{}",
       {"images", "--json"},
       "FAILED\nError response from server. Status code: 403; description: {}.\n\n"},
      {"a page token seen before",
       200,
       Page(kBare, "/v1/images?start=t2"),
       {"images", "--json"},
       "FAILED\nThe server gave the same page token twice; the list cannot be completed.\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own server, so that its replies and the request count below start afresh;
    // the inner environment sends the command there instead of to the fixture's server.
    support::FakeServer api;
    support::ScopedEnv env({{"NIMBREL_VX_NG_API_ENDPOINT", api.URL()}});
    api.On("GET", "/v1/images")
        .Reply(200, Page(kUbuntu, "/v1/images?start=t2"))
        .Reply(c.status, c.second_page);
    auto r = Run(c.args);
    EXPECT_EQ(r.out, c.want_out);
    EXPECT_EQ(r.err, "FAILED\nFailed to list images.\n\n");
    EXPECT_EQ(r.code, 1);
    // Two requests show that a failed page is not asked for again, and that the repeated token t2
    // is noticed before a third request goes out.
    EXPECT_EQ(api.Requests().size(), 2u);
  }
}

TEST_F(ImagesTest, APageThatDoesNotDecodeFailsTheList) {
  // The status is 200 but the text breaks off inside the first record, so the failure has to come
  // from decoding.
  server.On("GET", "/v1/images").Reply(200, R"({"images":[{"id":"img-1","name":"x")");
  auto r = Run({"images"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.out.starts_with("Listing images" + kAsUser + "FAILED\n")) << r.out;
  EXPECT_EQ(r.out.find("ID "), std::string::npos) << "no table";
  EXPECT_EQ(r.err, "FAILED\nFailed to list images.\n\n");
}

// Escape sequences are written out; a line feed spreads the cell over a second line.
TEST_F(ImagesTest, TextFromTheAPIIsShownEscapedNeverSentToTheTerminalRaw) {
  server.On("GET", "/v1/images")
      .Reply(200, Page(R"({"id":"i\u001b[2J","name":"a\nb\u009bc","status":"%s%n"})"));
  auto r = Run({"images"});
  // Widths are counted on the escaped text: the ID becomes 8 characters, so its column is 8 + 3 =
  // 11 wide. The second line of the name is also 8 long once escaped and sets that column to 11.
  EXPECT_EQ(r.out,
            "Listing images" + kAsUser +
                "ID         Name       Format   OS   Arch   Created            Status   "
                "Visibility   \n"
                "i\\x1b[2J   a          -        -           a long while ago   %s%n        \n"
                "           b\\u009bc                                                       \n");
}

// The account's name and the user's e-mail come from the host's file and the token, not from
// the command line: each of their controls is written out, a line feed too, which would start a
// line that reads as the program's own.
TEST_F(ImagesTest, TheProgressLineWritesOutTheControlsOfTheAccountAndTheUser) {
  struct Case {
    const char* name;
    std::string control, shown;
  };
  // The NUL is built by count, because a string made from the literal "\0" would stop at the
  // terminator and be empty.
  const Case cases[] = {
      {"line feed", "\n", "\\n"},
      {"carriage return", "\r", "\\r"},
      {"escape sequence", "\x1b[2J", "\\x1b[2J"},
      {"NUL", std::string(1, '\0'), "\\x00"},
  };
  server.On("GET", "/v1/images").Reply(200, R"({"images":[]})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    context->account.Name = "Test" + c.control + "Account";
    context->user_email = "user" + c.control + "@example.test";
    const auto r = Run({"images"});
    EXPECT_EQ(r.out, "Listing images under account Test" + c.shown + "Account as user user" +
                         c.shown + "@example.test...\n" +
                         "ID   Name   Format   OS   Arch   Created   Status   Visibility   \n");
    EXPECT_EQ(r.code, 0);
  }
}

// Only the format row disappears when its value is missing. Operating system and file rows stay
// with a dash, and architecture and visibility stay empty.
TEST_F(ImagesTest, TheDetailShowsArchBeforeOSAndDashesForMissingParts) {
  struct Case {
    const char* name;
    std::string record;
    std::string want_rows;
  };
  // The first row is the blank header: the label column takes "File Checksum" plus three, 16, and
  // the empty value column three more, 19 spaces in all.
  const Case cases[] = {
      {"every part", kUbuntu,
       "                   \n"
       "ID              img-1   \n"
       "Name            ubuntu   \n"
       "Format          qcow2   \n"
       "Arch            amd64   \n"
       "OS              ubuntu-18   \n"
       "OS Vendor       Canonical   \n"
       "OS Version      18.04   \n"
       "Created         3 hours ago   \n"
       "Status          available   \n"
       "Visibility      public   \n"
       "File            https://f/img-1   \n"
       "File Checksum   abc123   \n"},
      {"no format, operating system or file", kBare,
       "                   \n"
       "ID              img-2   \n"
       "Name            bare   \n"
       "Arch               \n"
       "OS              -   \n"
       "OS Vendor       -   \n"
       "OS Version      -   \n"
       "Created         a long while ago   \n"
       "Status          pending   \n"
       "Visibility         \n"
       "File            -   \n"
       "File Checksum   -   \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::FakeServer api;
    support::ScopedEnv env({{"NIMBREL_VX_NG_API_ENDPOINT", api.URL()}});
    api.On("GET", "/v1/images/img-x").Reply(200, c.record);
    auto r = Run({"image", "img-x"});
    // The progress line names the ID as typed, since it is printed before the record is known; the
    // table shows the record's own ID.
    EXPECT_EQ(r.out, "Getting image img-x" + kAsUser + c.want_rows);
    EXPECT_EQ(r.code, 0);
  }
}

// Unlike the list, a failing detail leaves standard error empty, and its "more_info" link is
// joined to the message.
TEST_F(ImagesTest, DetailFailures) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string want_out;
    int requests;
  };
  const Case cases[] = {
      {"no argument", {"image"}, "FAILED\nimage id is required\n\n", 0},
      {"two arguments", {"image", "a", "b", "--json"}, "FAILED\nimage id is required\n\n", 0},
      {"not found, without a Failed line",
       {"image", "gone"},
       "Getting image gone" + kAsUser +
           "FAILED\nImage not found For more details, refer to "
           "https://docs\n\n\n",
       1},
  };
  server.On("GET", "/v1/images/gone")
      .Reply(404, R"({"errors":[{"message":"Image not found","more_info":"https://docs"}]})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = Run(c.args);
    EXPECT_EQ(r.out, c.want_out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.code, 1);
  }
  // One request over all cases: a wrong number of arguments is refused before anything is sent.
  EXPECT_EQ(Targets(), (std::vector<std::string>{"GET /v1/images/gone?version=2019-01-01"}));
}

TEST_F(ImagesTest, AnIDIsOnePathSegmentAndNeverAFormat) {
  // The slash, question mark and percent signs must be encoded, or the ID would split the path,
  // start a query or be decoded: a bare "%50" means "P". So "x%50%" travels as "x%2550%25".
  server.On("GET", "/v1/images/a%2Fb%3Fx%2550%25").Reply(200, kBare);
  auto r = Run({"image", "a/b?x%50%"});
  EXPECT_TRUE(r.out.starts_with("Getting image a/b?x%50%" + kAsUser)) << r.out;
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(Targets(),
            (std::vector<std::string>{"GET /v1/images/a%2Fb%3Fx%2550%25?version=2019-01-01"}));
}

// The catalogue declares no filter for images, so only a command line that declares them can
// reach these branches.
TEST_F(ImagesTest, VisibilityIsCheckedLowerCasedAndSentOnlyWhenGiven) {
  // Declared adds the json flag by default, which the --json in these command lines needs.
  const platform::cli::Command images = Declared({"visibility", "resource-group-id"});
  struct Case {
    std::vector<std::string> args;
    std::string want_out;
    std::string want_target;  // "" for no request
  };
  // "PUBLIC" is sent as "public", an empty visibility is left out rather than refused, and
  // "shared" fails the check. In the query the space of "rg 1" becomes a plus sign.
  const Case cases[] = {
      {{"--visibility", "PUBLIC", "--json"},
       "[]",
       "GET /v1/images?version=2019-01-01&visibility=public"},
      {{"--visibility", "", "--resource-group-id", "rg 1", "--json"},
       "[]",
       "GET /v1/images?resourceGroupID=rg+1&version=2019-01-01"},
      {{"--visibility", "shared", "--json"},
       "FAILED\nvisibility has to be one of private or public\n\n",
       ""},
  };
  server.On("GET", "/v1/images").Reply(200, R"({"images":[]})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const std::size_t before = server.Requests().size();
    auto got = RunMethod(&Images::List, images, c.args);
    // Success and a sent request go together here: the one case without a target is also the one
    // that must fail.
    EXPECT_EQ(got.code == 0, c.want_target != "");
    EXPECT_EQ(got.out, c.want_out);
    auto requests = Targets();
    if (c.want_target.empty()) {
      EXPECT_EQ(requests.size(), before);
    } else {
      EXPECT_EQ(requests.back(), c.want_target);
    }
  }
}

}  // namespace
}  // namespace plugin::commands::zu::compute
