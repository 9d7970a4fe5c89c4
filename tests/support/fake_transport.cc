/*
 * Answers requests from one queue: Expect and ExpectFailure append to it, RoundTrip takes its
 * front, and the destructor reports whatever remains. Answers and failures share the queue, so the
 * order of the calls that fill it is the order the requests must come in.
 */
#include "support/fake_transport.h"

#include <gtest/gtest.h>

#include <utility>

namespace support {

FakeTransport::~FakeTransport() {
  for (const Stub& stub : stubs_) {
    ADD_FAILURE() << "expected request never sent: " << stub.method << " " << stub.url;
  }
}

void FakeTransport::Expect(std::string method, std::string url, Reply reply) {
  platform::http::Response response{
      .status = reply.status, .header = std::move(reply.header), .body = std::move(reply.body)};
  stubs_.push_back({std::move(method), std::move(url), std::move(response)});
}

void FakeTransport::ExpectFailure(std::string method, std::string url, platform::Error error) {
  stubs_.push_back({std::move(method), std::move(url), std::move(error)});
}

platform::Result<platform::http::Response> FakeTransport::RoundTrip(
    const platform::http::Request& request) {
  requests_.push_back(request);
  if (stubs_.empty()) {
    ADD_FAILURE() << "unexpected request: " << request.method << " " << request.url;
    return platform::MakeError("unexpected request", platform::ErrorKind::kNetwork);
  }
  // The stub leaves the queue before it is compared, so a mismatched request uses up its
  // expectation: the next request meets the one after it, and the destructor does not report this
  // one again.
  Stub stub = std::move(stubs_.front());
  stubs_.pop_front();
  if (stub.method != request.method || stub.url != request.url) {
    ADD_FAILURE() << "request " << request.method << " " << request.url << ", expected "
                  << stub.method << " " << stub.url;
    return platform::MakeError("unexpected request", platform::ErrorKind::kNetwork);
  }
  return std::move(stub.outcome);
}

}  // namespace support
