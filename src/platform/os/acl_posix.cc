#include "platform/os/acl.h"

#include <fcntl.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "platform/os/descriptor.h"

namespace platform::os {
namespace {

constexpr std::uint32_t kVersion = 2;
constexpr std::size_t kHeadSize = 4, kEntrySize = 8;
constexpr std::uint16_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kGroup = 0x08,
                        kMask = 0x10, kOther = 0x20;
constexpr std::uint16_t kRights = 07, kWrite = 02;

// The little-endian number of `size` bytes at `at`.
std::uint32_t Number(std::string_view bytes, std::size_t at, std::size_t size) {
  std::uint32_t n = 0;
  for (std::size_t i = size; i-- > 0;) n = n << 8 | static_cast<unsigned char>(bytes[at + i]);
  return n;
}

}  // namespace

AclWriters WritersByAcl(std::string_view attribute, uid_t user) {
  if (attribute.size() < kHeadSize || attribute.size() > kMaxAclSize ||
      (attribute.size() - kHeadSize) % kEntrySize != 0 || Number(attribute, 0, 4) != kVersion) {
    return AclWriters::kOthers;
  }
  bool mask = true;  // with no mask entry nothing is masked
  bool named = false;
  std::optional<bool> owning_group;
  for (std::size_t at = kHeadSize; at < attribute.size(); at += kEntrySize) {
    const auto tag = static_cast<std::uint16_t>(Number(attribute, at, 2));
    const auto rights = static_cast<std::uint16_t>(Number(attribute, at + 2, 2));
    const uid_t id = Number(attribute, at + 4, 4);
    if ((rights & ~kRights) != 0) return AclWriters::kOthers;
    const bool write = (rights & kWrite) != 0;
    switch (tag) {
      case kUserObj:
      case kOther:
        break;  // the mode's owner and other bits, which are judged by themselves
      case kUser:
        named = named || (write && id != user);
        break;
      case kGroup:
        named = named || write;
        break;
      case kGroupObj:
        owning_group = write;
        break;
      case kMask:
        mask = write;
        break;
      default:
        return AclWriters::kOthers;
    }
  }
  if (!owning_group) return AclWriters::kOthers;
  if (!mask) return AclWriters::kNone;
  if (named) return AclWriters::kOthers;
  return *owning_group ? AclWriters::kOwningGroup : AclWriters::kNone;
}

std::optional<AclWriters> FolderAclWriters(int folder, uid_t user) {
  // An O_PATH descriptor reads no attribute (EBADF), so the folder is opened again for reading
  // through its own ".", which is the very folder, whatever has been renamed since. A folder
  // that the user may not read is one whose ACL cannot be told.
  const Descriptor readable(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (readable.get() < 0) return AclWriters::kOthers;
  std::vector<char> attribute(kMaxAclSize);
  const ssize_t n =
      ::fgetxattr(readable.get(), "system.posix_acl_access", attribute.data(), attribute.size());
  if (n < 0) {
    if (errno == ENODATA || errno == ENOTSUP || errno == EOPNOTSUPP) return std::nullopt;
    return AclWriters::kOthers;
  }
  return WritersByAcl(std::string_view(attribute.data(), static_cast<std::size_t>(n)), user);
}

}  // namespace platform::os
