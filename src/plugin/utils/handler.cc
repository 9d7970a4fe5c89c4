#include "plugin/utils/handler.h"

#include "platform/os/file.h"
#include "platform/text/printf.h"
#include "platform/unicode/utf8.h"
#include "sdk/cirrane/terminal/color.h"

namespace plugin::utils {
namespace {

using sdk::cirrane::terminal::EntityNameColor;

bool IsUTF8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const platform::unicode::Decoded decoded = platform::unicode::DecodeAt(text, at);
    if (!decoded.valid()) return false;
    at += decoded.length;
  }
  return true;
}

// An error whose text may hold what a server sent, as the terminal can show it, so that an answer
// cannot drive the terminal. Its line feeds stay: they part its messages.
platform::Error Shown(platform::Error error) {
  error.message = platform::text::EscapeControls(error.message, "\n");
  return error;
}

}  // namespace

std::string APIBaseURL(const sdk::plugin::PluginContext& context) {
  return GetZUEndpoint(context) + "/v1";
}

std::optional<platform::Error> Steps::ExactArgs(const platform::cli::Context& c, std::size_t count,
                                                std::string_view message) const {
  if (c.NArg() == count) return std::nullopt;
  return FailWithError(message, UI);
}

std::optional<platform::Error> Steps::AtLeastArgs(const platform::cli::Context& c,
                                                  std::size_t count,
                                                  std::string_view message) const {
  if (c.NArg() >= count) return std::nullopt;
  return FailWithError(message, UI);
}

platform::Result<std::string> Steps::FileArgument(std::string_view value) const {
  if (!value.starts_with('@')) return std::string(value);
  platform::Result<std::string> content = platform::os::ReadAll(std::string(value.substr(1)));
  // The content goes into a JSON text: bytes that are no UTF-8 would be altered on the way, so
  // they are refused rather than sent changed.
  std::string reason;
  if (!content) {
    reason = content.error().message;
  } else if (!IsUTF8(*content)) {
    reason = i18n::T("the content is not UTF-8 text");
  } else {
    return content;
  }
  return FailWithError(
      platform::text::Sprintf("%s %s: %s", i18n::T("failed reading file"), value, reason), UI);
}

platform::Result<ResourceGroupChoice> Steps::ResourceGroup(const platform::cli::Context& c) const {
  platform::Result<ResourceGroupChoice> group = GetResourceGroupID(c, UI, Context);
  if (!group) return FailWithError(Shown(group.error()).message, UI);
  return group;
}

Fields Steps::Who(const Fields& named, const Fields& plain) const {
  // The account's name and the token's e-mail claim come from the host's file and the token
  // service; only what the user typed is shown as it stands. A line feed of theirs is written
  // out too: it would start a line that reads as the program's own.
  const auto shown = [](std::string_view text) {
    return EntityNameColor(platform::text::EscapeControls(text));
  };
  Fields fields = {{"AccountName", shown(Context.CurrentAccount().Name)},
                   {"Username", shown(Context.UserEmail())}};
  for (const auto& [name, value] : named) fields.insert_or_assign(name, EntityNameColor(value));
  for (const auto& [name, value] : plain) fields.insert_or_assign(name, value);
  return fields;
}

void Steps::Progress(const platform::cli::Context& c, const std::string& line) const {
  if (!JSON(c)) UI.Say(line);
}

platform::Error Steps::Fail(const platform::Error& error, std::string_view failed_line) const {
  if (!failed_line.empty()) UI.Failed(failed_line);
  return FailGotError(Shown(error), UI);
}

std::optional<platform::Result<void>> Steps::AskDelete(const platform::cli::Context& c,
                                                       const std::string& question) const {
  // By value, as PromptDelete reads it: "--force=false" asks.
  if (c.Bool(metadata::zu::kForceFlag)) return std::nullopt;
  // The question holds the ID as typed: it is data, never a format.
  platform::Result<bool> yes = UI.Confirm("%s", question);
  if (!yes) return platform::Result<void>(platform::ExitError(yes.error().message, 1));
  if (*yes) return std::nullopt;
  UI.Say(i18n::T("Aborted."));
  return platform::Result<void>();
}

}  // namespace plugin::utils
