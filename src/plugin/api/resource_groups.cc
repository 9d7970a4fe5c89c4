/*
 * Maps operations on resource groups to REST calls under one collection path, and builds a look-up
 * by name on top of them. The repository holds only a reference to its client; each method passes
 * the client's error on unchanged or returns the decoded answer. The look-up goes from
 * GetSingleResourceGroupByName through FindByName to List, which walks all pages before anything
 * is filtered. The free function creates its whole chain of configuration, HTTP client, REST
 * client and repository for one call.
 */
#include "plugin/api/resource_groups.h"

#include <cstdlib>
#include <utility>

#include "platform/http/url.h"
#include "plugin/api/clients/clients.h"
#include "plugin/api/http/http.h"
#include "plugin/i18n/i18n.h"
#include "sdk/cirrane/configuration/core_config/repository.h"
#include "sdk/cirrane/terminal/ui.h"

namespace plugin::api {
namespace {

namespace rest = sdk::common::rest;

constexpr char kCollection[] = "/v1/resource_groups";

// The path of one group; the ID is one escaped segment, so that it names nothing else.
std::string GroupPath(const std::string& id) {
  // The ID "a/b" gives "/v1/resource_groups/a%2Fb"; unescaped, its slash would address a different
  // resource.
  return std::string(kCollection) + "/" + platform::http::PathEscape(id);
}

}  // namespace

rest::Request& ResourceGroupQuery::MakeRequest(rest::Request& request) const {
  if (!AccountID.empty()) request.Query("account_id", AccountID);
  // False means "not asked" and sends nothing, so a query cannot ask for the non-default groups
  // alone.
  if (Default) request.Query("default", "true");
  if (!ResourceID.empty()) request.Query("resource_id", ResourceID);
  if (!ResourceOrigin.empty()) request.Query("resource_origin", ResourceOrigin);
  return request;
}

platform::Result<std::vector<ResourceGroup>> resourceGroupRepository::List(
    const ResourceGroupQuery* query) const {
  rest::Request request = rest::GetRequest(kCollection);
  if (query != nullptr) query->MakeRequest(request);
  // Built only for its URL: the path and the encoded query, which the client joins to the
  // resource manager's endpoint.
  platform::Result<platform::http::Request> built = request.Build();
  if (!built) return built.error();
  std::vector<ResourceGroup> groups;
  const auto handler = clients::NewRCPaginatedResources<ResourceGroup>();
  auto walked = client_.GetPaginated<ResourceGroup>(built->url, handler,
                                                    [&groups](const ResourceGroup& group) {
                                                      groups.push_back(group);
                                                      return true;
                                                    });
  // A failure on a later page discards the groups gathered so far; callers never get a partial
  // list that looks complete.
  if (!walked) return walked.error();
  return groups;
}

platform::Result<std::vector<ResourceGroup>> resourceGroupRepository::FindByName(
    const ResourceGroupQuery* query, const std::string& name) const {
  // The name is not sent to the service: the full listing is fetched and filtered here, so a
  // failure on any page fails the search even if a match was already seen.
  platform::Result<std::vector<ResourceGroup>> groups = List(query);
  if (!groups) return groups.error();
  std::erase_if(*groups, [&name](const ResourceGroup& group) { return group.Name != name; });
  return groups;
}

platform::Result<ResourceGroup> resourceGroupRepository::Create(const ResourceGroup& group) const {
  ResourceGroup created;
  if (auto sent = client_.Post(kCollection, group, created); !sent) return sent.error();
  // This is the group as the service answered it, not the argument, so it can carry fields that
  // the service filled in.
  return created;
}

platform::Result<ResourceGroup> resourceGroupRepository::Get(const std::string& id) const {
  ResourceGroup group;
  if (auto sent = client_.Get(GroupPath(id), group); !sent) return sent.error();
  return group;
}

platform::Result<ResourceGroup> resourceGroupRepository::Update(
    const std::string& id, const ResourceGroupUpdateRequest& request) const {
  ResourceGroup updated;
  if (auto sent = client_.Patch(GroupPath(id), request, updated); !sent) return sent.error();
  return updated;
}

platform::Result<void> resourceGroupRepository::Delete(const std::string& id) const {
  if (auto sent = client_.Delete(GroupPath(id)); !sent) return sent.error();
  return {};
}

resourceGroupRepository NewResourceGroupRepository(clients::APIClient& client) {
  return resourceGroupRepository(client);
}

platform::Result<ResourceGroup> GetSingleResourceGroupByName(const std::string& name,
                                                             const std::string& account_id) {
  // The order of these locals matters: the repository refers to `client`, so `client` must be
  // declared first and thus destroyed last. The callback does not return, as ExitWithErr ends the
  // process when given an error.
  auto config =
      sdk::cirrane::configuration::core_config::NewCoreConfig([](const platform::Error& cause) {
        ExitWithErr(platform::MakeError("Configuration error: " + cause.message));
      });
  rest::Client rest_client{.HTTPClient = http::NewHTTPClient(*config),
                           .DefaultHeader = http::DefaultHeader(*config)};
  clients::APIClient client = clients::NewResourceManagerClient(*config, std::move(rest_client));
  const resourceGroupRepository repository = NewResourceGroupRepository(client);
  // Only the account is set. With an empty `account_id` MakeRequest adds no parameter at all, and
  // the search is not narrowed to an account.
  const ResourceGroupQuery query{.AccountID = account_id};
  platform::Result<std::vector<ResourceGroup>> groups = repository.FindByName(&query, name);
  if (!groups) return groups.error();
  if (groups->empty()) return platform::MakeError(i18n::T("No resource group found"));
  // Two groups of the same name are refused rather than the first being picked, since the caller
  // could not tell which one it got.
  if (groups->size() > 1) return platform::MakeError(i18n::T("Multiple resource groups found"));
  // The tests above leave exactly one element, so front() is valid; the list is local, so its
  // element can be moved out.
  return std::move(groups->front());
}

// Ending through std::_Exit runs no destructors and no atexit handlers, so callers must not count
// on any clean-up after this call. A kExit error with exit_code 3 ends the process with 3, and an
// error of another kind with 1.
void ExitWithErr(const std::optional<platform::Error>& error) {
  if (!error) return;
  const std::unique_ptr<sdk::cirrane::terminal::UI> ui = sdk::cirrane::terminal::NewStdUI();
  // The message is passed as an argument and not as the format, so a "%" inside it is not taken
  // for a directive.
  if (!error->message.empty()) ui->Failed("%v", error->message);
  // The stop is the behaviour here, from inside the configuration's error callback: every
  // message has been written, and nothing of the command may go on.
  std::_Exit(error->kind == platform::ErrorKind::kExit ? error->exit_code : 1);
}

}  // namespace plugin::api
