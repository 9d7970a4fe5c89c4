#include "sdk/cirrane/terminal/prompt.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

#include "platform/terminal/terminal.h"
#include "platform/text/number.h"
#include "platform/unicode/fold.h"
#include "sdk/cirrane/terminal/color.h"
#include "sdk/i18n/i18n.h"

namespace sdk::cirrane::terminal {
namespace {

using platform::Error;
using platform::MakeError;
using platform::Result;

// A refused answer: the error a NoLoop prompt returns and the SDK text that a single-value prompt
// shows before asking again (a choice prompt always shows the range of numbers instead).
struct Refusal {
  std::string_view error;
  std::string_view hint;
};

constexpr Refusal kEmpty{kErrInputEmpty, "Please enter value."};
constexpr Refusal kNotNumber{kErrInputNotNumber, "Please enter a valid number."};
constexpr Refusal kNotFloat{kErrInputNotFloatNumber, "Please enter a valid floating number."};
constexpr Refusal kNotBool{kErrInputNotBool, "Please enter 'y', 'n', 'yes' or 'no'."};
constexpr Refusal kOutOfRange{kErrInputOutOfRange, ""};  // only choice prompts refuse so

// Parses `answer` into `out`; the refusal when it does not fit the kind.
template <class V>
std::optional<Refusal> Parse(std::string_view answer, V& out) {
  if constexpr (std::is_same_v<V, std::string>) {
    out = std::string(answer);
  } else if constexpr (std::is_same_v<V, bool>) {
    const std::string lower = platform::unicode::ToLower(answer);
    if (lower == "y" || lower == "yes") {
      out = true;
    } else if (lower == "n" || lower == "no") {
      out = false;
    } else {
      return kNotBool;
    }
  } else if constexpr (std::is_integral_v<V>) {
    // Read in 64 bits; a number the narrower destination cannot hold is refused, not wrapped.
    using Wide = std::conditional_t<std::is_signed_v<V>, std::int64_t, std::uint64_t>;
    const std::optional<Wide> wide = platform::text::ParseNumber<Wide>(answer);
    if (!wide || *wide < std::numeric_limits<V>::min() || *wide > std::numeric_limits<V>::max()) {
      return kNotNumber;
    }
    out = static_cast<V>(*wide);
  } else {
    const std::optional<double> wide = platform::text::ParseNumber<double>(answer);
    if (!wide || (std::isfinite(*wide) && std::fabs(*wide) > std::numeric_limits<V>::max())) {
      return kNotFloat;
    }
    out = static_cast<V>(*wide);
  }
  return std::nullopt;
}

template <class V>
std::string ValueText(const V& value) {
  if constexpr (std::is_same_v<V, std::string>) {
    return value;
  } else if constexpr (std::is_same_v<V, bool>) {
    return value ? "true" : "false";
  } else if constexpr (std::is_integral_v<V>) {
    return std::to_string(value);
  } else {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
  }
}

template <class V>
constexpr std::string_view KindName() {
  if constexpr (std::is_same_v<V, bool>) return "bool";
  if constexpr (std::is_same_v<V, std::int8_t>) return "int8";
  if constexpr (std::is_same_v<V, std::int16_t>) return "int16";
  if constexpr (std::is_same_v<V, std::int32_t>) return "int32";
  if constexpr (std::is_same_v<V, std::int64_t>) return "int64";
  if constexpr (std::is_same_v<V, std::uint8_t>) return "uint8";
  if constexpr (std::is_same_v<V, std::uint16_t>) return "uint16";
  if constexpr (std::is_same_v<V, std::uint32_t>) return "uint32";
  if constexpr (std::is_same_v<V, std::uint64_t>) return "uint64";
  if constexpr (std::is_same_v<V, float>) return "float32";
  if constexpr (std::is_same_v<V, double>) return "float64";
  if constexpr (std::is_same_v<V, std::string>) return "string";
  if constexpr (std::is_same_v<V, std::any>) return "any";
  return "";
}

// Calls `f` with the value that `holder` holds when its kind is one of `Kinds`, the kinds of
// Destination (passed as a null pointer of that type); false when it holds another.
template <class F, class... Kinds>
bool WithHeld(std::any& holder, F& f, std::variant<Kinds*...>*) {
  const auto try_kind = [&]<class V>(V*) {
    if constexpr (!std::is_same_v<V, std::any>) {
      if (V* value = std::any_cast<V>(&holder)) {
        f(*value);
        return true;
      }
    }
    return false;
  };
  return (try_kind(static_cast<Kinds*>(nullptr)) || ...);
}

// Calls `f` with the variable that an answer fills: the destination itself, or the value that
// a std::any holds. False when a std::any holds a kind that no prompt fills.
template <class F>
bool WithTarget(Destination destination, F&& f) {
  return std::visit(
      [&]<class V>(V* target) {
        if constexpr (std::is_same_v<V, std::any>) {
          return WithHeld(*target, f, static_cast<Destination*>(nullptr));
        } else {
          f(*target);
          return true;
        }
      },
      destination);
}

// Why an answer is refused: the error a NoLoop prompt returns and the hint shown before asking
// again.
struct Refused {
  Error error;
  std::string hint;
};

Refused Refuse(const Refusal& refusal) {
  return {MakeError(std::string(refusal.error)), i18n::T(refusal.hint)};
}

// Fills `destination` from a single-value answer; why the answer is refused when it does not fit.
std::optional<Refused> Fill(const std::string& answer, Destination destination,
                            const PromptOptions& options) {
  if (answer.empty()) {
    if (options.Required) return Refuse(kEmpty);
    return std::nullopt;
  }
  if (options.ValidateFunc) {
    if (Result<void> valid = options.ValidateFunc(answer); !valid) {
      return Refused{valid.error(), valid.error().message};
    }
  }
  std::optional<Refusal> refusal;
  WithTarget(destination, [&](auto& value) { refusal = Parse(answer, value); });
  if (refusal) return Refuse(*refusal);
  return std::nullopt;
}

bool IsNull(Destination destination) {
  return std::visit([](auto* target) { return target == nullptr; }, destination);
}

std::string DestinationTypeName(Destination destination) {
  return std::visit([]<class V>(V*) { return "*" + std::string(KindName<V>()); }, destination);
}

}  // namespace

Prompt::Prompt(std::string message, std::vector<std::string> choices, PromptOptions options)
    : Reader(&platform::terminal::StandardInput()),
      Writer(&platform::terminal::StandardOutput()),
      message_(std::move(message)),
      choices_(std::move(choices)),
      options_(std::move(options)) {}

Prompt NewPrompt(std::string message, PromptOptions options) {
  return Prompt(std::move(message), {}, std::move(options));
}

Prompt NewChoicesPrompt(std::string message, std::vector<std::string> choices,
                        PromptOptions options) {
  return Prompt(std::move(message), std::move(choices), std::move(options));
}

Result<void> Prompt::Resolve(Destination destination) {
  return choices_.empty() ? ResolveSingle(destination) : ResolveChoices(destination);
}

Result<void> Prompt::ResolveSingle(Destination destination) {
  std::string problem;
  if (IsNull(destination)) {
    problem = "invalid destination: nil";
  } else if (std::any** holder = std::get_if<std::any*>(&destination);
             holder && !WithTarget(destination, [](auto&) {})) {
    const std::type_info& held = (*holder)->type();
    problem = "invalid destination: pointer to an interface of an unknown type " +
              std::string(held == typeid(void) ? "<nil>" : held.name());
  }
  if (!problem.empty()) return MakeError(message_ + " (" + problem + ")");

  std::string text = message_;
  if (!options_.HideDefault) {
    WithTarget(destination, [&]<class V>(V& value) {
      if constexpr (std::is_same_v<V, bool>) {
        text += options_.Required ? " [y/n]" : value ? " [Y/n]" : " [y/N]";
      } else if (!options_.Required) {
        text += " (" + ValueText(value) + ")";
      }
    });
  }

  for (;;) {
    Result<std::string> answer = ReadAnswer(text);
    if (!answer) return answer.error();
    std::optional<Refused> refused = Fill(*answer, destination, options_);
    if (!refused) return {};
    if (options_.NoLoop) return refused->error;
    Hint(refused->hint);
  }
}

Result<void> Prompt::ResolveChoices(Destination destination) {
  std::string** target = std::get_if<std::string*>(&destination);
  if (target == nullptr) {
    return MakeError(message_ +
                     " (unsupported destination type: " + DestinationTypeName(destination) + ")");
  }
  if (*target == nullptr) return MakeError(message_ + " (invalid destination: nil)");

  std::string text = message_;
  std::size_t current = 0;
  for (std::size_t i = 0; i < choices_.size(); ++i) {
    text += "\n" + std::to_string(i + 1) + ". " + choices_[i];
    if (choices_[i] == **target) current = i + 1;
  }
  text += i18n::T("\nEnter a number");
  if (!options_.HideDefault && !options_.Required) {
    text += current == 0 ? " ()" : " (" + std::to_string(current) + ")";
  }

  for (;;) {
    Result<std::string> answer = ReadAnswer(text);
    if (!answer) return answer.error();
    std::optional<Refusal> refusal;
    std::int64_t number = 0;
    if (answer->empty()) {
      if (!options_.Required) return {};
      refusal = kEmpty;
    } else if (Parse(*answer, number)) {
      refusal = kNotNumber;
    } else if (number < 1 || static_cast<std::uint64_t>(number) > choices_.size()) {
      refusal = kOutOfRange;
    } else {
      **target = choices_[static_cast<std::size_t>(number - 1)];
      return {};
    }
    if (options_.NoLoop) return MakeError(std::string(refusal->error));
    Hint(i18n::T("Please enter a number between 1 to {{.Count}}.",
                 {{"Count", std::to_string(choices_.size())}}));
  }
}

Result<std::string> Prompt::ReadAnswer(const std::string& prompt_text) {
  (void)Writer->Write(prompt_text + PromptColor(">") + " ");
  const int fd = Reader->Fd();
  const bool terminal = platform::terminal::IsTerminal(fd);

  Result<std::string> line = std::string();
  if (options_.HideInput && terminal) {
    line = platform::terminal::ReadHiddenLine(fd);
  } else {
    // Bytes are kept as they come: a UTF-8 answer stays UTF-8.
    std::string bytes;
    for (;;) {
      char c = 0;
      Result<std::size_t> n = Reader->Read(&c, 1);
      if (!n) {
        line = n.error();
        break;
      }
      if (*n == 0 || c == '\n') {
        line = std::string(platform::terminal::TrimSpace(bytes));
        break;
      }
      bytes.push_back(c);
    }
  }
  // The kind stays, so that a caller can tell the end of input from other read failures. The
  // prompt's line is ended, so that what is reported next starts a line of its own.
  if (!line) {
    (void)Writer->Write("\n");
    return MakeError(i18n::T("Could not read from input: ") + line.error().message,
                     line.error().kind);
  }

  if (options_.HideInput) {
    (void)Writer->Write("\n");
  } else if (!terminal) {
    (void)Writer->Write(*line + "\n");
  }
  return line;
}

void Prompt::Hint(std::string_view hint) { (void)Writer->Write(FailureColor(hint) + "\n"); }

}  // namespace sdk::cirrane::terminal
