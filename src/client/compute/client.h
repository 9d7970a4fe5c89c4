// The compute client: one method per compute operation of the API, each a call of its
// declaration through the transport core, made in client.cc: the operations' codecs are then
// compiled once, not in every file that holds a client.
#pragma once

#include <memory>
#include <string>
#include <tuple>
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

// The same type that APIClient::Call returns, so a method can hand on its value or error without
// converting it. The alias also keeps the long declarations below readable.
template <class T>
using Result = platform::Result<T>;

// Every compute operation, in name order: what Client may send, and what the record tests walk.
inline constexpr std::tuple kOperations{
    &kDeleteImagesID,
    &kDeleteInstancesID,
    &kDeleteInstancesInstanceIDActionsID,
    &kDeleteInstancesInstanceIDNetworkInterfacesID,
    &kDeleteInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress,
    &kDeleteInstancesInstanceIDVolumeAttachmentsID,
    &kDeleteKeysID,
    &kGetImages,
    &kGetImagesID,
    &kGetInstanceProfiles,
    &kGetInstanceProfilesName,
    &kGetInstances,
    &kGetInstancesID,
    &kGetInstancesInstanceIDActions,
    &kGetInstancesInstanceIDActionsID,
    &kGetInstancesInstanceIDInitialization,
    &kGetInstancesInstanceIDNetworkInterfaces,
    &kGetInstancesInstanceIDNetworkInterfacesID,
    &kGetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIps,
    &kGetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress,
    &kGetInstancesInstanceIDVolumeAttachments,
    &kGetInstancesInstanceIDVolumeAttachmentsID,
    &kGetKeys,
    &kGetKeysID,
    &kPatchImagesID,
    &kPatchInstancesID,
    &kPatchInstancesInstanceIDNetworkInterfacesID,
    &kPatchInstancesInstanceIDVolumeAttachmentsID,
    &kPatchKeysID,
    &kPostImages,
    &kPostInstances,
    &kPostInstancesInstanceIDActions,
    &kPostInstancesInstanceIDNetworkInterfaces,
    &kPostInstancesInstanceIDVolumeAttachments,
    &kPostKeys,
    &kPutInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress};

// Adds only typed methods to ClientBase, which holds the APIClient and so the connection settings
// and page budget. The tuple is a template argument by reference, which needs an object with
// static storage; being inline, it is one object in every file, and so the base is one type.
// APIClient keeps the context by reference and the lent transport by pointer, so both have to
// outlive the client. CountPagesAgainst stays public through the base, while Call is protected:
// callers can reach an operation only through a method here.
class Client : public ClientBase<kOperations> {
 public:
  using ClientBase::ClientBase;

  // A new operation needs four things: its declaration, its entry in kOperations, a method here
  // and the definition in client.cc. The compile-time check runs one way: a method whose operation
  // is not listed fails to build, but a listed operation without a method still compiles.
  Result<DeleteImagesIDNoContent> DeleteImagesID(const DeleteImagesIDParams& p);
  Result<DeleteInstancesIDNoContent> DeleteInstancesID(const DeleteInstancesIDParams& p);
  Result<DeleteInstancesInstanceIDActionsIDNoContent> DeleteInstancesInstanceIDActionsID(
      const DeleteInstancesInstanceIDActionsIDParams& p);
  // The check against the list compares the declaration's type first and then its name, so two
  // operations with the same parameter and answer types are still told apart by name.
  Result<DeleteInstancesInstanceIDNetworkInterfacesIDNoContent>
  DeleteInstancesInstanceIDNetworkInterfacesID(
      const DeleteInstancesInstanceIDNetworkInterfacesIDParams& p);
  Result<DeleteInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressNoContent>
  DeleteInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress(
      const DeleteInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressParams&
          p);
  Result<DeleteInstancesInstanceIDVolumeAttachmentsIDNoContent>
  DeleteInstancesInstanceIDVolumeAttachmentsID(
      const DeleteInstancesInstanceIDVolumeAttachmentsIDParams& p);
  // None of these methods is const, because the Call they go through is not; a const Client can
  // therefore send nothing.
  Result<DeleteKeysIDNoContent> DeleteKeysID(const DeleteKeysIDParams& p);
  // For a list read in several pages, hand CountPagesAgainst a budget before the first call and a
  // null pointer after the last. Until then the answers to other calls on this client count
  // against that budget too.
  Result<GetImagesOK> GetImages(const GetImagesParams& p);
  Result<GetImagesIDOK> GetImagesID(const GetImagesIDParams& p);
  Result<GetInstanceProfilesOK> GetInstanceProfiles(const GetInstanceProfilesParams& p);
  Result<GetInstanceProfilesNameOK> GetInstanceProfilesName(const GetInstanceProfilesNameParams& p);
  // Takes its parameters by const reference and leaves them unchanged, so one struct can be
  // altered and used again for the next call.
  Result<GetInstancesOK> GetInstances(const GetInstancesParams& p);
  Result<GetInstancesIDOK> GetInstancesID(const GetInstancesIDParams& p);
  Result<GetInstancesInstanceIDActionsOK> GetInstancesInstanceIDActions(
      const GetInstancesInstanceIDActionsParams& p);
  Result<GetInstancesInstanceIDActionsIDOK> GetInstancesInstanceIDActionsID(
      const GetInstancesInstanceIDActionsIDParams& p);
  // Failures arrive as the error of the Result, whatever step they come from: an empty token, the
  // path, the exchange or the reading of the answer. Test the Result before using its value.
  Result<GetInstancesInstanceIDInitializationOK> GetInstancesInstanceIDInitialization(
      const GetInstancesInstanceIDInitializationParams& p);
  Result<GetInstancesInstanceIDNetworkInterfacesOK> GetInstancesInstanceIDNetworkInterfaces(
      const GetInstancesInstanceIDNetworkInterfacesParams& p);
  Result<GetInstancesInstanceIDNetworkInterfacesIDOK> GetInstancesInstanceIDNetworkInterfacesID(
      const GetInstancesInstanceIDNetworkInterfacesIDParams& p);
  // The answer type ends in FloatingIpsOK, that of the next method in FloatingIpsAddressOK. They
  // are distinct types, so a result of one cannot be taken for the other by mistake.
  Result<GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsOK>
  GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIps(
      const GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsParams& p);
  Result<GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressOK>
  GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress(
      const GetInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressParams& p);
  Result<GetInstancesInstanceIDVolumeAttachmentsOK> GetInstancesInstanceIDVolumeAttachments(
      const GetInstancesInstanceIDVolumeAttachmentsParams& p);
  Result<GetInstancesInstanceIDVolumeAttachmentsIDOK> GetInstancesInstanceIDVolumeAttachmentsID(
      const GetInstancesInstanceIDVolumeAttachmentsIDParams& p);
  Result<GetKeysOK> GetKeys(const GetKeysParams& p);
  Result<GetKeysIDOK> GetKeysID(const GetKeysIDParams& p);
  Result<PatchImagesIDOK> PatchImagesID(const PatchImagesIDParams& p);
  Result<PatchInstancesIDOK> PatchInstancesID(const PatchInstancesIDParams& p);
  // Gives a Created record although it is a patch, as does the volume attachment patch below; the
  // image, instance and key patches give OK records.
  Result<PatchInstancesInstanceIDNetworkInterfacesIDCreated>
  PatchInstancesInstanceIDNetworkInterfacesID(
      const PatchInstancesInstanceIDNetworkInterfacesIDParams& p);
  Result<PatchInstancesInstanceIDVolumeAttachmentsIDCreated>
  PatchInstancesInstanceIDVolumeAttachmentsID(
      const PatchInstancesInstanceIDVolumeAttachmentsIDParams& p);
  Result<PatchKeysIDOK> PatchKeysID(const PatchKeysIDParams& p);
  Result<PostImagesCreated> PostImages(const PostImagesParams& p);
  // The parameters and answer of this operation come from a header of their own among the
  // includes, as its codecs are compiled only where client.cc instantiates the call.
  Result<PostInstancesCreated> PostInstances(const PostInstancesParams& p);
  Result<PostInstancesInstanceIDActionsCreated> PostInstancesInstanceIDActions(
      const PostInstancesInstanceIDActionsParams& p);
  Result<PostInstancesInstanceIDNetworkInterfacesCreated> PostInstancesInstanceIDNetworkInterfaces(
      const PostInstancesInstanceIDNetworkInterfacesParams& p);
  Result<PostInstancesInstanceIDVolumeAttachmentsCreated> PostInstancesInstanceIDVolumeAttachments(
      const PostInstancesInstanceIDVolumeAttachmentsParams& p);
  Result<PostKeysCreated> PostKeys(const PostKeysParams& p);
  // The only Put in the client. Like the two patches above with a Created record, its answer type
  // is set by the declaration.
  Result<PutInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressCreated>
  PutInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddress(
      const PutInstancesInstanceIDNetworkInterfacesNetworkInterfaceIDFloatingIpsAddressParams& p);
};

// The interface the image, instance and key handlers hold. Client is its only implementation:
// tests put their substitute behind it at the transport (the lent HTTP client), not as a
// second client.
using ComputeClient = Client;

// Gives the caller sole ownership of the client, but not of `http_client`: a lent transport is
// still the lender's to free, after the client is done with it. With a null pointer each send
// makes a transport of its own. `base_url` is moved along to the APIClient, which keeps it for
// every later call. Nothing is sent here, so an empty token or a wrong address shows only at the
// first operation.
inline std::unique_ptr<Client> NewClient(sdk::plugin::PluginContext& context,
                                         platform::http::Transport* http_client,
                                         std::string base_url) {
  return MakeClient<Client>(context, http_client, std::move(base_url));
}

}  // namespace client::compute
