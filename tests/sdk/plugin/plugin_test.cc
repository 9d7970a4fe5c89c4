/*
 * Pins the exact JSON that EncodeMetadata writes for a PluginMetadata, and the version strings and
 * name lists that the metadata records give. The documents are compared as whole strings, so the
 * order of fields, the nulls and the escapes are all part of what must not change. The cases share
 * no state.
 */
#include "sdk/plugin/plugin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sdk::plugin {
namespace {

TEST(MetadataDocument, WritesEveryFieldInDeclaredOrderWithHostSafeEscapes) {
  struct Case {
    const char* name;
    PluginMetadata metadata;
    std::string want;
  };
  const Case cases[] = {
      {"unfilled lists are null",
       {},
       R"({"Name":"","Aliases":null,"Version":{"Major":0,"Minor":0,"Build":0},)"
       R"("MinCliVersion":{"Major":0,"Minor":0,"Build":0},"Namespaces":null,"Commands":null,)"
       R"("SDKVersion":{"Major":0,"Minor":0,"Build":0}})"},
      {"filled but empty lists stay arrays",
       {.Name = "p",
        .Aliases = std::vector<std::string>{},
        .Namespaces = std::vector<Namespace>{},
        .Commands = std::vector<Command>{}},
       R"({"Name":"p","Aliases":[],"Version":{"Major":0,"Minor":0,"Build":0},)"
       R"("MinCliVersion":{"Major":0,"Minor":0,"Build":0},"Namespaces":[],"Commands":[],)"
       R"("SDKVersion":{"Major":0,"Minor":0,"Build":0}})"},
      {"texts escaped for the host; a command with two flags",
       {.Name = "a<b>&c\xe2\x80\xa8\xff",
        .Version = {1, -2, 3},
        .Namespaces = std::vector<Namespace>{{.Name = "n", .Description = "<x>"}},
        .Commands =
            std::vector<Command>{
                {.Namespace = "n",
                 .Name = "c",
                 .Alias = "a",
                 .Description = "\"q\"",
                 .Usage = "${COMMAND_NAME} n c",
                 .Flags = std::vector<Flag>{{.Name = "force, f"},
                                            {.Name = "name", .Description = "N", .HasValue = true}},
                 .Hidden = true}}},
       R"({"Name":"a\u003cb\u003e\u0026c\u2028\ufffd","Aliases":null,)"
       R"("Version":{"Major":1,"Minor":-2,"Build":3},)"
       R"("MinCliVersion":{"Major":0,"Minor":0,"Build":0},)"
       R"("Namespaces":[{"ParentName":"","Name":"n","Aliases":null,"Description":"\u003cx\u003e"}],)"
       R"("Commands":[{"Namespace":"n","Name":"c","Alias":"a","Aliases":null,)"
       R"("Description":"\"q\"","Usage":"${COMMAND_NAME} n c","Flags":[)"
       R"({"Name":"force, f","Description":"","HasValue":false,"Hidden":false},)"
       R"({"Name":"name","Description":"N","HasValue":true,"Hidden":false}],"Hidden":true}],)"
       R"("SDKVersion":{"Major":0,"Minor":0,"Build":0}})"},
  };
  for (const Case& c : cases) {
    // Without the trace a mismatch would show two long documents but not the case they belong to.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EncodeMetadata(c.metadata), c.want);
  }
}

TEST(MetadataRecords, NamesAndVersions) {
  EXPECT_EQ(VersionType{}.String(), "0.0.0");
  EXPECT_EQ((VersionType{0, 13, 1}.String()), "0.13.1");
  // A negative part keeps its sign.
  EXPECT_EQ((VersionType{-1, 10, 3}.String()), "-1.10.3");

  using Names = std::vector<std::string>;
  // The name comes first, then the aliases in the order of their list; an unset list adds nothing.
  EXPECT_EQ((Namespace{.Name = "n"}.NameAndAliases()), Names{"n"});
  EXPECT_EQ((Namespace{.Name = "n", .Aliases = Names{"a", "b"}}.NameAndAliases()),
            (Names{"n", "a", "b"}));
  EXPECT_EQ((PluginMetadata{.Name = "p", .Aliases = Names{"q"}}.NameAndAliases()),
            (Names{"p", "q"}));
  // A command's single alias counts only while its list of aliases is empty.
  EXPECT_EQ((Command{.Name = "c", .Alias = "x"}.NameAndAliases()), (Names{"c", "x"}));
  EXPECT_EQ((Command{.Name = "c", .Alias = "x", .Aliases = Names{}}.NameAndAliases()),
            (Names{"c", "x"}));
  EXPECT_EQ((Command{.Name = "c", .Alias = "x", .Aliases = Names{"y"}}.NameAndAliases()),
            (Names{"c", "y"}));
  // With neither form of alias set, the empty Alias must not add an empty string to the names.
  EXPECT_EQ((Command{.Name = "c"}.NameAndAliases()), Names{"c"});
}

}  // namespace
}  // namespace sdk::plugin
