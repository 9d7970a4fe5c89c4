// The instance-creation body: its JSON form as the create command fills it, the parts that
// command never sets, and the failure paths of its rules.
#include "client/compute/instance_create.h"

#include <gtest/gtest.h>

#include <string>

#include "models/validation.h"

namespace {

namespace json = platform::json;
namespace compute = client::compute;

// Compares the whole text, so key order and omitted fields are checked along with the values.
// Fields left unset here, such as the volume attachments, must not appear.
TEST(PostInstancesBody, AsTheCreateCommandFillsIt) {
  // The lists hold two kinds of gap: a key without an ID is written as {}, while an absent network
  // interface is written as null. Both keep their place in the array.
  compute::PostInstancesBody body{
      .Bandwidth = 1000,
      .Image = compute::PostInstancesParamsBodyImage{.ID = "img1"},
      .Keys = {{compute::KeysItems0{.ID = "k1"}, compute::KeysItems0{},
                compute::KeysItems0{.ID = "k2"}}},
      .Name = "vm1",
      .NetworkInterfaces = {{compute::NetworkInterfacesItems0{
                                 .Name = "eth1",
                                 .Subnet = compute::NetworkInterfacesItems0Subnet{.ID = "s2"}},
                             std::nullopt}},
      .PrimaryNetworkInterface =
          compute::PostInstancesParamsBodyPrimaryNetworkInterface{
              .Name = "primary",
              .Subnet = compute::PostInstancesParamsBodyPrimaryNetworkInterfaceSubnet{.ID = "s1"}},
      .Profile = compute::PostInstancesParamsBodyProfile{.Name = "p-2x8"},
      .ResourceGroup = compute::PostInstancesParamsBodyResourceGroup{.ID = "rg1"},
      .UserData = "a<b>&",
      .Vpc = compute::PostInstancesParamsBodyVpc{.ID = "v1"},
      .Zone = models::NameReference{.Name = "region-b-1"},
  };
  EXPECT_EQ(
      json::Encode(body),
      R"({"bandwidth":1000,"image":{"id":"img1"},"keys":[{"id":"k1"},{},{"id":"k2"}],)"
      R"("name":"vm1","network_interfaces":[{"name":"eth1","subnet":{"id":"s2"}},null],)"
      R"("primary_network_interface":{"name":"primary","subnet":{"id":"s1"}},)"
      R"("profile":{"name":"p-2x8"},"resource_group":{"id":"rg1"},)"
      R"("user_data":"a\u003cb\u003e\u0026","vpc":{"id":"v1"},"zone":{"name":"region-b-1"}})");

  // Assigning a whole new body clears every field set above, so only these three parts are
  // written. A negative bandwidth is encoded as it stands: encoding applies no rules, which are
  // left to Validate. Parts that are present but empty are written as {}.
  body = {.Bandwidth = -5,
          .PrimaryNetworkInterface =
              compute::PostInstancesParamsBodyPrimaryNetworkInterface{
                  .Name = "primary",
                  .Subnet = compute::PostInstancesParamsBodyPrimaryNetworkInterfaceSubnet{}},
          .ResourceGroup = compute::PostInstancesParamsBodyResourceGroup{}};
  EXPECT_EQ(json::Encode(body),
            R"({"bandwidth":-5,"primary_network_interface":{"name":"primary","subnet":{}},)"
            R"("resource_group":{}})");
}

TEST(PostInstancesBody, VolumesWriteTheirPresentValues) {
  // Presence and value count differently by field. AutoDelete false and an empty BillingTerm are
  // written because they are set, but a Capacity of 0 is left out. The boot attachment writes its
  // delete flag as false even though nothing set it.
  compute::PostInstancesBody body{
      .BootVolumeAttachment = compute::PostInstancesParamsBodyBootVolumeAttachment{},
      .VolumeAttachments = {{compute::VolumeAttachmentsItems0{
          .Volume =
              compute::VolumeAttachmentsItems0Volume{
                  .AutoDelete = false, .BillingTerm = "", .Capacity = 0}}}},
  };
  EXPECT_EQ(json::Encode(body),
            R"({"boot_volume_attachment":{"delete_volume_on_instance_delete":false},)"
            R"("volume_attachments":[{"volume":{"auto_delete":false,"billing_term":""}}]})");
}

TEST(PostInstancesBody, FailuresArePathsFromTheBodyOrFromTheListElement) {
  // Each value breaks one rule: 50 is below the minimum of 100, 5 is below 10, and 3 is not a
  // listed iops value. "nope" is not a uuid and "yearly" is not a listed term.
  compute::PostInstancesBody body{
      .Bandwidth = 50,
      .BootVolumeAttachment =
          compute::PostInstancesParamsBodyBootVolumeAttachment{
              .Volume = compute::PostInstancesParamsBodyBootVolumeAttachmentVolume{.Capacity = 5,
                                                                                   .Iops = 3}},
      .Keys = {{compute::KeysItems0{.ID = "nope"}}},
      .NetworkInterfaces = {{compute::NetworkInterfacesItems0{
          .Subnet = compute::NetworkInterfacesItems0Subnet{.Name = "1bad"}}}},
      .VolumeAttachments = {{compute::VolumeAttachmentsItems0{
          .Volume = compute::VolumeAttachmentsItems0Volume{.BillingTerm = "yearly"}}}},
      .Zone = models::NameReference{.Name = "-z"},
  };
  // The first character must be a letter, so "1bad" fails on its digit and "-z" on its dash.
  const std::string name = "'^[A-Za-z][-A-Za-z0-9_]*$'";
  const models::ValidationResult failure = models::Validate(body);
  // A result that holds a value means failure; a valid body gives an empty one.
  ASSERT_TRUE(failure);
  // Every nested record with failures adds its own header line, so headers repeat with depth: the
  // boot volume sits two levels down and has two headers before its capacity line, while a key has
  // one. The boot volume's paths start at "body", those of list elements at the element, and the
  // zone's is the bare "name". Failures come in the order of the body's fields.
  EXPECT_EQ(failure->Error(),
            "validation failure list:\n"
            "body.bandwidth in body should be greater than or equal to 100\n"
            "validation failure list:\n"
            "validation failure list:\n"
            "body.boot_volume_attachment.volume.capacity in body should be greater than or equal "
            "to 10\n"
            "body.boot_volume_attachment.volume.iops in body should be one of [1000 10000 100000]\n"
            "validation failure list:\n"
            "id in body must be of type uuid: \"nope\"\n"
            "validation failure list:\n"
            "validation failure list:\n"
            "subnet.name in body should match " +
                name +
                "\n"
                "validation failure list:\n"
                "validation failure list:\n"
                "volume.billing_term in body should be one of [hourly monthly]\n"
                "validation failure list:\n"
                "name in body should match " +
                name);
}

}  // namespace
