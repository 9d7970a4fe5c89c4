// The network client: one method per network operation of the API (VPCs and their address
// prefixes, subnets, floating IPs, network ACLs, public gateways, security groups), each a call
// of its declaration through the transport core.
#pragma once

#include <memory>
#include <string>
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

template <class T>
using Result = platform::Result<T>;

class Client : public ClientBase {
 public:
  using ClientBase::ClientBase;

  Result<DeleteFloatingIpsIDNoContent> DeleteFloatingIpsID(const DeleteFloatingIpsIDParams& p) {
    return client_.Call(kDeleteFloatingIpsID, p);
  }
  Result<DeleteNetworkAclsIDNoContent> DeleteNetworkAclsID(const DeleteNetworkAclsIDParams& p) {
    return client_.Call(kDeleteNetworkAclsID, p);
  }
  Result<DeleteNetworkAclsNetworkACLIDRulesIDNoContent> DeleteNetworkAclsNetworkACLIDRulesID(
      const DeleteNetworkAclsNetworkACLIDRulesIDParams& p) {
    return client_.Call(kDeleteNetworkAclsNetworkACLIDRulesID, p);
  }
  Result<DeletePublicGatewaysIDNoContent> DeletePublicGatewaysID(
      const DeletePublicGatewaysIDParams& p) {
    return client_.Call(kDeletePublicGatewaysID, p);
  }
  Result<DeleteSecurityGroupsIDNoContent> DeleteSecurityGroupsID(
      const DeleteSecurityGroupsIDParams& p) {
    return client_.Call(kDeleteSecurityGroupsID, p);
  }
  Result<DeleteSecurityGroupsSecurityGroupIDNetworkInterfacesIDNoContent>
  DeleteSecurityGroupsSecurityGroupIDNetworkInterfacesID(
      const DeleteSecurityGroupsSecurityGroupIDNetworkInterfacesIDParams& p) {
    return client_.Call(kDeleteSecurityGroupsSecurityGroupIDNetworkInterfacesID, p);
  }
  Result<DeleteSecurityGroupsSecurityGroupIDRulesIDNoContent>
  DeleteSecurityGroupsSecurityGroupIDRulesID(
      const DeleteSecurityGroupsSecurityGroupIDRulesIDParams& p) {
    return client_.Call(kDeleteSecurityGroupsSecurityGroupIDRulesID, p);
  }
  Result<DeleteSubnetsIDNoContent> DeleteSubnetsID(const DeleteSubnetsIDParams& p) {
    return client_.Call(kDeleteSubnetsID, p);
  }
  Result<DeleteSubnetsSubnetIDPublicGatewayNoContent> DeleteSubnetsSubnetIDPublicGateway(
      const DeleteSubnetsSubnetIDPublicGatewayParams& p) {
    return client_.Call(kDeleteSubnetsSubnetIDPublicGateway, p);
  }
  Result<DeleteVpcsIDNoContent> DeleteVpcsID(const DeleteVpcsIDParams& p) {
    return client_.Call(kDeleteVpcsID, p);
  }
  Result<DeleteVpcsVpcIDAddressPrefixesIDNoContent> DeleteVpcsVpcIDAddressPrefixesID(
      const DeleteVpcsVpcIDAddressPrefixesIDParams& p) {
    return client_.Call(kDeleteVpcsVpcIDAddressPrefixesID, p);
  }
  Result<GetFloatingIpsOK> GetFloatingIps(const GetFloatingIpsParams& p) {
    return client_.Call(kGetFloatingIps, p);
  }
  Result<GetFloatingIpsIDOK> GetFloatingIpsID(const GetFloatingIpsIDParams& p) {
    return client_.Call(kGetFloatingIpsID, p);
  }
  Result<GetNetworkAclsOK> GetNetworkAcls(const GetNetworkAclsParams& p) {
    return client_.Call(kGetNetworkAcls, p);
  }
  Result<GetNetworkAclsIDOK> GetNetworkAclsID(const GetNetworkAclsIDParams& p) {
    return client_.Call(kGetNetworkAclsID, p);
  }
  Result<GetNetworkAclsNetworkACLIDRulesOK> GetNetworkAclsNetworkACLIDRules(
      const GetNetworkAclsNetworkACLIDRulesParams& p) {
    return client_.Call(kGetNetworkAclsNetworkACLIDRules, p);
  }
  Result<GetNetworkAclsNetworkACLIDRulesIDOK> GetNetworkAclsNetworkACLIDRulesID(
      const GetNetworkAclsNetworkACLIDRulesIDParams& p) {
    return client_.Call(kGetNetworkAclsNetworkACLIDRulesID, p);
  }
  Result<GetPublicGatewaysOK> GetPublicGateways(const GetPublicGatewaysParams& p) {
    return client_.Call(kGetPublicGateways, p);
  }
  Result<GetPublicGatewaysIDOK> GetPublicGatewaysID(const GetPublicGatewaysIDParams& p) {
    return client_.Call(kGetPublicGatewaysID, p);
  }
  Result<GetSecurityGroupsOK> GetSecurityGroups(const GetSecurityGroupsParams& p) {
    return client_.Call(kGetSecurityGroups, p);
  }
  Result<GetSecurityGroupsIDOK> GetSecurityGroupsID(const GetSecurityGroupsIDParams& p) {
    return client_.Call(kGetSecurityGroupsID, p);
  }
  Result<GetSecurityGroupsSecurityGroupIDNetworkInterfacesOK>
  GetSecurityGroupsSecurityGroupIDNetworkInterfaces(
      const GetSecurityGroupsSecurityGroupIDNetworkInterfacesParams& p) {
    return client_.Call(kGetSecurityGroupsSecurityGroupIDNetworkInterfaces, p);
  }
  Result<GetSecurityGroupsSecurityGroupIDNetworkInterfacesIDOK>
  GetSecurityGroupsSecurityGroupIDNetworkInterfacesID(
      const GetSecurityGroupsSecurityGroupIDNetworkInterfacesIDParams& p) {
    return client_.Call(kGetSecurityGroupsSecurityGroupIDNetworkInterfacesID, p);
  }
  Result<GetSecurityGroupsSecurityGroupIDRulesOK> GetSecurityGroupsSecurityGroupIDRules(
      const GetSecurityGroupsSecurityGroupIDRulesParams& p) {
    return client_.Call(kGetSecurityGroupsSecurityGroupIDRules, p);
  }
  Result<GetSecurityGroupsSecurityGroupIDRulesIDOK> GetSecurityGroupsSecurityGroupIDRulesID(
      const GetSecurityGroupsSecurityGroupIDRulesIDParams& p) {
    return client_.Call(kGetSecurityGroupsSecurityGroupIDRulesID, p);
  }
  Result<GetSubnetsOK> GetSubnets(const GetSubnetsParams& p) {
    return client_.Call(kGetSubnets, p);
  }
  Result<GetSubnetsIDOK> GetSubnetsID(const GetSubnetsIDParams& p) {
    return client_.Call(kGetSubnetsID, p);
  }
  Result<GetSubnetsSubnetIDNetworkACLOK> GetSubnetsSubnetIDNetworkACL(
      const GetSubnetsSubnetIDNetworkACLParams& p) {
    return client_.Call(kGetSubnetsSubnetIDNetworkACL, p);
  }
  Result<GetSubnetsSubnetIDPublicGatewayOK> GetSubnetsSubnetIDPublicGateway(
      const GetSubnetsSubnetIDPublicGatewayParams& p) {
    return client_.Call(kGetSubnetsSubnetIDPublicGateway, p);
  }
  Result<GetVpcsOK> GetVpcs(const GetVpcsParams& p) { return client_.Call(kGetVpcs, p); }
  Result<GetVpcsIDOK> GetVpcsID(const GetVpcsIDParams& p) { return client_.Call(kGetVpcsID, p); }
  Result<GetVpcsVpcIDAddressPrefixesOK> GetVpcsVpcIDAddressPrefixes(
      const GetVpcsVpcIDAddressPrefixesParams& p) {
    return client_.Call(kGetVpcsVpcIDAddressPrefixes, p);
  }
  Result<GetVpcsVpcIDAddressPrefixesIDOK> GetVpcsVpcIDAddressPrefixesID(
      const GetVpcsVpcIDAddressPrefixesIDParams& p) {
    return client_.Call(kGetVpcsVpcIDAddressPrefixesID, p);
  }
  Result<GetVpcsVpcIDDefaultNetworkACLOK> GetVpcsVpcIDDefaultNetworkACL(
      const GetVpcsVpcIDDefaultNetworkACLParams& p) {
    return client_.Call(kGetVpcsVpcIDDefaultNetworkACL, p);
  }
  Result<GetVpcsVpcIDDefaultSecurityGroupOK> GetVpcsVpcIDDefaultSecurityGroup(
      const GetVpcsVpcIDDefaultSecurityGroupParams& p) {
    return client_.Call(kGetVpcsVpcIDDefaultSecurityGroup, p);
  }
  Result<PatchFloatingIpsIDOK> PatchFloatingIpsID(const PatchFloatingIpsIDParams& p) {
    return client_.Call(kPatchFloatingIpsID, p);
  }
  Result<PatchNetworkAclsIDOK> PatchNetworkAclsID(const PatchNetworkAclsIDParams& p) {
    return client_.Call(kPatchNetworkAclsID, p);
  }
  Result<PatchNetworkAclsNetworkACLIDRulesIDOK> PatchNetworkAclsNetworkACLIDRulesID(
      const PatchNetworkAclsNetworkACLIDRulesIDParams& p) {
    return client_.Call(kPatchNetworkAclsNetworkACLIDRulesID, p);
  }
  Result<PatchPublicGatewaysIDOK> PatchPublicGatewaysID(const PatchPublicGatewaysIDParams& p) {
    return client_.Call(kPatchPublicGatewaysID, p);
  }
  Result<PatchSecurityGroupsIDOK> PatchSecurityGroupsID(const PatchSecurityGroupsIDParams& p) {
    return client_.Call(kPatchSecurityGroupsID, p);
  }
  Result<PatchSecurityGroupsSecurityGroupIDRulesIDOK> PatchSecurityGroupsSecurityGroupIDRulesID(
      const PatchSecurityGroupsSecurityGroupIDRulesIDParams& p) {
    return client_.Call(kPatchSecurityGroupsSecurityGroupIDRulesID, p);
  }
  Result<PatchSubnetsIDOK> PatchSubnetsID(const PatchSubnetsIDParams& p) {
    return client_.Call(kPatchSubnetsID, p);
  }
  Result<PatchVpcsIDOK> PatchVpcsID(const PatchVpcsIDParams& p) {
    return client_.Call(kPatchVpcsID, p);
  }
  Result<PatchVpcsVpcIDAddressPrefixesIDOK> PatchVpcsVpcIDAddressPrefixesID(
      const PatchVpcsVpcIDAddressPrefixesIDParams& p) {
    return client_.Call(kPatchVpcsVpcIDAddressPrefixesID, p);
  }
  Result<PostFloatingIpsCreated> PostFloatingIps(const PostFloatingIpsParams& p) {
    return client_.Call(kPostFloatingIps, p);
  }
  Result<PostNetworkAclsCreated> PostNetworkAcls(const PostNetworkAclsParams& p) {
    return client_.Call(kPostNetworkAcls, p);
  }
  Result<PostNetworkAclsNetworkACLIDRulesCreated> PostNetworkAclsNetworkACLIDRules(
      const PostNetworkAclsNetworkACLIDRulesParams& p) {
    return client_.Call(kPostNetworkAclsNetworkACLIDRules, p);
  }
  Result<PostPublicGatewaysCreated> PostPublicGateways(const PostPublicGatewaysParams& p) {
    return client_.Call(kPostPublicGateways, p);
  }
  Result<PostSecurityGroupsCreated> PostSecurityGroups(const PostSecurityGroupsParams& p) {
    return client_.Call(kPostSecurityGroups, p);
  }
  Result<PostSecurityGroupsSecurityGroupIDRulesCreated> PostSecurityGroupsSecurityGroupIDRules(
      const PostSecurityGroupsSecurityGroupIDRulesParams& p) {
    return client_.Call(kPostSecurityGroupsSecurityGroupIDRules, p);
  }
  Result<PostSubnetsCreated> PostSubnets(const PostSubnetsParams& p) {
    return client_.Call(kPostSubnets, p);
  }
  Result<PostVpcsCreated> PostVpcs(const PostVpcsParams& p) { return client_.Call(kPostVpcs, p); }
  Result<PostVpcsVpcIDAddressPrefixesCreated> PostVpcsVpcIDAddressPrefixes(
      const PostVpcsVpcIDAddressPrefixesParams& p) {
    return client_.Call(kPostVpcsVpcIDAddressPrefixes, p);
  }
  Result<PutSecurityGroupsSecurityGroupIDNetworkInterfacesIDCreated>
  PutSecurityGroupsSecurityGroupIDNetworkInterfacesID(
      const PutSecurityGroupsSecurityGroupIDNetworkInterfacesIDParams& p) {
    return client_.Call(kPutSecurityGroupsSecurityGroupIDNetworkInterfacesID, p);
  }
  Result<PutSubnetsSubnetIDNetworkACLCreated> PutSubnetsSubnetIDNetworkACL(
      const PutSubnetsSubnetIDNetworkACLParams& p) {
    return client_.Call(kPutSubnetsSubnetIDNetworkACL, p);
  }
  Result<PutSubnetsSubnetIDPublicGatewayCreated> PutSubnetsSubnetIDPublicGateway(
      const PutSubnetsSubnetIDPublicGatewayParams& p) {
    return client_.Call(kPutSubnetsSubnetIDPublicGateway, p);
  }
  Result<PutVpcsVpcIDDefaultNetworkACLCreated> PutVpcsVpcIDDefaultNetworkACL(
      const PutVpcsVpcIDDefaultNetworkACLParams& p) {
    return client_.Call(kPutVpcsVpcIDDefaultNetworkACL, p);
  }
};

// The interface the VPC, subnet and floating-IP handlers hold. Client is its only
// implementation: tests put their substitute behind it at the transport (the lent HTTP client),
// not as a second client.
using NetworkClient = Client;

inline std::unique_ptr<Client> NewClient(sdk::plugin::PluginContext& context,
                                         platform::http::Transport* http_client,
                                         std::string base_url) {
  return MakeClient<Client>(context, http_client, std::move(base_url));
}

}  // namespace client::network
