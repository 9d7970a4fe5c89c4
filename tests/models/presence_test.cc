// How a record is written back after reading: left out, null, [] and {}; and the bodies that
// make the whole decoding fail.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "models/models.h"
#include "support/record_checks.h"

namespace {

namespace json = platform::json;

using support::RoundTrip;

// A link whose "href" holds whatever JSON value the answer gave.
struct AnyLink {
  json::Value Href;
};

}  // namespace

// A specialization has to stand in a namespace that encloses the template's own, so the unnamed
// namespace is closed before it and opened again after. It must also come before the table below,
// whose use of RoundTrip with AnyLink needs these traits.
template <>
struct platform::json::RecordTraits<AnyLink> {
  // A null read into such a field counts as absent, so {"href":null} is written back as {}, while
  // an object comes back with its nested list and numbers as they were.
  static constexpr auto kFields = std::tuple{Field("href", &AnyLink::Href).OmitAbsent()};
};

namespace {

// One row of either table below.
struct Case {
  const char* name;
  // A plain function pointer hides the record type, so that rows for different models fit in one
  // array; each row names its own instance of the template.
  std::string (*round_trip)(std::string_view);
  const char* body;
  // Left null in the table of failures, which does not read it.
  const char* want;
};

// What a record with a created_at field writes when the body gave none: the zero date-time is
// written out, not left out.
constexpr const char* kZero = R"("created_at":"0001-01-01T00:00:00.000Z")";

// Whether an empty value is written depends on the record's declaration and not on its JSON type.
// An empty floating_ips is dropped by InstanceNetworkInterface but written as [] by
// ServerNetworkInterface, and a port_min of 0 is dropped by NetworkACLRule but written by
// SecurityGroupRule. Changing how a field is declared in one model therefore shows up here as a
// changed text.
TEST(RecordPresence, WrittenBackAsDeclared) {
  // The table keeps pointers into this string, so it needs a name and a life as long as the
  // table's; a temporary would leave them dangling.
  const std::string zero_only = std::string("{") + kZero + "}";
  // Keys come out in the record's own order, whatever the body's: volume, name, crn is written as
  // crn, name, volume. Unknown keys are dropped on the way.
  const Case cases[] = {
      {"false is left out", &RoundTrip<models::AddressPrefix>, R"({"has_subnets":false})",
       zero_only.c_str()},
      {"true is written", &RoundTrip<models::AddressPrefix>, R"({"has_subnets":true})",
       R"({"created_at":"0001-01-01T00:00:00.000Z","has_subnets":true})"},
      {"absent always-written list is null", &RoundTrip<models::DefaultSecurityGroup>, "{}",
       R"({"created_at":"0001-01-01T00:00:00.000Z","rules":null})"},
      {"null list is null", &RoundTrip<models::DefaultSecurityGroup>, R"({"rules":null})",
       R"({"created_at":"0001-01-01T00:00:00.000Z","rules":null})"},
      {"empty always-written list stays []", &RoundTrip<models::NetworkACL>,
       R"({"rules":[],"subnets":[]})",
       R"({"created_at":"0001-01-01T00:00:00.000Z","rules":[],"subnets":[]})"},
      {"null entry of a list is kept", &RoundTrip<models::NetworkACL>, R"({"rules":[null]})",
       R"({"created_at":"0001-01-01T00:00:00.000Z","rules":[null],"subnets":null})"},
      {"empty omitted list is left out", &RoundTrip<models::InstanceNetworkInterface>,
       R"({"floating_ips":[],"port_speed":0,"secondary_addresses":["10.0.0.5","10.0.0.6"]})",
       R"({"created_at":"0001-01-01T00:00:00.000Z","secondary_addresses":["10.0.0.5","10.0.0.6"]})"},
      {"the same lists always written", &RoundTrip<models::ServerNetworkInterface>,
       R"({"floating_ips":[]})",
       R"({"created_at":"0001-01-01T00:00:00.000Z","floating_ips":[],"secondary_addresses":null,"security_groups":null})"},
      {"null text in a list reads as empty", &RoundTrip<models::InstanceNetworkInterface>,
       R"({"secondary_addresses":[null,"10.0.0.6"]})",
       R"({"created_at":"0001-01-01T00:00:00.000Z","secondary_addresses":["","10.0.0.6"]})"},
      {"present empty part is {}", &RoundTrip<models::Instance>,
       R"({"gpu":{},"network_interfaces":[null,{"id":"n1","primary_ipv4_address":"10.0.0.1"}]})",
       R"({"created_at":"0001-01-01T00:00:00.000Z","gpu":{},"network_interfaces":[null,{"id":"n1","primary_ipv4_address":"10.0.0.1"}]})"},
      {"zero integers are left out", &RoundTrip<models::Instance>, R"({"bandwidth":0,"memory":0})",
       zero_only.c_str()},
      {"every date-time is always written", &RoundTrip<models::InstanceAction>,
       R"({"id":"a","type":"start"})",
       R"({"completed_at":"0001-01-01T00:00:00.000Z","created_at":"0001-01-01T00:00:00.000Z","id":"a","started_at":"0001-01-01T00:00:00.000Z","type":"start"})"},
      {"empty initialization", &RoundTrip<models::InstanceInitialization>, "{}",
       R"({"keys":null})"},
      {"empty password fields", &RoundTrip<models::InstanceInitialization>,
       R"({"keys":[],"password":{"encrypted_password":""}})", R"({"keys":[],"password":{}})"},
      {"required values absent", &RoundTrip<models::ImageFromServerTemplate>, "{}",
       R"({"architecture":null,"file":null,"format":null,"name":null})"},
      {"required values present but empty", &RoundTrip<models::ImageFromServerTemplate>,
       R"({"architecture":"","file":{},"format":"","name":""})",
       R"({"architecture":"","file":{"checksum":null,"href":null},"format":"","name":""})"},
      {"value-or-absent integers", &RoundTrip<models::SecurityGroupRule>, R"({"port_min":0})",
       R"({"code":null,"port_max":null,"port_min":0,"type":null})"},
      {"left out only when absent", &RoundTrip<models::SecurityGroupRule>, R"({"protocol":""})",
       R"({"code":null,"port_max":null,"port_min":null,"protocol":"","type":null})"},
      {"optional integer zero is written", &RoundTrip<models::NetworkACLRule>,
       R"({"code":0,"port_min":0})", R"({"code":0,"created_at":"0001-01-01T00:00:00.000Z"})"},
      {"always-written texts", &RoundTrip<models::Region>, R"({"name":"us-south"})",
       R"({"endpoint":"","href":"","name":"us-south","status":""})"},
      {"null part is left out", &RoundTrip<models::Zone>, R"({"region":null})", "{}"},
      {"absent link", &RoundTrip<models::Next>, "{}", R"({"href":null})"},
      {"empty link", &RoundTrip<models::Next>, R"({"href":""})", R"({"href":""})"},
      {"error document", &RoundTrip<models::Tolvaerror>, R"({"errors":[{"target":{}}]})",
       R"({"errors":[{"target":{"name":"","type":""}}]})"},
      {"no errors key", &RoundTrip<models::Tolvaerror>, R"({"trace":""})", R"({"errors":null})"},
      {"flat reference, empty", &RoundTrip<models::NetworkInterfaceReference>, "{}", "{}"},
      {"flat reference, own key only", &RoundTrip<models::NetworkInterfaceReference>,
       R"({"primary_ipv4_address":"10.0.0.1"})", R"({"primary_ipv4_address":"10.0.0.1"})"},
      {"flat reference, keys in any order", &RoundTrip<models::VolumeAttachmentReference>,
       R"({"volume":{},"name":"a","crn":"c"})", R"({"crn":"c","name":"a","volume":{}})"},
      {"keys match without regard to case", &RoundTrip<models::ResourceReference>,
       R"({"ID":"x","Name":"y","unknown":1})", R"({"id":"x","name":"y"})"},
      {"null text reads as empty", &RoundTrip<models::ResourceReference>,
       R"({"id":null,"name":"n"})", R"({"name":"n"})"},
      {"escaped characters", &RoundTrip<models::ResourceReference>, R"({"name":"a<b>&c"})",
       R"({"name":"a\u003cb\u003e\u0026c"})"},
      {"any value kept", &RoundTrip<AnyLink>, R"({"href":{"b":[1,2.5,"x"]}})",
       R"({"href":{"b":[1,2.5,"x"]}})"},
      {"any value absent", &RoundTrip<AnyLink>, R"({"href":null})", "{}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole text is compared, so a key too many, a missing one or a changed order fails the
    // case.
    EXPECT_EQ(c.round_trip(c.body), c.want);
  }
}

// One bad value fails the whole body, even deep inside a list entry. Null is the case to watch:
// for a text, a list or a part it reads as empty or absent, as the table above shows, but for a
// date-time or for bytes it is an error.
TEST(RecordPresence, WholeDecodingFails) {
  // The length 3000000000 lies above 2147483647, the largest signed 32-bit value. 2048.5 and 1e3
  // are refused for their form, though 1e3 is a whole number.
  const Case cases[] = {
      {"null date-time", &RoundTrip<models::Key>, R"({"created_at":null})", nullptr},
      {"lower-case t", &RoundTrip<models::Key>, R"({"created_at":"2019-01-01t10:20:30Z"})",
       nullptr},
      {"number for a date-time", &RoundTrip<models::Key>, R"({"created_at":5})", nullptr},
      {"date-time inside a list entry", &RoundTrip<models::NetworkACL>,
       R"({"rules":[{"created_at":null}]})", nullptr},
      {"null bytes", &RoundTrip<models::InstanceInitializationPassword>,
       R"({"encrypted_password":null})", nullptr},
      {"URL-safe Base64", &RoundTrip<models::InstanceInitializationPassword>,
       R"({"encrypted_password":"a-b_"})", nullptr},
      {"32-bit integer out of range", &RoundTrip<models::Key>, R"({"length":3000000000})", nullptr},
      {"integer with a fraction", &RoundTrip<models::Key>, R"({"length":2048.5})", nullptr},
      {"integer with an exponent", &RoundTrip<models::Instance>, R"({"memory":1e3})", nullptr},
      {"number for a text", &RoundTrip<models::ResourceReference>, R"({"name":5})", nullptr},
      {"number in a list of texts", &RoundTrip<models::InstanceNetworkInterface>,
       R"({"secondary_addresses":[1]})", nullptr},
      {"text for a list", &RoundTrip<models::NetworkACL>, R"({"rules":"x"})", nullptr},
      {"text for a part", &RoundTrip<models::Instance>, R"({"zone":"us-south-1"})", nullptr},
      {"text for a flat reference", &RoundTrip<models::Instance>,
       R"({"primary_network_interface":"eth0"})", nullptr},
      {"not JSON", &RoundTrip<models::Vpc>, R"({"name":)", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Searching backwards from position 0 can match only at the very start, so this tests for the
    // prefix; the rest of the message is left open.
    EXPECT_EQ(c.round_trip(c.body).rfind("decode error: ", 0), 0u);
  }
}

// Indenting changes the layout alone: the zero bandwidth is still left out, the fraction still cut
// to three digits and the < still escaped. An empty part stays {} on one line, and a null entry
// gets a line of its own.
TEST(RecordPresence, IndentedForPeople) {
  models::Instance instance;
  // The two adjacent literals join into one JSON body; the split is just for line length.
  ASSERT_TRUE(json::DecodeText(
      R"({"id":"x","name":"a<b","created_at":"2019-01-01T10:20:30.123456+02:00","bandwidth":0,)"
      R"("gpu":{},"network_interfaces":[null,{"id":"n1","primary_ipv4_address":"10.0.0.1"}]})",
      instance));
  // Line breaks and spaces inside this raw literal are part of the expected text, four spaces to a
  // level, so reindenting it along with the code would break the test.
  EXPECT_EQ(json::Encode(instance, models::kIndent), R"({
    "created_at": "2019-01-01T10:20:30.123+02:00",
    "gpu": {},
    "id": "x",
    "name": "a\u003cb",
    "network_interfaces": [
        null,
        {
            "id": "n1",
            "primary_ipv4_address": "10.0.0.1"
        }
    ]
})");
}

// The binary form of a record is its compact JSON.
TEST(RecordBinary, MarshalAndUnmarshal) {
  // The type has to be spelled out, since nothing can be deduced from nullptr. A null pointer
  // gives empty text, not null or {}.
  EXPECT_EQ(models::MarshalBinary<models::Zone>(nullptr), "");
  models::Zone zone{.Name = "us-south-1"};
  EXPECT_EQ(models::MarshalBinary(&zone), R"({"name":"us-south-1"})");

  // Href and Status are filled in beforehand, and the body below names neither, so a decoder that
  // merged into the old record would leave them in the output.
  models::Zone target{.Href = "https://h/zones/z", .Status = "available"};
  ASSERT_TRUE(models::UnmarshalBinary(target, R"({"name":"z2"})"));
  EXPECT_EQ(models::MarshalBinary(&target), R"({"name":"z2"})") << "replaced as a whole";

  // A copy taken before the failing call, to compare with afterwards.
  const models::Zone before = target;
  // The name is valid and comes before the status, whose number is refused. A decoder writing
  // straight into the target would already have set z3 by then, so the old name z2 must still be
  // there.
  EXPECT_FALSE(models::UnmarshalBinary(target, R"({"name":"z3","status":7})"));
  EXPECT_EQ(models::MarshalBinary(&target), models::MarshalBinary(&before)) << "left unchanged";
}

}  // namespace
