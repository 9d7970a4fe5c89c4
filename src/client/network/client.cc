#include "client/network/client.h"

namespace client::network {

Result<DeleteFloatingIpsIDNoContent> Client::DeleteFloatingIpsID(
    const DeleteFloatingIpsIDParams& p) {
  return client_.Call(kDeleteFloatingIpsID, p);
}

Result<DeleteNetworkAclsIDNoContent> Client::DeleteNetworkAclsID(
    const DeleteNetworkAclsIDParams& p) {
  return client_.Call(kDeleteNetworkAclsID, p);
}

Result<DeleteNetworkAclsNetworkACLIDRulesIDNoContent> Client::DeleteNetworkAclsNetworkACLIDRulesID(
    const DeleteNetworkAclsNetworkACLIDRulesIDParams& p) {
  return client_.Call(kDeleteNetworkAclsNetworkACLIDRulesID, p);
}

Result<DeletePublicGatewaysIDNoContent> Client::DeletePublicGatewaysID(
    const DeletePublicGatewaysIDParams& p) {
  return client_.Call(kDeletePublicGatewaysID, p);
}

Result<DeleteSecurityGroupsIDNoContent> Client::DeleteSecurityGroupsID(
    const DeleteSecurityGroupsIDParams& p) {
  return client_.Call(kDeleteSecurityGroupsID, p);
}

Result<DeleteSecurityGroupsSecurityGroupIDNetworkInterfacesIDNoContent>
Client::DeleteSecurityGroupsSecurityGroupIDNetworkInterfacesID(
    const DeleteSecurityGroupsSecurityGroupIDNetworkInterfacesIDParams& p) {
  return client_.Call(kDeleteSecurityGroupsSecurityGroupIDNetworkInterfacesID, p);
}

Result<DeleteSecurityGroupsSecurityGroupIDRulesIDNoContent>
Client::DeleteSecurityGroupsSecurityGroupIDRulesID(
    const DeleteSecurityGroupsSecurityGroupIDRulesIDParams& p) {
  return client_.Call(kDeleteSecurityGroupsSecurityGroupIDRulesID, p);
}

Result<DeleteSubnetsIDNoContent> Client::DeleteSubnetsID(const DeleteSubnetsIDParams& p) {
  return client_.Call(kDeleteSubnetsID, p);
}

Result<DeleteSubnetsSubnetIDPublicGatewayNoContent> Client::DeleteSubnetsSubnetIDPublicGateway(
    const DeleteSubnetsSubnetIDPublicGatewayParams& p) {
  return client_.Call(kDeleteSubnetsSubnetIDPublicGateway, p);
}

Result<DeleteVpcsIDNoContent> Client::DeleteVpcsID(const DeleteVpcsIDParams& p) {
  return client_.Call(kDeleteVpcsID, p);
}

Result<DeleteVpcsVpcIDAddressPrefixesIDNoContent> Client::DeleteVpcsVpcIDAddressPrefixesID(
    const DeleteVpcsVpcIDAddressPrefixesIDParams& p) {
  return client_.Call(kDeleteVpcsVpcIDAddressPrefixesID, p);
}

Result<GetFloatingIpsOK> Client::GetFloatingIps(const GetFloatingIpsParams& p) {
  return client_.Call(kGetFloatingIps, p);
}

Result<GetFloatingIpsIDOK> Client::GetFloatingIpsID(const GetFloatingIpsIDParams& p) {
  return client_.Call(kGetFloatingIpsID, p);
}

Result<GetNetworkAclsOK> Client::GetNetworkAcls(const GetNetworkAclsParams& p) {
  return client_.Call(kGetNetworkAcls, p);
}

Result<GetNetworkAclsIDOK> Client::GetNetworkAclsID(const GetNetworkAclsIDParams& p) {
  return client_.Call(kGetNetworkAclsID, p);
}

Result<GetNetworkAclsNetworkACLIDRulesOK> Client::GetNetworkAclsNetworkACLIDRules(
    const GetNetworkAclsNetworkACLIDRulesParams& p) {
  return client_.Call(kGetNetworkAclsNetworkACLIDRules, p);
}

Result<GetNetworkAclsNetworkACLIDRulesIDOK> Client::GetNetworkAclsNetworkACLIDRulesID(
    const GetNetworkAclsNetworkACLIDRulesIDParams& p) {
  return client_.Call(kGetNetworkAclsNetworkACLIDRulesID, p);
}

Result<GetPublicGatewaysOK> Client::GetPublicGateways(const GetPublicGatewaysParams& p) {
  return client_.Call(kGetPublicGateways, p);
}

Result<GetPublicGatewaysIDOK> Client::GetPublicGatewaysID(const GetPublicGatewaysIDParams& p) {
  return client_.Call(kGetPublicGatewaysID, p);
}

Result<GetSecurityGroupsOK> Client::GetSecurityGroups(const GetSecurityGroupsParams& p) {
  return client_.Call(kGetSecurityGroups, p);
}

Result<GetSecurityGroupsIDOK> Client::GetSecurityGroupsID(const GetSecurityGroupsIDParams& p) {
  return client_.Call(kGetSecurityGroupsID, p);
}

Result<GetSecurityGroupsSecurityGroupIDNetworkInterfacesOK>
Client::GetSecurityGroupsSecurityGroupIDNetworkInterfaces(
    const GetSecurityGroupsSecurityGroupIDNetworkInterfacesParams& p) {
  return client_.Call(kGetSecurityGroupsSecurityGroupIDNetworkInterfaces, p);
}

Result<GetSecurityGroupsSecurityGroupIDNetworkInterfacesIDOK>
Client::GetSecurityGroupsSecurityGroupIDNetworkInterfacesID(
    const GetSecurityGroupsSecurityGroupIDNetworkInterfacesIDParams& p) {
  return client_.Call(kGetSecurityGroupsSecurityGroupIDNetworkInterfacesID, p);
}

Result<GetSecurityGroupsSecurityGroupIDRulesOK> Client::GetSecurityGroupsSecurityGroupIDRules(
    const GetSecurityGroupsSecurityGroupIDRulesParams& p) {
  return client_.Call(kGetSecurityGroupsSecurityGroupIDRules, p);
}

Result<GetSecurityGroupsSecurityGroupIDRulesIDOK> Client::GetSecurityGroupsSecurityGroupIDRulesID(
    const GetSecurityGroupsSecurityGroupIDRulesIDParams& p) {
  return client_.Call(kGetSecurityGroupsSecurityGroupIDRulesID, p);
}

Result<GetSubnetsOK> Client::GetSubnets(const GetSubnetsParams& p) {
  return client_.Call(kGetSubnets, p);
}

Result<GetSubnetsIDOK> Client::GetSubnetsID(const GetSubnetsIDParams& p) {
  return client_.Call(kGetSubnetsID, p);
}

Result<GetSubnetsSubnetIDNetworkACLOK> Client::GetSubnetsSubnetIDNetworkACL(
    const GetSubnetsSubnetIDNetworkACLParams& p) {
  return client_.Call(kGetSubnetsSubnetIDNetworkACL, p);
}

Result<GetSubnetsSubnetIDPublicGatewayOK> Client::GetSubnetsSubnetIDPublicGateway(
    const GetSubnetsSubnetIDPublicGatewayParams& p) {
  return client_.Call(kGetSubnetsSubnetIDPublicGateway, p);
}

Result<GetVpcsOK> Client::GetVpcs(const GetVpcsParams& p) { return client_.Call(kGetVpcs, p); }

Result<GetVpcsIDOK> Client::GetVpcsID(const GetVpcsIDParams& p) {
  return client_.Call(kGetVpcsID, p);
}

Result<GetVpcsVpcIDAddressPrefixesOK> Client::GetVpcsVpcIDAddressPrefixes(
    const GetVpcsVpcIDAddressPrefixesParams& p) {
  return client_.Call(kGetVpcsVpcIDAddressPrefixes, p);
}

Result<GetVpcsVpcIDAddressPrefixesIDOK> Client::GetVpcsVpcIDAddressPrefixesID(
    const GetVpcsVpcIDAddressPrefixesIDParams& p) {
  return client_.Call(kGetVpcsVpcIDAddressPrefixesID, p);
}

Result<GetVpcsVpcIDDefaultNetworkACLOK> Client::GetVpcsVpcIDDefaultNetworkACL(
    const GetVpcsVpcIDDefaultNetworkACLParams& p) {
  return client_.Call(kGetVpcsVpcIDDefaultNetworkACL, p);
}

Result<GetVpcsVpcIDDefaultSecurityGroupOK> Client::GetVpcsVpcIDDefaultSecurityGroup(
    const GetVpcsVpcIDDefaultSecurityGroupParams& p) {
  return client_.Call(kGetVpcsVpcIDDefaultSecurityGroup, p);
}

Result<PatchFloatingIpsIDOK> Client::PatchFloatingIpsID(const PatchFloatingIpsIDParams& p) {
  return client_.Call(kPatchFloatingIpsID, p);
}

Result<PatchNetworkAclsIDOK> Client::PatchNetworkAclsID(const PatchNetworkAclsIDParams& p) {
  return client_.Call(kPatchNetworkAclsID, p);
}

Result<PatchNetworkAclsNetworkACLIDRulesIDOK> Client::PatchNetworkAclsNetworkACLIDRulesID(
    const PatchNetworkAclsNetworkACLIDRulesIDParams& p) {
  return client_.Call(kPatchNetworkAclsNetworkACLIDRulesID, p);
}

Result<PatchPublicGatewaysIDOK> Client::PatchPublicGatewaysID(
    const PatchPublicGatewaysIDParams& p) {
  return client_.Call(kPatchPublicGatewaysID, p);
}

Result<PatchSecurityGroupsIDOK> Client::PatchSecurityGroupsID(
    const PatchSecurityGroupsIDParams& p) {
  return client_.Call(kPatchSecurityGroupsID, p);
}

Result<PatchSecurityGroupsSecurityGroupIDRulesIDOK>
Client::PatchSecurityGroupsSecurityGroupIDRulesID(
    const PatchSecurityGroupsSecurityGroupIDRulesIDParams& p) {
  return client_.Call(kPatchSecurityGroupsSecurityGroupIDRulesID, p);
}

Result<PatchSubnetsIDOK> Client::PatchSubnetsID(const PatchSubnetsIDParams& p) {
  return client_.Call(kPatchSubnetsID, p);
}

Result<PatchVpcsIDOK> Client::PatchVpcsID(const PatchVpcsIDParams& p) {
  return client_.Call(kPatchVpcsID, p);
}

Result<PatchVpcsVpcIDAddressPrefixesIDOK> Client::PatchVpcsVpcIDAddressPrefixesID(
    const PatchVpcsVpcIDAddressPrefixesIDParams& p) {
  return client_.Call(kPatchVpcsVpcIDAddressPrefixesID, p);
}

Result<PostFloatingIpsCreated> Client::PostFloatingIps(const PostFloatingIpsParams& p) {
  return client_.Call(kPostFloatingIps, p);
}

Result<PostNetworkAclsCreated> Client::PostNetworkAcls(const PostNetworkAclsParams& p) {
  return client_.Call(kPostNetworkAcls, p);
}

Result<PostNetworkAclsNetworkACLIDRulesCreated> Client::PostNetworkAclsNetworkACLIDRules(
    const PostNetworkAclsNetworkACLIDRulesParams& p) {
  return client_.Call(kPostNetworkAclsNetworkACLIDRules, p);
}

Result<PostPublicGatewaysCreated> Client::PostPublicGateways(const PostPublicGatewaysParams& p) {
  return client_.Call(kPostPublicGateways, p);
}

Result<PostSecurityGroupsCreated> Client::PostSecurityGroups(const PostSecurityGroupsParams& p) {
  return client_.Call(kPostSecurityGroups, p);
}

Result<PostSecurityGroupsSecurityGroupIDRulesCreated>
Client::PostSecurityGroupsSecurityGroupIDRules(
    const PostSecurityGroupsSecurityGroupIDRulesParams& p) {
  return client_.Call(kPostSecurityGroupsSecurityGroupIDRules, p);
}

Result<PostSubnetsCreated> Client::PostSubnets(const PostSubnetsParams& p) {
  return client_.Call(kPostSubnets, p);
}

Result<PostVpcsCreated> Client::PostVpcs(const PostVpcsParams& p) {
  return client_.Call(kPostVpcs, p);
}

Result<PostVpcsVpcIDAddressPrefixesCreated> Client::PostVpcsVpcIDAddressPrefixes(
    const PostVpcsVpcIDAddressPrefixesParams& p) {
  return client_.Call(kPostVpcsVpcIDAddressPrefixes, p);
}

Result<PutSecurityGroupsSecurityGroupIDNetworkInterfacesIDCreated>
Client::PutSecurityGroupsSecurityGroupIDNetworkInterfacesID(
    const PutSecurityGroupsSecurityGroupIDNetworkInterfacesIDParams& p) {
  return client_.Call(kPutSecurityGroupsSecurityGroupIDNetworkInterfacesID, p);
}

Result<PutSubnetsSubnetIDNetworkACLCreated> Client::PutSubnetsSubnetIDNetworkACL(
    const PutSubnetsSubnetIDNetworkACLParams& p) {
  return client_.Call(kPutSubnetsSubnetIDNetworkACL, p);
}

Result<PutSubnetsSubnetIDPublicGatewayCreated> Client::PutSubnetsSubnetIDPublicGateway(
    const PutSubnetsSubnetIDPublicGatewayParams& p) {
  return client_.Call(kPutSubnetsSubnetIDPublicGateway, p);
}

Result<PutVpcsVpcIDDefaultNetworkACLCreated> Client::PutVpcsVpcIDDefaultNetworkACL(
    const PutVpcsVpcIDDefaultNetworkACLParams& p) {
  return client_.Call(kPutVpcsVpcIDDefaultNetworkACL, p);
}

}  // namespace client::network
