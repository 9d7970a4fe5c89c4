/*
 * Sends each compute operation by naming its declaration as the template argument of
 * ClientBase::Call. The parameters go on to APIClient::Call, which fills the path, adds query and
 * body, sends the request and reads the answer as the declaration says; a failure on the way comes
 * back in the same Result. The methods add no state or checks of their own and share the one
 * APIClient held by the base. Call is instantiated here, so an operation missing from kOperations
 * stops the build at this file.
 */
#include "client/compute/client.h"

namespace client::compute {

// The declaration is fixed at compile time and decides method, path and answer record. Call
// returns `auto`, which comes out as platform::Result of that record, so the return type written
// here has to agree with the declaration.
Result<DeleteImagesIDNoContent> Client::DeleteImagesID(const DeleteImagesIDParams& p) {
  return Call<kDeleteImagesID>(p);
}

Result<DeleteInstancesIDNoContent> Client::DeleteInstancesID(const DeleteInstancesIDParams& p) {
  return Call<kDeleteInstancesID>(p);
}

// APIClient::Call runs FullURL on the declared path first and PopulatePath on the result, so
// cleanPath works on the declared path and not on the values in `p`. If the path cannot be filled,
// the error returns before a request is built.
Result<DeleteInstancesInstanceIDActionsIDNoContent> Client::DeleteInstancesInstanceIDActionsID(
    const DeleteInstancesInstanceIDActionsIDParams& p) {
  return Call<kDeleteInstancesInstanceIDActionsID>(p);
}

Result<DeleteInstancesInstanceIDNetworkInterfacesIDNoContent>
Client::DeleteInstancesInstanceIDNetworkInterfacesID(
    const DeleteInstancesInstanceIDNetworkInterfacesIDParams& p) {
  return Call<kDeleteInstancesInstanceIDNetworkInterfacesID>(p);
}

// Many names here share a long beginning. The parameter type helps to keep them apart: Call takes
// the Params of the declaration named, so `p` has to fit that declaration.
Result<DeleteInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressNoContent>
Client::DeleteInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress(
    const DeleteInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressParams& p) {
  return Call<kDeleteInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress>(p);
}

Result<DeleteInstancesInstanceIDVolumeAttachmentsIDNoContent>
Client::DeleteInstancesInstanceIDVolumeAttachmentsID(
    const DeleteInstancesInstanceIDVolumeAttachmentsIDParams& p) {
  return Call<kDeleteInstancesInstanceIDVolumeAttachmentsID>(p);
}

// As with the other methods, a 401 can make this request go out twice: SendRequest refreshes the
// token and sends it once more. The caller sees the answer to the last send.
Result<DeleteKeysIDNoContent> Client::DeleteKeysID(const DeleteKeysIDParams& p) {
  return Call<kDeleteKeysID>(p);
}

// One call asks for one answer and does not follow further pages. A caller that wants more calls
// again with changed parameters.
Result<GetImagesOK> Client::GetImages(const GetImagesParams& p) { return Call<kGetImages>(p); }

Result<GetImagesIDOK> Client::GetImagesID(const GetImagesIDParams& p) {
  return Call<kGetImagesID>(p);
}

Result<GetInstanceProfilesOK> Client::GetInstanceProfiles(const GetInstanceProfilesParams& p) {
  return Call<kGetInstanceProfiles>(p);
}

Result<GetInstanceProfilesNameOK> Client::GetInstanceProfilesName(
    const GetInstanceProfilesNameParams& p) {
  return Call<kGetInstanceProfilesName>(p);
}

// The budget set by CountPagesAgainst is put on the request at the start of the call, so it has to
// be set before this is called.
Result<GetInstancesOK> Client::GetInstances(const GetInstancesParams& p) {
  return Call<kGetInstances>(p);
}

Result<GetInstancesIDOK> Client::GetInstancesID(const GetInstancesIDParams& p) {
  return Call<kGetInstancesID>(p);
}

Result<GetInstancesInstanceIDActionsOK> Client::GetInstancesInstanceIDActions(
    const GetInstancesInstanceIDActionsParams& p) {
  return Call<kGetInstancesInstanceIDActions>(p);
}

Result<GetInstancesInstanceIDActionsIDOK> Client::GetInstancesInstanceIDActionsID(
    const GetInstancesInstanceIDActionsIDParams& p) {
  return Call<kGetInstancesInstanceIDActionsID>(p);
}

// The answer is read by the declaration's own record, so a change in its fields belongs with the
// declaration and leaves this method as it is.
Result<GetInstancesInstanceIDInitializationOK> Client::GetInstancesInstanceIDInitialization(
    const GetInstancesInstanceIDInitializationParams& p) {
  return Call<kGetInstancesInstanceIDInitialization>(p);
}

Result<GetInstancesInstanceIDNetworkInterfacesOK> Client::GetInstancesInstanceIDNetworkInterfaces(
    const GetInstancesInstanceIDNetworkInterfacesParams& p) {
  return Call<kGetInstancesInstanceIDNetworkInterfaces>(p);
}

Result<GetInstancesInstanceIDNetworkInterfacesIDOK>
Client::GetInstancesInstanceIDNetworkInterfacesID(
    const GetInstancesInstanceIDNetworkInterfacesIDParams& p) {
  return Call<kGetInstancesInstanceIDNetworkInterfacesID>(p);
}

// Takes no single address, unlike the method below it; the two have separate parameter and answer
// types.
Result<GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsOK>
Client::GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIps(
    const GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsParams& p) {
  return Call<kGetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIps>(p);
}

Result<GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressOK>
Client::GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress(
    const GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressParams& p) {
  return Call<kGetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress>(p);
}

Result<GetInstancesInstanceIDVolumeAttachmentsOK> Client::GetInstancesInstanceIDVolumeAttachments(
    const GetInstancesInstanceIDVolumeAttachmentsParams& p) {
  return Call<kGetInstancesInstanceIDVolumeAttachments>(p);
}

Result<GetInstancesInstanceIDVolumeAttachmentsIDOK>
Client::GetInstancesInstanceIDVolumeAttachmentsID(
    const GetInstancesInstanceIDVolumeAttachmentsIDParams& p) {
  return Call<kGetInstancesInstanceIDVolumeAttachmentsID>(p);
}

Result<GetKeysOK> Client::GetKeys(const GetKeysParams& p) { return Call<kGetKeys>(p); }

Result<GetKeysIDOK> Client::GetKeysID(const GetKeysIDParams& p) { return Call<kGetKeysID>(p); }

Result<PatchImagesIDOK> Client::PatchImagesID(const PatchImagesIDParams& p) {
  return Call<kPatchImagesID>(p);
}

Result<PatchInstancesIDOK> Client::PatchInstancesID(const PatchInstancesIDParams& p) {
  return Call<kPatchInstancesID>(p);
}

// The answer record is the Created one, while PatchInstancesID gives an OK record. The ending
// follows the declaration, not the HTTP method, so it cannot be worked out from "Patch" alone.
Result<PatchInstancesInstanceIDNetworkInterfacesIDCreated>
Client::PatchInstancesInstanceIDNetworkInterfacesID(
    const PatchInstancesInstanceIDNetworkInterfacesIDParams& p) {
  return Call<kPatchInstancesInstanceIDNetworkInterfacesID>(p);
}

Result<PatchInstancesInstanceIDVolumeAttachmentsIDCreated>
Client::PatchInstancesInstanceIDVolumeAttachmentsID(
    const PatchInstancesInstanceIDVolumeAttachmentsIDParams& p) {
  return Call<kPatchInstancesInstanceIDVolumeAttachmentsID>(p);
}

Result<PatchKeysIDOK> Client::PatchKeysID(const PatchKeysIDParams& p) {
  return Call<kPatchKeysID>(p);
}

Result<PostImagesCreated> Client::PostImages(const PostImagesParams& p) {
  return Call<kPostImages>(p);
}

// The body is added from `p` by PopulateRequest once the URL is complete, and the same request
// object serves a resend after a 401.
Result<PostInstancesCreated> Client::PostInstances(const PostInstancesParams& p) {
  return Call<kPostInstances>(p);
}

Result<PostInstancesInstanceIDActionsCreated> Client::PostInstancesInstanceIDActions(
    const PostInstancesInstanceIDActionsParams& p) {
  return Call<kPostInstancesInstanceIDActions>(p);
}

Result<PostInstancesInstanceIDNetworkInterfacesCreated>
Client::PostInstancesInstanceIDNetworkInterfaces(
    const PostInstancesInstanceIDNetworkInterfacesParams& p) {
  return Call<kPostInstancesInstanceIDNetworkInterfaces>(p);
}

Result<PostInstancesInstanceIDVolumeAttachmentsCreated>
Client::PostInstancesInstanceIDVolumeAttachments(
    const PostInstancesInstanceIDVolumeAttachmentsParams& p) {
  return Call<kPostInstancesInstanceIDVolumeAttachments>(p);
}

Result<PostKeysCreated> Client::PostKeys(const PostKeysParams& p) { return Call<kPostKeys>(p); }

// The Get and Delete methods for the same address have parameter types of their own, so a caller
// fills a separate struct for each of the three.
Result<PutInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressCreated>
Client::PutInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress(
    const PutInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressParams& p) {
  return Call<kPutInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress>(p);
}

}  // namespace client::compute
