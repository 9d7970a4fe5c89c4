// The refresh of the stored login, one path for every client that meets an answer 401.
#pragma once

#include <string>

#include "platform/result.h"
#include "sdk/cirrane/configuration/core_config/cq_config.h"
#include "sdk/common/rest/client.h"

namespace sdk::cirrane::authentication {

// The REST client of every token refresh: untraced, so that no token can reach a trace;
// certificates always checked, whatever the host file says, since the request carries the
// refresh token and the client credential; no default header. It keeps the API clients' limits
// (30 s to connect, the configured overall limit, 60 s where none is configured), so that a
// stalled token service cannot hang the command.
common::rest::Client TokenClient(int configured_timeout);

// Trades the host file's IAM refresh token for a new pair at `token_endpoint` (through
// TokenClient), stores the pair and gives the new "Authorization" value: the token type, a blank
// and the access token.
//
// Parallel runs share one login, and the token service takes each refresh token once: so runs of
// this program refresh one at a time, and each reads the file again first. A run that finds
// another refresh token there than the one it held has been overtaken by another run's refresh
// and gives the stored access token instead of spending a token that is spent already. So does a
// run whose refresh token the service refuses, when the file holds another one by then (another
// program refreshed meanwhile). The caller sends once more with what it gets, either way.
platform::Result<std::string> RefreshIAMLogin(configuration::core_config::cqConfig& host,
                                              const std::string& token_endpoint);

}  // namespace sdk::cirrane::authentication
