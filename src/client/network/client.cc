/*
 * Carries out each method of the network client as a single call of Call, the template inherited
 * from ClientBase, with the operation's declaration as template argument and the caller's
 * parameters passed on by reference. The bodies hold no logic of their own: HTTP method, path,
 * success status and error statuses belong to the declaration, and the result goes back unchanged.
 * Method names follow the HTTP method and the path, so DeleteFloatingIpsID stands for DELETE on
 * /floating_ips/{id}. No method here calls another, so any order between operations is up to the
 * caller.
 */
#include "client/network/client.h"

namespace client::network {

// The parameter and result types are aliases of the shared IDParams and EmptyNoContent. The
// compiler therefore cannot tell this operation from another one declared with the same two types,
// and only the constant named in the body decides what is deleted.
Result<DeleteFloatingIpsIDNoContent> Client::DeleteFloatingIpsID(
    const DeleteFloatingIpsIDParams& p) {
  return Call<kDeleteFloatingIpsID>(p);
}

Result<DeleteNetworkAclsIDNoContent> Client::DeleteNetworkAclsID(
    const DeleteNetworkAclsIDParams& p) {
  return Call<kDeleteNetworkAclsID>(p);
}

// Method, parameter type, result type and constant share one stem. DeleteNetworkAclsID above lacks
// only the NetworkACLIDRules part, so a constant copied from there would send the operation of the
// outer level.
Result<DeleteNetworkAclsNetworkACLIDRulesIDNoContent> Client::DeleteNetworkAclsNetworkACLIDRulesID(
    const DeleteNetworkAclsNetworkACLIDRulesIDParams& p) {
  return Call<kDeleteNetworkAclsNetworkACLIDRulesID>(p);
}

Result<DeletePublicGatewaysIDNoContent> Client::DeletePublicGatewaysID(
    const DeletePublicGatewaysIDParams& p) {
  return Call<kDeletePublicGatewaysID>(p);
}

Result<DeleteSecurityGroupsIDNoContent> Client::DeleteSecurityGroupsID(
    const DeleteSecurityGroupsIDParams& p) {
  return Call<kDeleteSecurityGroupsID>(p);
}

Result<DeleteSecurityGroupsSecurityGroupIDNetworkInterfacesIDNoContent>
Client::DeleteSecurityGroupsSecurityGroupIDNetworkInterfacesID(
    const DeleteSecurityGroupsSecurityGroupIDNetworkInterfacesIDParams& p) {
  return Call<kDeleteSecurityGroupsSecurityGroupIDNetworkInterfacesID>(p);
}

Result<DeleteSecurityGroupsSecurityGroupIDRulesIDNoContent>
Client::DeleteSecurityGroupsSecurityGroupIDRulesID(
    const DeleteSecurityGroupsSecurityGroupIDRulesIDParams& p) {
  return Call<kDeleteSecurityGroupsSecurityGroupIDRulesID>(p);
}

Result<DeleteSubnetsIDNoContent> Client::DeleteSubnetsID(const DeleteSubnetsIDParams& p) {
  return Call<kDeleteSubnetsID>(p);
}

// Not interchangeable with DeletePublicGatewaysID: this sends the declaration that starts at the
// subnet, that one the declaration for the gateway itself.
Result<DeleteSubnetsSubnetIDPublicGatewayNoContent> Client::DeleteSubnetsSubnetIDPublicGateway(
    const DeleteSubnetsSubnetIDPublicGatewayParams& p) {
  return Call<kDeleteSubnetsSubnetIDPublicGateway>(p);
}

Result<DeleteVpcsIDNoContent> Client::DeleteVpcsID(const DeleteVpcsIDParams& p) {
  return Call<kDeleteVpcsID>(p);
}

Result<DeleteVpcsVpcIDAddressPrefixesIDNoContent> Client::DeleteVpcsVpcIDAddressPrefixesID(
    const DeleteVpcsVpcIDAddressPrefixesIDParams& p) {
  return Call<kDeleteVpcsVpcIDAddressPrefixesID>(p);
}

Result<GetFloatingIpsOK> Client::GetFloatingIps(const GetFloatingIpsParams& p) {
  return Call<kGetFloatingIps>(p);
}

// Shares its path with the patch and the delete of a floating IP, so the kGet in the declaration
// is what makes this a read. A 200 is decoded into models::FloatingIP; 404 and 500 are the
// declared errors.
Result<GetFloatingIpsIDOK> Client::GetFloatingIpsID(const GetFloatingIpsIDParams& p) {
  return Call<kGetFloatingIpsID>(p);
}

Result<GetNetworkAclsOK> Client::GetNetworkAcls(const GetNetworkAclsParams& p) {
  return Call<kGetNetworkAcls>(p);
}

Result<GetNetworkAclsIDOK> Client::GetNetworkAclsID(const GetNetworkAclsIDParams& p) {
  return Call<kGetNetworkAclsID>(p);
}

Result<GetNetworkAclsNetworkACLIDRulesOK> Client::GetNetworkAclsNetworkACLIDRules(
    const GetNetworkAclsNetworkACLIDRulesParams& p) {
  return Call<kGetNetworkAclsNetworkACLIDRules>(p);
}

Result<GetNetworkAclsNetworkACLIDRulesIDOK> Client::GetNetworkAclsNetworkACLIDRulesID(
    const GetNetworkAclsNetworkACLIDRulesIDParams& p) {
  return Call<kGetNetworkAclsNetworkACLIDRulesID>(p);
}

Result<GetPublicGatewaysOK> Client::GetPublicGateways(const GetPublicGatewaysParams& p) {
  return Call<kGetPublicGateways>(p);
}

Result<GetPublicGatewaysIDOK> Client::GetPublicGatewaysID(const GetPublicGatewaysIDParams& p) {
  return Call<kGetPublicGatewaysID>(p);
}

Result<GetSecurityGroupsOK> Client::GetSecurityGroups(const GetSecurityGroupsParams& p) {
  return Call<kGetSecurityGroups>(p);
}

Result<GetSecurityGroupsIDOK> Client::GetSecurityGroupsID(const GetSecurityGroupsIDParams& p) {
  return Call<kGetSecurityGroupsID>(p);
}

Result<GetSecurityGroupsSecurityGroupIDNetworkInterfacesOK>
Client::GetSecurityGroupsSecurityGroupIDNetworkInterfaces(
    const GetSecurityGroupsSecurityGroupIDNetworkInterfacesParams& p) {
  return Call<kGetSecurityGroupsSecurityGroupIDNetworkInterfaces>(p);
}

// Differs from the listing above by the final ID alone, in the method, both types and the
// constant. All four have to change together when one of the pair is copied to make a new
// operation.
Result<GetSecurityGroupsSecurityGroupIDNetworkInterfacesIDOK>
Client::GetSecurityGroupsSecurityGroupIDNetworkInterfacesID(
    const GetSecurityGroupsSecurityGroupIDNetworkInterfacesIDParams& p) {
  return Call<kGetSecurityGroupsSecurityGroupIDNetworkInterfacesID>(p);
}

Result<GetSecurityGroupsSecurityGroupIDRulesOK> Client::GetSecurityGroupsSecurityGroupIDRules(
    const GetSecurityGroupsSecurityGroupIDRulesParams& p) {
  return Call<kGetSecurityGroupsSecurityGroupIDRules>(p);
}

Result<GetSecurityGroupsSecurityGroupIDRulesIDOK> Client::GetSecurityGroupsSecurityGroupIDRulesID(
    const GetSecurityGroupsSecurityGroupIDRulesIDParams& p) {
  return Call<kGetSecurityGroupsSecurityGroupIDRulesID>(p);
}

Result<GetSubnetsOK> Client::GetSubnets(const GetSubnetsParams& p) { return Call<kGetSubnets>(p); }

Result<GetSubnetsIDOK> Client::GetSubnetsID(const GetSubnetsIDParams& p) {
  return Call<kGetSubnetsID>(p);
}

// Reads the ACL by way of the subnet, where GetNetworkAclsID goes to the ACL directly. The two use
// separate declarations and separate result aliases.
Result<GetSubnetsSubnetIDNetworkACLOK> Client::GetSubnetsSubnetIDNetworkACL(
    const GetSubnetsSubnetIDNetworkACLParams& p) {
  return Call<kGetSubnetsSubnetIDNetworkACL>(p);
}

Result<GetSubnetsSubnetIDPublicGatewayOK> Client::GetSubnetsSubnetIDPublicGateway(
    const GetSubnetsSubnetIDPublicGatewayParams& p) {
  return Call<kGetSubnetsSubnetIDPublicGateway>(p);
}

Result<GetVpcsOK> Client::GetVpcs(const GetVpcsParams& p) { return Call<kGetVpcs>(p); }

Result<GetVpcsIDOK> Client::GetVpcsID(const GetVpcsIDParams& p) { return Call<kGetVpcsID>(p); }

Result<GetVpcsVpcIDAddressPrefixesOK> Client::GetVpcsVpcIDAddressPrefixes(
    const GetVpcsVpcIDAddressPrefixesParams& p) {
  return Call<kGetVpcsVpcIDAddressPrefixes>(p);
}

Result<GetVpcsVpcIDAddressPrefixesIDOK> Client::GetVpcsVpcIDAddressPrefixesID(
    const GetVpcsVpcIDAddressPrefixesIDParams& p) {
  return Call<kGetVpcsVpcIDAddressPrefixesID>(p);
}

Result<GetVpcsVpcIDDefaultNetworkACLOK> Client::GetVpcsVpcIDDefaultNetworkACL(
    const GetVpcsVpcIDDefaultNetworkACLParams& p) {
  return Call<kGetVpcsVpcIDDefaultNetworkACL>(p);
}

// The neighbour GetVpcsVpcIDDefaultNetworkACL has a matching Put at the end of this file; the
// default security group has none, so this client can only read it.
Result<GetVpcsVpcIDDefaultSecurityGroupOK> Client::GetVpcsVpcIDDefaultSecurityGroup(
    const GetVpcsVpcIDDefaultSecurityGroupParams& p) {
  return Call<kGetVpcsVpcIDDefaultSecurityGroup>(p);
}

// The parameters are BodyIDParams: the ID fills the path and PatchFloatingIpsIDBody becomes the
// request body. The result is again a models::FloatingIP, so the caller has the record without a
// further GetFloatingIpsID.
Result<PatchFloatingIpsIDOK> Client::PatchFloatingIpsID(const PatchFloatingIpsIDParams& p) {
  return Call<kPatchFloatingIpsID>(p);
}

Result<PatchNetworkAclsIDOK> Client::PatchNetworkAclsID(const PatchNetworkAclsIDParams& p) {
  return Call<kPatchNetworkAclsID>(p);
}

Result<PatchNetworkAclsNetworkACLIDRulesIDOK> Client::PatchNetworkAclsNetworkACLIDRulesID(
    const PatchNetworkAclsNetworkACLIDRulesIDParams& p) {
  return Call<kPatchNetworkAclsNetworkACLIDRulesID>(p);
}

Result<PatchPublicGatewaysIDOK> Client::PatchPublicGatewaysID(
    const PatchPublicGatewaysIDParams& p) {
  return Call<kPatchPublicGatewaysID>(p);
}

Result<PatchSecurityGroupsIDOK> Client::PatchSecurityGroupsID(
    const PatchSecurityGroupsIDParams& p) {
  return Call<kPatchSecurityGroupsID>(p);
}

Result<PatchSecurityGroupsSecurityGroupIDRulesIDOK>
Client::PatchSecurityGroupsSecurityGroupIDRulesID(
    const PatchSecurityGroupsSecurityGroupIDRulesIDParams& p) {
  return Call<kPatchSecurityGroupsSecurityGroupIDRulesID>(p);
}

Result<PatchSubnetsIDOK> Client::PatchSubnetsID(const PatchSubnetsIDParams& p) {
  return Call<kPatchSubnetsID>(p);
}

Result<PatchVpcsIDOK> Client::PatchVpcsID(const PatchVpcsIDParams& p) {
  return Call<kPatchVpcsID>(p);
}

Result<PatchVpcsVpcIDAddressPrefixesIDOK> Client::PatchVpcsVpcIDAddressPrefixesID(
    const PatchVpcsVpcIDAddressPrefixesIDParams& p) {
  return Call<kPatchVpcsVpcIDAddressPrefixesID>(p);
}

// Sends a POST, which HTTP does not define as idempotent. A caller that repeats it after a lost
// answer may end up with two addresses, so a retry should first look for the one already reserved.
Result<PostFloatingIpsCreated> Client::PostFloatingIps(const PostFloatingIpsParams& p) {
  return Call<kPostFloatingIps>(p);
}

Result<PostNetworkAclsCreated> Client::PostNetworkAcls(const PostNetworkAclsParams& p) {
  return Call<kPostNetworkAcls>(p);
}

Result<PostNetworkAclsNetworkACLIDRulesCreated> Client::PostNetworkAclsNetworkACLIDRules(
    const PostNetworkAclsNetworkACLIDRulesParams& p) {
  return Call<kPostNetworkAclsNetworkACLIDRules>(p);
}

Result<PostPublicGatewaysCreated> Client::PostPublicGateways(const PostPublicGatewaysParams& p) {
  return Call<kPostPublicGateways>(p);
}

Result<PostSecurityGroupsCreated> Client::PostSecurityGroups(const PostSecurityGroupsParams& p) {
  return Call<kPostSecurityGroups>(p);
}

// Only creation goes without a rule ID. The show, patch and delete of a security group rule use
// declarations whose names end in RulesID.
Result<PostSecurityGroupsSecurityGroupIDRulesCreated>
Client::PostSecurityGroupsSecurityGroupIDRules(
    const PostSecurityGroupsSecurityGroupIDRulesParams& p) {
  return Call<kPostSecurityGroupsSecurityGroupIDRules>(p);
}

Result<PostSubnetsCreated> Client::PostSubnets(const PostSubnetsParams& p) {
  return Call<kPostSubnets>(p);
}

Result<PostVpcsCreated> Client::PostVpcs(const PostVpcsParams& p) { return Call<kPostVpcs>(p); }

Result<PostVpcsVpcIDAddressPrefixesCreated> Client::PostVpcsVpcIDAddressPrefixes(
    const PostVpcsVpcIDAddressPrefixesParams& p) {
  return Call<kPostVpcsVpcIDAddressPrefixes>(p);
}

// The network interfaces of a security group have a Put but no Post or Patch among these methods,
// unlike the group's rules, which have a Post and a Patch but no Put.
Result<PutSecurityGroupsSecurityGroupIDNetworkInterfacesIDCreated>
Client::PutSecurityGroupsSecurityGroupIDNetworkInterfacesID(
    const PutSecurityGroupsSecurityGroupIDNetworkInterfacesIDParams& p) {
  return Call<kPutSecurityGroupsSecurityGroupIDNetworkInterfacesID>(p);
}

Result<PutSubnetsSubnetIDNetworkACLCreated> Client::PutSubnetsSubnetIDNetworkACL(
    const PutSubnetsSubnetIDNetworkACLParams& p) {
  return Call<kPutSubnetsSubnetIDNetworkACL>(p);
}

Result<PutSubnetsSubnetIDPublicGatewayCreated> Client::PutSubnetsSubnetIDPublicGateway(
    const PutSubnetsSubnetIDPublicGatewayParams& p) {
  return Call<kPutSubnetsSubnetIDPublicGateway>(p);
}

// Last of the four Put methods. Like the others it forwards its parameters as they come, so a
// check on them belongs with the parameter type or the declaration, where callers of Call meet it
// too.
Result<PutVpcsVpcIDDefaultNetworkACLCreated> Client::PutVpcsVpcIDDefaultNetworkACL(
    const PutVpcsVpcIDDefaultNetworkACLParams& p) {
  return Call<kPutVpcsVpcIDDefaultNetworkACL>(p);
}

}  // namespace client::network
