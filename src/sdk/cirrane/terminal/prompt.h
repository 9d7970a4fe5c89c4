// Prompts: ask for one value on the terminal and store the answer in the caller's variable.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/result.h"
#include "platform/terminal/stream.h"

namespace sdk::cirrane::terminal {

// An extra check of a non-empty answer; an error refuses it.
using ValidateFunc = std::function<platform::Result<void>(const std::string& answer)>;

struct PromptOptions {
  bool Required = false;     // refuse an empty answer; offer no default
  bool HideInput = false;    // read the answer without echo
  bool HideDefault = false;  // do not show the destination's current value
  bool NoLoop = false;       // end at the first wrong answer instead of asking again
  terminal::ValidateFunc ValidateFunc;
};

// Where an answer goes. The variant admits only the kinds a prompt can fill, so a destination of
// any other kind is refused when the program is compiled. A std::any takes an answer of the kind
// it holds and keeps that kind.
using Destination = std::variant<bool*, std::int8_t*, std::int16_t*, std::int32_t*, std::int64_t*,
                                 std::uint8_t*, std::uint16_t*, std::uint32_t*, std::uint64_t*,
                                 float*, double*, std::string*, std::any*>;

// The errors of a refused answer, by their texts.
inline constexpr std::string_view kErrInputEmpty = "input is empty";
inline constexpr std::string_view kErrInputNotNumber = "input is not a number";
inline constexpr std::string_view kErrInputNotFloatNumber = "input is not a floating point number";
inline constexpr std::string_view kErrInputNotBool = "input must be 'y', 'n', 'yes' or 'no'";
inline constexpr std::string_view kErrInputOutOfRange = "input is out of range";

class Prompt {
 public:
  Prompt(std::string message, std::vector<std::string> choices, PromptOptions options);

  // Asks until an answer fits `destination` (or once, under NoLoop). Without an error the
  // destination holds the answer, or its earlier value when an empty answer was allowed.
  platform::Result<void> Resolve(Destination destination);

  platform::terminal::Reader* Reader;
  platform::terminal::Writer* Writer;

 private:
  platform::Result<void> ResolveSingle(Destination destination);
  platform::Result<void> ResolveChoices(Destination destination);
  platform::Result<std::string> ReadAnswer(const std::string& prompt_text);
  void Hint(std::string_view hint);

  std::string message_;
  std::vector<std::string> choices_;
  PromptOptions options_;
};

// A single-value prompt on standard input and standard output; options all off when none given.
Prompt NewPrompt(std::string message, PromptOptions options = {});
Prompt NewChoicesPrompt(std::string message, std::vector<std::string> choices,
                        PromptOptions options = {});

}  // namespace sdk::cirrane::terminal
