/*
 * Builds symbolic links in a temporary folder and checks where ResolveLinks ends: first on a chain
 * to a missing file, then on a plain folder, and last on the same names rewired into a loop.
 */
#include "platform/os/links.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run.h"

namespace platform::os {
namespace {

namespace fs = std::filesystem;

TEST(ResolveLinks, FollowsChainsAndRefusesLoops) {
  support::TempDir dir;
  const fs::path a = dir.path() / "a", b = dir.path() / "b", c = dir.path() / "sub" / "c";
  fs::create_directories(c.parent_path());
  fs::create_symlink("sub/c", a);
  // A relative target counts from the link's own folder, so the result keeps "sub/.."
  // unsimplified.
  fs::create_symlink("../missing", c);
  EXPECT_EQ(*ResolveLinks(a.string()), (dir.path() / "sub" / ".." / "missing").string())
      << "a chain may end on a missing file, which is then made";
  EXPECT_EQ(*ResolveLinks(c.parent_path().string()), c.parent_path().string());

  fs::create_symlink("a", b);
  // The old link must go first, since create_symlink fails on a name that exists.
  fs::remove(c);
  fs::create_symlink("../b", c);  // b -> a -> sub/c -> b
  for (const fs::path& start : {a, b, c}) {
    Result<std::string> got = ResolveLinks(start.string());
    ASSERT_FALSE(got);
    // The error names the path the caller gave, wherever in the loop the walk gave up.
    EXPECT_EQ(got.error().message,
              "open " + start.string() + ": too many levels of symbolic links");
    EXPECT_EQ(got.error().kind, ErrorKind::kNotRegular);
  }
}

}  // namespace
}  // namespace platform::os
