// Access ACLs written as the system keeps them in the attribute system.posix_acl_access, so that
// a test sets one on a folder with no ACL tool.
#pragma once

#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace support {

enum AclTag : std::uint16_t {
  kAclUserObj = 0x01,
  kAclUser = 0x02,
  kAclGroupObj = 0x04,
  kAclGroup = 0x08,
  kAclMask = 0x10,
  kAclOther = 0x20,
};

struct AclEntry {
  std::uint16_t tag;
  std::uint16_t rights;           // read 4, write 2, execute 1
  std::uint32_t id = 0xffffffff;  // the user or group of a named entry
};

// The attribute of `entries` as they stand: the version word, then each entry, little endian.
inline std::string AclAttribute(const std::vector<AclEntry>& entries, std::uint32_t version = 2) {
  std::string bytes;
  const auto put = [&](std::uint32_t n, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(n >> (8 * i) & 0xff);
  };
  put(version, 4);
  for (const AclEntry& e : entries) {
    put(e.tag, 2);
    put(e.rights, 2);
    put(e.id, 4);
  }
  return bytes;
}

// The owner's rwx, the named users `named` (in order of id), nothing for the owning group, a mask
// rwx and nothing for others: what makes a folder 0700 read 0770 though its group may not write.
inline std::string FolderAcl(const std::vector<AclEntry>& named) {
  std::vector<AclEntry> entries = {{kAclUserObj, 7}};
  entries.insert(entries.end(), named.begin(), named.end());
  entries.insert(entries.end(), {{kAclGroupObj, 0}, {kAclMask, 7}, {kAclOther, 0}});
  return AclAttribute(entries);
}

// Gives `path` the access ACL `attribute`: 0, or why not as an errno.
inline int SetAcl(const std::filesystem::path& path, const std::string& attribute) {
  const int done =
      ::setxattr(path.c_str(), "system.posix_acl_access", attribute.data(), attribute.size(), 0);
  return done == 0 ? 0 : errno;
}

}  // namespace support
