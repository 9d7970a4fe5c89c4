// A scripted transport for in-process tests of API clients: each expected exchange, in order, is
// a method and a whole URL with the answer or the failure to give. Every request is recorded; a
// request that is not the next expected one, and an expectation left unused when the transport
// goes away, fail the test.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "platform/http/http.h"
#include "platform/result.h"

namespace support {

class FakeTransport : public platform::http::Transport {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    platform::http::Header header;
  };

  ~FakeTransport() override;

  void Expect(std::string method, std::string url, Reply reply);
  void ExpectFailure(std::string method, std::string url, platform::Error error);

  platform::Result<platform::http::Response> RoundTrip(
      const platform::http::Request& request) override;

  const std::vector<platform::http::Request>& Requests() const { return requests_; }

 private:
  struct Stub {
    std::string method;
    std::string url;
    platform::Result<platform::http::Response> outcome;
  };
  std::deque<Stub> stubs_;
  std::vector<platform::http::Request> requests_;
};

}  // namespace support
