// A stateful fake of the VPC API on the loopback server of fake_server.h, for the e2e tests, the
// demo and the benchmark. It plays a small sample account (or, for the benchmark, generated
// collections of any size) with the API's own habits: pages under "limit" and "start" with next
// links, records by ID, error documents, 401 without an Authorization header, 400 without
// "version=2019-01-01", and plain create, update, delete and action semantics. Records are the
// models' own, written through their field tables.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/fake_server.h"

namespace support {

struct FakeApiOptions {
  bool tls = false;  // HTTPS with a certificate of the test authority (TestAuthorityFile)
  // The Authorization value every request must carry; empty accepts any value that is present.
  std::string token;
  // Records in a page when the request names no "limit".
  int page_size = 50;
  // When set, the image, instance and VPC collections hold this many generated records each,
  // in place of the sample account's.
  std::optional<int> generated;
  // As in ServerOptions: none for the scripts' server, which runs as long as they need it.
  std::optional<int> most_answers = kMostAnswersPerRoute;
};

class FakeApi {
 public:
  explicit FakeApi(FakeApiOptions options = {});
  ~FakeApi();
  FakeApi(const FakeApi&) = delete;
  FakeApi& operator=(const FakeApi&) = delete;

  // "http://127.0.0.1:P" or "https://...": what NIMBREL_VX_NG_API_ENDPOINT takes.
  std::string URL() const { return server_.URL(); }
  int port() const { return server_.port(); }
  std::vector<RecordedRequest> Requests() const { return server_.Requests(); }
  const FakeServer& server() const { return server_; }

  class State;

 private:
  FakeServer server_;
  std::unique_ptr<State> state_;
};

// What the sample account holds, for tests and scripts that name its records.
namespace sample {
inline constexpr char kAccountName[] = "ACME";
inline constexpr char kUserEmail[] = "user@example.com";
inline constexpr char kRegion[] = "region-a";
inline constexpr char kResourceGroupID[] = "4f8a2c1e9b7d4a6f8e2c1b3a5d7f9e0c";
inline constexpr char kResourceGroupName[] = "Default";
inline constexpr char kImageID[] = "7f2a1c3e-5b6d-4e8f-9a0b-1c2d3e4f5a6b";
inline constexpr char kInstanceID[] = "0717a1b2-c3d4-4e5f-8a6b-7c8d9e0f1a2b";
inline constexpr char kKeyID[] = "636f6d6d-6f6e-4b65-9a00-000000000001";
inline constexpr char kVpcID[] = "a0b1c2d3-e4f5-4a6b-8c7d-8e9f0a1b2c3d";
inline constexpr char kSubnetID[] = "5e7c9a1b-3d5f-4b7a-9c1e-2f4a6b8c0d1e";
inline constexpr int kImages = 3;
inline constexpr int kInstances = 3;
}  // namespace sample

}  // namespace support
