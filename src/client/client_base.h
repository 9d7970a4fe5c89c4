// What every API client shares: the transport core its operations are sent through.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "client/api_client.h"
#include "platform/http/http.h"
#include "sdk/plugin/plugin_context.h"

namespace client {

class ClientBase {
 public:
  // `http_client`, when set, carries every request and is not owned. Every operation goes to
  // `base_url` ("host/v1"), with https:// in front unless it names a scheme.
  ClientBase(sdk::plugin::PluginContext& context, platform::http::Transport* http_client,
             std::string base_url)
      : client_(context, http_client, std::move(base_url)) {}

  // The pages of one list: until handed none, the answers to this client's calls count against
  // `budget` together (APIClient::Budget).
  void CountPagesAgainst(platform::http::BodyBudget* budget) { client_.Budget = budget; }

 protected:
  APIClient client_;
};

// The NewClient of every API client package.
template <class C>
std::unique_ptr<C> MakeClient(sdk::plugin::PluginContext& context,
                              platform::http::Transport* http_client, std::string base_url) {
  return std::make_unique<C>(context, http_client, std::move(base_url));
}

}  // namespace client
