// What every API client shares: the transport core its operations are sent through, and the list
// of the operations it may send.
#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "client/api_client.h"
#include "client/operation.h"
#include "platform/http/http.h"
#include "sdk/plugin/plugin_context.h"

namespace client {

namespace detail {

template <class A, class B>
constexpr bool SameDeclaration(const A* a, const B* b) {
  // By name, each a family's own: a sanitized build cannot compare the addresses of two
  // declarations at compile time.
  if constexpr (std::is_same_v<A, B>) {
    return a->name == b->name;
  } else {
    return false;
  }
}

}  // namespace detail

// Whether `operations`, a tuple of pointers to declarations, holds `op`.
template <class... O, class P, class S>
constexpr bool Lists(const std::tuple<const O*...>& operations, const Operation<P, S>* op) {
  return std::apply(
      [&](const auto*... listed) { return (detail::SameDeclaration(listed, op) || ...); },
      operations);
}

// `kOperations` is the client's list of its declarations (a tuple of pointers to them): the only
// operations its methods can send, and what the record tests walk to reach every record.
template <const auto& kOperations>
class ClientBase {
 public:
  // `http_client`, when set, carries every request and is not owned. Every operation goes to
  // `base_url` ("host/v1"), with https:// in front unless it names a scheme.
  ClientBase(sdk::plugin::PluginContext& context, platform::http::Transport* http_client,
             std::string base_url)
      : client_(context, http_client, std::move(base_url)) {}

  // The pages of one list: until handed none, the answers to this client's calls count against
  // `budget` together.
  void CountPagesAgainst(platform::http::BodyBudget* budget) { client_.budget_ = budget; }

 protected:
  // Sends the declaration `kOperation` with `params` (APIClient::Call). An operation missing
  // from kOperations does not compile, so that none escapes what walks the list.
  template <const auto& kOperation>
  auto Call(const typename std::remove_cvref_t<decltype(kOperation)>::Params& params) {
    static_assert(Lists(kOperations, &kOperation), "the operation is missing from kOperations");
    return client_.Call(kOperation, params);
  }

 private:
  APIClient client_;
};

// The NewClient of every API client package.
template <class C>
std::unique_ptr<C> MakeClient(sdk::plugin::PluginContext& context,
                              platform::http::Transport* http_client, std::string base_url) {
  return std::make_unique<C>(context, http_client, std::move(base_url));
}

}  // namespace client
