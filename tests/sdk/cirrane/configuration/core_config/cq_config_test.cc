/*
 * Checks the host configuration file: what a load accepts, what it repairs, and how the two kinds
 * of write differ. An ordinary setter writes the whole record, stamps the SDK version and drops
 * unknown keys, while a token setter changes its own key in the JSON on disk and keeps the rest.
 * The file is loaded at the first getter or setter and not when the repository is opened, so each
 * test touches a value before it reads the file back. Expected texts are built from
 * FreshHostFile() by replacing single values.
 */
#include "sdk/cirrane/configuration/core_config/cq_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "config_files.h"

namespace sdk::cirrane::configuration::core_config {
namespace {

using testing::ConfigFiles;
using testing::FreshHostFile;
using testing::Replace;

// A file is rewritten when it is missing, is not a JSON object or null, or holds a value of the
// wrong type or range. Odd but readable content, such as unknown keys or other letter cases,
// leaves it byte for byte as it was.
TEST(HostFile, LoadRewritesOnlyWhatCannotBeRead) {
  const std::string fresh = FreshHostFile();
  const std::string valid = Replace(fresh, "\"Region\": \"\"", "\"Region\": \"us-south\"");
  struct Case {
    const char* name;
    std::optional<std::string> initial;  // nullopt: no file
    std::string want_file;               // "" : left as it was
    std::string want_region;
    int want_timeout;
  };
  // One bad value costs only itself: with HTTPTimeout "30" and Region "r1", the region survives,
  // the timeout becomes 0 and the unknown "Extra" goes with the rewrite. SDKVersion stays "0.1.0"
  // there, since a repairing load does not stamp the version. 2147483648 is one more than a signed
  // 32-bit number can hold. The stray byte 0xff is read as U+FFFD, the bytes EF BF BD, while the
  // file keeps the original byte.
  const Case cases[] = {
      {"missing", std::nullopt, fresh, "", 0},
      {"empty", "", fresh, "", 0},
      {"invalid", "{", fresh, "", 0},
      {"array at top", "[]", fresh, "", 0},
      {"string at top", "\"x\"", fresh, "", 0},
      {"null reads as an empty object", "null", "", "", 0},
      {"text for a number keeps the other values",
       R"({"HTTPTimeout":"30","Region":"r1","Extra":1,"SDKVersion":"0.1.0"})",
       Replace(Replace(fresh, "\"Region\": \"\"", "\"Region\": \"r1\""), "\"SDKVersion\": \"\"",
               "\"SDKVersion\": \"0.1.0\""),
       "r1", 0},
      {"fraction for a 32-bit number", R"({"HTTPTimeout":1.5,"Region":"r1"})",
       Replace(fresh, "\"Region\": \"\"", "\"Region\": \"r1\""), "r1", 0},
      {"number beyond 32 bits", R"({"HTTPTimeout":2147483648})", fresh, "", 0},
      {"text for an object", R"({"Account":"a","HTTPTimeout":30})",
       Replace(fresh, "\"HTTPTimeout\": 0", "\"HTTPTimeout\": 30"), "", 30},
      {"valid file", valid, "", "us-south", 0},
      {"keys match without regard to case", R"({"region":"r2","httptimeout":7,"Zzz":true})", "",
       "r2", 7},
      {"a stray byte does not wipe the file", "{\"Region\":\"r\xff\",\"HTTPTimeout\":5}", "",
       "r\xEF\xBF\xBD", 5},
      {"numbers beyond a double do not wipe the file",
       R"({"Region":"r","Zzz":[1e400,-1e400,123456789012345678901234567890]})", "", "r", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigFiles files;
    if (c.initial) {
      files.WriteHost(*c.initial);
      // A mode of its own rather than this process's umask, so that keeping it shows.
      std::filesystem::permissions(files.host(), std::filesystem::perms(0644));
    }
    auto repo = files.Open();
    // This first getter triggers the load, so the checks of the file's text and mode have to
    // follow it.
    EXPECT_EQ(repo->CurrentRegion().Name, c.want_region);
    EXPECT_EQ(repo->HTTPTimeout(), c.want_timeout);
    // An empty want_file stands for "unchanged", which the missing file cannot use because it has
    // no initial text to compare with; its case names the fresh file instead.
    EXPECT_EQ(files.ReadHost(), c.want_file.empty() ? *c.initial : c.want_file);
#ifndef _WIN32  // Windows keeps no modes; FileOnWindows holds its files' access lists
    // A rewrite keeps the mode the file had, and only a file the load creates gets 0600.
    EXPECT_EQ(support::Mode(files.host()), c.initial ? 0644u : 0600u);
#endif
    EXPECT_TRUE(files.errors.empty());
  }
}

TEST(HostFile, MembersCountInFileOrderAndDepthIsNoFault) {
  const std::string fresh = FreshHostFile();
  // With the enclosing object this makes 601 levels, still under the limit of 1000 that the next
  // test passes.
  const std::string deep = std::string(600, '[') + std::string(600, ']');
  struct Case {
    const char* name;
    std::string initial;
    std::string want_locale;
    std::string want_file;  // "": left as it was
  };
  // Matching ignores letter case, so "Locale" and "locale" are one field and the last in the file
  // wins. In the third case the 5 is overridden by "de_DE", yet it still counts as a mismatch, so
  // the file is rewritten from the record.
  const Case cases[] = {
      {"the later of two letter cases wins", R"({"Locale":"fr_FR","locale":"de_DE"})", "de_DE", ""},
      {"whichever comes later", R"({"locale":"de_DE","Locale":"fr_FR"})", "fr_FR", ""},
      {"an earlier duplicate of the wrong type is a mismatch",
       R"({"Locale":5,"IAMToken":"t","Locale":"de_DE"})", "de_DE",
       Replace(Replace(fresh, "\"Locale\": \"\"", "\"Locale\": \"de_DE\""), "\"IAMToken\": \"\"",
               "\"IAMToken\": \"t\"")},
      {"600 levels under an unknown key", R"({"IAMToken":"t","Locale":"it_IT","Zzz":)" + deep + "}",
       "it_IT", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigFiles files;
    files.WriteHost(c.initial);
    auto repo = files.Open();
    EXPECT_EQ(repo->Locale(), c.want_locale);
    EXPECT_EQ(files.ReadHost(), c.want_file.empty() ? c.initial : c.want_file);
    EXPECT_TRUE(files.errors.empty());
  }
}

// Past the nesting limit the file may still be valid: it is reported and left, never wiped.
TEST(HostFile, NestingPastTheLimitIsAFailureToRead) {
  ConfigFiles files;
  const std::string initial =
      R"({"IAMToken":"t","Zzz":)" + std::string(1001, '[') + std::string(1001, ']') + "}";
  files.WriteHost(initial);
  auto repo = files.Open();
  // The token stands before the deep value in the file, but a failed read yields none of the
  // file's values.
  EXPECT_EQ(repo->IAMToken(), "");
  ASSERT_EQ(files.errors.size(), 1u);
  EXPECT_EQ(files.errors[0],
            "read " + files.host().string() + ": json: nesting deeper than 1000 levels");
  EXPECT_EQ(files.ReadHost(), initial);
}

TEST(HostFile, FreshFileIsMadeWithPrivateModes) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows keeps no modes; FileOnWindows holds its files' access lists";
#endif
  ConfigFiles files;
  const auto host = files.dir() / "new" / "deeper" / "config.json";
  // Neither "new" nor "deeper" exists yet, so the load has to make both folders as well as the
  // file. The error callback may be null.
  auto repo = NewCoreConfigFromPath((files.dir() / "cf.json").string(), host.string(), nullptr);
  EXPECT_FALSE(repo->IsSSLDisabled());
  EXPECT_EQ(support::ReadFile(host), FreshHostFile());
  EXPECT_EQ(support::Mode(host), 0600u);
  EXPECT_EQ(support::Mode(host.parent_path()), 0700u);
  EXPECT_EQ(support::Mode(host.parent_path().parent_path()), 0700u);
}

TEST(HostFile, OrdinaryWriteStampsVersionAndDropsUnknownKeys) {
  ConfigFiles files;
  // All of this is readable, so the load leaves the file alone and the changes checked below come
  // from SetRegion.
  files.WriteHost(R"({"IAMToken":"Bearer t","Zzz":1,"SDKVersion":"0.1.0","PluginRepos":[]})");
  auto repo = files.Open();
  repo->SetRegion({.TarnID = "r-id", .Name = "r<&>"});
  std::string want = FreshHostFile();
  want = Replace(want, "\"Region\": \"\"", "\"Region\": \"r\\u003c\\u0026\\u003e\"");
  want = Replace(want, "\"RegionID\": \"\"", "\"RegionID\": \"r-id\"");
  want = Replace(want, "\"IAMToken\": \"\"", "\"IAMToken\": \"Bearer t\"");
  // An empty list and null are kept apart: the fresh file has null, but a list read as [] is
  // written as [].
  want = Replace(want, "\"PluginRepos\": null", "\"PluginRepos\": []");
  want = Replace(want, "\"SDKVersion\": \"\"", "\"SDKVersion\": \"0.2.0\"");
  EXPECT_EQ(files.ReadHost(), want);
  EXPECT_EQ(repo->SDKVersion(), "0.2.0");
}

TEST(HostFile, TokenWriteKeepsUnknownKeysInAscendingOrder) {
  ConfigFiles files;
  // 18446744073709551615 is 2^64 - 1 and 9007199254740993 is 2^53 + 1; a double can hold neither,
  // so a detour through one would change them.
  files.WriteHost(R"({"Zzz":{"b":1,"a":[18446744073709551615,1.5,30.0]},"SDKVersion":"0.1.0",)"
                  R"("IAMToken":"old","Big":9007199254740993,"Account":{"Name":"n"}})");
  files.errors.clear();
  auto repo = files.Open();
  // Two writes in a row: the first replaces a key the file has, the second adds one it lacks, and
  // neither may undo the other.
  repo->SetIAMToken("Bearer NEW");
  repo->SetIAMRefreshToken("R2");
  // Nested objects are sorted too, "a" before "b". SDKVersion stays "0.1.0" and Account gains no
  // further keys, as the record is not written out. 30.0 becomes 30.
  EXPECT_EQ(files.ReadHost(), R"({
  "Account": {
    "Name": "n"
  },
  "Big": 9007199254740993,
  "IAMRefreshToken": "R2",
  "IAMToken": "Bearer NEW",
  "SDKVersion": "0.1.0",
  "Zzz": {
    "a": [
      18446744073709551615,
      1.5,
      30
    ],
    "b": 1
  }
})");
  EXPECT_EQ(repo->IAMToken(), "Bearer NEW");
  EXPECT_TRUE(files.errors.empty());
}

TEST(HostFile, TokenWriteKeepsEveryNumberAsItWasRead) {
  ConfigFiles files;
  files.WriteHost(R"({"Zzz":[1e400,-1E+400,123456789012345678901234567890,1e-400,)"
                  R"(0.10000000000000000001,2.50],"IAMToken":"old"})");
  auto repo = files.Open();
  repo->SetIAMToken("Bearer NEW");
  // Numbers that a double would overflow, flush to zero or round keep their spelling, down to the
  // "E+" in -1E+400. A plain 2.50 is shortened to 2.5, which is the same value.
  EXPECT_EQ(files.ReadHost(), R"({
  "IAMToken": "Bearer NEW",
  "Zzz": [
    1e400,
    -1E+400,
    123456789012345678901234567890,
    1e-400,
    0.10000000000000000001,
    2.5
  ]
})");
  EXPECT_TRUE(files.errors.empty());
}

TEST(HostFile, TokenWriteAfterACreatingLoadWritesEveryKey) {
  ConfigFiles files;
  auto repo = files.Open();
  // With no file yet, the setter's load first creates the full one, and the token is then changed
  // in that text. Hence all 26 keys are there and not just the token.
  repo->SetIAMToken("Bearer x");
  const std::string written = files.ReadHost();
  auto parsed = platform::json::Parse(written);
  ASSERT_TRUE(parsed);
  const auto& object = *parsed->get_if<platform::json::Value::Object>();
  EXPECT_EQ(object.size(), 26u);
  EXPECT_EQ(object.at("IAMToken"), platform::json::Value("Bearer x"));
  EXPECT_EQ(object.at("PluginRepos"), platform::json::Value());
  // Ascending: "APIEndpoint" before "Account" in byte order.
  EXPECT_LT(written.find("\"APIEndpoint\""), written.find("\"Account\""));
}

// Builds a token whose claims part is `claims` in the URL-safe or standard alphabet, unpadded.
std::string Token(const std::string& claims_b64) {
  return "Bearer eyJhbGciOiJub25lIn0." + claims_b64 + ".sig";
}

TEST(HostFile, Getters) {
  struct Case {
    const char* name;
    std::string file;
    std::function<std::string(const Repository&)> get;
    std::string want;
  };
  auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
  // Calls qualified with cqConfig:: bypass the versions in Repository, which fall back to the
  // Cloud Foundry file, so these cases depend on the host file alone. The interval of
  // 86400000000000 nanoseconds is 24 hours.
  const Case cases[] = {
      {"group needs GUID and name", R"({"ResourceGroup":{"GUID":"g"}})",
       [&](const Repository& r) { return flag(r.HasTargetedResourceGroup()); }, "false"},
      {"group with both", R"({"ResourceGroup":{"GUID":"g","Name":"n"}})",
       [&](const Repository& r) { return flag(r.HasTargetedResourceGroup()); }, "true"},
      {"region needs only its name", R"({"Region":"r"})",
       [&](const Repository& r) { return flag(r.HasTargetedRegion()); }, "true"},
      {"region id alone", R"({"RegionID":"id"})",
       [&](const Repository& r) { return flag(r.HasTargetedRegion()); }, "false"},
      {"account needs its GUID", R"({"Account":{"Name":"n"}})",
       [&](const Repository& r) { return flag(r.HasTargetedAccount()); }, "false"},
      {"logged in with an IAM token", R"({"IAMToken":"Bearer x"})",
       [&](const Repository& r) { return flag(r.cqConfig::IsLoggedIn()); }, "true"},
      {"repository found ignoring case",
       R"({"PluginRepos":[{"Name":"CF-Community","URL":"u1"},{"Name":"cf-community","URL":"u2"}]})",
       [](const Repository& r) {
         // Both entries match when case is ignored, and the first in the list wins. A failed
         // lookup would give an empty URL and fail the comparison.
         return r.PluginRepo("cf-COMMUNITY").value_or(models::PluginRepo{}).URL;
       },
       "u1"},
      {"Kelvin sign folds to k", R"({"PluginRepos":[{"Name":"kit","URL":"u"}]})",
       [](const Repository& r) {
         // The bytes E2 84 AA are U+212A, the Kelvin sign. Three bytes match the single "k", so
         // the comparison cannot work byte by byte or start by comparing lengths.
         return r.PluginRepo("\xE2\x84\xAAit").value_or(models::PluginRepo{}).URL;
       },
       "u"},
      {"no repository of that name", R"({"PluginRepos":[{"Name":"a","URL":"u"}]})",
       [&](const Repository& r) { return flag(r.PluginRepo("b").has_value()); }, "false"},
      {"e-mail claim", "{\"IAMToken\":\"" + Token("eyJlbWFpbCI6ImFubkBleGFtcGxlLmNvbSJ9") + "\"}",
       [](const Repository& r) { return r.cqConfig::UserEmail(); }, "ann@example.com"},
      {"ktr claim",
       "{\"IAMToken\":\"" + Token("eyJhY2NvdW50Ijp7ImJzcyI6ImIiLCJrdHIiOiJrIn19") + "\"}",
       [](const Repository& r) { return r.KTRAccountID(); }, "k"},
      {"durations in nanoseconds", R"({"UpdateCheckInterval":86400000000000})",
       [](const Repository& r) { return std::to_string(r.UpdateCheckInterval().count()); },
       "86400000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigFiles files;
    files.WriteHost(c.file);
    auto repo = files.Open();
    EXPECT_EQ(c.get(*repo), c.want);
  }
}

TEST(HostFile, SettersChangeTheNamedFields) {
  ConfigFiles files;
  files.WriteHost(
      R"({"APIEndpoint":"a","Region":"r","RegionID":"i","ConsoleEndpoint":"c",)"
      R"("IAMEndpoint":"e","CloudName":"n","CloudType":"t","Locale":"fr_FR",)"
      R"("IAMToken":"Bearer x","IAMRefreshToken":"y","Account":{"GUID":"g"},)"
      R"("PluginRepos":[{"Name":"A","URL":"1"},{"Name":"b","URL":"2"},{"Name":"a","URL":"3"}]})");
  auto repo = files.Open();
  // The qualified calls change the host record only; the Repository versions of both would also
  // clear the Cloud Foundry file.
  repo->cqConfig::UnsetAPI();
  repo->cqConfig::ClearSession();
  // Removal ignores case but takes only the first match: "A" goes and the later "a" stays.
  // SetPluginRepo then appends, even though a "b" is already there, which gives b=2 a=3 b=4.
  repo->UnsetPluginRepo("a");
  repo->SetPluginRepo({"b", "4"});
  // The joined text is empty only if each part is, and a failure prints whatever was left over.
  EXPECT_EQ(repo->APIEndpoint() + repo->CurrentRegion().Name + repo->CurrentRegion().TarnID +
                repo->ConsoleEndpoint() + repo->IAMEndpoint() + repo->CloudName() +
                repo->CloudType() + repo->IAMToken() + repo->IAMRefreshToken() +
                repo->CurrentAccount().GUID,
            "");
  EXPECT_EQ(repo->Locale(), "fr_FR");
  std::string repos;
  for (const auto& p : repo->PluginRepos()) repos += p.Name + "=" + p.URL + " ";
  EXPECT_EQ(repos, "b=2 a=3 b=4 ");

  // A name that matches none still writes the file (and stamps it).
  ConfigFiles other;
  other.WriteHost(R"({"SDKVersion":"0.1.0"})");
  auto second = other.Open();
  second->UnsetPluginRepo("none");
  EXPECT_NE(other.ReadHost().find("\"SDKVersion\": \"0.2.0\""), std::string::npos);
}

}  // namespace
}  // namespace sdk::cirrane::configuration::core_config
