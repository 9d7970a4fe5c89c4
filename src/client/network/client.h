// The network client: one method per network operation of the API (VPCs and their address
// prefixes, subnets, floating IPs, network ACLs, public gateways, security groups), each a call
// of its declaration through the transport core, made in client.cc: the operations' codecs are
// then compiled once, not in every file that holds a client.
#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "client/api_client.h"
#include "client/client_base.h"
#include "client/network/floating_ips.h"
#include "client/network/network_acls.h"
#include "client/network/public_gateways.h"
#include "client/network/security_groups.h"
#include "client/network/subnets.h"
#include "client/network/vpcs.h"
#include "platform/http/http.h"
#include "platform/result.h"
#include "sdk/plugin/plugin_context.h"

namespace client::network {

// An alias template, not a type of its own: a Result<GetVpcsOK> from this namespace is a
// platform::Result<GetVpcsOK> and can be passed wherever that is expected. It keeps the
// declarations below and the definitions in client.cc short.
template <class T>
using Result = platform::Result<T>;

// Every network operation, in name order: what Client may send, and what the record tests walk.
inline constexpr std::tuple kOperations{&kDeleteFloatingIpsID,
                                        &kDeleteNetworkAclsID,
                                        &kDeleteNetworkAclsNetworkACLIDRulesID,
                                        &kDeletePublicGatewaysID,
                                        &kDeleteSecurityGroupsID,
                                        &kDeleteSecurityGroupsSecurityGroupIDNetworkInterfacesID,
                                        &kDeleteSecurityGroupsSecurityGroupIDRulesID,
                                        &kDeleteSubnetsID,
                                        &kDeleteSubnetsSubnetIDPublicGateway,
                                        &kDeleteVpcsID,
                                        &kDeleteVpcsVpcIDAddressPrefixesID,
                                        &kGetFloatingIps,
                                        &kGetFloatingIpsID,
                                        &kGetNetworkAcls,
                                        &kGetNetworkAclsID,
                                        &kGetNetworkAclsNetworkACLIDRules,
                                        &kGetNetworkAclsNetworkACLIDRulesID,
                                        &kGetPublicGateways,
                                        &kGetPublicGatewaysID,
                                        &kGetSecurityGroups,
                                        &kGetSecurityGroupsID,
                                        &kGetSecurityGroupsSecurityGroupIDNetworkInterfaces,
                                        &kGetSecurityGroupsSecurityGroupIDNetworkInterfacesID,
                                        &kGetSecurityGroupsSecurityGroupIDRules,
                                        &kGetSecurityGroupsSecurityGroupIDRulesID,
                                        &kGetSubnets,
                                        &kGetSubnetsID,
                                        &kGetSubnetsSubnetIDNetworkACL,
                                        &kGetSubnetsSubnetIDPublicGateway,
                                        &kGetVpcs,
                                        &kGetVpcsID,
                                        &kGetVpcsVpcIDAddressPrefixes,
                                        &kGetVpcsVpcIDAddressPrefixesID,
                                        &kGetVpcsVpcIDDefaultNetworkACL,
                                        &kGetVpcsVpcIDDefaultSecurityGroup,
                                        &kPatchFloatingIpsID,
                                        &kPatchNetworkAclsID,
                                        &kPatchNetworkAclsNetworkACLIDRulesID,
                                        &kPatchPublicGatewaysID,
                                        &kPatchSecurityGroupsID,
                                        &kPatchSecurityGroupsSecurityGroupIDRulesID,
                                        &kPatchSubnetsID,
                                        &kPatchVpcsID,
                                        &kPatchVpcsVpcIDAddressPrefixesID,
                                        &kPostFloatingIps,
                                        &kPostNetworkAcls,
                                        &kPostNetworkAclsNetworkACLIDRules,
                                        &kPostPublicGateways,
                                        &kPostSecurityGroups,
                                        &kPostSecurityGroupsSecurityGroupIDRules,
                                        &kPostSubnets,
                                        &kPostVpcs,
                                        &kPostVpcsVpcIDAddressPrefixes,
                                        &kPutSecurityGroupsSecurityGroupIDNetworkInterfacesID,
                                        &kPutSubnetsSubnetIDNetworkACL,
                                        &kPutSubnetsSubnetIDPublicGateway,
                                        &kPutVpcsVpcIDDefaultNetworkACL};

// Binds ClientBase to kOperations at compile time and adds no data members; sending is left to the
// base's Call and construction to the inherited constructors. The class and the list are kept in
// step by hand: a new operation needs its aliases and declaration in the resource's header, an
// entry in kOperations, a method here and a definition in client.cc. The list holds addresses, and
// an inline constexpr declaration such as kGetFloatingIps has the same address in every file that
// includes it.
class Client : public ClientBase<kOperations> {
 public:
  using ClientBase::ClientBase;

  // Success carries no record, only EmptyNoContent, so the caller learns just that the delete was
  // accepted with a 204. The declared errors are 404 and 500, and code that may delete the same
  // address twice has to be ready for the 404.
  Result<DeleteFloatingIpsIDNoContent> DeleteFloatingIpsID(const DeleteFloatingIpsIDParams& p);
  Result<DeleteNetworkAclsIDNoContent> DeleteNetworkAclsID(const DeleteNetworkAclsIDParams& p);
  // Rules of an ACL have a complete set of methods here: list, show, create, patch and delete. The
  // rules of a security group and the address prefixes of a VPC have the same five.
  Result<DeleteNetworkAclsNetworkACLIDRulesIDNoContent> DeleteNetworkAclsNetworkACLIDRulesID(
      const DeleteNetworkAclsNetworkACLIDRulesIDParams& p);
  Result<DeletePublicGatewaysIDNoContent> DeletePublicGatewaysID(
      const DeletePublicGatewaysIDParams& p);
  Result<DeleteSecurityGroupsIDNoContent> DeleteSecurityGroupsID(
      const DeleteSecurityGroupsIDParams& p);
  Result<DeleteSecurityGroupsSecurityGroupIDNetworkInterfacesIDNoContent>
  DeleteSecurityGroupsSecurityGroupIDNetworkInterfacesID(
      const DeleteSecurityGroupsSecurityGroupIDNetworkInterfacesIDParams& p);
  Result<DeleteSecurityGroupsSecurityGroupIDRulesIDNoContent>
  DeleteSecurityGroupsSecurityGroupIDRulesID(
      const DeleteSecurityGroupsSecurityGroupIDRulesIDParams& p);
  Result<DeleteSubnetsIDNoContent> DeleteSubnetsID(const DeleteSubnetsIDParams& p);
  // A subnet's public gateway can be read, put and deleted through the subnet. Its network ACL has
  // only the read and the put, so there is no call here that leaves a subnet without an ACL.
  Result<DeleteSubnetsSubnetIDPublicGatewayNoContent> DeleteSubnetsSubnetIDPublicGateway(
      const DeleteSubnetsSubnetIDPublicGatewayParams& p);
  Result<DeleteVpcsIDNoContent> DeleteVpcsID(const DeleteVpcsIDParams& p);
  Result<DeleteVpcsVpcIDAddressPrefixesIDNoContent> DeleteVpcsVpcIDAddressPrefixesID(
      const DeleteVpcsVpcIDAddressPrefixesIDParams& p);
  // Returns one page and hands over its Next link without following it. A caller that wants the
  // whole list has to call again with Start moved on, and stop when a page comes without Next.
  // First, Next and TotalCount are optional in the result and need a check before use.
  Result<GetFloatingIpsOK> GetFloatingIps(const GetFloatingIpsParams& p);
  // Takes the shared IDParams and returns a single models::FloatingIP, the same record type that
  // fills the pages of GetFloatingIps. An ID that is not found comes back as the declared 404, not
  // as an empty record.
  Result<GetFloatingIpsIDOK> GetFloatingIpsID(const GetFloatingIpsIDParams& p);
  Result<GetNetworkAclsOK> GetNetworkAcls(const GetNetworkAclsParams& p);
  Result<GetNetworkAclsIDOK> GetNetworkAclsID(const GetNetworkAclsIDParams& p);
  Result<GetNetworkAclsNetworkACLIDRulesOK> GetNetworkAclsNetworkACLIDRules(
      const GetNetworkAclsNetworkACLIDRulesParams& p);
  Result<GetNetworkAclsNetworkACLIDRulesIDOK> GetNetworkAclsNetworkACLIDRulesID(
      const GetNetworkAclsNetworkACLIDRulesIDParams& p);
  Result<GetPublicGatewaysOK> GetPublicGateways(const GetPublicGatewaysParams& p);
  Result<GetPublicGatewaysIDOK> GetPublicGatewaysID(const GetPublicGatewaysIDParams& p);
  Result<GetSecurityGroupsOK> GetSecurityGroups(const GetSecurityGroupsParams& p);
  Result<GetSecurityGroupsIDOK> GetSecurityGroupsID(const GetSecurityGroupsIDParams& p);
  // The result type stands on its own line here and in a few places below only because the names
  // are long; the pattern of one parameter record in and one Result out is the same.
  Result<GetSecurityGroupsSecurityGroupIDNetworkInterfacesOK>
  GetSecurityGroupsSecurityGroupIDNetworkInterfaces(
      const GetSecurityGroupsSecurityGroupIDNetworkInterfacesParams& p);
  Result<GetSecurityGroupsSecurityGroupIDNetworkInterfacesIDOK>
  GetSecurityGroupsSecurityGroupIDNetworkInterfacesID(
      const GetSecurityGroupsSecurityGroupIDNetworkInterfacesIDParams& p);
  Result<GetSecurityGroupsSecurityGroupIDRulesOK> GetSecurityGroupsSecurityGroupIDRules(
      const GetSecurityGroupsSecurityGroupIDRulesParams& p);
  Result<GetSecurityGroupsSecurityGroupIDRulesIDOK> GetSecurityGroupsSecurityGroupIDRulesID(
      const GetSecurityGroupsSecurityGroupIDRulesIDParams& p);
  Result<GetSubnetsOK> GetSubnets(const GetSubnetsParams& p);
  Result<GetSubnetsIDOK> GetSubnetsID(const GetSubnetsIDParams& p);
  // The subnet is the starting point, so the caller need not know the ID of the ACL first.
  // PutSubnetsSubnetIDNetworkACL is the writing half of this pair.
  Result<GetSubnetsSubnetIDNetworkACLOK> GetSubnetsSubnetIDNetworkACL(
      const GetSubnetsSubnetIDNetworkACLParams& p);
  Result<GetSubnetsSubnetIDPublicGatewayOK> GetSubnetsSubnetIDPublicGateway(
      const GetSubnetsSubnetIDPublicGatewayParams& p);
  Result<GetVpcsOK> GetVpcs(const GetVpcsParams& p);
  Result<GetVpcsIDOK> GetVpcsID(const GetVpcsIDParams& p);
  Result<GetVpcsVpcIDAddressPrefixesOK> GetVpcsVpcIDAddressPrefixes(
      const GetVpcsVpcIDAddressPrefixesParams& p);
  Result<GetVpcsVpcIDAddressPrefixesIDOK> GetVpcsVpcIDAddressPrefixesID(
      const GetVpcsVpcIDAddressPrefixesIDParams& p);
  // The default ACL of a VPC has this read and a Put. The default security group below has the
  // read alone.
  Result<GetVpcsVpcIDDefaultNetworkACLOK> GetVpcsVpcIDDefaultNetworkACL(
      const GetVpcsVpcIDDefaultNetworkACLParams& p);
  Result<GetVpcsVpcIDDefaultSecurityGroupOK> GetVpcsVpcIDDefaultSecurityGroup(
      const GetVpcsVpcIDDefaultSecurityGroupParams& p);
  // Needs both an ID and a body. The result is the floating IP as the answer gives it, so a caller
  // that keeps a copy should replace it with this one. Besides 404 and 500, a 400 is declared, for
  // a body the API turns down.
  Result<PatchFloatingIpsIDOK> PatchFloatingIpsID(const PatchFloatingIpsIDParams& p);
  Result<PatchNetworkAclsIDOK> PatchNetworkAclsID(const PatchNetworkAclsIDParams& p);
  Result<PatchNetworkAclsNetworkACLIDRulesIDOK> PatchNetworkAclsNetworkACLIDRulesID(
      const PatchNetworkAclsNetworkACLIDRulesIDParams& p);
  Result<PatchPublicGatewaysIDOK> PatchPublicGatewaysID(const PatchPublicGatewaysIDParams& p);
  Result<PatchSecurityGroupsIDOK> PatchSecurityGroupsID(const PatchSecurityGroupsIDParams& p);
  Result<PatchSecurityGroupsSecurityGroupIDRulesIDOK> PatchSecurityGroupsSecurityGroupIDRulesID(
      const PatchSecurityGroupsSecurityGroupIDRulesIDParams& p);
  Result<PatchSubnetsIDOK> PatchSubnetsID(const PatchSubnetsIDParams& p);
  Result<PatchVpcsIDOK> PatchVpcsID(const PatchVpcsIDParams& p);
  Result<PatchVpcsVpcIDAddressPrefixesIDOK> PatchVpcsVpcIDAddressPrefixesID(
      const PatchVpcsVpcIDAddressPrefixesIDParams& p);
  // Success is a 201 with the new floating IP decoded from the answer, and that record is where
  // the caller finds the ID needed for the later show, patch and delete. There is no 404 among the
  // declared errors, only 400 and 500.
  Result<PostFloatingIpsCreated> PostFloatingIps(const PostFloatingIpsParams& p);
  Result<PostNetworkAclsCreated> PostNetworkAcls(const PostNetworkAclsParams& p);
  Result<PostNetworkAclsNetworkACLIDRulesCreated> PostNetworkAclsNetworkACLIDRules(
      const PostNetworkAclsNetworkACLIDRulesParams& p);
  Result<PostPublicGatewaysCreated> PostPublicGateways(const PostPublicGatewaysParams& p);
  Result<PostSecurityGroupsCreated> PostSecurityGroups(const PostSecurityGroupsParams& p);
  // The counterpart for ACLs is PostNetworkAclsNetworkACLIDRules. The two take different parameter
  // types under different names, and a rule made through one is handled afterwards through the
  // methods of the same family.
  Result<PostSecurityGroupsSecurityGroupIDRulesCreated> PostSecurityGroupsSecurityGroupIDRules(
      const PostSecurityGroupsSecurityGroupIDRulesParams& p);
  Result<PostSubnetsCreated> PostSubnets(const PostSubnetsParams& p);
  Result<PostVpcsCreated> PostVpcs(const PostVpcsParams& p);
  Result<PostVpcsVpcIDAddressPrefixesCreated> PostVpcsVpcIDAddressPrefixes(
      const PostVpcsVpcIDAddressPrefixesParams& p);
  // One of the four Put methods, and the only one whose name ends in an ID: the interface is named
  // by the caller, while the other three address the single ACL or gateway that belongs to a
  // subnet or VPC.
  Result<PutSecurityGroupsSecurityGroupIDNetworkInterfacesIDCreated>
  PutSecurityGroupsSecurityGroupIDNetworkInterfacesID(
      const PutSecurityGroupsSecurityGroupIDNetworkInterfacesIDParams& p);
  Result<PutSubnetsSubnetIDNetworkACLCreated> PutSubnetsSubnetIDNetworkACL(
      const PutSubnetsSubnetIDNetworkACLParams& p);
  // Together with the Get and Delete of the same name this manages the link between a subnet and
  // its gateway. The gateway as a resource is handled by PostPublicGateways, PatchPublicGatewaysID
  // and DeletePublicGatewaysID.
  Result<PutSubnetsSubnetIDPublicGatewayCreated> PutSubnetsSubnetIDPublicGateway(
      const PutSubnetsSubnetIDPublicGatewayParams& p);
  Result<PutVpcsVpcIDDefaultNetworkACLCreated> PutVpcsVpcIDDefaultNetworkACL(
      const PutVpcsVpcIDDefaultNetworkACLParams& p);
};

// The interface the VPC, subnet and floating-IP handlers hold. Client is its only
// implementation: tests put their substitute behind it at the transport (the lent HTTP client),
// not as a second client.
using NetworkClient = Client;

// MakeClient cannot deduce the client type from its arguments, so it is named here. The caller
// owns the client returned. The HTTP client is lent through a plain pointer and stays the
// caller's, so it has to live as long as requests may go through it. The base URL is taken by
// value and moved on, which spares a copy when the caller passes a temporary.
inline std::unique_ptr<Client> NewClient(sdk::plugin::PluginContext& context,
                                         platform::http::Transport* http_client,
                                         std::string base_url) {
  return MakeClient<Client>(context, http_client, std::move(base_url));
}

}  // namespace client::network
