// The two ways the host starts a plug-in: the metadata answer, or one command run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sdk/plugin/plugin.h"
#include "sdk/plugin/plugin_context.h"
#include "support/run.h"
#include "support/scoped_env.h"

namespace sdk::plugin {
namespace {

namespace fs = std::filesystem;

class Recorder : public Plugin {
 public:
  PluginMetadata GetMetadata() override {
    ++metadata_calls;
    return {.Name = "recorder", .Version = {1, 2, 3}, .SDKVersion = {9, 9, 9}};
  }
  int Run(PluginContext&, const std::vector<std::string>& args) override {
    runs.push_back(args);
    return 7;
  }

  int metadata_calls = 0;
  std::vector<std::vector<std::string>> runs;
};

TEST(StartWithArgs, OnlyTheSingleWordSendMetadataAnswersWithTheDocument) {
  using Words = std::vector<std::string>;
  const std::string document =
      R"({"Name":"recorder","Aliases":null,"Version":{"Major":1,"Minor":2,"Build":3},)"
      R"("MinCliVersion":{"Major":0,"Minor":0,"Build":0},"Namespaces":null,"Commands":null,)"
      R"("SDKVersion":{"Major":0,"Minor":2,"Build":0}})";
  struct Case {
    Words args;
    std::string want_out;
    int want_code;
    std::vector<Words> want_runs;
  };
  const Case cases[] = {
      // The SDK's own version replaces whatever the plug-in put there.
      {{"SendMetadata"}, document, 0, {}},
      {{"SendMetadata", "x"}, "", 7, {{"SendMetadata", "x"}}},
      {{"sendmetadata"}, "", 7, {{"sendmetadata"}}},
      {{"SendMetadata "}, "", 7, {{"SendMetadata "}}},
      {{}, "", 7, {{}}},
      {{"images", "--json"}, "", 7, {{"images", "--json"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    support::TempDir dir;
    const fs::path config = dir.path() / "cfg";
    support::ScopedEnv env{{"NIMBREL_CONFIG_HOME", config.string()}};
    Recorder recorder;
    testing::internal::CaptureStdout();
    const int code = StartWithArgs(recorder, c.args);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.want_out);
    EXPECT_EQ(code, c.want_code);
    EXPECT_EQ(recorder.metadata_calls, 1);
    EXPECT_EQ(recorder.runs, c.want_runs);
    // Only a command run makes the context, which reads (and so writes anew) the host's file.
    EXPECT_EQ(fs::exists(config / "config.json"), !c.want_runs.empty());
  }
}

}  // namespace
}  // namespace sdk::plugin
