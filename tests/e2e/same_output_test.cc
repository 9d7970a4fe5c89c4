// A program of another build (a release file, the Windows program under Wine) prints what this
// build's own prints, byte for byte: the metadata and every command's help in each of the ten
// locales, and the demo's commands (scripts/fake-api.bash's fake_api_tour) against the fake API,
// plain and over TLS. Only the paths differ, each named as its program names files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/api_home.h"
#include "support/fake_api.h"
#include "support/run.h"
#include "support/test_tls.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLocales[] = {"de_DE", "en_US", "es_ES", "fr_FR",   "it_IT",
                                    "ja_JP", "ko_KR", "pt_BR", "zh_Hans", "zh_Hant"};

// `home`'s environment for this build's own program, whose folders are this machine's paths as
// they are.
std::map<std::string, std::string> ReferenceEnv(const e2e::ApiHome& home) {
  std::map<std::string, std::string> reference = home.env;
  reference["NIMBREL_HOME"] = home.path().string();
  reference["NIMBREL_CONFIG_HOME"] = (home.path() / "cfg").string();
  return reference;
}

class SameOutput : public testing::Test {
 protected:
  void SetUp() override {
    if (support::PluginBinary() == VELMORA_BINARY) {
      GTEST_SKIP()
          << "the program under test is this build's own: VELMORA_TEST_BINARY names another";
    }
  }

  // Runs `args` with `home`'s environment through both programs and expects the same; the
  // reference names this machine's paths as they are.
  static void ExpectSame(const e2e::ApiHome& home, const std::vector<std::string>& args,
                         std::map<std::string, std::string> unix_paths = {},
                         const std::string& input = "") {
    std::map<std::string, std::string> reference = ReferenceEnv(home);
    for (const auto& [name, value] : unix_paths) reference[name] = value;
    const auto want = support::Run({{args.begin(), args.end()}, reference, input}, VELMORA_BINARY);
    const auto got = support::Run({{args.begin(), args.end()}, home.env, input});
    std::string line;
    for (const auto& a : args) line += " " + a;
    EXPECT_EQ(got.out, want.out) << line;
    EXPECT_EQ(got.err, want.err) << line;
    EXPECT_EQ(got.exit_code, want.exit_code) << line;
  }
};

// Every command's name, from the reference's metadata.
std::vector<std::string> Commands(const e2e::ApiHome& home) {
  const auto r =
      support::Run({.args = {"SendMetadata"}, .env = ReferenceEnv(home)}, VELMORA_BINARY);
  std::vector<std::string> names;
  const std::regex name(R"re("Namespace":"vx-ng","Name":"([a-z-]+)")re");
  for (std::sregex_iterator it(r.out.begin(), r.out.end(), name), end; it != end; ++it) {
    names.push_back((*it)[1]);
  }
  return names;
}

TEST_F(SameOutput, TheMetadataAndEveryHelpInEachLocale) {
  support::FakeServer nobody;
  const std::vector<std::string> commands = Commands(e2e::ApiHome(nobody));
  ASSERT_GT(commands.size(), 40u);
  std::vector<std::thread> threads;
  for (const char* locale : kLocales) {
    threads.emplace_back([&, locale] {
      SCOPED_TRACE(locale);
      const e2e::ApiHome home(nobody, locale);
      ExpectSame(home, {"SendMetadata"});
      ExpectSame(home, {"help"});
      for (const std::string& command : commands) ExpectSame(home, {command, "--help"});
    });
  }
  for (std::thread& thread : threads) thread.join();
}

// The demo's commands, as scripts/fake-api.bash lists them: "ARGS|INPUT|NOTE" a line.
std::vector<std::pair<std::vector<std::string>, std::string>> Tour() {
  std::ifstream script(fs::path(VELMORA_SOURCE_DIR) / "scripts" / "fake-api.bash");
  std::vector<std::pair<std::vector<std::string>, std::string>> tour;
  bool within = false;
  for (std::string line; std::getline(script, line);) {
    if (line.starts_with("fake_api_tour=(")) {
      within = true;
      continue;
    }
    if (!within) continue;
    if (line == ")") break;
    const std::size_t open = line.find('"'), close = line.rfind('"');
    const std::string entry = line.substr(open + 1, close - open - 1);
    const std::size_t bar = entry.find('|');
    std::vector<std::string> args;
    std::istringstream words(entry.substr(0, bar));
    for (std::string word; words >> word;) args.push_back(word);
    const std::size_t next = entry.find('|', bar + 1);
    tour.emplace_back(args, entry.substr(bar + 1, next - bar - 1) + "\n");
  }
  return tour;
}

TEST_F(SameOutput, TheDemosCommandsPlainAndOverTls) {
  const auto tour = Tour();
  ASSERT_GT(tour.size(), 5u);
  for (const bool tls : {false, true}) {
    SCOPED_TRACE(tls ? "TLS" : "plain");
    support::FakeApi api({.tls = tls, .most_answers = std::nullopt});
    e2e::ApiHome home(api.server());
    std::map<std::string, std::string> unix_paths;
    if (tls) {
      home.env["SSL_CERT_FILE"] = support::ProgramPath(support::TestAuthorityFile());
      unix_paths["SSL_CERT_FILE"] = support::TestAuthorityFile();
    }
    for (const auto& [args, input] : tour) ExpectSame(home, args, unix_paths, input);
  }
}

}  // namespace
