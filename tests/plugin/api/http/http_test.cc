// The HTTP client of the platform services: its time limit and certificate setting, and the
// header set offered to every request.
#include "plugin/api/http/http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "sdk/cirrane/configuration/core_config/repository.h"
#include "support/run.h"
#include "support/scoped_env.h"

namespace plugin::api::http {
namespace {

namespace core_config = sdk::cirrane::configuration::core_config;

// Keeps the host file in a temporary folder and fixes the environment that the timeout and the
// locale are read from.
class PlatformHTTP : public ::testing::Test {
 protected:
  std::unique_ptr<core_config::Repository> Config(const std::string& host) {
    support::WriteFile(dir_.path() / "config.json", host);
    return core_config::NewCoreConfigFromPath((dir_.path() / ".cf/config.json").string(),
                                              (dir_.path() / "config.json").string(), nullptr);
  }

  // `LC_ALL` and `LC_MESSAGES` take precedence over `LANG` under POSIX rules, so they are removed;
  // the locale test can then steer the system's language through `LANG` alone.
  support::ScopedEnv env_{{"NIMBREL_HTTP_TIMEOUT", std::nullopt},
                          {"CIRRANE_HTTP_TIMEOUT", std::nullopt},
                          {"LC_ALL", std::nullopt},
                          {"LC_MESSAGES", std::nullopt},
                          {"LANG", "C"}};
  support::TempDir dir_;
};

TEST_F(PlatformHTTP, AcceptLanguageHoldsTheLocaleItsLanguageAndEnglishOnce) {
  struct Case {
    const char* configured;  // "" for none
    const char* lang;        // what the system says
    std::vector<std::string> want;
  };
  // A configured locale beats the system's: `fr_FR` with `LANG=de_DE.UTF-8` gives no German entry.
  // English is appended unless already there, so `en_US` yields two entries and not four. `pt_PT`
  // is offered as `pt-BR`, followed by plain `pt`.
  const Case cases[] = {
      {"de_DE", "C", {"de-DE", "de", "en-US", "en"}},
      {"en_US", "C", {"en-US", "en"}},
      {"zh_Hans", "C", {"zh-Hans", "zh", "en-US", "en"}},
      {"fr_FR", "de_DE.UTF-8", {"fr-FR", "fr", "en-US", "en"}},
      {"", "pt_PT.UTF-8", {"pt-BR", "pt", "en-US", "en"}},
      {"", "C", {"en-US", "en"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.configured) + " / " + c.lang);
#ifdef _WIN32
    if (*c.configured == '\0') continue;  // Windows' locale is not the environment's to set
#endif
    support::ScopedEnv lang{{"LANG", c.lang}};
    // Without a configured locale the key is still written, with an empty value, and that has to
    // count as none.
    auto config = Config(R"({"Locale":")" + std::string(c.configured) + R"("})");
    EXPECT_EQ(acceptLangs(*config), c.want);
    const sdk::common::rest::HeaderMap header = DefaultHeader(*config);
    EXPECT_EQ(header.at("Accept-Language"), c.want);
    EXPECT_EQ(header.at("User-Agent"), std::vector<std::string>{UserAgent()});
    // Pins the set to exactly these two headers; adding a default header means changing this line.
    EXPECT_EQ(header.size(), 2u);
  }
}

// The version is written out here, so raising the plugin's version means editing both
// expectations.
TEST_F(PlatformHTTP, TheUserAgentNamesPluginVersionAndSystemAndEndsInABlank) {
#ifdef _WIN32
  EXPECT_EQ(UserAgent(), "velmora-ng 0.1.3 / windows ");
#else
  EXPECT_EQ(UserAgent(), "velmora-ng 0.1.3 / linux ");
#endif
  // Each underscore is replaced, not just the first.
  EXPECT_EQ(normalize("zh_Hans_x"), "zh-Hans-x");
}

TEST_F(PlatformHTTP, TheTimeLimitAndTheCertificateSetting) {
  struct Case {
    const char* host;
    std::optional<std::string> nimbrel, cirrane;
    int want_seconds;  // 0: no limit
    bool want_insecure;
  };
  // A value that is no number falls back to the host file, not to the second variable: `abc` with
  // `30` beside it still gives 60. A negative value such as `-5` ends up as 0, which means no
  // limit.
  const Case cases[] = {
      {R"({"HTTPTimeout":60})", std::nullopt, std::nullopt, 60, false},
      {R"({"HTTPTimeout":60})", "30", std::nullopt, 30, false},
      {R"({"HTTPTimeout":60})", "abc", "30", 60, false},
      {R"({"HTTPTimeout":60})", "0", std::nullopt, 0, false},
      {R"({"HTTPTimeout":60})", "-5", std::nullopt, 0, false},
      {R"({"HTTPTimeout":0,"SSLDisabled":true})", std::nullopt, std::nullopt, 0, true},
  };
  for (const Case& c : cases) {
    // The parentheses matter: they build a std::string first, since two plain C strings cannot be
    // joined with `+`. A dash in the trace marks an unset variable.
    SCOPED_TRACE(c.host + (" / " + c.nimbrel.value_or("-")) + " / " + c.cirrane.value_or("-"));
    support::ScopedEnv env{{"NIMBREL_HTTP_TIMEOUT", c.nimbrel},
                           {"CIRRANE_HTTP_TIMEOUT", c.cirrane}};
    auto config = Config(c.host);
    const platform::http::Options options = makeTransportOptions(*config);
    EXPECT_EQ(options.timeout, std::chrono::seconds(c.want_seconds));
    EXPECT_EQ(options.insecure, c.want_insecure);
  }
}

}  // namespace
}  // namespace plugin::api::http
