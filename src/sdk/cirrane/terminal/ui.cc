/*
 * Turns the UI operations into writes on two streams and into prompts. The templates in the header
 * pack their arguments and call the Args methods here. Questions pass through Prompt and
 * ChoicesPrompt, which attach the UI's own streams, and Answer then resolves them into a local
 * variable and returns its value or the error.
 */
#include "sdk/cirrane/terminal/ui.h"

#include "sdk/cirrane/terminal/color.h"
#include "sdk/i18n/i18n.h"

namespace sdk::cirrane::terminal {
namespace {

using platform::Result;
using platform::text::FormatArgs;

// A message that is a format only when arguments come with it.
std::string FormatIfArgs(std::string_view message, Args args) {
  // Without arguments a "%" in the message is printed as it stands.
  return args.empty() ? std::string(message) : FormatArgs(message, args);
}

// What `prompt` resolves into a variable that starts as `answer`.
template <class V>
Result<V> Answer(terminal::Prompt prompt, V answer) {
  // Resolve leaves the variable alone when an empty answer is allowed, so the starting value
  // serves as the default.
  if (Result<void> resolved = prompt.Resolve(&answer); !resolved) return resolved.error();
  return answer;
}

}  // namespace

void TerminalUI::SayArgs(std::string_view message, Args args) {
  (void)Out.Write(FormatIfArgs(message, args) + "\n");
}

void TerminalUI::ErrorArgs(std::string_view message, Args args) {
  (void)ErrOut.Write(FormatIfArgs(message, args) + "\n");
}

void TerminalUI::WarnArgs(std::string_view message, Args args) {
  // Formatted here, then passed to Say without arguments, so a "%" that came in through an
  // argument is not read as a format again.
  Say(WarningColor(FormatArgs(message, args)));
}

void TerminalUI::Ok() { Say(SuccessColor(i18n::T("OK"))); }

void TerminalUI::FailedArgs(std::string_view message, Args args) {
  (void)ErrOut.Write(FailureColor(i18n::T("FAILED")) + "\n");
  ErrorArgs(message, args);
  (void)ErrOut.Write("\n");
}

terminal::Prompt TerminalUI::Prompt(std::string message, PromptOptions options) {
  // An empty choice list makes Prompt::Resolve ask for a single value.
  return ChoicesPrompt(std::move(message), {}, std::move(options));
}

terminal::Prompt TerminalUI::ChoicesPrompt(std::string message, std::vector<std::string> choices,
                                           PromptOptions options) {
  terminal::Prompt prompt(std::move(message), std::move(choices), std::move(options));
  // The constructor chose the standard streams; these pointers replace them, so the prompt must
  // not be used after the UI's streams are gone.
  prompt.Reader = &In;
  prompt.Writer = &Out;
  return prompt;
}

Result<std::string> TerminalUI::AskWith(std::string_view message, Args args,
                                        PromptOptions options) {
  return Answer(Prompt(FormatArgs(message, args), std::move(options)), std::string());
}

Result<std::string> TerminalUI::AskArgs(std::string_view message, Args args) {
  // HideDefault keeps " ()" for the empty starting string out of the question. An empty answer is
  // returned as an empty string, not as an error.
  return AskWith(message, args, {.HideDefault = true, .NoLoop = true});
}

Result<std::string> TerminalUI::AskForPasswordArgs(std::string_view message, Args args) {
  return AskWith(message, args, {.HideInput = true, .HideDefault = true, .NoLoop = true});
}

Result<bool> TerminalUI::ConfirmArgs(std::string_view message, Args args) {
  return ConfirmWithDefaultArgs(false, message, args);
}

Result<bool> TerminalUI::ConfirmWithDefaultArgs(bool default_value, std::string_view message,
                                                Args args) {
  // With HideDefault no "[y/N]" is appended, so the message itself has to tell the user what to
  // type.
  return Answer(Prompt(FormatArgs(message, args), {.HideDefault = true, .NoLoop = true}),
                default_value);
}

Result<int> TerminalUI::SelectOneArgs(const std::vector<std::string>& choices,
                                      std::string_view message, Args args) {
  // NoLoop is off here, unlike the other questions: a wrong number brings a hint and the question
  // again.
  Result<std::string> answer = Answer(
      ChoicesPrompt(FormatArgs(message, args), choices, {.HideDefault = true}), std::string());
  if (!answer) return answer.error();
  for (std::size_t i = 0; i < choices.size(); ++i) {
    // Entries are found by text, so they should differ: with {"a", "b", "a"}, answering 3 yields
    // index 0.
    if (choices[i] == *answer) return static_cast<int>(i);
  }
  return -1;
}

std::unique_ptr<terminal::Table> TerminalUI::Table(std::vector<std::string> headers) {
  return NewTable(Out, std::move(headers));
}

std::unique_ptr<UI> NewUI(platform::terminal::Reader& in, platform::terminal::Writer& out,
                          platform::terminal::Writer& err_out) {
  return std::make_unique<TerminalUI>(in, out, err_out);
}

std::unique_ptr<UI> NewStdUI() {
  return NewUI(platform::terminal::StandardInput(), Output(), ErrOutput());
}

}  // namespace sdk::cirrane::terminal
