// The generic path of an operation, step by step on toy declarations: the path, the query, the
// body, and the reading of the answer by its status and reader variant.
#include "client/operation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "client/api_client.h"
#include "client/params.h"
#include "models/key.h"
#include "support/fake_context.h"
#include "support/fake_transport.h"

// g++ 12 warns falsely about the members that designated initializers leave out.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace {

// An empty Name is left out of the JSON, so a ToyBody with nothing set is sent as {}. That lets
// the tests tell an empty body from no body.
struct ToyBody {
  std::string Name;
};

struct ToyPathParams {
  std::string ID;
  std::string Parent;
};

}  // namespace

// The specialization has to stand in a namespace that encloses platform::json, so the unnamed
// namespace is closed for it and opened again below. It also has to come before the operations
// that use ToyBody, because a specialization must be declared before its first implicit use.
template <>
struct platform::json::RecordTraits<ToyBody> {
  static constexpr auto kFields = std::tuple{Field("name", &ToyBody::Name)};
};

template <>
struct platform::json::RecordTraits<ToyPathParams> {
  // The names are the placeholders with their braces, spelled as in the path of kToyPath. Values
  // are matched by name and not by position: ID is listed first here, though {parent} comes first
  // in the path.
  static constexpr auto kFields = std::tuple{
      Field("{id}", &ToyPathParams::ID),
      Field("{parent}", &ToyPathParams::Parent),
  };
};

namespace {

using client::Method;
using client::Operation;
using platform::ErrorKind;
using Reply = support::FakeTransport::Reply;

constexpr char kBase[] = "https://127.0.0.1:8443/v1";
const std::string kDoc =
    R"({"errors":[{"code":"not_found","message":"Toy not found"},)"
    R"({"message":"Second","more_info":"https://docs.example/x"}],"trace":"t-1"})";
// Each message ends in a newline, and more_info is appended to the message it came with. The code
// and the trace of kDoc do not show up in the text.
const std::string kDocText =
    "Toy not found\nSecond For more details, refer to https://docs.example/x\n";

// {id} stands twice in the path, so the tests also show that one value fills both places.
inline constexpr Operation<ToyPathParams, client::Decoded<models::Key>> kToyPath{
    .name = "GetToy", .method = Method::kGet, .path = "/parents/{parent}/toys/{id}/{id}"};
inline constexpr Operation<client::PageParams, client::Decoded<models::Key>> kToyList{
    .name = "GetToys", .method = Method::kGet, .path = "/toys"};
inline constexpr Operation<client::BodyParams<ToyBody>, client::Decoded<models::Key>> kToyPost{
    .name = "PostToys", .method = Method::kPost, .path = "/toys", .success = 201};
// Uses the same method, path and success status as kToyPost, but the body may be absent and the
// result carries the Location header beside the payload.
inline constexpr Operation<client::BodyParams<std::optional<ToyBody>>,
                           client::DecodedWithLocation<models::Key>>
    kToyPostOptional{.name = "PostToys", .method = Method::kPost, .path = "/toys", .success = 201};
// 404 is the one error status listed, so its body is read as the operation's own error record. The
// 409 and 503 answers in the tests below take the path for unlisted statuses.
inline constexpr Operation<client::NoParams, client::Decoded<models::Key>> kToyGet{
    .name = "GetToy", .method = Method::kGet, .path = "/toy", .success = 200, .errors = {404}};
inline constexpr Operation<client::NoParams, client::NoContentDocument> kToyDelete{
    .name = "DeleteToy", .method = Method::kDelete, .path = "/toy", .success = 204};
// Declares the same request as kToyDelete and differs in the reader, so one 204 answer can be
// compared as a kept document and as a result without a payload.
inline constexpr Operation<client::NoParams, client::EmptyNoContent> kToyDeleteEmpty{
    .name = "DeleteToy", .method = Method::kDelete, .path = "/toy", .success = 204};

// googletest builds a new fixture for each test, so transport starts with no requests. Tests that
// step through several answers make further transports and clients of their own and share the
// context.
class OperationTest : public ::testing::Test {
 protected:
  // Calls `op` and answers its one request, which must go to `url`, with `reply`.
  template <class P, class S>
  platform::Result<S> Call(const Operation<P, S>& op, const P& params, const std::string& url,
                           Reply reply = {.body = "{}"}) {
    // The expectation has to be registered before the call, because the transport needs the reply
    // while api.Call is running.
    transport.Expect(std::string(client::MethodName(op.method)), kBase + url, std::move(reply));
    return api.Call(op, params);
  }
  const platform::http::Request& Sent() const { return transport.Requests().at(0); }

  std::unique_ptr<support::FakeContext> context = support::FakeContext::LoggedIn();
  support::FakeTransport transport;
  // Takes the context and the address of transport, so it has to be declared after both: members
  // are built in order of declaration and destroyed in reverse.
  client::APIClient api{*context, &transport, "127.0.0.1:8443/v1"};
};

TEST_F(OperationTest, PathValuesAreEscapedAsOneSegmentEach) {
  // A slash in the ID becomes %2F and so cannot split the segment, and the two UTF-8 bytes at the
  // end become %C3%A9. Parent is literally {id}; its expected form %7Bid%7D shows that an inserted
  // value is not searched for placeholders again.
  const auto got = Call(kToyPath, {.ID = "a b/c?d#e%\xC3\xA9", .Parent = "{id}"},
                        "/parents/%7Bid%7D/toys/a%20b%2Fc%3Fd%23e%25%C3%A9/"
                        "a%20b%2Fc%3Fd%23e%25%C3%A9?version=2019-01-01");
  EXPECT_TRUE(got) << got.error().message;
}

TEST_F(OperationTest, PathValuesThatAddressAnotherResourceAreRefusedBeforeSending) {
  for (const char* value : {"", ".", ".."}) {
    SCOPED_TRACE(std::string("value \"") + value + "\"");
    // Goes to api directly and registers no expectation, because the call has to fail before
    // anything reaches the transport.
    const auto got = api.Call(kToyPath, {.ID = value, .Parent = "p"});
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().message, std::string("GetToy: the path value \"") + value +
                                       "\" for {id} would address another resource (a value "
                                       "cannot be empty, \".\" or \"..\"); nothing was sent");
  }
  // Has to come before the next call, which does send a request on the same transport.
  EXPECT_TRUE(transport.Requests().empty());
  // Dots inside a value name no other resource.
  EXPECT_TRUE(
      Call(kToyPath, {.ID = "...", .Parent = ".a"}, "/parents/.a/toys/.../...?version=2019-01-01"));
}

TEST_F(OperationTest, QueryHoldsPresentValuesAndAlwaysTheVersion) {
  struct Case {
    const char* name;
    client::PageParams params;
    std::string query;
  };
  // In the last row a b+c&d becomes a+b%2Bc%26d: a blank turns into + in the query, where a path
  // value gets %20. Limit tells absent from 0, whereas an empty Start counts as absent.
  const Case cases[] = {
      {"version only", {}, "version=2019-01-01"},
      {"an empty text is not sent", {.Start = ""}, "version=2019-01-01"},
      {"a present zero is sent", {.Limit = 0}, "limit=0&version=2019-01-01"},
      {"negative numbers too", {.Limit = -3}, "limit=-3&version=2019-01-01"},
      {"form encoded, names sorted",
       {.Limit = 50, .Start = "a b+c&d"},
       "limit=50&start=a+b%2Bc%26d&version=2019-01-01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::FakeTransport fresh;
    client::APIClient api_fresh{*context, &fresh, "127.0.0.1:8443/v1"};
    fresh.Expect("GET", std::string(kBase) + "/toys?" + c.query, {.body = "{}"});
    EXPECT_TRUE(api_fresh.Call(kToyList, c.params));
  }
}

TEST_F(OperationTest, BodyByValueIsAlwaysSentAnOptionalOneOnlyWhenPresent) {
  ASSERT_TRUE(Call(kToyPost, {}, "/toys?version=2019-01-01", {.status = 201, .body = "{}"}));
  EXPECT_EQ(Sent().body, "{}");

  support::FakeTransport second;
  client::APIClient api_second{*context, &second, "127.0.0.1:8443/v1"};
  second.Expect("POST", std::string(kBase) + "/toys?version=2019-01-01",
                {.status = 201, .body = "{}"});
  // One expectation for each of the two calls below. Both go through one transport, so index 0 is
  // the call without a body and index 1 the call with one.
  second.Expect("POST", std::string(kBase) + "/toys?version=2019-01-01",
                {.status = 201, .body = "{}"});
  ASSERT_TRUE(api_second.Call(kToyPostOptional, {}));
  ASSERT_TRUE(api_second.Call(kToyPostOptional, {.Body = ToyBody{.Name = "a<b"}}));
  EXPECT_EQ(second.Requests().at(0).body, std::nullopt);
  EXPECT_EQ(second.Requests().at(1).body, R"({"name":"a\u003cb"})");
}

TEST_F(OperationTest, GetAndDeleteSendNoBody) {
  ASSERT_TRUE(Call(kToyGet, {}, "/toy?version=2019-01-01", {.body = "{}"}));
  ASSERT_TRUE(Call(kToyDelete, {}, "/toy?version=2019-01-01", {.status = 204}));
  // Makes sure the loop has both requests to look at; over an empty list it would pass without
  // checking anything.
  ASSERT_EQ(transport.Requests().size(), 2u);
  for (const platform::http::Request& sent : transport.Requests()) {
    EXPECT_EQ(sent.body, std::nullopt) << sent.method;
  }
}

// The outcome of one call: the payload's JSON, or "error <kind>: <text>".
template <class S>
std::string Outcome(const platform::Result<S>& got) {
  if (!got) {
    return "error " + std::to_string(static_cast<int>(got.error().kind)) + ": " +
           got.error().message;
  }
  // Location is tested first because a result that has it has a Payload as well. With the branches
  // swapped, the Payload branch would match and the header would drop out of the text.
  if constexpr (requires { got->Location; }) {
    return got->Location + " " + platform::json::Encode(got->Payload);
  } else if constexpr (requires { got->Payload; }) {
    return platform::json::Encode(got->Payload);
  } else {
    return "no content";
  }
}

std::string ApiError(const std::string& text) {
  return "error " + std::to_string(static_cast<int>(ErrorKind::kApi)) + ": " + text;
}
// The 0 is the numeric value of the error kind, written out where ApiError and NoRecord cast an
// enumerator.
std::string Generic(const std::string& text) { return "error 0: " + text; }
std::string NoRecord(const std::string& rest) {
  return "error " + std::to_string(static_cast<int>(ErrorKind::kNoRecord)) +
         ": The server answered " + rest;
}

TEST_F(OperationTest, AnswersAreReadByStatus) {
  // A Key with no field set does not encode as {}: created_at is written even then, as the zero
  // time.
  constexpr char kEmptyKey[] = R"({"created_at":"0001-01-01T00:00:00.000Z"})";
  struct Case {
    const char* name;
    Reply reply;
    std::string want;
  };
  // An empty want marks a syntax error, judged by its prefix. Near-empty success bodies differ:
  // nothing at all or null is no record, {} is a record, and blanks alone are a syntax error. The
  // first row also shows that the key Name fills name despite its capital and that an unknown key
  // is skipped.
  const Case cases[] = {
      {"success decoded",
       {.body = R"({"Name":"k1","unknown":1})"},
       R"({"created_at":"0001-01-01T00:00:00.000Z","name":"k1"})"},
      // No record was sent: none is made up.
      {"empty success body: no record", {.body = ""}, NoRecord("200 but sent no record.")},
      {"an empty object: a record with no field set", {.body = "{}"}, kEmptyKey},
      {"null success body: no record", {.body = "null"}, NoRecord("200 but sent no record.")},
      {"a body of blanks does not decode", {.body = "  "}, ""},
      {"truncated body", {.body = R"({"name":"k)"}, ""},
      {"wrong shape",
       {.body = R"(["k1"])"},
       Generic("json: cannot decode: expected an object, got an array")},
      {"wrong kind of one value",
       {.body = R"({"name":"k1","length":"long"})"},
       Generic("json: cannot decode \"length\": expected an integer, got a string")},
      {"listed error: the document's text", {.status = 404, .body = kDoc}, ApiError(kDocText)},
      {"listed error, empty body: empty text", {.status = 404}, ApiError("")},
      {"listed error, body not JSON: the decoding failure",
       {.status = 404, .body = "Not Found"},
       ""},
      {"unlisted: the document itself", {.status = 409, .body = kDoc}, ApiError(kDocText)},
      {"unlisted, document without text: server error",
       {.status = 409, .body = R"({"errors":[]})"},
       Generic(R"(Error response from server. Status code: 409; description: {"errors":[]}.)")},
      {"unlisted 503 with text body",
       {.status = 503, .body = "Service Unavailable"},
       Generic("Error response from server. Status code: 503; description: Service Unavailable.")},
      {"unlisted success status: server error",
       {.status = 201, .body = R"({"name":"k1"})"},
       Generic(R"(Error response from server. Status code: 201; description: {"name":"k1"}.)")},
      {"unlisted 204 is no success either",
       {.status = 204},
       Generic("Error response from server. Status code: 204; description: .")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::FakeTransport fresh;
    client::APIClient api_fresh{*context, &fresh, "127.0.0.1:8443/v1"};
    fresh.Expect("GET", std::string(kBase) + "/toy?version=2019-01-01", c.reply);
    const std::string got = Outcome(api_fresh.Call(kToyGet, {}));
    // Outcome does not return an empty text, so the marker cannot be confused with an expected
    // outcome.
    if (c.want.empty()) {
      const std::string syntax =
          "error " + std::to_string(static_cast<int>(platform::ErrorKind::kSyntax)) + ": json: ";
      EXPECT_TRUE(got.starts_with(syntax)) << got;
    } else {
      EXPECT_EQ(got, c.want);
    }
  }
}

TEST_F(OperationTest, A204IsSuccessWhateverItsBodyHolds) {
  struct Case {
    const char* name;
    std::string body;
    std::string document;
  };
  // The document is kept whole or not at all: in the last row trace is well formed but errors is a
  // text, and the result loses trace too and becomes {"errors":null}.
  const Case cases[] = {
      {"empty", "", R"({"errors":null})"},
      {"an error document is kept", kDoc,
       R"({"errors":[{"code":"not_found","message":"Toy not found"},)"
       R"({"message":"Second","more_info":"https://docs.example/x"}],"trace":"t-1"})"},
      {"not JSON", "x", R"({"errors":null})"},
      {"half a document", R"({"trace":"t-2","errors":"x"})", R"({"errors":null})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::FakeTransport fresh;
    client::APIClient api_fresh{*context, &fresh, "127.0.0.1:8443/v1"};
    fresh.Expect("DELETE", std::string(kBase) + "/toy?version=2019-01-01",
                 {.status = 204, .body = c.body});
    // The second of two equal expectations, one for each delete below, so both readers get the
    // same body.
    fresh.Expect("DELETE", std::string(kBase) + "/toy?version=2019-01-01",
                 {.status = 204, .body = c.body});
    EXPECT_EQ(Outcome(api_fresh.Call(kToyDelete, {})), c.document);
    EXPECT_EQ(Outcome(api_fresh.Call(kToyDeleteEmpty, {})), "no content");
  }
}

// Whether the request may have changed something is the operation's method's to tell.
TEST_F(OperationTest, ASuccessWithoutARecordSaysWhetherAChangeWasAsked) {
  constexpr char kWrite[] =
      "201 but sent no record. The request may have taken effect, so look before you try it "
      "again.";
  const auto read = Call(kToyGet, {}, "/toy?version=2019-01-01", {.body = ""});
  EXPECT_EQ(Outcome(read), NoRecord("200 but sent no record."));
  ASSERT_FALSE(read);
  // The error keeps the status of the answer although the call failed for want of a record.
  EXPECT_EQ(read.error().status, 200);

  support::FakeTransport fresh;
  client::APIClient api_fresh{*context, &fresh, "127.0.0.1:8443/v1"};
  const std::string url = std::string(kBase) + "/toys?version=2019-01-01";
  // Blanks around null still count as null, unlike the body of blanks alone that fails to decode
  // in the table above.
  fresh.Expect("POST", url, {.status = 201, .body = " null "});
  EXPECT_EQ(Outcome(api_fresh.Call(kToyPost, {})), NoRecord(kWrite));
  // A Location header does not stand in for the record: the call still fails, with the same text
  // as without the header.
  fresh.Expect("POST", url, {.status = 201, .header = {{"Location", "https://x/v1/toys/t1"}}});
  EXPECT_EQ(Outcome(api_fresh.Call(kToyPostOptional, {})), NoRecord(kWrite));
}

TEST_F(OperationTest, LocationIsTakenBeforeTheBody) {
  // Of the two Location headers the first is taken, and it is returned together with the decoded
  // payload.
  EXPECT_EQ(Outcome(Call(kToyPostOptional, {}, "/toys?version=2019-01-01",
                         {.status = 201,
                          .body = R"({"id":"i1"})",
                          .header = {{"Location", "https://x/v1/images/i1"}, {"Location", "2"}}})),
            R"(https://x/v1/images/i1 {"created_at":"0001-01-01T00:00:00.000Z","id":"i1"})");

  support::FakeTransport fresh;
  client::APIClient api_fresh{*context, &fresh, "127.0.0.1:8443/v1"};
  fresh.Expect("POST", std::string(kBase) + "/toys?version=2019-01-01",
               {.status = 201, .body = "{}"});
  const auto got = api_fresh.Call(kToyPostOptional, {});
  ASSERT_TRUE(got);
  // A missing header leaves Location empty and does not make the call fail.
  EXPECT_EQ(got->Location, "");
}

}  // namespace
