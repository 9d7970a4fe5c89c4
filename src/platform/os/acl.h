// Who may write to a folder by its POSIX access ACL, read from the attribute the system keeps it
// in, so that no ACL library is needed. Linux only: the attribute is Linux's.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform::os {

// Under an ACL the mode's group bits are its mask: who they let write is in the ACL.
enum class AclWriters {
  kNone,         // neither: the mask or every entry keeps write from them
  kOwningGroup,  // the owning group alone, through its own entry
  kOthers,       // a named group or another named user; also an ACL that cannot be read
};

// Far past any ACL the system stores (its attributes stop at 64 KiB).
inline constexpr std::size_t kMaxAclSize = std::size_t{64} << 10;

// Who but the owner and `user` may write by the access ACL in `attribute`, the bytes of
// system.posix_acl_access. What does not read as one (a wrong size or version, an unknown tag or
// right, no entry for the owning group) is kOthers: it cannot be shown to keep anyone out.
AclWriters WritersByAcl(std::string_view attribute, uid_t user);

// The same for the folder open as `folder` (O_PATH will do); nullopt where it has no ACL or its
// filesystem keeps none, so that the mode rules. An attribute that cannot be read is kOthers.
std::optional<AclWriters> FolderAclWriters(int folder, uid_t user);

}  // namespace platform::os
