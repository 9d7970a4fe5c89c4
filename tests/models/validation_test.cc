// Validate: each kind of failure, nested composites, lists, and required value-or-absent fields.
#include "models/validation.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "models/models.h"

namespace {

namespace json = platform::json;

// The record read from `body` and validated: the failure text, or "" when it passes.
template <class R>
std::string Check(std::string_view body) {
  R record{};
  const platform::Result<void> decoded = json::DecodeText(body, record);
  // A body that cannot be read comes back as text too, so a mistyped row fails on its comparison
  // and is not taken for a record that passed.
  if (!decoded) return "decode error: " + decoded.error().message;
  const models::ValidationResult failure = models::Validate(record);
  return failure ? failure->Error() : "";
}

// Opens the text of each composite failure, so the number of heads in an expected text shows how
// deep the failure lies. A bad encryption_key name inside password inside InstanceInitialization
// carries three: one for the record, one for password and one for encryption_key.
constexpr std::string_view kHead = "validation failure list:\n";
const std::string kUrl = R"('^http(s)?:\/\/([^\/?#]*)([^?#]*)(\?([^#]*))?(#(.*))?$')";
const std::string kName = "'^[A-Za-z][-A-Za-z0-9_]*$'";

struct Case {
  const char* name;
  std::string (*check)(std::string_view);
  const char* body;
  std::string want;
};

TEST(Validate, FailureKindsAndTexts) {
  const std::string head(kHead);
  // Worked numbers: 524544 is 2049 times 256, one step above the maximum of 2048 times 256, while
  // 600 lies in range but leaves 88 when divided by 256. The path depends on the kind of field: a
  // part such as zone puts its key before the field, as in zone.href, while a list entry or a
  // referenced record reports the bare key. An absent required field is reported as required, but
  // a present empty one counts as given and goes on to its other rules, so "" for architecture
  // fails the value list.
  const Case cases[] = {
      {"value list", &Check<models::Image>, R"({"status":"deleting"})",
       head + "status in body should be one of [pending available corrupt]"},
      {"instance states in schema order", &Check<models::Instance>, R"({"status":"pending"})",
       head + "status in body should be one of "
              "[stopped starting running pausing paused resuming stopping restarting]"},
      {"image formats in schema order", &Check<models::Image>, R"({"format":"iso"})",
       head + "format in body should be one of [raw qcow2 vmdk vhdx vdi ova box]"},
      {"value list is case-sensitive", &Check<models::Key>, R"({"type":"RSA"})",
       head + "type in body should be one of [rsa]"},
      {"integer value list", &Check<models::Key>, R"({"length":1024})",
       head + "length in body should be one of [2048 4096]"},
      {"pattern", &Check<models::InstanceProfile>, R"({"name":"2x8"})",
       head + "name in body should match " + kName},
      {"format uuid", &Check<models::Key>, R"({"id":"{7ec86020-1c6e-4889-b3f0-a15f2e50f87e}"})",
       head + R"(id in body must be of type uuid: "{7ec86020-1c6e-4889-b3f0-a15f2e50f87e}")"},
      {"checked text quoted with escapes", &Check<models::Key>, R"({"id":"a\"b\\c\nd"})",
       head + R"(id in body must be of type uuid: "a\"b\\c\nd")"},
      {"minimum", &Check<models::Instance>, R"({"bandwidth":99})",
       head + "bandwidth in body should be greater than or equal to 100"},
      {"maximum before multiple", &Check<models::Instance>, R"({"memory":524544})",
       head + "memory in body should be less than or equal to 524288"},
      {"multiple", &Check<models::Instance>, R"({"memory":600})",
       head + "memory in body should be a multiple of 256"},
      {"minimum before multiple", &Check<models::InstanceCPU>, R"({"frequency":499})",
       head + "cpu.frequency in body should be greater than or equal to 500"},
      {"bounds are inclusive", &Check<models::Instance>, R"({"bandwidth":1000000,"memory":524288})",
       ""},
      {"required, all four", &Check<models::ImageFromServerTemplate>, "{}",
       head + "architecture in body is required\nfile in body is required\n"
              "format in body is required\nname in body is required"},
      {"present empty value meets its other rules", &Check<models::ImageFromServerTemplate>,
       R"({"architecture":"","file":{"checksum":"","href":""},"format":"raw","name":"a"})",
       head + "architecture in body should be one of [amd64 powerpc]"},
      {"part reports each missing field", &Check<models::ImageFromServerTemplate>,
       R"({"architecture":"amd64","file":{"href":""},"format":"raw","name":"a","operating_system":{}})",
       head + head + "file.checksum in body is required\n" + head +
           "operating_system.name in body is required\n"
           "operating_system.vendor in body is required\n"
           "operating_system.version in body is required"},
      {"required integers, other failures between", &Check<models::SecurityGroupRule>,
       R"({"direction":"in","port_max":0})",
       head + "code in body is required\ndirection in body should be one of [ingress egress]\n"
              "port_min in body is required\ntype in body is required"},
      {"present empty optional text is tested", &Check<models::SecurityGroupRule>,
       R"({"code":0,"port_max":0,"port_min":0,"protocol":"","type":0})",
       head + "protocol in body should be one of [all icmp tcp udp]"},
      {"required plain texts", &Check<models::Region>, "{}",
       head + "endpoint in body is required\nhref in body is required\n"
              "name in body is required\nstatus in body is required"},
      {"absent link is required only", &Check<models::Next>, "{}",
       head + "href in body is required"},
      {"empty link fails the pattern", &Check<models::Next>, R"({"href":""})",
       head + "href in body should match " + kUrl},
      {"two failures in field order", &Check<models::ResourceReference>,
       R"({"id":"x","href":"ftp://h"})",
       head + "href in body should match " + kUrl + "\n" +
           R"(id in body must be of type uuid: "x")"},
      {"uuid in capitals without hyphens", &Check<models::ResourceReference>,
       R"({"id":"7EC860201C6E4889B3F0A15F2E50F87E"})", ""},
      {"nested part keeps its own path", &Check<models::FloatingIP>, R"({"target":{"name":"1a"}})",
       head + head + "target.name in body should match " + kName},
      {"own failure before the part's", &Check<models::AddressPrefix>,
       R"({"name":"-x","zone":{"href":"zone-1"}})",
       head + "name in body should match " + kName + "\n" + head +
           "zone.href in body should match " + kUrl},
      {"two levels of path", &Check<models::InstanceInitialization>,
       R"({"keys":[{"id":"7ec86020-1c6e-4889-b3f0-a15f2e50f87e"}],"password":{"encryption_key":{"name":"9"}}})",
       head + head + head + "password.encryption_key.name in body should match " + kName},
      {"list entries use bare paths", &Check<models::InstanceInitialization>,
       R"({"keys":[{"id":"k"}]})", head + head + R"(id in body must be of type uuid: "k")"},
      {"reference inside a record reports bare keys", &Check<models::Instance>,
       R"({"image":{"href":"x"}})", head + head + "href in body should match " + kUrl},
      {"first failing list entry only", &Check<models::DefaultSecurityGroup>,
       R"({"rules":[{"code":1,"port_max":1,"port_min":1,"type":1},{"code":1,"port_max":1,"port_min":1,"type":1,"ip_version":"ipv5"},null,null,{"direction":"up"}]})",
       head + head + "ip_version in body should be one of [ipv4 ipv6]"},
      {"null entries are skipped", &Check<models::Instance>,
       R"({"network_interfaces":[null,{"name":"eth0"},{"name":"0eth"},{"id":"x"}]})",
       head + head + head + "name in body should match " + kName},
      {"flat reference checks its reference as one record",
       &Check<models::VolumeAttachmentReference>, R"({"id":"x","volume":{"name":"1"}})",
       head + head + R"(id in body must be of type uuid: "x")" + "\n" + head +
           "name in body should match " + kName},
      {"error document needs its list", &Check<models::Tolvaerror>, R"({"trace":"t"})",
       head + "errors in body is required\n" + R"(trace in body must be of type uuid: "t")"},
      {"empty error list passes", &Check<models::Tolvaerror>, R"({"errors":[]})", ""},
      {"error target", &Check<models::Tolvaerror>,
       R"({"errors":[{"code":"Not_Found","target":{"name":"x","type":"query"}}]})",
       head + head + "code in body should match '^[a-z]+(_[a-z]+)*$'\n" + head +
           "target.type in body should be one of [field parameter header]"},
      {"zone part of a region", &Check<models::Zone>,
       R"({"region":{"name":"1x"},"status":"impaired"})",
       head + head + "region.name in body should match " + kName},
      {"empty optional fields pass", &Check<models::Instance>,
       R"({"gpu":{},"name":"","status":"","network_interfaces":[]})", ""},
      {"a realistic image passes", &Check<models::Image>,
       R"({"architecture":"amd64","created_at":"2019-01-29T03:48:11Z","format":"qcow2","href":"https://h/v1/images/i","id":"7ec86020-1c6e-4889-b3f0-a15f2e50f87e","name":"ubuntu-18","resource_group":{"id":"7ec86020-1c6e-4889-b3f0-a15f2e50f87e"},"status":"available","visibility":"public"})",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.check(c.body), c.want);
  }
}

// Reads the failure as data where the test above reads its text: one overall code, then a list of
// entries, each with its own code, field name, place and value.
TEST(Validate, FailureRecordsCarryTheirParts) {
  models::Image image{.Status = "deleting"};
  const models::ValidationResult failure = models::Validate(image);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->code, 422);
  ASSERT_EQ(failure->errors.size(), 1u);
  const models::ValidationError& entry = failure->errors[0];
  EXPECT_EQ(entry.code, 606);
  EXPECT_EQ(entry.name, "status");
  EXPECT_EQ(entry.in, "body");
  // For a value list the entry carries the rejected text itself, and values holds the allowed ones
  // in the order the message prints them.
  EXPECT_EQ(std::get<std::string>(entry.value), "deleting");
  EXPECT_EQ(entry.values, (std::vector<std::string>{"pending", "available", "corrupt"}));

  // For integer limits the value is the limit that was broken and not the number that was checked,
  // so 256 with a minimum of 512 gives 609 and 512. Code 0 marks a row that must pass.
  struct Code {
    std::string body;
    int code;
    std::int64_t value;
  };
  // 524800 is 2050 times 256, too large but still a multiple; 600 lies between the limits and is
  // no multiple; 768 is 3 times 256 and above 512, so it passes together with a bandwidth of 150.
  for (const Code& c :
       {Code{R"({"memory":256})", 609, 512}, Code{R"({"memory":524800})", 608, 524288},
        Code{R"({"memory":768,"bandwidth":150})", 0, 0}, Code{R"({"memory":600})", 607, 256}}) {
    SCOPED_TRACE(c.body);
    models::Instance instance;
    ASSERT_TRUE(json::DecodeText(c.body, instance));
    const models::ValidationResult r = models::Validate(instance);
    if (c.code == 0) {
      EXPECT_FALSE(r);
      // Leaves before the lines below, which need a failure to dereference.
      continue;
    }
    ASSERT_TRUE(r);
    EXPECT_EQ(r->errors.at(0).code, c.code);
    EXPECT_EQ(std::get<std::int64_t>(r->errors.at(0).value), c.value);
  }
}

// Pattern and required failures leave the value empty, while a value list or a format carries what
// was checked: "RSA" as text, 1024 as an integer. Comparing the variant tests the stored type as
// well as the content.
TEST(Validate, OnlyValueListsFormatsAndIntegersCarryAValue) {
  using Value = std::variant<std::monostate, std::string, std::int64_t>;
  // The first failure's code and value.
  const auto first = [](const models::ValidationResult& r) {
    // A passing record becomes code 0 with no value, so an unexpected pass shows as a mismatch and
    // nothing absent is dereferenced.
    return r ? std::pair<int, Value>(r->errors.at(0).code, r->errors.at(0).value)
             : std::pair<int, Value>(0, {});
  };
  // The records have different types but their results share one, so each is validated while the
  // table is built. An empty value, {}, is the monostate, the variant's first alternative.
  const struct {
    const char* name;
    models::ValidationResult result;
    int code;
    Value value;
  } cases[] = {
      {"pattern", models::Validate(models::Key{.Name = "1a"}), 605, {}},
      {"required", models::Validate(models::Region{}), 602, {}},
      {"format", models::Validate(models::Key{.ID = "x"}), 601, std::string("x")},
      {"value list", models::Validate(models::Key{.Type = "RSA"}), 606, std::string("RSA")},
      {"integer value list", models::Validate(models::Key{.Length = 1024}), 606,
       std::int64_t{1024}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(first(c.result), (std::pair<int, Value>(c.code, c.value)));
  }
}

// The field holds seconds, yet the format is checked on the text they are written as. One second
// past 9999 needs a year of five digits, which the format refuses; stepping back by one gives
// 9999-12-31T23:59:59Z, which passes.
TEST(Validate, DateTimeFormatOnTheWrittenText) {
  models::Key key;
  key.CreatedAt.seconds = 253402300800;  // 10000-01-01T00:00:00Z
  const models::ValidationResult failure = models::Validate(key);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->Error(),
            std::string(kHead) +
                R"(created_at in body must be of type date-time: "10000-01-01T00:00:00.000Z")");
  key.CreatedAt.seconds = 253402300799;  // the last second of 9999
  EXPECT_FALSE(models::Validate(key));
}

// Takes the test function of the format and calls it directly, so that texts can be tried without
// a time value behind them, such as a lower-case t and z, hour 24, or 29 February in 2019, which
// has none.
TEST(Validate, DateTimeFormatTexts) {
  const models::Formats::Test test = models::DefaultFormats().Find(models::kFormatDateTime);
  ASSERT_NE(test, nullptr);
  // The literals with hex escapes are split before 5Z because such an escape takes every hex digit
  // that follows: written together, \xB0 and 5 would be read as one number.
  const struct {
    const char* text;
    bool want;
  } cases[] = {
      {"2019-01-01T10:20:30Z", true},
      {"2019-01-01t10:20:30z", true},
      {"2019-01-01T10:20:30.123+02:00", true},
      {"2020-02-29T23:59:59Z", true},
      {"2019-02-29T00:00:00Z", false},
      {"2019-01-01T24:00:00Z", false},
      {"2019-01-01 10:20:30Z", false},
      // One character of any kind stands before the fraction's digits.
      {"2019-01-01T10:20:30\xC4\xB0"
       "5Z",
       true},
      {"2019-01-01T10:20:30\xE2\x84\xAA"
       "5Z",
       true},
      // The Kelvin sign lowers to k, which ends no time.
      {"2019-01-01T10:20:30\xE2\x84\xAA", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(test(c.text), c.want);
  }
}

TEST(Validate, FormatsAndGeneration) {
  // An empty set of formats knows no uuid, so the failure names the format as invalid and does not
  // mention the text "x".
  const models::Formats none{};
  models::ResourceReference ref{.ID = "x"};
  const models::ValidationResult unknown = models::Validate(ref, none);
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->Error(), std::string(kHead) + "uuid is an invalid type name");

  // Generation is checked as a bare value and the comparison minds case: zu and zo pass, ZU does
  // not.
  EXPECT_FALSE(models::Validate(models::Generation{"zu"}));
  EXPECT_FALSE(models::Validate(models::Generation{"zo"}));
  const models::ValidationResult generation = models::Validate(models::Generation{"ZU"});
  ASSERT_TRUE(generation);
  // The message starts with a space because a bare value has no field name to put in front of "in
  // body".
  EXPECT_EQ(generation->errors.at(0).message, " in body should be one of [zu zo]");
}

}  // namespace
