// The records the API clients declare themselves: keys in ascending order in every record their
// operations reach, the list envelopes as realistic answers read and written back byte for byte,
// and the readings that are easy to get wrong.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "client/compute/client.h"
#include "client/geography/geography.h"
#include "client/params.h"
#include "client/record_walk.h"
#include "models/models.h"
#include "support/record_checks.h"

namespace {

namespace compute = client::compute;
namespace geography = client::geography;

// A toy client whose one answer nests a record, out of order, in a list of optional entries.
struct Leaf {
  // B comes before A here and in the field table below.
  std::string B, A;
};
struct Branch {
  // Three layers lie between the field and Leaf: optional, vector, optional. The walk unwraps them
  // one at a time without adding to the path, so Leaf is reported under the field's own key.
  std::optional<std::vector<std::optional<Leaf>>> Leaves;
};

}  // namespace

// A specialization must stand in a namespace that encloses the template's, so the unnamed
// namespace is closed for these two and opened again after them. They must also come before the
// walk first asks whether the types are records.
template <>
struct platform::json::RecordTraits<Leaf> {
  // "b" before "a" is the disorder that the walk has to find. Sorting these fields would make the
  // first test below fail.
  static constexpr auto kFields = std::tuple{Field("b", &Leaf::B), Field("a", &Leaf::A)};
};
template <>
struct platform::json::RecordTraits<Branch> {
  // A single key cannot be out of order, so Leaf stays the only source of a failure.
  static constexpr auto kFields = std::tuple{Field("leaves", &Branch::Leaves)};
};

namespace {

// Declared like a real operation, since the walk takes the parameter record and the payload from
// its type and the name from its value.
inline constexpr client::Operation<client::IDParams, client::Decoded<Branch>> kGetBranch{
    .name = "GetBranch", .path = "/branches/{id}"};

TEST(ClientRecords, TheWalkFindsADisorderBelowAnAnswer) {
  // Passes only if the walk reports exactly one failure and its text contains this path. The path
  // is built from the operation's name, " answer" and the key "leaves", and reaches the text
  // through SCOPED_TRACE.
  EXPECT_NONFATAL_FAILURE(record_walk::KeyOrder().Walk(std::tuple{&kGetBranch}),
                          "GetBranch answer.leaves");
}

TEST(ClientRecords, KeysAreDeclaredInAscendingOrder) {
  // One walker serves both clients, so a record that both reach is checked once, under the path
  // that found it first.
  record_walk::KeyOrder walk;
  walk.Walk(compute::kOperations);
  walk.Walk(geography::kOperations);
}

using support::RoundTrip;

TEST(ClientRecords, EnvelopesReadAndWriteTheirAnswers) {
  // The keys are in ascending order because they have to come back in the order the writer uses.
  constexpr char kKey[] = R"({"created_at":"2019-01-01T10:20:30.000Z","id":"k1","name":"key-1"})";
  // The list holds a null entry, which must survive as null, and the escaped %2B in the link must
  // not be decoded.
  const std::string keys_page =
      std::string(R"({"first":{"href":"https://x/v1/keys?limit=50"},)") + R"("keys":[)" + kKey +
      R"(,null],"limit":50,)" +
      R"("next":{"href":"https://x/v1/keys?start=a%2Bb"},"total_count":2})";
  // Each case gives a name, a reader and writer, the input and the expected output; nullptr
  // expects the input back unchanged. If the input cannot be read, the output is the decode error.
  // The cases point into keys_page, which must therefore outlive them.
  const support::RoundTripCase cases[] = {
      {"keys page", &RoundTrip<compute::GetKeysOKBody>, keys_page.c_str(), nullptr},
      {"keys: an empty answer writes the list as null", &RoundTrip<compute::GetKeysOKBody>, "{}",
       R"({"keys":null})"},
      {"keys: links without href write null", &RoundTrip<compute::GetKeysOKBody>,
       R"({"first":{},"keys":[],"next":{}})",
       R"({"first":{"href":null},"keys":[],"next":{"href":null}})"},
      {"images: first and next links", &RoundTrip<compute::GetImagesOKBody>,
       R"({"first":{"href":"https://x/v1/images"},"images":[],"next":{"href":"https://x/v1/images?start=t"}})",
       nullptr},
      {"instances: limit and total count beyond the rules", &RoundTrip<compute::GetInstancesOKBody>,
       R"({"first":{"href":"https://x/v1/instances"},"limit":500,"next":{"href":null},"total_count":-1})",
       nullptr},
      {"instances: an empty list is left out", &RoundTrip<compute::GetInstancesOKBody>,
       R"({"instances":[]})", "{}"},
      {"actions", &RoundTrip<compute::GetInstancesInstanceIDActionsOKBody>,
       R"({"actions":[{"id":"a1","type":"start"}],"first":{"href":"https://x/a"},"limit":10})",
       R"({"actions":[{"completed_at":"0001-01-01T00:00:00.000Z","created_at":"0001-01-01T00:00:00.000Z",)"
       R"("id":"a1","started_at":"0001-01-01T00:00:00.000Z","type":"start"}],)"
       R"("first":{"href":"https://x/a"},"limit":10})"},
      {"actions: a numeric first link does not decode",
       &RoundTrip<compute::GetInstancesInstanceIDActionsOKBody>, R"({"first":{"href":1}})",
       "decode error: json: cannot decode \"first.href\": expected a string, got the number 1"},
      {"profiles: the first link holds any value", &RoundTrip<compute::GetInstanceProfilesOKBody>,
       R"({"first":{"href":{"a":[1,2.5]}},"profiles":[{"name":"bx2-2x8"}]})", nullptr},
      {"profiles: a null first link is left out", &RoundTrip<compute::GetInstanceProfilesOKBody>,
       R"({"first":{"href":null}})", R"({"first":{}})"},
      {"network interfaces: a null list is empty",
       &RoundTrip<compute::GetInstancesInstanceIDNetworkInterfacesOKBody>,
       R"({"network_interfaces":null})", "{}"},
      {"floating IPs",
       &RoundTrip<
           compute::GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsOKBody>,
       R"({"floating_ips":[{"address":"10.0.0.5","created_at":"2019-01-01T10:20:30.000Z"}]})",
       nullptr},
      {"volume attachments", &RoundTrip<compute::GetInstancesInstanceIDVolumeAttachmentsOKBody>,
       R"({"Volume_Attachments":[]})", "{}"},
      {"regions: without the key the list is null", &RoundTrip<geography::GetRegionsOKBody>, "{}",
       R"({"regions":null})"},
      {"zones", &RoundTrip<geography::GetRegionsRegionNameZonesOKBody>,
       R"({"zones":[{"name":"us-south-1","region":{"name":"us-south"}}]})", nullptr},
  };
  support::ExpectRoundTrips(cases);
}

// No failure becomes an empty string, so a check that finds nothing shows up as a plain text
// difference.
std::string Failures(const std::optional<models::ValidationError>& failure) {
  return failure ? failure->Error() : "";
}

// Each expected text is compared whole, so an additional failure or another order breaks the test
// too.
TEST(ClientRecords, RulesNameTheirFailuresByPath) {
  compute::GetKeysOKBody keys;
  EXPECT_EQ(Failures(models::Validate(keys)),
            "validation failure list:\ngetKeysOK.keys in body is required");
  // An empty list is enough for "required"; only a missing one fails.
  keys.Keys.emplace();
  // One above the maximum of 100.
  keys.Limit = 101;
  // An empty link that is present is still held to the pattern. Its failure comes from a nested
  // record, which adds a second heading to the text.
  keys.Next = compute::GetKeysOKBodyNext{.Href = ""};
  EXPECT_EQ(Failures(models::Validate(keys)),
            "validation failure list:\n"
            "getKeysOK.limit in body should be less than or equal to 100\n"
            "validation failure list:\n"
            "getKeysOK.next.href in body should match "
            R"('^http(s)?:\/\/([^\/?#]*)([^?#]*)(\?([^#]*))?(#(.*))?$')");

  // The name starts with a digit where the pattern wants a letter. The path here begins with
  // "Request body", not "body" as in the next checks.
  EXPECT_EQ(Failures(models::Validate(compute::PatchImagesIDBody{.Name = "1x"})),
            "validation failure list:\nRequest body.name in body should match "
            "'^[A-Za-z][-A-Za-z0-9_]*$'");
  // Two failures are gathered in one list instead of stopping at the first. An empty type counts
  // as given, so it is checked against the allowed values.
  EXPECT_EQ(Failures(models::Validate(compute::PostKeysBody{.Type = ""})),
            "validation failure list:\nbody.public_key in body is required\n"
            "body.type in body should be one of [rsa]");
  EXPECT_EQ(
      Failures(models::Validate(compute::PostInstancesInstanceIDActionsBody{.Type = "halt"})),
      "validation failure list:\nbody.type in body should be one of [start stop reboot reset]");
  compute::GetInstancesInstanceIDActionsOKBody actions;
  // The pattern accepts only http and https, so the ftp scheme alone makes this fail.
  actions.First = compute::GetInstancesInstanceIDActionsOKBodyFirst{.Href = "ftp://x"};
  // Two headings follow each other directly because the nested record's failure is the only one in
  // the outer list.
  EXPECT_EQ(Failures(models::Validate(actions)),
            "validation failure list:\nvalidation failure list:\n"
            "getInstancesInstanceIdActionsOK.first.href in body should match "
            R"('^http(s)?:\/\/([^\/?#]*)([^?#]*)(\?([^#]*))?(#(.*))?$')");
  EXPECT_EQ(Failures(models::Validate(geography::GetRegionsRegionNameZonesOKBody{})),
            "validation failure list:\ngetRegionsRegionNameZonesOK.zones in body is required");
}

}  // namespace
