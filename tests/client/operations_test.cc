// Every declared compute and geography operation, through its client method: the request it
// sends (method, URL with escaped path values and query, body bytes) and what each status of
// the answer gives (the success record, the listed errors, and a success status it does not
// list).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/compute/client.h"
#include "client/geography/geography.h"
#include "support/fake_context.h"
#include "support/fake_transport.h"

// g++ 12 warns falsely about the members that designated initializers leave out.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace {

namespace compute = client::compute;
namespace geography = client::geography;

constexpr char kBase[] = "https://127.0.0.1:8443/v1";
// The first error has no more_info and the second has one, so one document covers both forms of an
// error line.
const std::string kDoc = R"({"errors":[{"message":"Nope"},{"message":"Two","more_info":"u"}]})";
// Each error gives a line ending in a newline. More_info "u" adds " For more details, refer to u"
// after its message; without it the line is just "Nope".
const std::string kDocText = "Nope\nTwo For more details, refer to u\n";

// Both clients travel together so that the compute and geography rows can share one call
// signature; a row uses just one of them.
struct Clients {
  std::unique_ptr<compute::ComputeClient> compute;
  std::unique_ptr<geography::Client> geography;
};

// Drops the success record and keeps the error, so that calls with different answer types fit the
// one function type in Case. What a success record holds is therefore not checked by this table.
template <class T>
platform::Result<void> Done(const platform::Result<T>& got) {
  if (!got) return got.error();
  return {};
}

// The rows fill these fields by position, so a new field belongs at the end, or every row has to
// change with it.
struct Case {
  const char* name;
  // Takes the clients as an argument because Answer builds a new pair for each reply, and one row
  // is called several times.
  std::function<platform::Result<void>(Clients&)> call;
  const char* method;
  // Query keys stand in ascending order, with the version that no call passes sorted in among
  // them. Path values are escaped: "key 1" becomes key%201 and "a/b?c#d" becomes a%2Fb%3Fc%23d, so
  // a separator inside a value cannot split the path.
  std::string url;  // after the base
  // Without a value the request must carry no body at all. That differs from "{}", an object with
  // nothing set, which one PATCH row expects.
  std::optional<std::string> body;
  // The one status that counts as success. It also picks the reply's body in the test: empty for
  // 204, "{}" for the others.
  int success;
  // Those of 400, 404 and 500 that are missing here are tested as unlisted statuses, so an empty
  // list is a claim too: all three must then give the general message.
  std::vector<int> errors;
};

// The body of the PostKeys row. Its Type is left unset, and the JSON expected there has no "type"
// key.
const compute::PostKeysBody kKeyBody{
    .Name = "k1",
    .PublicKey = "ssh-rsa AAA",
    .ResourceGroup = compute::PostKeysParamsBodyResourceGroup{.ID = "rg1"}};

// Compute rows come first and geography rows last. Path values within a row differ from each
// other, so two values swapped in a URL would show.
const Case kCases[] = {
    {"DeleteImagesID",
     [](Clients& c) { return Done(c.compute->DeleteImagesID({.ID = "img-1"})); },
     "DELETE",
     "/images/img-1?version=2019-01-01",
     std::nullopt,
     204,
     {404, 500}},
    {"DeleteInstancesID",
     [](Clients& c) { return Done(c.compute->DeleteInstancesID({.ID = "inst-1"})); },
     "DELETE",
     "/instances/inst-1?version=2019-01-01",
     std::nullopt,
     204,
     {400, 404}},
    {"DeleteInstancesInstanceIDActionsID",
     [](Clients& c) {
       // Designated initializers have to follow the order in which the members are declared, so ID
       // stands before InstanceID although the URL has the instance first.
       return Done(
           c.compute->DeleteInstancesInstanceIDActionsID({.ID = "act-1", .InstanceID = "inst-1"}));
     },
     "DELETE",
     "/instances/inst-1/actions/act-1?version=2019-01-01",
     std::nullopt,
     204,
     {400, 404}},
    {"DeleteInstancesInstanceIDNetworkInterfacesID",
     [](Clients& c) {
       // Only 404 is listed, so the test expects 400 and 500 to give the general message here,
       // unlike the row above, which lists 400 too.
       return Done(c.compute->DeleteInstancesInstanceIDNetworkInterfacesID(
           {.ID = "nic-1", .InstanceID = "inst-1"}));
     },
     "DELETE",
     "/instances/inst-1/network_interfaces/nic-1?version=2019-01-01",
     std::nullopt,
     204,
     {404}},
    {"DeleteInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress",
     [](Clients& c) {
       // Three values fill three separate segments, and the dots of the address stay unescaped.
       return Done(
           c.compute
               ->DeleteInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress(
                   {.Address = "10.0.0.5", .InstanceID = "inst-1", .NetworkInterfaceID = "nic-1"}));
     },
     "DELETE",
     "/instances/inst-1/network_interfaces/nic-1/floating_ips/10.0.0.5?version=2019-01-01",
     std::nullopt,
     204,
     {400, 404}},
    {"DeleteInstancesInstanceIDVolumeAttachmentsID",
     [](Clients& c) {
       return Done(c.compute->DeleteInstancesInstanceIDVolumeAttachmentsID(
           {.ID = "va-1", .InstanceID = "inst-1"}));
     },
     "DELETE",
     "/instances/inst-1/volume_attachments/va-1?version=2019-01-01",
     std::nullopt,
     204,
     {404}},
    {"DeleteKeysID",
     [](Clients& c) { return Done(c.compute->DeleteKeysID({.ID = "key 1"})); },
     "DELETE",
     "/keys/key%201?version=2019-01-01",
     std::nullopt,
     204,
     {400, 404, 500}},
    {"GetImages",
     [](Clients& c) {
       // This list sends its group filter as resourceGroupID, while the instance, interface and
       // key lists send resource_group.id. The two spellings are not interchangeable.
       return Done(
           c.compute->GetImages({.ResourceGroupID = "rg1", .Start = "t", .Visibility = "public"}));
     },
     "GET",
     "/images?resourceGroupID=rg1&start=t&version=2019-01-01&visibility=public",
     std::nullopt,
     200,
     {500}},
    {"GetImagesID",
     [](Clients& c) { return Done(c.compute->GetImagesID({.ID = "img-1"})); },
     "GET",
     "/images/img-1?version=2019-01-01",
     std::nullopt,
     200,
     {404, 500}},
    {"GetInstanceProfiles",
     [](Clients& c) { return Done(c.compute->GetInstanceProfiles({.Limit = 25, .Start = "p2"})); },
     "GET",
     "/instance/profiles?limit=25&start=p2&version=2019-01-01",
     std::nullopt,
     200,
     {}},
    {"GetInstanceProfilesName",
     [](Clients& c) { return Done(c.compute->GetInstanceProfilesName({.Name = "bx2-2x8"})); },
     "GET",
     "/instance/profiles/bx2-2x8?version=2019-01-01",
     std::nullopt,
     200,
     {404}},
    {"GetInstances",
     [](Clients& c) {
       // Ten members are set so that each one's query key is seen. The keys are sorted by their
       // dotted names, which puts version between start and vpc.crn.
       return Done(c.compute->GetInstances({.Limit = 5,
                                            .NetworkInterfacesSubnetCrn = "sc",
                                            .NetworkInterfacesSubnetID = "si",
                                            .NetworkInterfacesSubnetName = "sn",
                                            .ResourceGroupID = "rg",
                                            .Start = "st",
                                            .VpcCrn = "vc",
                                            .VpcID = "vi",
                                            .VpcName = "vn",
                                            .ZoneName = "zn"}));
     },
     "GET",
     "/instances?limit=5&network_interfaces.subnet.crn=sc&network_interfaces.subnet.id=si&"
     "network_interfaces.subnet.name=sn&resource_group.id=rg&start=st&version=2019-01-01&"
     "vpc.crn=vc&vpc.id=vi&vpc.name=vn&zone.name=zn",
     std::nullopt,
     200,
     {}},
    {"GetInstancesID",
     [](Clients& c) { return Done(c.compute->GetInstancesID({.ID = "inst-1"})); },
     "GET",
     "/instances/inst-1?version=2019-01-01",
     std::nullopt,
     200,
     {404}},
    {"GetInstancesInstanceIDActions",
     [](Clients& c) {
       return Done(
           c.compute->GetInstancesInstanceIDActions({.InstanceID = "inst-1", .Start = "a2"}));
     },
     "GET",
     "/instances/inst-1/actions?start=a2&version=2019-01-01",
     std::nullopt,
     200,
     {404}},
    {"GetInstancesInstanceIDActionsID",
     [](Clients& c) {
       // The same path as the DELETE row for an action; the method and the success status, 200
       // instead of 204, tell them apart.
       return Done(
           c.compute->GetInstancesInstanceIDActionsID({.ID = "act-1", .InstanceID = "inst-1"}));
     },
     "GET",
     "/instances/inst-1/actions/act-1?version=2019-01-01",
     std::nullopt,
     200,
     {404}},
    {"GetInstancesInstanceIDInitialization",
     [](Clients& c) {
       return Done(c.compute->GetInstancesInstanceIDInitialization({.InstanceID = "inst-1"}));
     },
     "GET",
     "/instances/inst-1/initialization?version=2019-01-01",
     std::nullopt,
     200,
     {404}},
    {"GetInstancesInstanceIDNetworkInterfaces",
     [](Clients& c) {
       // The filter goes into the query and the instance into the path, though both are members of
       // the same parameter record.
       return Done(c.compute->GetInstancesInstanceIDNetworkInterfaces(
           {.InstanceID = "inst-1", .ResourceGroupID = "rg1"}));
     },
     "GET",
     "/instances/inst-1/network_interfaces?resource_group.id=rg1&version=2019-01-01",
     std::nullopt,
     200,
     {404}},
    {"GetInstancesInstanceIDNetworkInterfacesID",
     [](Clients& c) {
       return Done(c.compute->GetInstancesInstanceIDNetworkInterfacesID(
           {.ID = "nic-1", .InstanceID = "inst-1"}));
     },
     "GET",
     "/instances/inst-1/network_interfaces/nic-1?version=2019-01-01",
     std::nullopt,
     200,
     {404}},
    {"GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIps",
     [](Clients& c) {
       // The interface is passed as NetworkInterfaceID here, not as ID as in the row above,
       // because the path goes on below it.
       return Done(c.compute->GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIps(
           {.InstanceID = "inst-1", .NetworkInterfaceID = "nic-1"}));
     },
     "GET",
     "/instances/inst-1/network_interfaces/nic-1/floating_ips?version=2019-01-01",
     std::nullopt,
     200,
     {404}},
    {"GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress",
     [](Clients& c) {
       return Done(
           c.compute->GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress(
               {.Address = "10.0.0.5", .InstanceID = "inst-1", .NetworkInterfaceID = "nic-1"}));
     },
     "GET",
     "/instances/inst-1/network_interfaces/nic-1/floating_ips/10.0.0.5?version=2019-01-01",
     std::nullopt,
     200,
     {404}},
    {"GetInstancesInstanceIDVolumeAttachments",
     [](Clients& c) {
       return Done(c.compute->GetInstancesInstanceIDVolumeAttachments({.InstanceID = "inst-1"}));
     },
     "GET",
     "/instances/inst-1/volume_attachments?version=2019-01-01",
     std::nullopt,
     200,
     {404}},
    {"GetInstancesInstanceIDVolumeAttachmentsID",
     [](Clients& c) {
       return Done(c.compute->GetInstancesInstanceIDVolumeAttachmentsID(
           {.ID = "va-1", .InstanceID = "inst-1"}));
     },
     "GET",
     "/instances/inst-1/volume_attachments/va-1?version=2019-01-01",
     std::nullopt,
     200,
     {404}},
    {"GetKeys",
     [](Clients& c) {
       // A limit of 0 is sent as limit=0, so zero is a value and not the same as unset. In the
       // query a space becomes "+" and a plus becomes %2B: "a b+c" turns into a+b%2Bc, whereas a
       // space in a path becomes %20.
       return Done(c.compute->GetKeys({.Limit = 0, .ResourceGroupID = "rg1", .Start = "a b+c"}));
     },
     "GET",
     "/keys?limit=0&resource_group.id=rg1&start=a+b%2Bc&version=2019-01-01",
     std::nullopt,
     200,
     {500}},
    {"GetKeysID",
     [](Clients& c) { return Done(c.compute->GetKeysID({.ID = "a/b?c#d"})); },
     "GET",
     "/keys/a%2Fb%3Fc%23d?version=2019-01-01",
     std::nullopt,
     200,
     {404, 500}},
    {"PatchImagesID",
     [](Clients& c) {
       // The body member is called RequestBody in this record and Body in the other rows that set
       // one.
       return Done(c.compute->PatchImagesID({.RequestBody = {.Name = "img-2"}, .ID = "img-1"}));
     },
     "PATCH",
     "/images/img-1?version=2019-01-01",
     R"({"name":"img-2"})",
     200,
     {400, 404, 500}},
    {"PatchInstancesID",
     [](Clients& c) {
       // Only the nested profile is set, and the JSON holds nothing else: unset members of a PATCH
       // body are left out, not sent as null or empty.
       return Done(c.compute->PatchInstancesID(
           {.Body = {.Profile = compute::PatchInstancesIDParamsBodyProfile{.Name = "bx2-4x16"}},
            .ID = "inst-1"}));
     },
     "PATCH",
     "/instances/inst-1?version=2019-01-01",
     R"({"profile":{"name":"bx2-4x16"}})",
     200,
     {400, 404}},
    {"PatchInstancesInstanceIDNetworkInterfacesID",
     [](Clients& c) {
       // The path values are set first and the body afterwards, so the initializer names no body.
       compute::PatchInstancesInstanceIDNetworkInterfacesIDParams p{.ID = "nic-1",
                                                                    .InstanceID = "inst-1"};
       // The port speed is written as a JSON number, 1000 without quotes. This PATCH succeeds with
       // 201, so 200 is its unexpected success status below.
       p.Body = {.Name = "eth1", .PortSpeed = 1000};
       return Done(c.compute->PatchInstancesInstanceIDNetworkInterfacesID(p));
     },
     "PATCH",
     "/instances/inst-1/network_interfaces/nic-1?version=2019-01-01",
     R"({"name":"eth1","port_speed":1000})",
     201,
     {400, 404}},
    {"PatchInstancesInstanceIDVolumeAttachmentsID",
     [](Clients& c) {
       // No body is given, yet "{}" is sent. PostImages, called with nothing set, sends no body
       // instead.
       return Done(c.compute->PatchInstancesInstanceIDVolumeAttachmentsID(
           {.ID = "va-1", .InstanceID = "inst-1"}));
     },
     "PATCH",
     "/instances/inst-1/volume_attachments/va-1?version=2019-01-01",
     "{}",
     201,
     {400, 404}},
    {"PatchKeysID",
     [](Clients& c) { return Done(c.compute->PatchKeysID({.Body = {.Name = "k2"}, .ID = "k1"})); },
     "PATCH",
     "/keys/k1?version=2019-01-01",
     R"({"name":"k2"})",
     200,
     {400, 404, 500}},
    {"PostImages",
     [](Clients& c) { return Done(c.compute->PostImages({})); },
     "POST",
     "/images?version=2019-01-01",
     std::nullopt,
     201,
     {400, 500}},
    {"PostInstances",
     [](Clients& c) {
       // The zone is a shared models type, not one that the compute client declares, and is
       // written as a nested object with just its name.
       return Done(c.compute->PostInstances(
           {.Body = {.Name = "vm1", .Zone = models::NameReference{.Name = "us-south-1"}}}));
     },
     "POST",
     "/instances?version=2019-01-01",
     R"({"name":"vm1","zone":{"name":"us-south-1"}})",
     201,
     {400}},
    {"PostInstancesInstanceIDActions",
     [](Clients& c) {
       return Done(c.compute->PostInstancesInstanceIDActions(
           {.Body = {.Type = "start"}, .InstanceID = "inst-1"}));
     },
     "POST",
     "/instances/inst-1/actions?version=2019-01-01",
     R"({"type":"start"})",
     201,
     {400}},
    {"PostInstancesInstanceIDNetworkInterfaces",
     [](Clients& c) {
       // The subnet's type is spelled out, and it is written as an object with an id, not as a
       // bare string.
       return Done(c.compute->PostInstancesInstanceIDNetworkInterfaces(
           {.Body = {.Subnet =
                         compute::PostInstancesInstanceIDNetworkInterfacesParamsBodySubnet{
                             .ID = "s1"}},
            .InstanceID = "inst-1"}));
     },
     "POST",
     "/instances/inst-1/network_interfaces?version=2019-01-01",
     R"({"subnet":{"id":"s1"}})",
     201,
     {400}},
    {"PostInstancesInstanceIDVolumeAttachments",
     [](Clients& c) {
       return Done(c.compute->PostInstancesInstanceIDVolumeAttachments(
           {.Body = {.Volume =
                         compute::PostInstancesInstanceIDVolumeAttachmentsParamsBodyVolume{
                             .ID = "v1"}},
            .InstanceID = "inst-1"}));
     },
     "POST",
     "/instances/inst-1/volume_attachments?version=2019-01-01",
     R"({"volume":{"id":"v1"}})",
     201,
     {400}},
    {"PostKeys",
     [](Clients& c) { return Done(c.compute->PostKeys({.Body = kKeyBody})); },
     "POST",
     "/keys?version=2019-01-01",
     R"({"name":"k1","public_key":"ssh-rsa AAA","resource_group":{"id":"rg1"}})",
     201,
     {400, 500}},
    {"PutInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress",
     [](Clients& c) {
       // The path says everything, so this PUT has no body. It answers 201, and only 400 is
       // listed.
       return Done(
           c.compute->PutInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress(
               {.Address = "10.0.0.5", .InstanceID = "inst-1", .NetworkInterfaceID = "nic-1"}));
     },
     "PUT",
     "/instances/inst-1/network_interfaces/nic-1/floating_ips/10.0.0.5?version=2019-01-01",
     std::nullopt,
     201,
     {400}},
    {"GetRegions",
     [](Clients& c) { return Done(c.geography->GetRegions({})); },
     "GET",
     "/regions?version=2019-01-01",
     std::nullopt,
     200,
     {500}},
    {"GetRegionsName",
     [](Clients& c) { return Done(c.geography->GetRegionsName({.Name = "us-south"})); },
     "GET",
     "/regions/us-south?version=2019-01-01",
     std::nullopt,
     200,
     {404, 500}},
    {"GetRegionsRegionNameZones",
     [](Clients& c) {
       return Done(c.geography->GetRegionsRegionNameZones({.RegionName = "us-south"}));
     },
     "GET",
     "/regions/us-south/zones?version=2019-01-01",
     std::nullopt,
     200,
     {404, 500}},
    {"GetRegionsRegionNameZonesZoneName",
     [](Clients& c) {
       // The zone's name begins with the region's name, but each fills its own segment in full.
       return Done(c.geography->GetRegionsRegionNameZonesZoneName(
           {.RegionName = "us-south", .ZoneName = "us-south-1"}));
     },
     "GET",
     "/regions/us-south/zones/us-south-1?version=2019-01-01",
     std::nullopt,
     200,
     {404, 500}},
};

// The outcome of `c` answered with `reply`; the request it sent is checked on the way.
platform::Result<void> Answer(const Case& c, support::FakeTransport::Reply reply) {
  // The context and the transport are declared before the clients that are built on them, so they
  // are destroyed after them. Both are new for each reply, so nothing carries over from one status
  // to the next.
  auto context = support::FakeContext::LoggedIn();
  support::FakeTransport transport;
  Clients clients{compute::NewClient(*context, &transport, "127.0.0.1:8443/v1"),
                  geography::NewClient(*context, &transport, "127.0.0.1:8443/v1")};
  // The expectation has to stand before the call is made. The reply is moved away here and must
  // not be used afterwards.
  transport.Expect(c.method, kBase + c.url, std::move(reply));
  platform::Result<void> got = c.call(clients);
  // Guards the index below when the call sent nothing. The checks here are EXPECTs because a fatal
  // assertion cannot be used in a function that returns a value.
  if (!transport.Requests().empty()) {
    EXPECT_EQ(transport.Requests()[0].body, c.body);
  }
  return got;
}

// A row with n listed errors is called 5 + n times: once for success, twice for each listed
// status, once for the other success status and once for each of the 3 - n unlisted errors.
// DeleteKeysID lists three and makes 8 calls; GetInstances lists none and makes 5.
TEST(Operations, EachSendsItsRequestAndMapsItsStatuses) {
  // 36 compute rows and 4 geography rows. The number must change together with the table, so a row
  // cannot drop out unnoticed.
  ASSERT_EQ(std::size(kCases), 40u);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A 204 has no content, so its reply is empty; the other statuses get "{}", the smallest
    // object that can be read as a record.
    const platform::Result<void> ok =
        Answer(c, {.status = c.success, .body = c.success == 204 ? "" : "{}"});
    // The message is read only if the check fails, so error() is not called on a success.
    EXPECT_TRUE(ok) << ok.error().message;

    for (int status : c.errors) {
      SCOPED_TRACE(status);
      const platform::Result<void> listed = Answer(c, {.status = status, .body = kDoc});
      // Fatal because the next line reads error(), which only a failure has. It ends the whole
      // test, so the rows after it do not run.
      ASSERT_FALSE(listed);
      EXPECT_EQ(listed.error().message, kDocText);
      // A listed status reads its body as its own record: an empty one has no text at all.
      const platform::Result<void> empty = Answer(c, {.status = status});
      ASSERT_FALSE(empty);
      // An unlisted status with an empty body gives the general message instead, so this also
      // shows that the status was recognised.
      EXPECT_EQ(empty.error().message, "");
    }

    // A success status that is not the operation's own is no success.
    const int other = c.success == 200 ? 201 : 200;
    // Rows that succeed with 200 are answered 201 here, and rows with 201 or 204 are answered 200.
    const platform::Result<void> unlisted = Answer(c, {.status = other, .body = "{}"});
    ASSERT_FALSE(unlisted);
    // The body is quoted as it came: DeleteImagesID answered with 200 gives "Status code: 200;
    // description: {}.".
    EXPECT_EQ(unlisted.error().message, "Error response from server. Status code: " +
                                            std::to_string(other) + "; description: {}.");
    // So is every error status it does not list.
    for (int status : {400, 404, 500}) {
      // Listed statuses were tested above. DeleteImagesID lists 404 and 500, which leaves 400 for
      // this loop.
      if (std::find(c.errors.begin(), c.errors.end(), status) != c.errors.end()) continue;
      const platform::Result<void> other_error = Answer(c, {.status = status});
      ASSERT_FALSE(other_error);
      // With an empty body nothing stands between "description: " and the final full stop.
      EXPECT_EQ(other_error.error().message, "Error response from server. Status code: " +
                                                 std::to_string(status) + "; description: .");
    }
  }
}

// Both clients share one context and one transport, so only the base given to each can make their
// URLs differ.
TEST(Operations, TwoClientsSendToTheirOwnBase) {
  auto context = support::FakeContext::LoggedIn();
  support::FakeTransport transport;
  auto first = compute::NewClient(*context, &transport, "127.0.0.1:8443/v1");
  auto second = compute::NewClient(*context, &transport, "http://127.0.0.1:8080");
  transport.Expect("GET", "https://127.0.0.1:8443/v1/keys?version=2019-01-01", {.body = "{}"});
  transport.Expect("GET", "http://127.0.0.1:8080/keys?version=2019-01-01", {.body = "{}"});
  // The first client is used only after the second exists, so a base kept in shared state would
  // send this call to the wrong address.
  ASSERT_TRUE(first->GetKeys({}));
  ASSERT_TRUE(second->GetKeys({}));
}

}  // namespace
