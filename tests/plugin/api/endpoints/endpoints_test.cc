// The endpoint locator over real host files: the resource manager's rules, and every other
// service's variable and fallback.
#include "plugin/api/endpoints/endpoints.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "sdk/cirrane/configuration/core_config/repository.h"
#include "support/run.h"
#include "support/scoped_env.h"

namespace plugin::api::endpoints {
namespace {

namespace core_config = sdk::cirrane::configuration::core_config;

// Every variable the locator reads, unset.
std::map<std::string, std::optional<std::string>> NoVariables() {
  std::map<std::string, std::optional<std::string>> env;
  for (const char* name :
       {"ACCOUNT_MANAGEMENT_ENDPOINT", "CF_ADMIN_ENDPOINT", "CONSOLE_API_ENDPOINT",
        "RAVEL_API_ENDPOINT", "IAM_ENDPOINT", "IAM_PAP_ENDPOINT", "TARN_ENDPOINT",
        "RESOURCE_CATALOG_ENDPOINT", "RESOURCE_CONTROLLER_ENDPOINT", "RESOURCE_MANAGER_ENDPOINT"}) {
    // An entry holding nullopt asks for the variable to be absent, which is not the same as set to
    // the empty string; the resource manager cases test the empty value separately.
    env[name] = std::nullopt;
  }
  return env;
}

// Gives each test a temporary folder of its own and an environment without the endpoint variables,
// so settings of the machine running the tests cannot change a result.
class Locator : public ::testing::Test {
 protected:
  // A repository over a host file holding `host` and a Cloud Foundry file holding `cf`.
  std::unique_ptr<core_config::Repository> Config(const std::string& host,
                                                  const std::string& cf = "") {
    // The host file is written anew on each call, which lets a loop over cases call this
    // repeatedly within one test.
    support::WriteFile(dir_.path() / "config.json", host);
    // With an empty `cf` no Cloud Foundry file is written, and the repository gets a path where
    // nothing was put. A file written by an earlier call in the same test would still be there.
    if (!cf.empty()) support::WriteFile(dir_.path() / ".cf/config.json", cf);
    return core_config::NewCoreConfigFromPath((dir_.path() / ".cf/config.json").string(),
                                              (dir_.path() / "config.json").string(), nullptr);
  }

  support::ScopedEnv env_{NoVariables()};
  support::TempDir dir_;
};

// The cases follow the order of precedence: a non-empty variable, then the IAM endpoint for a
// dedicated cloud, then the domain belonging to the cloud name, then the API endpoint, and an
// empty string when none of these yields a URL.
TEST_F(Locator, ResourceManagerEndpoint) {
  struct Case {
    const char* name;
    std::optional<std::string> variable;
    std::string host;
    std::string want;
  };
  // Two of the odd results, traced: in `localhost:8080/v1.0/x` the text before the first dot is
  // `localhost:8080/v1`, so replacing it leaves `resource-manager.0/x`. In
  // `api.example.com:8080/x` the part before the colon is taken as the scheme and swapped for
  // https, which leaves `https:8080/x`.
  const Case cases[] = {
      {"the variable as it stands: http, a port, no dot", "http://127.0.0.1:8080",
       R"({"CloudName":"cirrane","APIEndpoint":"https://api.eu.example.com"})",
       "http://127.0.0.1:8080"},
      {"an empty variable counts as unset", "", R"({"APIEndpoint":"https://api.eu.example.com"})",
       "https://resource-manager.eu.example.com"},
      {"dedicated: the IAM endpoint's first label, whatever the cloud name", std::nullopt,
       R"({"CloudType":"dedicated","CloudName":"cirrane","IAMEndpoint":"https://iam.eu.example.com"})",
       "https://resource-manager.eu.example.com"},
      {"dedicated over http is forced to https", std::nullopt,
       R"({"CloudType":"dedicated","IAMEndpoint":"http://iam.eu.example.com:8443/x"})",
       "https://resource-manager.eu.example.com:8443/x"},
      {"dedicated without an IAM endpoint takes the global rule", std::nullopt,
       R"({"CloudType":"dedicated","CloudName":"cirrane"})",
       "https://resource-manager." + std::string(kPublicCloudDomain)},
      {"a cloud type in other letter case is not dedicated", std::nullopt,
       R"({"CloudType":"Dedicated","CloudName":"staging","IAMEndpoint":"https://iam.a.b"})",
       "https://resource-manager." + std::string(kStagingCloudDomain)},
      {"no cloud name: the API endpoint, https, other labels and path kept", std::nullopt,
       R"({"APIEndpoint":"http://api.eu.example.com/v1/x"})",
       "https://resource-manager.eu.example.com/v1/x"},
      {"an API endpoint without a scheme", std::nullopt,
       R"({"APIEndpoint":"api.eu.example.com/v1"})", "https://resource-manager.eu.example.com/v1"},
      {"a host without a dot keeps its host and path", std::nullopt,
       R"({"APIEndpoint":"http://localhost/v1"})", "https://localhost/v1"},
      {"the first label reaches up to the first dot, even across the port", std::nullopt,
       R"({"APIEndpoint":"http://localhost:8080/v1.0/x"})", "https://resource-manager.0/x"},
      {"no scheme but a port: the first label reads as a scheme", std::nullopt,
       R"({"APIEndpoint":"api.example.com:8080/x"})", "https:8080/x"},
      {"no dot, no scheme and a colon in the first segment: no URL", std::nullopt,
       R"({"APIEndpoint":"1:8080/x"})", ""},
      {"a malformed escape: no URL", std::nullopt, R"({"APIEndpoint":"https://api.a.b/%zz"})", ""},
      {"no cloud name and no API endpoint", std::nullopt, "{}", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lives for one iteration only, so a variable set by one case is gone before the next one
    // starts.
    support::ScopedEnv variable{{"RESOURCE_MANAGER_ENDPOINT", c.variable}};
    // Held in a local because the locator is built from a reference to it and is used within the
    // next statement.
    auto config = Config(c.host);
    EXPECT_EQ(NewEndpointLocator(*config)->ResourceManagerEndpoint(), c.want);
  }
}

// Each getter is called through a member pointer, first with its variable unset and then, if it
// has one, with the variable set.
TEST_F(Locator, TheOtherServicesTakeTheirVariableElseTheirRule) {
  using Get = std::string (EndpointLocator::*)() const;
  struct Case {
    const char* name;
    Get get;
    const char* variable;  // nullptr: none
    std::string want;      // with no variable set
  };
  // The leading dot is included, so a case only has to put the service's name in front.
  const std::string pub = "." + std::string(kPublicCloudDomain);
  const Case cases[] = {
      {"account management", &EndpointLocator::AccountManagementEndpoint,
       "ACCOUNT_MANAGEMENT_ENDPOINT", "https://accountmanagement" + pub},
      {"Cloud Foundry API", &EndpointLocator::CFAPIEndpoint, nullptr, "https://api.cf.test"},
      {"Cloud Foundry admin", &EndpointLocator::CFAdminEndpoint, "CF_ADMIN_ENDPOINT",
       "https://cf-admin" + pub},
      {"console", &EndpointLocator::ConsoleEndpoint, "CONSOLE_API_ENDPOINT",
       "https://console.test"},
      {"ravel", &EndpointLocator::RavelEndpoint, "RAVEL_API_ENDPOINT", "https://ravel-api" + pub},
      {"IAM", &EndpointLocator::IAMEndpoint, "IAM_ENDPOINT", "https://iam.test"},
      {"IAM PAP", &EndpointLocator::IAMPAPEndpoint, "IAM_PAP_ENDPOINT", "https://iam.test"},
      {"tarn: the subdomain rule, whatever the cloud", &EndpointLocator::TarnEndpoint,
       "TARN_ENDPOINT", "https://tarn.eu.example.com/v1"},
      {"resource catalog", &EndpointLocator::ResourceCatalogEndpoint, "RESOURCE_CATALOG_ENDPOINT",
       "https://resource-catalog" + pub},
      {"resource controller", &EndpointLocator::ResourceControllerEndpoint,
       "RESOURCE_CONTROLLER_ENDPOINT", "https://resource-controller" + pub},
      {"UAA of the targeted Cloud Foundry", &EndpointLocator::UAAEndpoint, nullptr,
       "https://uaa.cf.test"},
      {"usage v4", &EndpointLocator::UsageV4Endpoint, nullptr,
       "https://metering-reporting.eu.example.com/v1"},
      {"usage v2", &EndpointLocator::V2UsageEndpoint, nullptr,
       "https://rated-usage.eu.example.com/v1"},
  };
  // IAM and IAM PAP both expect the one `IAMEndpoint` value. `Target` and `UaaEndpoint` in the
  // second file serve the two Cloud Foundry getters.
  auto config =
      Config(R"({"CloudName":"cirrane","APIEndpoint":"https://api.eu.example.com/v1",)"
             R"("ConsoleEndpoint":"https://console.test","IAMEndpoint":"https://iam.test"})",
             R"({"ConfigVersion":3,"Target":"https://api.cf.test","APIVersion":"2",)"
             R"("UaaEndpoint":"https://uaa.cf.test"})");
  // One locator serves all the cases, and the variables are set after it is built. The test
  // therefore also requires that a getter reads its variable when called and not at construction.
  const auto locator = NewEndpointLocator(*config);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(((*locator).*c.get)(), c.want);
    if (c.variable != nullptr) {
      support::ScopedEnv set{{c.variable, "http://127.0.0.1:9"}};
      // The variable's value comes back unchanged, http scheme and port included; the change to
      // https applies only to derived endpoints.
      EXPECT_EQ(((*locator).*c.get)(), "http://127.0.0.1:9");
    }
  }
  // The path is appended to the whole endpoint, including the endpoint's own path, hence `/v1`
  // followed by `/v2/x`.
  EXPECT_EQ(locator->GetTarnAPIUrl("/v2/x"), "https://tarn.eu.example.com/v1/v2/x");
}

TEST_F(Locator, WithoutCloudFoundryTheUAAEndpointIsEmpty) {
  auto config = Config(R"({"APIEndpoint":"https://api.a.b"})");
  // An API endpoint is configured, yet nothing is derived from it: the UAA address has no fallback
  // rule.
  EXPECT_EQ(NewEndpointLocator(*config)->UAAEndpoint(), "");
}

}  // namespace
}  // namespace plugin::api::endpoints
