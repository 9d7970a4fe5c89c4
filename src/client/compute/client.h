// The compute client: one method per compute operation of the API, each a call of its
// declaration through the transport core.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "client/api_client.h"
#include "client/client_base.h"
#include "client/compute/images.h"
#include "client/compute/instance_actions.h"
#include "client/compute/instance_create.h"
#include "client/compute/instances.h"
#include "client/compute/keys.h"
#include "client/compute/network_interfaces.h"
#include "client/compute/volume_attachments.h"
#include "platform/http/http.h"
#include "platform/result.h"
#include "sdk/plugin/plugin_context.h"

namespace client::compute {

template <class T>
using Result = platform::Result<T>;

class Client : public ClientBase {
 public:
  using ClientBase::ClientBase;

  Result<DeleteImagesIDNoContent> DeleteImagesID(const DeleteImagesIDParams& p) {
    return client_.Call(kDeleteImagesID, p);
  }
  Result<DeleteInstancesIDNoContent> DeleteInstancesID(const DeleteInstancesIDParams& p) {
    return client_.Call(kDeleteInstancesID, p);
  }
  Result<DeleteInstancesInstanceIDActionsIDNoContent> DeleteInstancesInstanceIDActionsID(
      const DeleteInstancesInstanceIDActionsIDParams& p) {
    return client_.Call(kDeleteInstancesInstanceIDActionsID, p);
  }
  Result<DeleteInstancesInstanceIDNetworkInterfacesIDNoContent>
  DeleteInstancesInstanceIDNetworkInterfacesID(
      const DeleteInstancesInstanceIDNetworkInterfacesIDParams& p) {
    return client_.Call(kDeleteInstancesInstanceIDNetworkInterfacesID, p);
  }
  Result<DeleteInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressNoContent>
  DeleteInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress(
      const DeleteInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressParams&
          p) {
    return client_.Call(
        kDeleteInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress, p);
  }
  Result<DeleteInstancesInstanceIDVolumeAttachmentsIDNoContent>
  DeleteInstancesInstanceIDVolumeAttachmentsID(
      const DeleteInstancesInstanceIDVolumeAttachmentsIDParams& p) {
    return client_.Call(kDeleteInstancesInstanceIDVolumeAttachmentsID, p);
  }
  Result<DeleteKeysIDNoContent> DeleteKeysID(const DeleteKeysIDParams& p) {
    return client_.Call(kDeleteKeysID, p);
  }
  Result<GetImagesOK> GetImages(const GetImagesParams& p) { return client_.Call(kGetImages, p); }
  Result<GetImagesIDOK> GetImagesID(const GetImagesIDParams& p) {
    return client_.Call(kGetImagesID, p);
  }
  Result<GetInstanceProfilesOK> GetInstanceProfiles(const GetInstanceProfilesParams& p) {
    return client_.Call(kGetInstanceProfiles, p);
  }
  Result<GetInstanceProfilesNameOK> GetInstanceProfilesName(
      const GetInstanceProfilesNameParams& p) {
    return client_.Call(kGetInstanceProfilesName, p);
  }
  Result<GetInstancesOK> GetInstances(const GetInstancesParams& p) {
    return client_.Call(kGetInstances, p);
  }
  Result<GetInstancesIDOK> GetInstancesID(const GetInstancesIDParams& p) {
    return client_.Call(kGetInstancesID, p);
  }
  Result<GetInstancesInstanceIDActionsOK> GetInstancesInstanceIDActions(
      const GetInstancesInstanceIDActionsParams& p) {
    return client_.Call(kGetInstancesInstanceIDActions, p);
  }
  Result<GetInstancesInstanceIDActionsIDOK> GetInstancesInstanceIDActionsID(
      const GetInstancesInstanceIDActionsIDParams& p) {
    return client_.Call(kGetInstancesInstanceIDActionsID, p);
  }
  Result<GetInstancesInstanceIDInitializationOK> GetInstancesInstanceIDInitialization(
      const GetInstancesInstanceIDInitializationParams& p) {
    return client_.Call(kGetInstancesInstanceIDInitialization, p);
  }
  Result<GetInstancesInstanceIDNetworkInterfacesOK> GetInstancesInstanceIDNetworkInterfaces(
      const GetInstancesInstanceIDNetworkInterfacesParams& p) {
    return client_.Call(kGetInstancesInstanceIDNetworkInterfaces, p);
  }
  Result<GetInstancesInstanceIDNetworkInterfacesIDOK> GetInstancesInstanceIDNetworkInterfacesID(
      const GetInstancesInstanceIDNetworkInterfacesIDParams& p) {
    return client_.Call(kGetInstancesInstanceIDNetworkInterfacesID, p);
  }
  Result<GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsOK>
  GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIps(
      const GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsParams& p) {
    return client_.Call(kGetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIps, p);
  }
  Result<GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressOK>
  GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress(
      const GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressParams& p) {
    return client_.Call(
        kGetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress, p);
  }
  Result<GetInstancesInstanceIDVolumeAttachmentsOK> GetInstancesInstanceIDVolumeAttachments(
      const GetInstancesInstanceIDVolumeAttachmentsParams& p) {
    return client_.Call(kGetInstancesInstanceIDVolumeAttachments, p);
  }
  Result<GetInstancesInstanceIDVolumeAttachmentsIDOK> GetInstancesInstanceIDVolumeAttachmentsID(
      const GetInstancesInstanceIDVolumeAttachmentsIDParams& p) {
    return client_.Call(kGetInstancesInstanceIDVolumeAttachmentsID, p);
  }
  Result<GetKeysOK> GetKeys(const GetKeysParams& p) { return client_.Call(kGetKeys, p); }
  Result<GetKeysIDOK> GetKeysID(const GetKeysIDParams& p) { return client_.Call(kGetKeysID, p); }
  Result<PatchImagesIDOK> PatchImagesID(const PatchImagesIDParams& p) {
    return client_.Call(kPatchImagesID, p);
  }
  Result<PatchInstancesIDOK> PatchInstancesID(const PatchInstancesIDParams& p) {
    return client_.Call(kPatchInstancesID, p);
  }
  Result<PatchInstancesInstanceIDNetworkInterfacesIDCreated>
  PatchInstancesInstanceIDNetworkInterfacesID(
      const PatchInstancesInstanceIDNetworkInterfacesIDParams& p) {
    return client_.Call(kPatchInstancesInstanceIDNetworkInterfacesID, p);
  }
  Result<PatchInstancesInstanceIDVolumeAttachmentsIDCreated>
  PatchInstancesInstanceIDVolumeAttachmentsID(
      const PatchInstancesInstanceIDVolumeAttachmentsIDParams& p) {
    return client_.Call(kPatchInstancesInstanceIDVolumeAttachmentsID, p);
  }
  Result<PatchKeysIDOK> PatchKeysID(const PatchKeysIDParams& p) {
    return client_.Call(kPatchKeysID, p);
  }
  Result<PostImagesCreated> PostImages(const PostImagesParams& p) {
    return client_.Call(kPostImages, p);
  }
  Result<PostInstancesCreated> PostInstances(const PostInstancesParams& p) {
    return client_.Call(kPostInstances, p);
  }
  Result<PostInstancesInstanceIDActionsCreated> PostInstancesInstanceIDActions(
      const PostInstancesInstanceIDActionsParams& p) {
    return client_.Call(kPostInstancesInstanceIDActions, p);
  }
  Result<PostInstancesInstanceIDNetworkInterfacesCreated> PostInstancesInstanceIDNetworkInterfaces(
      const PostInstancesInstanceIDNetworkInterfacesParams& p) {
    return client_.Call(kPostInstancesInstanceIDNetworkInterfaces, p);
  }
  Result<PostInstancesInstanceIDVolumeAttachmentsCreated> PostInstancesInstanceIDVolumeAttachments(
      const PostInstancesInstanceIDVolumeAttachmentsParams& p) {
    return client_.Call(kPostInstancesInstanceIDVolumeAttachments, p);
  }
  Result<PostKeysCreated> PostKeys(const PostKeysParams& p) { return client_.Call(kPostKeys, p); }
  Result<PutInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressCreated>
  PutInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress(
      const PutInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressParams& p) {
    return client_.Call(
        kPutInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress, p);
  }
};

// The interface the image, instance and key handlers hold. Client is its only implementation:
// tests put their substitute behind it at the transport (the lent HTTP client), not as a
// second client.
using ComputeClient = Client;

inline std::unique_ptr<Client> NewClient(sdk::plugin::PluginContext& context,
                                         platform::http::Transport* http_client,
                                         std::string base_url) {
  return MakeClient<Client>(context, http_client, std::move(base_url));
}

}  // namespace client::compute
