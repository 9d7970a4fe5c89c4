// What the dispatch and every command handler share: the failure report, the confirmation, JSON
// output, the text forms of table cells, page tokens, the API's host and the resource group.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/record.h"
#include "platform/cli/command.h"
#include "platform/json/record.h"
#include "platform/json/value.h"
#include "platform/result.h"
#include "sdk/cirrane/terminal/ui.h"
#include "sdk/cirrane/trace/trace.h"

namespace sdk::plugin {
class PluginContext;
}  // namespace sdk::plugin

namespace plugin::utils {

using sdk::cirrane::terminal::UI;

// Joined to a region's name, the host of that region's API: "us-south" gives
// "us-south-velmora.nimbrel.cloud".
inline constexpr std::string_view kRegionalHostSuffix = "-velmora.nimbrel.cloud";
// Replaces the whole host when set and not empty.
inline constexpr char kEndpointVariable[] = "NIMBREL_VX_NG_API_ENDPOINT";

// ---- Text forms of table cells ----

std::string Itoa(std::int64_t value);
std::string I32toa(std::int32_t value);
// "-" for the empty text.
std::string Atoa(std::string_view text);
// "yes" or "no"; not translated.
std::string Booltoa(bool value);

// A UTC date-time text ("2019-01-01T10:20:30.5Z") in words relative to now ("3 hours ago"); any
// other text comes back unchanged, and the trace says why.
std::string HumanizeDate(std::string_view text);

// "name(id)", or in the short form of list tables "name(" and the id's first eight characters
// followed by "-.)".
std::string HumanizeIDHelper(std::string_view id, std::string_view name, bool short_form);

// Any reference record: one with an ID and a Name.
template <class R>
concept Reference = requires(const R& r) {
  { r.ID } -> std::convertible_to<std::string_view>;
  { r.Name } -> std::convertible_to<std::string_view>;
};

// "-" without a reference, else HumanizeIDHelper of its ID and Name.
template <Reference R>
std::string HumanizeTolvaID(const R* reference, bool short_form) {
  if (reference == nullptr) return "-";
  return HumanizeIDHelper(reference->ID, reference->Name, short_form);
}
template <Reference R>
std::string HumanizeTolvaID(const std::optional<R>& reference, bool short_form) {
  return HumanizeTolvaID(reference ? &*reference : nullptr, short_form);
}

// The pieces between the commas, untrimmed, empty ones kept; none for the empty text.
std::vector<std::string> CommaSeparated(std::string_view text);

// ---- Pages ----

namespace detail {
inline const std::string* HrefText(const std::string& href) { return &href; }
inline const std::string* HrefText(const std::optional<std::string>& href) {
  return href ? &*href : nullptr;
}
inline const std::string* HrefText(const platform::json::Value& href) {
  return href.get_if<std::string>();
}
// The first "start" value of the URL's query, form-decoded; "" when there is none.
std::string StartOf(std::string_view url);
}  // namespace detail

// Any next-link record: one with a field Href of text, optional text or any JSON value.
template <class L>
concept NextLink = requires(const L& link) {
  detail::HrefText(link.Href);
};

// The token of the next page: the first "start" value of the link's Href; "" without a link,
// without a text in Href or without a "start".
template <NextLink L>
std::string GetNext(const L* link) {
  if (link == nullptr) return "";
  const std::string* href = detail::HrefText(link->Href);
  return href ? detail::StartOf(*href) : "";
}
template <NextLink L>
std::string GetNext(const std::optional<L>& link) {
  return GetNext(link ? &*link : nullptr);
}

// ---- Reporting and confirmation ----

// Traces the message, says "FAILED" in the failure colour and the message followed by an empty
// line, both on standard output, and gives the exit error with code 1 and no message.
platform::Error FailWithError(std::string_view message, UI& ui);
// FailWithError of the error's text; a timeout says "Timed out trying to connect to Nimbrel
// Velmora." instead, and a value refused for a request's path is named in the user's words.
platform::Error FailGotError(const platform::Error& error, UI& ui);

// No error when the force flag ("force, f") is on. Otherwise asks `prompt`: yes gives no error;
// no says "Aborted." in the failure colour and gives the exit error with code 2; a failed
// question goes through FailGotError.
platform::Result<void> PromptDelete(const platform::cli::Context& c, std::string_view prompt,
                                    UI& ui);

// The value as JSON indented by four blanks, in one write and with no line break after it.
// Encoding cannot fail (the writer escapes what JSON cannot hold as it stands), so the result is
// always a success; a handler ends with `return WriteJSON(records, UI);`.
template <platform::json::HasCodec T>
platform::Result<void> WriteJSON(const T& value, UI& ui) {
  (void)ui.Writer().Write(platform::json::Encode(value, models::kIndent));
  return {};
}

// A line in the trace.
template <class... A>
void Logf(std::string_view format, const A&... values) {
  sdk::cirrane::trace::TraceLogger().Printf(std::string(format) + "\n", values...);
}

// ---- Endpoints and resource groups ----

// The host of the VPC API, without scheme or path: NIMBREL_VX_NG_API_ENDPOINT when set and not
// empty, else the targeted region's name followed by kRegionalHostSuffix. There the name is a
// label of the host's name, so one holding anything but letters, digits and hyphens is refused:
// it could name another host, a port or a path.
platform::Result<std::string> LocateZUEndpoint(const sdk::plugin::PluginContext& context);
// LocateZUEndpoint's host; "" for a refused region, which the checks before every command report.
std::string GetZUEndpoint(const sdk::plugin::PluginContext& context);

struct ResourceGroupChoice {
  std::string ID;
  std::string Name;  // what the progress lines show; a targeted group's with controls written out
};

// The resource group a command works in: "--resource-group-id" as given, the group that
// "--resource-group-name" names in the current account, or the targeted group (both texts empty
// when none is). Both flags given is an error. A flag counts as given when it stands on the
// command line, even with an empty value. Errors are returned, not printed.
platform::Result<ResourceGroupChoice> GetResourceGroupID(const platform::cli::Context& c, UI& ui,
                                                         const sdk::plugin::PluginContext& context);

}  // namespace plugin::utils
