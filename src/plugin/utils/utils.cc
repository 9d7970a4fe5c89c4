/*
 * Holds what the command handlers share: cell texts, failure reports, the confirmation prompt, and
 * the choice of endpoint and resource group. Failures that are reported here end in FailWithError,
 * which prints the message and returns an error with an empty text, so that the caller has only to
 * pass it on. LocateZUEndpoint and GetResourceGroupID print nothing and return a plain error,
 * which their caller has to report.
 */
#include "plugin/utils/utils.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/http/url.h"
#include "platform/text/printf.h"
#include "platform/text/relative_time.h"
#include "platform/text/split.h"
#include "plugin/api/resource_groups.h"
#include "plugin/i18n/i18n.h"
#include "plugin/metadata/zu/commands.h"
#include "sdk/cirrane/env.h"
#include "sdk/cirrane/terminal/color.h"
#include "sdk/plugin/plugin_context.h"

namespace plugin::utils {

using i18n::T;
using sdk::cirrane::terminal::FailureColor;

std::string Itoa(std::int64_t value) { return std::to_string(value); }

std::string I32toa(std::int32_t value) { return std::to_string(value); }

// Empty text becomes "-", so that a missing value still shows in its cell.
std::string Atoa(std::string_view text) { return text.empty() ? "-" : std::string(text); }

std::string Booltoa(bool value) { return value ? "yes" : "no"; }

// A text that does not parse as a date is logged and shown unchanged rather than failing the whole
// table.
std::string HumanizeDate(std::string_view text) {
  platform::Result<platform::text::Instant> then = platform::text::ParseUTCDateTime(text);
  if (!then) {
    Logf("returning as usual %s", then.error());
    return std::string(text);
  }
  return platform::text::RelativeTime(*then, platform::text::Now());
}

// With the name "web" and the ID "0123456789ab" the short form is "web(01234567-.)" and the long
// one "web(0123456789ab)".
std::string HumanizeIDHelper(std::string_view id, std::string_view name, bool short_form) {
  // The precision counts characters, so a cut never splits one.
  return short_form ? platform::text::Sprintf("%s(%.8s-.)", name, id)
                    : platform::text::Sprintf("%s(%s)", name, id);
}

std::vector<std::string> CommaSeparated(std::string_view text) {
  std::vector<std::string> pieces;
  // Empty text means no pieces at all, not one empty piece.
  if (text.empty()) return pieces;
  for (std::string_view piece : platform::text::Split(text, ',')) pieces.emplace_back(piece);
  return pieces;
}

// The page token in a URL: "/v1/keys?limit=5&start=abc" gives "abc". Without a query, or without a
// start value in it, the result is empty; of repeated values the first counts.
std::string detail::StartOf(std::string_view url) {
  const platform::http::URLParts parts = platform::http::SplitURL(url);
  if (!parts.query) return "";
  const platform::http::Values query = platform::http::ParseQuery(*parts.query);
  const auto start = query.find("start");
  return start == query.end() || start->second.empty() ? "" : start->second.front();
}

platform::Error FailWithError(std::string_view message, UI& ui) {
  sdk::cirrane::trace::TraceLogger().Println(T("Failing with error: "), message);
  ui.Say(FailureColor(T("FAILED")));
  ui.Say(std::string(message) + "\n");
  // The text is empty because the message has been shown already; only the exit code 1 is left to
  // carry.
  return platform::ExitError("", 1);
}

// Picks the message by the kind of error, then reports it through FailWithError. Any other error's
// text is printed as it comes, so escaping has to happen before the call, as Steps::Fail does.
platform::Error FailGotError(const platform::Error& error, UI& ui) {
  // The kind tells a timeout wherever it was met; the text is what a deadline error reads.
  if (error.kind == platform::ErrorKind::kTimeout || error.message == "context deadline exceeded") {
    return FailWithError(T("Timed out trying to connect to Nimbrel Velmora."), ui);
  }
  if (error.kind == platform::ErrorKind::kPathValue) {
    // For this kind the body holds the refused value, which is quoted so that even an empty one
    // can be seen.
    return FailWithError(T("{{.Value}} cannot be used as a name or ID: an empty value, \".\" and "
                           "\"..\" would address another resource. Nothing was sent.",
                           {{"Value", platform::text::Quote(error.body)}}),
                         ui);
  }
  return FailWithError(error.message, ui);
}

platform::Result<void> PromptDelete(const platform::cli::Context& c, std::string_view prompt,
                                    UI& ui) {
  // By value, not by presence: "--force=false" asks.
  if (c.Bool(metadata::zu::kForceFlag)) return {};
  // The question is data: an ID holding "%" must not be read as a directive.
  platform::Result<bool> yes = ui.Confirm("%s", prompt);
  if (!yes) return FailGotError(yes.error(), ui);
  // A no is an error with exit code 2, which tells it apart from a failed prompt's 1.
  if (!*yes) {
    ui.Say(FailureColor(T("Aborted.")));
    return platform::ExitError("", 2);
  }
  return {};
}

platform::Result<std::string> LocateZUEndpoint(const sdk::plugin::PluginContext& context) {
  static const sdk::cirrane::Env kEndpoint{kEndpointVariable};
  std::string endpoint = kEndpoint.Get();
  // The environment variable wins and is returned as it stands, without the check made on region
  // names.
  if (!endpoint.empty()) return endpoint;
  const std::string region = context.CurrentRegion().Name;
  // The region becomes the start of a host name, so a character such as "/", "." or "@" could make
  // the address point to another host. "us-south" passes, "us.south" is refused.
  if (!std::all_of(region.begin(), region.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-';
      })) {
    return platform::MakeError(
        T("The targeted region \"{{.Region}}\" is not a region name: a region name holds only "
          "letters, digits and hyphens.",
          {{"Region", platform::text::EscapeControls(region)}}));
  }
  return region + std::string(kRegionalHostSuffix);
}

// A refused region gives an empty string here; a caller that needs the reason must use
// LocateZUEndpoint.
std::string GetZUEndpoint(const sdk::plugin::PluginContext& context) {
  platform::Result<std::string> endpoint = LocateZUEndpoint(context);
  return endpoint ? std::move(*endpoint) : std::string();
}

// The choice goes from the flags to the targeted group: an explicit ID, then an explicit name,
// then the host's setting. Both flags together are refused rather than ranked.
platform::Result<ResourceGroupChoice> GetResourceGroupID(
    const platform::cli::Context& c, UI&, const sdk::plugin::PluginContext& context) {
  const bool by_id = c.IsSet(metadata::zu::kResourceGroupIDFlag);
  const bool by_name = c.IsSet(metadata::zu::kResourceGroupNameFlag);
  if (by_id && by_name) {
    return platform::MakeError(
        T("Only need to specify either '--resource-group-name' or '--resource-group-id'"));
  }
  if (by_id) {
    const std::string id = c.String(metadata::zu::kResourceGroupIDFlag);
    // No lookup is made for an ID, so it also serves as the name to show.
    return ResourceGroupChoice{id, id};
  }
  if (by_name) {
    const std::string name = c.String(metadata::zu::kResourceGroupNameFlag);
    // A name has to be resolved to an ID within the current account, and a failed lookup is passed
    // on unreported.
    platform::Result<api::ResourceGroup> group =
        api::GetSingleResourceGroupByName(name, context.CurrentAccount().GUID);
    if (!group) return group.error();
    return ResourceGroupChoice{group->ID, name};
  }
  const sdk::cirrane::models::ResourceGroup targeted = context.CurrentResourceGroup();
  // Its name comes from the host's file, not from the user: shown as data, a line feed included.
  return ResourceGroupChoice{targeted.GUID, platform::text::EscapeControls(targeted.Name)};
}

}  // namespace plugin::utils
