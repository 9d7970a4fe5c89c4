// The IAM client secret of the test binaries: a value of their own, so that the token requests
// can be tested whatever the program was built with.
#include "support/iam_client_secret.h"

#include <string>

#include "sdk/cirrane/authentication/authentication.h"
#include "support/fake_server.h"
#include "support/run.h"

namespace sdk::cirrane::authentication {

std::string_view IAMClientSecret() { return support::kTestIAMClientSecret; }

}  // namespace sdk::cirrane::authentication

namespace support {

bool BinaryHasIAMClientSecret() {
  static const bool has = [] {
    FakeServer api;
    api.On("GET", "/v1/keys").Reply(401);
    TempHome home;
    home.env["NIMBREL_CONFIG_HOME"] = (home.path() / "cfg").string();
    home.env["NIMBREL_VX_NG_API_ENDPOINT"] = api.URL();
    WriteFile(home.path() / "cfg" / "config.json",
              R"({"IAMToken":"Bearer t","IAMRefreshToken":"r","CloudType":"public",)"
              R"("Region":"r","Account":{"GUID":"a","Name":"A","Owner":""}})");
    const RunResult run = home.Run({"keys"});
    return (run.out + run.err).find("This build has no IAM client secret") == std::string::npos;
  }();
  return has;
}

}  // namespace support
