#include "plugin/plugin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plugin {
namespace {

TEST(RunArguments, NamespaceWordsTakeThePlaceOfTheProgramName) {
  using Words = std::vector<std::string>;
  struct Case {
    std::string command_namespace;
    Words args;
    Words want;
  };
  const Case cases[] = {
      {"vx-ng", {"instances", "--json"}, {"vx-ng", "instances", "--json"}},
      {"", {"images"}, {"", "images"}},
      {"", {}, {""}},
      {"vx vx-ng", {"images"}, {"vx", "vx-ng", "images"}},
      {"a  b", {}, {"a", "", "b"}},
      {" a ", {"x y"}, {"", "a", "", "x y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.command_namespace + "'");
    EXPECT_EQ(RunArguments(c.command_namespace, c.args), c.want);
  }
}

TEST(Metadata, DescribesThePluginAndIsTheSameOnEachCall) {
  TolvaCliPlugin tolva;
  const auto m = tolva.GetMetadata();
  EXPECT_EQ(m.Name, "velmora-ng");
  EXPECT_FALSE(m.Aliases.has_value());
  EXPECT_EQ(m.Version.String(), "0.1.0");
  EXPECT_EQ(m.MinCliVersion.String(), "0.13.1");
  EXPECT_EQ(m.SDKVersion.String(), "0.0.0");
  EXPECT_EQ(sdk::plugin::EncodeMetadata(m), sdk::plugin::EncodeMetadata(tolva.GetMetadata()));
}

}  // namespace
}  // namespace plugin
