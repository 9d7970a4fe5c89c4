#include "client/compute/client.h"

namespace client::compute {

Result<DeleteImagesIDNoContent> Client::DeleteImagesID(const DeleteImagesIDParams& p) {
  return client_.Call(kDeleteImagesID, p);
}

Result<DeleteInstancesIDNoContent> Client::DeleteInstancesID(const DeleteInstancesIDParams& p) {
  return client_.Call(kDeleteInstancesID, p);
}

Result<DeleteInstancesInstanceIDActionsIDNoContent> Client::DeleteInstancesInstanceIDActionsID(
    const DeleteInstancesInstanceIDActionsIDParams& p) {
  return client_.Call(kDeleteInstancesInstanceIDActionsID, p);
}

Result<DeleteInstancesInstanceIDNetworkInterfacesIDNoContent>
Client::DeleteInstancesInstanceIDNetworkInterfacesID(
    const DeleteInstancesInstanceIDNetworkInterfacesIDParams& p) {
  return client_.Call(kDeleteInstancesInstanceIDNetworkInterfacesID, p);
}

Result<DeleteInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressNoContent>
Client::DeleteInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress(
    const DeleteInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressParams& p) {
  return client_.Call(
      kDeleteInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress, p);
}

Result<DeleteInstancesInstanceIDVolumeAttachmentsIDNoContent>
Client::DeleteInstancesInstanceIDVolumeAttachmentsID(
    const DeleteInstancesInstanceIDVolumeAttachmentsIDParams& p) {
  return client_.Call(kDeleteInstancesInstanceIDVolumeAttachmentsID, p);
}

Result<DeleteKeysIDNoContent> Client::DeleteKeysID(const DeleteKeysIDParams& p) {
  return client_.Call(kDeleteKeysID, p);
}

Result<GetImagesOK> Client::GetImages(const GetImagesParams& p) {
  return client_.Call(kGetImages, p);
}

Result<GetImagesIDOK> Client::GetImagesID(const GetImagesIDParams& p) {
  return client_.Call(kGetImagesID, p);
}

Result<GetInstanceProfilesOK> Client::GetInstanceProfiles(const GetInstanceProfilesParams& p) {
  return client_.Call(kGetInstanceProfiles, p);
}

Result<GetInstanceProfilesNameOK> Client::GetInstanceProfilesName(
    const GetInstanceProfilesNameParams& p) {
  return client_.Call(kGetInstanceProfilesName, p);
}

Result<GetInstancesOK> Client::GetInstances(const GetInstancesParams& p) {
  return client_.Call(kGetInstances, p);
}

Result<GetInstancesIDOK> Client::GetInstancesID(const GetInstancesIDParams& p) {
  return client_.Call(kGetInstancesID, p);
}

Result<GetInstancesInstanceIDActionsOK> Client::GetInstancesInstanceIDActions(
    const GetInstancesInstanceIDActionsParams& p) {
  return client_.Call(kGetInstancesInstanceIDActions, p);
}

Result<GetInstancesInstanceIDActionsIDOK> Client::GetInstancesInstanceIDActionsID(
    const GetInstancesInstanceIDActionsIDParams& p) {
  return client_.Call(kGetInstancesInstanceIDActionsID, p);
}

Result<GetInstancesInstanceIDInitializationOK> Client::GetInstancesInstanceIDInitialization(
    const GetInstancesInstanceIDInitializationParams& p) {
  return client_.Call(kGetInstancesInstanceIDInitialization, p);
}

Result<GetInstancesInstanceIDNetworkInterfacesOK> Client::GetInstancesInstanceIDNetworkInterfaces(
    const GetInstancesInstanceIDNetworkInterfacesParams& p) {
  return client_.Call(kGetInstancesInstanceIDNetworkInterfaces, p);
}

Result<GetInstancesInstanceIDNetworkInterfacesIDOK>
Client::GetInstancesInstanceIDNetworkInterfacesID(
    const GetInstancesInstanceIDNetworkInterfacesIDParams& p) {
  return client_.Call(kGetInstancesInstanceIDNetworkInterfacesID, p);
}

Result<GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsOK>
Client::GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIps(
    const GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsParams& p) {
  return client_.Call(kGetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIps, p);
}

Result<GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressOK>
Client::GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress(
    const GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressParams& p) {
  return client_.Call(kGetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress,
                      p);
}

Result<GetInstancesInstanceIDVolumeAttachmentsOK> Client::GetInstancesInstanceIDVolumeAttachments(
    const GetInstancesInstanceIDVolumeAttachmentsParams& p) {
  return client_.Call(kGetInstancesInstanceIDVolumeAttachments, p);
}

Result<GetInstancesInstanceIDVolumeAttachmentsIDOK>
Client::GetInstancesInstanceIDVolumeAttachmentsID(
    const GetInstancesInstanceIDVolumeAttachmentsIDParams& p) {
  return client_.Call(kGetInstancesInstanceIDVolumeAttachmentsID, p);
}

Result<GetKeysOK> Client::GetKeys(const GetKeysParams& p) { return client_.Call(kGetKeys, p); }

Result<GetKeysIDOK> Client::GetKeysID(const GetKeysIDParams& p) {
  return client_.Call(kGetKeysID, p);
}

Result<PatchImagesIDOK> Client::PatchImagesID(const PatchImagesIDParams& p) {
  return client_.Call(kPatchImagesID, p);
}

Result<PatchInstancesIDOK> Client::PatchInstancesID(const PatchInstancesIDParams& p) {
  return client_.Call(kPatchInstancesID, p);
}

Result<PatchInstancesInstanceIDNetworkInterfacesIDCreated>
Client::PatchInstancesInstanceIDNetworkInterfacesID(
    const PatchInstancesInstanceIDNetworkInterfacesIDParams& p) {
  return client_.Call(kPatchInstancesInstanceIDNetworkInterfacesID, p);
}

Result<PatchInstancesInstanceIDVolumeAttachmentsIDCreated>
Client::PatchInstancesInstanceIDVolumeAttachmentsID(
    const PatchInstancesInstanceIDVolumeAttachmentsIDParams& p) {
  return client_.Call(kPatchInstancesInstanceIDVolumeAttachmentsID, p);
}

Result<PatchKeysIDOK> Client::PatchKeysID(const PatchKeysIDParams& p) {
  return client_.Call(kPatchKeysID, p);
}

Result<PostImagesCreated> Client::PostImages(const PostImagesParams& p) {
  return client_.Call(kPostImages, p);
}

Result<PostInstancesCreated> Client::PostInstances(const PostInstancesParams& p) {
  return client_.Call(kPostInstances, p);
}

Result<PostInstancesInstanceIDActionsCreated> Client::PostInstancesInstanceIDActions(
    const PostInstancesInstanceIDActionsParams& p) {
  return client_.Call(kPostInstancesInstanceIDActions, p);
}

Result<PostInstancesInstanceIDNetworkInterfacesCreated>
Client::PostInstancesInstanceIDNetworkInterfaces(
    const PostInstancesInstanceIDNetworkInterfacesParams& p) {
  return client_.Call(kPostInstancesInstanceIDNetworkInterfaces, p);
}

Result<PostInstancesInstanceIDVolumeAttachmentsCreated>
Client::PostInstancesInstanceIDVolumeAttachments(
    const PostInstancesInstanceIDVolumeAttachmentsParams& p) {
  return client_.Call(kPostInstancesInstanceIDVolumeAttachments, p);
}

Result<PostKeysCreated> Client::PostKeys(const PostKeysParams& p) {
  return client_.Call(kPostKeys, p);
}

Result<PutInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressCreated>
Client::PutInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress(
    const PutInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressParams& p) {
  return client_.Call(kPutInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress,
                      p);
}

}  // namespace client::compute
