#include "support/fake_context.h"

#include <cstdlib>

#include "platform/os/environment.h"
#include "sdk/plugin/plugin_config.h"
#include "support/run.h"

namespace support {
namespace {

// Keeps the plug-in store in memory: nothing of a test run reaches a file.
class MemoryPersistor : public sdk::cirrane::configuration::Persistor {
 public:
  bool Exists() const override { return !bytes_.empty(); }
  platform::Result<void> Load(sdk::cirrane::configuration::DataInterface& data) override {
    if (bytes_.empty()) return Save(data);
    return data.Unmarshal(bytes_);
  }
  platform::Result<void> Save(sdk::cirrane::configuration::DataInterface& data) override {
    auto bytes = data.Marshal();
    if (!bytes) return bytes.error();
    bytes_ = std::move(*bytes);
    return {};
  }

 private:
  std::string bytes_;
};

// In-process runs that name no fake of their own reach a refusing loopback port, never the
// regional host that the fake context's region would give.
const bool kEndpointsStayLocal = [] {
  for (const char* name : kServiceEndpointVariables) {
    if (!platform::os::GetEnv(name)) (void)platform::os::SetEnv(name, kNowhere);
  }
  return true;
}();

}  // namespace

FakeContext::FakeContext() = default;
FakeContext::~FakeContext() = default;

std::unique_ptr<FakeContext> FakeContext::LoggedIn() {
  auto c = std::make_unique<FakeContext>();
  c->logged_in = true;
  c->cloud_type = "public";
  c->cli_name = "nimbrel";
  c->iam_token = "Bearer access-1";
  c->iam_refresh_token = "refresh-1";
  c->iam_endpoint = "https://iam.example.test";
  c->region = {.TarnID = "tarn-1", .Name = "us-south"};
  c->account = {.GUID = "account-guid", .Name = "Test Account", .Owner = "owner"};
  c->resource_group = {.GUID = "rg-guid", .Name = "Default"};
  c->user_email = "user@example.test";
  return c;
}

sdk::plugin::PluginConfig& FakeContext::PluginConfig() {
  if (!plugin_config_) {
    plugin_config_ =
        std::make_unique<sdk::plugin::PluginConfig>(std::make_unique<MemoryPersistor>());
  }
  return *plugin_config_;
}

platform::Result<std::string> FakeContext::RefreshIAMToken() {
  ++refresh_calls;
  if (refreshes.empty()) return platform::MakeError("IAM endpoint is not set");
  platform::Result<std::string> next = std::move(refreshes.front());
  refreshes.pop_front();
  if (next) iam_token = *next;
  return next;
}

}  // namespace support
