// Colours by role, decided once at start-up, and the colour-capable output writers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal/stream.h"

namespace sdk::cirrane::terminal {

// The writers over standard output and standard error. A file or a pipe gets every byte as it is;
// so does a console that interprets colour sequences itself. A Windows console is switched to
// interpret them for each write where it can; where it cannot, they become its text colours and
// are not shown.
platform::terminal::Writer& Output();
platform::terminal::Writer& ErrOutput();

// The colour decision: the colour variable's "false" or "true", else whether standard output
// (as it was at start-up) is a terminal.
bool ColorsEnabled();
// Sets the process-wide colour switch from ColorsEnabled(). The switch is otherwise set at its
// first use; call this first thing in main to pin the decision to the start of the process.
void InitColorSupport();

// `text` between the SGR sequence of `attributes` (such as "31;1") and the reset sequence when
// colours are on; `text` unchanged otherwise.
std::string Colorize(std::string_view text, std::string_view attributes);
// `text` without the colour sequences that Colorize and similar tools write.
std::string Decolorize(std::string_view text);

// A text that Colorize coloured whole: the colour sequence, the text, the reset sequence.
struct Colorized {
  std::string_view start;
  std::string_view text;
  std::string_view reset;
};
// `text` in its parts when colours are on and it has the form Colorize gives: a colour sequence of
// digits and ";", a text without the escape character, the reset sequence. Otherwise nothing.
std::optional<Colorized> SplitColorized(std::string_view text);

// A colour role: called on a text, colours it with the role's attributes.
struct ColorRole {
  std::string_view attributes;
  std::string operator()(std::string_view text) const { return Colorize(text, attributes); }
};

inline constexpr ColorRole HeaderColor{"1"};
inline constexpr ColorRole CommandColor{"33;1"};
inline constexpr ColorRole FailureColor{"31;1"};
inline constexpr ColorRole SuccessColor{"32;1"};
inline constexpr ColorRole EntityNameColor{"36;1"};
inline constexpr ColorRole PromptColor{"36;1"};
inline constexpr ColorRole TableContentHeaderColor{"36;1"};
inline constexpr ColorRole WarningColor{"35;1"};

}  // namespace sdk::cirrane::terminal
