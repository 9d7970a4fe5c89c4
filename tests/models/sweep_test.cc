// Every record: its table lists the keys in ascending byte order, and a realistic API body of it
// decodes and is written back byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "models/models.h"
#include "support/record_checks.h"

namespace {

namespace json = platform::json;

std::string Fixture(std::string_view name) {
  const std::string path =
      std::string(VELMORA_SOURCE_DIR) + "/tests/models/testdata/" + std::string(name) + ".json";
  // Binary mode keeps the bytes as stored, since the caller compares them with exactly what Encode
  // writes.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string body = text.str();
  // The files end with a line feed for the editor's sake; the bodies do not.
  while (!body.empty() && body.back() == '\n') body.pop_back();
  return body;
}

// The key order is checked on the type alone, before any fixture is read. An ASSERT here leaves
// only this function, so a record with a missing or unreadable fixture does not keep the sweep
// from reaching the ones after it.
template <class R>
void Check(std::string_view name) {
  // All the instantiations report the same lines, so the trace is what tells which record failed.
  SCOPED_TRACE(std::string(name));
  support::ExpectKeysAscend<R>();
  const std::string body = Fixture(name);
  ASSERT_FALSE(body.empty()) << "no fixture";
  R record{};
  const platform::Result<void> decoded = json::DecodeText(body, record);
  ASSERT_TRUE(decoded) << decoded.error().message;
  // Compares the text and not the values: key order, spacing and the form of numbers all count, so
  // a fixture has to be written exactly as Encode would write it.
  EXPECT_EQ(json::Encode(record), body);
}

// A plain function pointer gives the differently typed instantiations of Check one type, so that
// they can share a table.
struct Case {
  std::string_view name;
  void (*check)(std::string_view);
};

// The name also selects the fixture file, so the two must agree. Nothing here compares the table
// with the models: a new record is swept only once it has a row and a fixture.
const Case kCases[] = {
    {"AddressPrefix", &Check<models::AddressPrefix>},
    {"AddressPrefixZone", &Check<models::AddressPrefixZone>},
    {"DefaultSecurityGroup", &Check<models::DefaultSecurityGroup>},
    {"FloatingIP", &Check<models::FloatingIP>},
    {"FloatingIPTarget", &Check<models::FloatingIPTarget>},
    {"FloatingIPZone", &Check<models::FloatingIPZone>},
    {"Image", &Check<models::Image>},
    {"ImageFile", &Check<models::ImageFile>},
    {"ImageFromServerTemplate", &Check<models::ImageFromServerTemplate>},
    {"ImageFromServerTemplateFile", &Check<models::ImageFromServerTemplateFile>},
    {"ImageFromServerTemplateOperatingSystem",
     &Check<models::ImageFromServerTemplateOperatingSystem>},
    {"ImageOperatingSystem", &Check<models::ImageOperatingSystem>},
    {"Instance", &Check<models::Instance>},
    {"InstanceAction", &Check<models::InstanceAction>},
    {"InstanceCPU", &Check<models::InstanceCPU>},
    {"InstanceGpu", &Check<models::InstanceGpu>},
    {"InstanceInitialization", &Check<models::InstanceInitialization>},
    {"InstanceInitializationKeysItems0", &Check<models::InstanceInitializationKeysItems0>},
    {"InstanceInitializationPassword", &Check<models::InstanceInitializationPassword>},
    {"InstanceInitializationPasswordEncryptionKey",
     &Check<models::InstanceInitializationPasswordEncryptionKey>},
    {"InstanceNetworkInterface", &Check<models::InstanceNetworkInterface>},
    {"InstanceProfile", &Check<models::InstanceProfile>},
    {"InstanceVolumeAttachment", &Check<models::InstanceVolumeAttachment>},
    {"InstanceZone", &Check<models::InstanceZone>},
    {"Key", &Check<models::Key>},
    {"NameReference", &Check<models::NameReference>},
    {"NetworkACL", &Check<models::NetworkACL>},
    {"NetworkACLRule", &Check<models::NetworkACLRule>},
    {"NetworkInterfaceReference", &Check<models::NetworkInterfaceReference>},
    {"Next", &Check<models::Next>},
    {"PublicGateway", &Check<models::PublicGateway>},
    {"PublicGatewayFloatingIP", &Check<models::PublicGatewayFloatingIP>},
    {"PublicGatewayZone", &Check<models::PublicGatewayZone>},
    {"Region", &Check<models::Region>},
    {"ResourceReference", &Check<models::ResourceReference>},
    {"ResourceReferenceWithOutCrn", &Check<models::ResourceReferenceWithOutCrn>},
    {"SecurityGroup", &Check<models::SecurityGroup>},
    {"SecurityGroupNetworkInterfacesItems0", &Check<models::SecurityGroupNetworkInterfacesItems0>},
    {"SecurityGroupRule", &Check<models::SecurityGroupRule>},
    {"SecurityGroupRuleRemote", &Check<models::SecurityGroupRuleRemote>},
    {"ServerNetworkInterface", &Check<models::ServerNetworkInterface>},
    {"Subnet", &Check<models::Subnet>},
    {"SubnetZone", &Check<models::SubnetZone>},
    {"Tolvaerror", &Check<models::Tolvaerror>},
    {"TolvaerrorErrorsItems0", &Check<models::TolvaerrorErrorsItems0>},
    {"TolvaerrorErrorsItems0Target", &Check<models::TolvaerrorErrorsItems0Target>},
    {"VolumeAttachmentReference", &Check<models::VolumeAttachmentReference>},
    {"Vpc", &Check<models::Vpc>},
    {"Zone", &Check<models::Zone>},
    {"ZoneRegion", &Check<models::ZoneRegion>},
};

TEST(RecordSweep, KeysAscendAndFixturesRoundTrip) {
  for (const Case& c : kCases) c.check(c.name);
}

}  // namespace
