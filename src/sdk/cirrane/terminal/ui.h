// The terminal UI: messages on the output stream, failure reports on the error stream, prompts
// answered from the input stream, and tables.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "platform/terminal/stream.h"
#include "platform/text/printf.h"
#include "sdk/cirrane/terminal/prompt.h"
#include "sdk/cirrane/terminal/table.h"

namespace sdk::cirrane::terminal {

using platform::text::Args;
using platform::text::WithArgs;

// Say, Failed's message and Error take the message as a format only when arguments are given;
// Warn and the prompting operations always read it as one. Each message is written at once.
class UI {
 public:
  virtual ~UI() = default;

  template <class... A>
  platform::Result<std::string> Ask(std::string_view message, const A&... args) {
    return WithArgs([&](Args list) { return AskArgs(message, list); }, args...);
  }
  template <class... A>
  platform::Result<std::string> AskForPassword(std::string_view message, const A&... args) {
    return WithArgs([&](Args list) { return AskForPasswordArgs(message, list); }, args...);
  }
  virtual terminal::Prompt ChoicesPrompt(std::string message, std::vector<std::string> choices,
                                         PromptOptions options = {}) = 0;
  // True for y or yes, false for n, no or an empty answer; any other answer is an error.
  template <class... A>
  platform::Result<bool> Confirm(std::string_view message, const A&... args) {
    return WithArgs([&](Args list) { return ConfirmArgs(message, list); }, args...);
  }
  template <class... A>
  platform::Result<bool> ConfirmWithDefault(bool default_value, std::string_view message,
                                            const A&... args) {
    return WithArgs([&](Args list) { return ConfirmWithDefaultArgs(default_value, message, list); },
                    args...);
  }
  template <class... A>
  void Failed(std::string_view message, const A&... args) {
    WithArgs([&](Args list) { FailedArgs(message, list); }, args...);
  }
  virtual void Ok() = 0;
  virtual terminal::Prompt Prompt(std::string message, PromptOptions options = {}) = 0;
  template <class... A>
  void Say(std::string_view message, const A&... args) {
    WithArgs([&](Args list) { SayArgs(message, list); }, args...);
  }
  // The index of the chosen entry, or -1 for an empty answer.
  template <class... A>
  platform::Result<int> SelectOne(const std::vector<std::string>& choices, std::string_view message,
                                  const A&... args) {
    return WithArgs([&](Args list) { return SelectOneArgs(choices, message, list); }, args...);
  }
  virtual std::unique_ptr<terminal::Table> Table(std::vector<std::string> headers) = 0;
  template <class... A>
  void Warn(std::string_view message, const A&... args) {
    WithArgs([&](Args list) { WarnArgs(message, list); }, args...);
  }
  // The output stream itself, so that what is written there and messages keep their order.
  virtual platform::terminal::Writer& Writer() = 0;
  // The stream of failure reports, for the command-line application's own error lines.
  virtual platform::terminal::Writer& ErrWriter() = 0;

  // The operations behind the templates above.
  virtual platform::Result<std::string> AskArgs(std::string_view message, Args args) = 0;
  virtual platform::Result<std::string> AskForPasswordArgs(std::string_view message, Args args) = 0;
  virtual platform::Result<bool> ConfirmArgs(std::string_view message, Args args) = 0;
  virtual platform::Result<bool> ConfirmWithDefaultArgs(bool default_value,
                                                        std::string_view message, Args args) = 0;
  virtual void FailedArgs(std::string_view message, Args args) = 0;
  virtual void SayArgs(std::string_view message, Args args) = 0;
  virtual platform::Result<int> SelectOneArgs(const std::vector<std::string>& choices,
                                              std::string_view message, Args args) = 0;
  virtual void WarnArgs(std::string_view message, Args args) = 0;
};

class TerminalUI final : public UI {
 public:
  TerminalUI(platform::terminal::Reader& in, platform::terminal::Writer& out,
             platform::terminal::Writer& err_out)
      : In(in), Out(out), ErrOut(err_out) {}

  // As Say, on the error stream.
  template <class... A>
  void Error(std::string_view message, const A&... args) {
    WithArgs([&](Args list) { ErrorArgs(message, list); }, args...);
  }
  void ErrorArgs(std::string_view message, Args args);

  terminal::Prompt ChoicesPrompt(std::string message, std::vector<std::string> choices,
                                 PromptOptions options = {}) override;
  void Ok() override;
  terminal::Prompt Prompt(std::string message, PromptOptions options = {}) override;
  std::unique_ptr<terminal::Table> Table(std::vector<std::string> headers) override;
  platform::terminal::Writer& Writer() override { return Out; }
  platform::terminal::Writer& ErrWriter() override { return ErrOut; }

  platform::Result<std::string> AskArgs(std::string_view message, Args args) override;
  platform::Result<std::string> AskForPasswordArgs(std::string_view message, Args args) override;
  platform::Result<bool> ConfirmArgs(std::string_view message, Args args) override;
  platform::Result<bool> ConfirmWithDefaultArgs(bool default_value, std::string_view message,
                                                Args args) override;
  void FailedArgs(std::string_view message, Args args) override;
  void SayArgs(std::string_view message, Args args) override;
  platform::Result<int> SelectOneArgs(const std::vector<std::string>& choices,
                                      std::string_view message, Args args) override;
  void WarnArgs(std::string_view message, Args args) override;

  platform::terminal::Reader& In;
  platform::terminal::Writer& Out;
  platform::terminal::Writer& ErrOut;

 private:
  platform::Result<std::string> AskWith(std::string_view message, Args args, PromptOptions options);
};

// A UI on the given streams; they must outlive it.
std::unique_ptr<UI> NewUI(platform::terminal::Reader& in, platform::terminal::Writer& out,
                          platform::terminal::Writer& err_out);
// A UI on standard input and the colour-capable Output and ErrOutput.
std::unique_ptr<UI> NewStdUI();

}  // namespace sdk::cirrane::terminal
