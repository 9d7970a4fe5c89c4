// The host installs the plug-in by reading the document it prints for "SendMetadata".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run.h"

namespace {

TEST(Metadata, SendMetadataPrintsTheReviewedDocumentAndNothingElse) {
  support::TempHome home;
  home.env["NIMBREL_CLI"] = "nimbrel";
  home.env["NIMBREL_PLUGIN_NAMESPACE"] = "vx-ng";
  const std::filesystem::path config = home.path() / "config";
  home.env["NIMBREL_CONFIG_HOME"] = support::ProgramPath(config);
  auto r = home.Run({"SendMetadata"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  // Byte for byte: compact, declared key order, null for unfilled lists, no final line break.
  EXPECT_EQ(r.out, support::ReadFile(std::filesystem::path(VELMORA_SOURCE_DIR) /
                                     "tests/testdata/metadata.golden.json"));
  // No command context is made for the metadata: neither the Cloud Foundry file nor a plug-in
  // folder appears.
  EXPECT_FALSE(std::filesystem::exists(config / ".cf"));
  EXPECT_FALSE(std::filesystem::exists(config / "plugins"));
}

TEST(Metadata, OnlyTheExactSingleWordAsksForMetadata) {
  struct Case {
    std::vector<std::string> args;
    std::string want_err;
  };
  const Case cases[] = {
      {{"SendMetadata", "x"}, "No help topic for 'SendMetadata'\n"},
      {{"sendmetadata"}, "No help topic for 'sendmetadata'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " with " + std::to_string(c.args.size()) + " argument(s)");
    support::TempHome home;
    auto r = home.Run(c.args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.want_err);
    EXPECT_EQ(r.exit_code, 3);
  }
}

}  // namespace
