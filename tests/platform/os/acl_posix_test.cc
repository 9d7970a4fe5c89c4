/*
 * Checks how a POSIX ACL is reduced to who besides the user may write. The first test hands
 * WritersByAcl raw attribute bytes, malformed ones included, and needs no filesystem. The second
 * stores real ACLs on temporary folders and reads them back through FolderAclWriters, where
 * nullopt means that there is no ACL, which is different from an ACL that gives nobody else the
 * right to write.
 */
#include "platform/os/acl.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/descriptor.h"
#include "support/acl.h"
#include "support/run.h"

namespace platform::os {
namespace {

using support::AclAttribute;
using support::AclEntry;
using support::kAclGroup;
using support::kAclGroupObj;
using support::kAclMask;
using support::kAclOther;
using support::kAclUser;
using support::kAclUserObj;

// One row also uses kMe as a group's id, so a named group counts as others even when its number
// equals the user's.
constexpr uid_t kMe = 1000, kSomeoneElse = 12345;

// The owner's rwx and others' nothing around `middle`.
std::string Acl(std::vector<AclEntry> middle) {
  middle.insert(middle.begin(), {kAclUserObj, 7});
  middle.push_back({kAclOther, 0});
  return AclAttribute(middle);
}

// The system refuses to store an ACL that does not read, so those rows are bytes only.
TEST(WritersByAcl, SaysWhoButTheUserMayWriteAndCountsWhatDoesNotReadAsOthers) {
  std::string long_but_read_only = AclAttribute({{kAclUserObj, 7}, {kAclGroupObj, 0}});
  while (long_but_read_only.size() <= kMaxAclSize) {
    // Skips the 4-byte version word, so that each round appends a bare entry. The entries grant
    // only read (4), which leaves the size as the reason for the row's kOthers.
    long_but_read_only += AclAttribute({{kAclUser, 4, kSomeoneElse}}).substr(4);
  }
  // Reads as kNone when complete, so the rows that cut it short get kOthers from the cut alone.
  const std::string whole = Acl({{kAclGroupObj, 0}, {kAclMask, 7}});
  struct Case {
    const char* name;
    std::string attribute;
    AclWriters want;
  };
  // Write is bit 2 of a right, and the mask limits named users, named groups and the owning group:
  // 7 under mask 5 leaves 5, without write. The right 010 is octal, 8, just past the three rwx
  // bits. What cannot be read counts as kOthers, so damage is never taken for an ACL that keeps
  // others out.
  const Case cases[] = {
      {"another named user may write",
       Acl({{kAclUser, 7, kSomeoneElse}, {kAclGroupObj, 0}, {kAclMask, 7}}), AclWriters::kOthers},
      {"the named user is the user", Acl({{kAclUser, 7, kMe}, {kAclGroupObj, 0}, {kAclMask, 7}}),
       AclWriters::kNone},
      {"a named user may only read",
       Acl({{kAclUser, 5, kSomeoneElse}, {kAclGroupObj, 0}, {kAclMask, 7}}), AclWriters::kNone},
      {"a named group may write", Acl({{kAclGroupObj, 0}, {kAclGroup, 2, kMe}, {kAclMask, 7}}),
       AclWriters::kOthers},
      {"the mask keeps a named user from writing",
       Acl({{kAclUser, 7, kSomeoneElse}, {kAclGroupObj, 0}, {kAclMask, 5}}), AclWriters::kNone},
      {"the owning group may write", Acl({{kAclGroupObj, 7}, {kAclMask, 7}}),
       AclWriters::kOwningGroup},
      {"the mask keeps the owning group from writing", Acl({{kAclGroupObj, 7}, {kAclMask, 5}}),
       AclWriters::kNone},
      {"no mask: the owning group's own right", Acl({{kAclGroupObj, 7}}), AclWriters::kOwningGroup},
      {"nothing", "", AclWriters::kOthers},
      {"a version word cut short", whole.substr(0, 3), AclWriters::kOthers},
      {"an entry cut short", whole.substr(0, whole.size() - 3), AclWriters::kOthers},
      {"another version", AclAttribute({{kAclUserObj, 7}, {kAclGroupObj, 0}, {kAclOther, 0}}, 1),
       AclWriters::kOthers},
      {"an unknown tag", Acl({{kAclGroupObj, 0}, {0x40, 0, 0}}), AclWriters::kOthers},
      {"an unknown right", Acl({{kAclGroupObj, 010}}), AclWriters::kOthers},
      {"no entry for the owning group", Acl({}), AclWriters::kOthers},
      {"past 64 KiB, though every entry reads", long_but_read_only, AclWriters::kOthers},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WritersByAcl(c.attribute, kMe), c.want);
  }
}

// WalkPath holds the folder as O_PATH, on which the attribute calls fail; the ACL is read all
// the same, and a folder without one is left to its mode.
TEST(FolderAclWriters, ReadsTheACLOfAFolderHeldAsAPath) {
  struct Case {
    const char* name;
    std::optional<std::string> acl;  // nullopt for none
    std::optional<AclWriters> want;
  };
  const Case cases[] = {
      {"no ACL", std::nullopt, std::nullopt},
      {"another named user may write", support::FolderAcl({{kAclUser, 7, kSomeoneElse}}),
       AclWriters::kOthers},
      {"a mask alone", support::FolderAcl({}), AclWriters::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::TempDir dir;
    // The mode lets the group write, so the row without an ACL shows that nullopt comes back
    // instead of an answer worked out from the mode.
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0775));
    if (c.acl) {
      const int error = support::SetAcl(dir.path(), *c.acl);
      // The skip ends the whole test, but the row without an ACL comes first and has been checked
      // by then.
      if (error == ENOTSUP) GTEST_SKIP() << "the filesystem of " << dir.path() << " keeps no ACL";
      ASSERT_EQ(error, 0) << std::strerror(error);
    }
    const Descriptor folder(::open(dir.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    ASSERT_GE(folder.get(), 0);
    EXPECT_EQ(FolderAclWriters(folder.get(), kMe), c.want);
  }
}

}  // namespace
}  // namespace platform::os
