// Virtual server instances.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "models/record.h"
#include "models/references.h"

namespace models {

inline constexpr std::string_view kInstanceStatusValues[] = {
    "stopped", "starting", "running", "pausing", "paused", "resuming", "stopping", "restarting"};
inline constexpr std::string_view kGpuManufacturerValues[] = {"nvidia"};
inline constexpr std::string_view kGpuModelValues[] = {"k40", "k80"};

// Zero lies below the minimum of both number rows (1 core, 500 for the frequency), so a default 0
// is never a valid reading.
struct InstanceCPU {
  std::string Architecture;
  std::int64_t Cores = 0;
  std::int64_t Frequency = 0;
};

struct InstanceGpu {
  std::int64_t Cores = 0;
  std::int64_t Count = 0;
  std::string Manufacturer;
  std::int64_t Memory = 0;
  std::string Model;
};

using InstanceZone = InlineZone;

// Related resources are held as references and not as full records: an instance names its image,
// profile and VPC, and their details have to come from elsewhere.
struct Instance {
  std::int64_t Bandwidth = 0;
  // Held apart from VolumeAttachments; no rule checks that the boot attachment is also in that
  // list.
  std::optional<VolumeAttachmentReference> BootVolumeAttachment;
  std::optional<InstanceCPU> CPU;
  DateTime CreatedAt;
  std::string Crn;
  std::optional<InstanceGpu> Gpu;
  std::string Href;
  std::string ID;
  std::optional<ResourceReference> Image;
  std::int64_t Memory = 0;
  std::string Name;
  // Two levels can be empty: the list itself may be absent, and an entry within it may have no
  // value. Check both before reading a reference; VolumeAttachments is built the same way.
  std::optional<std::vector<std::optional<NetworkInterfaceReference>>> NetworkInterfaces;
  // Independent of NetworkInterfaces: changing one does not update the other.
  std::optional<NetworkInterfaceReference> PrimaryNetworkInterface;
  std::optional<ResourceReference> Profile;
  std::optional<ResourceReference> ResourceGroup;
  std::string Status;
  std::optional<std::vector<std::optional<VolumeAttachmentReference>>> VolumeAttachments;
  std::optional<ResourceReference> Vpc;
  std::optional<InstanceZone> Zone;
};

}  // namespace models

template <>
struct platform::json::RecordTraits<models::InstanceCPU> {
  using R = models::InstanceCPU;
  // The frequency must reach 500 and go up in steps of 500: 2500 passes as 5 x 500, while 2400 is
  // above the minimum but is refused as no multiple.
  static constexpr auto kFields = std::tuple{
      Field("architecture", &R::Architecture)
          .OneOf(models::kArchitectureValues)
          .Path("cpu.architecture"),
      Field("cores", &R::Cores).Minimum(1).Path("cpu.cores"),
      Field("frequency", &R::Frequency).Minimum(500).MultipleOf(500).Path("cpu.frequency"),
  };
};

template <>
struct platform::json::RecordTraits<models::InstanceGpu> {
  using R = models::InstanceGpu;
  // Memory runs from 512 to 524288 in steps of 256, and both ends are on a step (2 x 256 and 2048
  // x 256). So 768 passes and 700 does not.
  static constexpr auto kFields = std::tuple{
      Field("cores", &R::Cores).Minimum(1).Path("gpu.cores"),
      Field("count", &R::Count).Minimum(1).Path("gpu.count"),
      Field("manufacturer", &R::Manufacturer)
          .OneOf(models::kGpuManufacturerValues)
          .Path("gpu.manufacturer"),
      Field("memory", &R::Memory).Minimum(512).Maximum(524288).MultipleOf(256).Path("gpu.memory"),
      Field("model", &R::Model).OneOf(models::kGpuModelValues).Path("gpu.model"),
  };
};

template <>
struct platform::json::RecordTraits<models::Instance> {
  using R = models::Instance;
  // "memory" repeats the limits of the GPU memory row as its own numbers, so a change to one
  // leaves the other as it was. The two list rows do not ask for Always, unlike the lists of
  // NetworkACL.
  static constexpr auto kFields = std::tuple{
      Field("bandwidth", &R::Bandwidth).Minimum(100).Maximum(1000000),
      Field("boot_volume_attachment", &R::BootVolumeAttachment),
      Field("cpu", &R::CPU),
      models::TimeField("created_at", &R::CreatedAt),
      Field("crn", &R::Crn),
      Field("gpu", &R::Gpu),
      models::HrefField(&R::Href),
      models::IDField(&R::ID),
      Field("image", &R::Image),
      Field("memory", &R::Memory).Minimum(512).Maximum(524288).MultipleOf(256),
      models::NameField(&R::Name),
      Field("network_interfaces", &R::NetworkInterfaces),
      Field("primary_network_interface", &R::PrimaryNetworkInterface),
      Field("profile", &R::Profile),
      Field("resource_group", &R::ResourceGroup),
      Field("status", &R::Status).OneOf(models::kInstanceStatusValues),
      Field("volume_attachments", &R::VolumeAttachments),
      Field("vpc", &R::Vpc),
      Field("zone", &R::Zone),
  };
};
