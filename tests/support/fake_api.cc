/*
 * Answers the requests of the fake API from collections held in memory. The server hands a request
 * to State::Handle, which checks the Authorization header and the version, then takes the lock and
 * lets Route find the collection or record that the path names. Collections are kept under their
 * path without "/v1". The refusals made here are error documents, each with a trace of its own.
 */
#include "support/fake_api.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "platform/text/number.h"
#include "support/fake_api_records.h"

namespace support {
namespace fakeapi {

constexpr std::string_view kVersion = "2019-01-01";

namespace {

constexpr std::string_view kMoreInfo = "https://cloud.example.com/docs/vpc/api-errors";

// A fresh UUID-shaped text per answer, as the API traces every failed call.
std::string NextTrace() {
  // Atomic because the 400 and 401 answers are made before Handle takes the lock, so several
  // threads may count at once.
  static std::atomic<unsigned long long> count{0};
  char text[40];
  std::snprintf(text, sizeof text, "7e1d0c00-0000-4000-8000-%012llx", ++count);
  return text;
}

}  // namespace

std::string First(const platform::http::Values& query, std::string_view name) {
  // A parameter that is absent and one that is empty both give "", so callers cannot tell them
  // apart.
  const auto at = query.find(name);
  return at == query.end() || at->second.empty() ? "" : at->second.front();
}

Answer JSONAnswer(int status, std::string body) {
  return Answer{.status = status,
                .header = {{"Content-Type", "application/json; charset=utf-8"}},
                .body = std::move(body)};
}

Answer ErrorAnswer(int status, std::string_view code, std::string_view message) {
  models::Tolvaerror document;
  document.Errors.emplace().push_back(
      models::TolvaerrorErrorsItems0{.Code = std::string(code),
                                     .Message = std::string(message),
                                     .MoreInfo = std::string(kMoreInfo)});
  document.Trace = NextTrace();
  return JSONAnswer(status, platform::json::Encode(document));
}

Answer NotFound(std::string_view what, std::string_view key) {
  return ErrorAnswer(404, "not_found",
                     "The " + std::string(what) + " \"" + std::string(key) + "\" was not found.");
}

}  // namespace fakeapi

FakeApi::State::State(FakeApiOptions options, std::string base)
    : options_(std::move(options)),
      base_(std::move(base)),
      now_(std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
               .count()) {
  // Runs once now_ is set, since Ago counts back from it. The generated records come second
  // because they replace some of the sample's collections.
  fakeapi::AddSampleAccount(*this);
  if (options_.generated) fakeapi::AddGeneratedRecords(*this, *options_.generated);
}

models::DateTime FakeApi::State::Ago(std::int64_t seconds) const {
  return models::DateTime{.seconds = now_ - seconds};
}

void FakeApi::State::Drop(const std::string& path) {
  std::erase_if(collections_, [&](const auto& entry) {
    // The added "/" keeps the match to whole segments: dropping "/instances/1" takes
    // "/instances/1/actions" but leaves "/instances/10".
    return entry.first == path || entry.first.starts_with(path + "/");
  });
}

fakeapi::Collection* FakeApi::State::At(const std::string& path) {
  const auto at = collections_.find(path);
  return at == collections_.end() ? nullptr : at->second.get();
}

Answer FakeApi::State::Handle(const RecordedRequest& request) {
  using fakeapi::ErrorAnswer;
  const std::string_view authorization = request.Header("Authorization");
  if (authorization.empty()) {
    return ErrorAnswer(401, "not_authorized", "The request carries no Authorization header.");
  }
  if (!options_.token.empty() && authorization != options_.token) {
    return ErrorAnswer(401, "not_authorized", "The Authorization token is not valid.");
  }
  const platform::http::Values query = platform::http::ParseQuery(request.query());
  if (fakeapi::First(query, "version") != fakeapi::kVersion) {
    return ErrorAnswer(
        400, "bad_request",
        "The query parameter version must be " + std::string(fakeapi::kVersion) + ".");
  }
  // Held for the whole of Route, so that one request at a time reads or changes the collections.
  std::lock_guard lock(mutex_);
  return Route(request);
}

Answer FakeApi::State::Route(const RecordedRequest& request) {
  using fakeapi::ErrorAnswer;
  const std::string path = request.path();
  const std::string& method = request.method;
  const auto refused = [&] {
    return ErrorAnswer(405, "not_allowed", method + " is not allowed on " + path + ".");
  };
  if (!path.starts_with("/v1/")) return ErrorAnswer(404, "not_found", "No API at " + path + ".");
  // Cuts "/v1" but keeps the slash: "/v1/images" becomes "/images". The rest thus starts with "/",
  // and the search for the last slash below is sure to find one.
  const std::string rest = path.substr(3);
  if (fakeapi::Collection* list = At(rest)) {
    if (method == "POST") return list->Create(request.body);
    if (method != "GET") return refused();
    const platform::http::Values query = platform::http::ParseQuery(request.query());
    fakeapi::PageRequest page{.start = fakeapi::First(query, "start")};
    if (const std::string limit = fakeapi::First(query, "limit"); !limit.empty()) {
      const auto value = platform::text::ParseNumber<std::int64_t>(limit);
      // Refuses "0", negative numbers and text that is no number; a missing or empty limit leaves
      // the page's default.
      if (!value || *value < 1) {
        return ErrorAnswer(400, "bad_request", "The limit \"" + limit + "\" is not a count.");
      }
      page.limit = *value;
    }
    return list->List(page, Href(rest));
  }
  const std::size_t slash = rest.rfind('/');
  // No collection has the full path, so its last segment is taken as a key: "/instances/abc" is
  // record "abc" of "/instances".
  fakeapi::Collection* parent = At(rest.substr(0, slash));
  // A path segment takes "+" as itself, unlike a query.
  std::string segment = rest.substr(slash + 1);
  for (std::size_t at = 0; (at = segment.find('+', at)) != std::string::npos; at += 3) {
    // Unescaping as for a query would make "+" a space. "a+b" becomes "a%2Bb" here and comes out
    // as "a+b"; the loop then steps over the three characters put in.
    segment.replace(at, 1, "%2B");
  }
  const std::optional<std::string> key = platform::http::QueryUnescape(segment);
  // A path with a slash at its end, such as "/v1/images/", has an empty key and ends here too.
  if (parent == nullptr || !key || key->empty()) {
    return ErrorAnswer(404, "not_found", "Nothing is found at " + path + ".");
  }
  if (method == "GET") return parent->Get(*key);
  if (method == "PATCH") return parent->Update(*key, request.body);
  if (method == "PUT") return parent->Put(*key);
  if (method == "DELETE") return parent->Delete(*key);
  return refused();
}

// The server is the first member, so its options are read before the state takes them over by
// move, and its URL exists when the state asks for it.
FakeApi::FakeApi(FakeApiOptions options)
    : server_(ServerOptions{.mode = options.tls ? Mode::kTLS : Mode::kPlain,
                            .fail_on_unexpected = false,
                            .most_answers = options.most_answers}),
      state_(std::make_unique<State>(std::move(options), server_.URL())) {
  server_.Fallback([state = state_.get()](const RecordedRequest& r) { return state->Handle(r); });
}

// The server's threads use the state: they end first.
FakeApi::~FakeApi() { server_.Stop(); }

}  // namespace support
