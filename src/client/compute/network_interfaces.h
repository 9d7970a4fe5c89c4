// The network interfaces of an instance, and the floating IPs bound to one of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "client/inline_records.h"
#include "client/operation.h"
#include "client/params.h"
#include "models/floating_ip.h"
#include "models/network_interface.h"

namespace client::compute {

// Body of the interface list. There are two levels of optional: the outer one can tell an absent
// list from an empty one, and the inner one leaves room for a null element. Code that walks the
// list has to test both before it touches an interface.
struct GetInstancesInstanceIDNetworkInterfacesOKBody {
  std::optional<std::vector<std::optional<models::InstanceNetworkInterface>>> NetworkInterfaces;
};

// Body of the floating IP list of one interface, with the same two levels of optional: a missing
// list is not the same value as an empty list, and a single element may hold nothing.
struct GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsOKBody {
  std::optional<std::vector<std::optional<models::FloatingIP>>> FloatingIps;
};

// What a PATCH may change on an interface. Both members are plain values, so the struct itself
// cannot tell a field left alone from one set to an empty name or to 0.
struct PatchInstancesInstanceIDNetworkInterfacesIDBody {
  std::string Name;
  std::int64_t PortSpeed = 0;
};

using PostInstancesInstanceIDNetworkInterfacesParamsBodyResourceGroup =
    IDRef<"body.resource_group.id">;
using PostInstancesInstanceIDNetworkInterfacesParamsBodySubnet =
    CrnIDNameRef<"body.subnet.id", "body.subnet.name">;
using SecurityGroupsItems0 = CrnIDNameRef<"id", "name">;

// What a POST sends to create an interface. The nested records are optional and so have a distinct
// unset state; the plain strings and the number do not, and for them unset and empty or 0 are the
// same value.
struct PostInstancesInstanceIDNetworkInterfacesBody {
  std::string Name;
  // The initializer matters: without it a default-initialized body would hold an indeterminate
  // number.
  std::int64_t PortSpeed = 0;
  std::string PrimaryIPV4Address;
  std::string PrimaryIPV6Address;
  std::optional<PostInstancesInstanceIDNetworkInterfacesParamsBodyResourceGroup> ResourceGroup;
  // The elements are plain strings, so unlike the security groups this list cannot hold a null
  // entry.
  std::optional<std::vector<std::string>> SecondaryAddresses;
  // The element type is labelled with bare "id" and "name", where Subnet uses "body.subnet.id".
  // One type serves every position in the list, so its labels cannot contain an index.
  std::optional<std::vector<std::optional<SecurityGroupsItems0>>> SecurityGroups;
  std::optional<PostInstancesInstanceIDNetworkInterfacesParamsBodySubnet> Subnet;
};

// The floating IPs of one interface.
struct NetworkInterfaceFloatingIpsParams {
  std::string InstanceID;
  std::string NetworkInterfaceID;
};

// One floating IP of one interface.
struct NetworkInterfaceFloatingIPParams {
  std::string Address;
  std::string InstanceID;
  std::string NetworkInterfaceID;
};

}  // namespace client::compute

// The specializations stand at global scope because C++ wants them in a namespace that encloses
// platform::json, which client::compute does not. They also have to precede the first use that
// would instantiate RecordTraits for the type, so client::compute is closed here and reopened
// below them for the operations.
template <>
struct platform::json::RecordTraits<
    client::compute::GetInstancesInstanceIDNetworkInterfacesOKBody> {
  using R = client::compute::GetInstancesInstanceIDNetworkInterfacesOKBody;
  // The JSON key is the string and the member pointer says where its value lives. Renaming the
  // member is harmless to the wire format, but changing the string is not.
  static constexpr auto kFields = std::tuple{Field("network_interfaces", &R::NetworkInterfaces)};
};

template <>
struct platform::json::RecordTraits<
    client::compute::GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsOKBody> {
  using R =
      client::compute::GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsOKBody;
  static constexpr auto kFields = std::tuple{Field("floating_ips", &R::FloatingIps)};
};

// Field table of the PATCH body; a member added to the struct also needs an entry here, as nothing
// else in this header connects it to a JSON key.
template <>
struct platform::json::RecordTraits<
    client::compute::PatchInstancesInstanceIDNetworkInterfacesIDBody> {
  using R = client::compute::PatchInstancesInstanceIDNetworkInterfacesIDBody;
  // The name goes through the shared NameField helper and gets the path "body.name", which places
  // it inside the request body; port_speed keeps what Field gives it.
  static constexpr auto kFields = std::tuple{
      models::NameField(&R::Name).Path("body.name"),
      Field("port_speed", &R::PortSpeed),
  };
};

template <>
struct platform::json::RecordTraits<client::compute::PostInstancesInstanceIDNetworkInterfacesBody> {
  using R = client::compute::PostInstancesInstanceIDNetworkInterfacesBody;
  // The entries follow the order of the struct's members. ResourceGroup and Subnet are nested
  // records whose own labels already start with "body.", given as template arguments in their
  // aliases above.
  static constexpr auto kFields = std::tuple{
      models::NameField(&R::Name).Path("body.name"),
      Field("port_speed", &R::PortSpeed),
      Field("primary_ipv4_address", &R::PrimaryIPV4Address),
      Field("primary_ipv6_address", &R::PrimaryIPV6Address),
      Field("resource_group", &R::ResourceGroup),
      Field("secondary_addresses", &R::SecondaryAddresses),
      Field("security_groups", &R::SecurityGroups),
      Field("subnet", &R::Subnet),
  };
};

// This record describes path parameters, not a JSON body: its field names are the placeholders of
// kFloatingIpsPath.
template <>
struct platform::json::RecordTraits<client::compute::NetworkInterfaceFloatingIpsParams> {
  using R = client::compute::NetworkInterfaceFloatingIpsParams;
  // The braces are part of each name and the spelling must equal the placeholder in the path, so a
  // rename has to be made in both places.
  static constexpr auto kFields = std::tuple{
      Field("{instance_id}", &R::InstanceID),
      Field("{network_interface_id}", &R::NetworkInterfaceID),
  };
};

template <>
struct platform::json::RecordTraits<client::compute::NetworkInterfaceFloatingIPParams> {
  using R = client::compute::NetworkInterfaceFloatingIPParams;
  // The address comes first here but last in kFloatingIPPath, so the names, not the positions,
  // show which member belongs to which placeholder.
  static constexpr auto kFields = std::tuple{
      Field("{address}", &R::Address),
      Field("{instance_id}", &R::InstanceID),
      Field("{network_interface_id}", &R::NetworkInterfaceID),
  };
};

namespace client::compute {

using GetInstancesInstanceIDNetworkInterfacesParams = InstanceListParams;
using GetInstancesInstanceIDNetworkInterfacesIDParams = InstanceChildParams;
using PatchInstancesInstanceIDNetworkInterfacesIDParams =
    BodyInstanceChildParams<PatchInstancesInstanceIDNetworkInterfacesIDBody>;
using DeleteInstancesInstanceIDNetworkInterfacesIDParams = InstanceChildParams;
using PostInstancesInstanceIDNetworkInterfacesParams =
    BodyInstanceIDParams<PostInstancesInstanceIDNetworkInterfacesBody>;
using GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsParams =
    NetworkInterfaceFloatingIpsParams;
using GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressParams =
    NetworkInterfaceFloatingIPParams;
using PutInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressParams =
    NetworkInterfaceFloatingIPParams;
using DeleteInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressParams =
    NetworkInterfaceFloatingIPParams;

using GetInstancesInstanceIDNetworkInterfacesOK =
    Decoded<GetInstancesInstanceIDNetworkInterfacesOKBody>;
using GetInstancesInstanceIDNetworkInterfacesNotFound = ErrorRecord;
using GetInstancesInstanceIDNetworkInterfacesIDOK = Decoded<models::InstanceNetworkInterface>;
using GetInstancesInstanceIDNetworkInterfacesIDNotFound = ErrorRecord;
using PatchInstancesInstanceIDNetworkInterfacesIDCreated =
    Decoded<models::InstanceNetworkInterface>;
using PatchInstancesInstanceIDNetworkInterfacesIDBadRequest = ErrorRecord;
using PatchInstancesInstanceIDNetworkInterfacesIDNotFound = ErrorRecord;
using DeleteInstancesInstanceIDNetworkInterfacesIDNoContent = NoContentDocument;
using DeleteInstancesInstanceIDNetworkInterfacesIDNotFound = ErrorRecord;
using PostInstancesInstanceIDNetworkInterfacesCreated = Decoded<models::InstanceNetworkInterface>;
using PostInstancesInstanceIDNetworkInterfacesBadRequest = ErrorRecord;
using GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsOK =
    Decoded<GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsOKBody>;
using GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsNotFound = ErrorRecord;
using GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressOK =
    Decoded<models::FloatingIP>;
using GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressNotFound =
    ErrorRecord;
using PutInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressCreated =
    Decoded<models::FloatingIP>;
using PutInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressBadRequest =
    ErrorRecord;
using DeleteInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressNoContent =
    EmptyNoContent;
using DeleteInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressBadRequest =
    ErrorRecord;
using DeleteInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressNotFound =
    ErrorRecord;

// Shared by the list and create operations, which differ in method, parameters and result.
inline constexpr std::string_view kNetworkInterfacesPath =
    "/instances/{instance_id}/network_interfaces";
// Here the interface is {id}, while the floating IP paths call it {network_interface_id}. The
// parameter records differ accordingly and cannot be swapped between the two groups of operations.
inline constexpr std::string_view kNetworkInterfacePath =
    "/instances/{instance_id}/network_interfaces/{id}";
inline constexpr std::string_view kFloatingIpsPath =
    "/instances/{instance_id}/network_interfaces/{network_interface_id}/floating_ips";
// Takes three values. With instance i1, interface n1 and address a1 the path reads
// /instances/i1/network_interfaces/n1/floating_ips/a1.
inline constexpr std::string_view kFloatingIPPath =
    "/instances/{instance_id}/network_interfaces/{network_interface_id}/floating_ips/{address}";

// The template arguments bind the parameter record to the result record, so both are checked at
// compile time. The aliases above pair status 200 with the OK result and 404 with the NotFound
// record; a change of status should be made together with its alias.
inline constexpr Operation<GetInstancesInstanceIDNetworkInterfacesParams,
                           GetInstancesInstanceIDNetworkInterfacesOK>
    kGetInstancesInstanceIDNetworkInterfaces{.name = "GetInstancesInstanceIDNetworkInterfaces",
                                             .method = Method::kGet,
                                             .path = kNetworkInterfacesPath,
                                             .success = 200,
                                             .errors = {404}};
inline constexpr Operation<GetInstancesInstanceIDNetworkInterfacesIDParams,
                           GetInstancesInstanceIDNetworkInterfacesIDOK>
    kGetInstancesInstanceIDNetworkInterfacesID{.name = "GetInstancesInstanceIDNetworkInterfacesID",
                                               .method = Method::kGet,
                                               .path = kNetworkInterfacePath,
                                               .success = 200,
                                               .errors = {404}};
// An update is answered with 201 here, not 200, which is why its result alias ends in Created. The
// result is the whole interface, the same model the show operation gives.
inline constexpr Operation<PatchInstancesInstanceIDNetworkInterfacesIDParams,
                           PatchInstancesInstanceIDNetworkInterfacesIDCreated>
    kPatchInstancesInstanceIDNetworkInterfacesID{
        .name = "PatchInstancesInstanceIDNetworkInterfacesID",
        .method = Method::kPatch,
        .path = kNetworkInterfacePath,
        .success = 201,
        .errors = {400, 404}};
// The result type is NoContentDocument, where removing a floating IP below uses EmptyNoContent,
// although both expect 204. Keep the two apart when copying an entry.
inline constexpr Operation<DeleteInstancesInstanceIDNetworkInterfacesIDParams,
                           DeleteInstancesInstanceIDNetworkInterfacesIDNoContent>
    kDeleteInstancesInstanceIDNetworkInterfacesID{
        .name = "DeleteInstancesInstanceIDNetworkInterfacesID",
        .method = Method::kDelete,
        .path = kNetworkInterfacePath,
        .success = 204,
        .errors = {404}};
// Only 400 is listed as an error, so a 404 is not among the answers this operation maps, although
// its path names an instance.
inline constexpr Operation<PostInstancesInstanceIDNetworkInterfacesParams,
                           PostInstancesInstanceIDNetworkInterfacesCreated>
    kPostInstancesInstanceIDNetworkInterfaces{.name = "PostInstancesInstanceIDNetworkInterfaces",
                                              .method = Method::kPost,
                                              .path = kNetworkInterfacesPath,
                                              .success = 201,
                                              .errors = {400}};
// Uses the record with two path values; the three operations on a single floating IP need the one
// that adds the address.
inline constexpr Operation<
    GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsParams,
    GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsOK>
    kGetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIps{
        .name = "GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIps",
        .method = Method::kGet,
        .path = kFloatingIpsPath,
        .success = 200,
        .errors = {404}};
// Shares its path and its parameter record with the PUT and DELETE below, so the method alone
// decides whether the binding is read, made or removed.
inline constexpr Operation<
    GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressParams,
    GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressOK>
    kGetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress{
        .name = "GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress",
        .method = Method::kGet,
        .path = kFloatingIPPath,
        .success = 200,
        .errors = {404}};
// Binds the address to the interface: the path says it all, no body is sent.
inline constexpr Operation<
    PutInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressParams,
    PutInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressCreated>
    kPutInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress{
        .name = "PutInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress",
        .method = Method::kPut,
        .path = kFloatingIPPath,
        .success = 201,
        .errors = {400}};
// Lists both 400 and 404, whereas the PUT on the same path lists 400 alone. A success carries no
// floating IP back, only the empty 204 result.
inline constexpr Operation<
    DeleteInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressParams,
    DeleteInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressNoContent>
    kDeleteInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress{
        .name = "DeleteInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress",
        .method = Method::kDelete,
        .path = kFloatingIPPath,
        .success = 204,
        .errors = {400, 404}};

}  // namespace client::compute
