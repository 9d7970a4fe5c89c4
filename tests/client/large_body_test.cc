// A list page far larger than any real one (about 20 MB) is decoded without trouble. Disabled by
// default: it is a measure, run by hand under a memory meter, e.g.
//   /usr/bin/time -v build/tests/client_tests --gtest_also_run_disabled_tests
//   --gtest_filter='LargeBody.*'
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/compute/client.h"
#include "support/fake_context.h"
#include "support/fake_transport.h"

namespace {

TEST(LargeBody, DISABLED_ATwentyMegabyteInstancePageDecodes) {
  const std::string instance =
      R"({"bandwidth":1000,"created_at":"2019-01-01T10:20:30.000Z","crn":"crn:v1:x:instance:0717",)"
      R"("href":"https://127.0.0.1/v1/instances/0717-0a2b","id":"0717-0a2b-4c5d-6e7f","memory":8,)"
      R"("name":"instance-name","profile":{"crn":"crn:p","href":"https://127.0.0.1/p","name":"bx2"},)"
      R"("status":"running","vcpu":{"architecture":"amd64","count":2},"zone":{"name":"us-south-1"}})";
  std::string body = R"({"instances":[)";
  std::size_t count = 0;
  while (body.size() < 20u * 1024 * 1024) {
    if (count++ > 0) body += ',';
    body += instance;
  }
  body += R"(],"limit":100})";

  auto context = support::FakeContext::LoggedIn();
  support::FakeTransport transport;
  auto compute = client::compute::NewClient(*context, &transport, "127.0.0.1:8443/v1");
  transport.Expect("GET", "https://127.0.0.1:8443/v1/instances?version=2019-01-01",
                   {.body = std::move(body)});
  const auto page = compute->GetInstances({});
  ASSERT_TRUE(page) << page.error().message;
  ASSERT_TRUE(page->Payload.Instances);
  EXPECT_EQ(page->Payload.Instances->size(), count);
}

}  // namespace
