// The IAM client secret of the test binaries: a value of their own, so that the token requests
// can be tested whatever the program was built with.
#include "support/iam_client_secret.h"

#include "sdk/cirrane/authentication/authentication.h"

namespace sdk::cirrane::authentication {

std::string_view IAMClientSecret() { return support::kTestIAMClientSecret; }

}  // namespace sdk::cirrane::authentication
