/*
 * Expands printf-style directives over typed arguments and escapes text for quoting or display.
 * FormatArgs copies literal runs and hands the next Arg to each known directive; the value comes
 * from TypeName or Plain, is cut by PrefixBytes when a precision is given, and passes through
 * Quote for %q. Quote and EscapeControls are two modes of one Escape loop, which decodes UTF-8 so
 * that multi-byte characters are judged whole.
 */
#include "platform/text/printf.h"

#include <utf8proc.h>

#include <algorithm>
#include <optional>

#include "platform/unicode/utf8.h"

namespace platform::text {

namespace {

// Larger precisions cut nothing anyway; the bound keeps the parse from overflowing.
constexpr std::size_t kMaxPrecision = 1u << 30;

// The byte length of the first `count` characters of `text`; an invalid byte is one character.
std::size_t PrefixBytes(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  // Stepping by decoded length keeps a cut from splitting a sequence: for "éa", with a two-byte é,
  // a count of 1 gives 2 bytes. A text shorter than the count gives its full size.
  for (; count > 0 && pos < text.size(); --count) pos += unicode::DecodeAt(text, pos).length;
  return pos;
}

bool IsPrintable(utf8proc_int32_t rune) {
  // The other space separators, such as U+00A0, reach the default and are escaped when quoted.
  if (rune == ' ') return true;
  switch (utf8proc_category(rune)) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME:
    case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL:
    case UTF8PROC_CATEGORY_NO:
    case UTF8PROC_CATEGORY_PC:
    case UTF8PROC_CATEGORY_PD:
    case UTF8PROC_CATEGORY_PS:
    case UTF8PROC_CATEGORY_PE:
    case UTF8PROC_CATEGORY_PI:
    case UTF8PROC_CATEGORY_PF:
    case UTF8PROC_CATEGORY_PO:
    case UTF8PROC_CATEGORY_SM:
    case UTF8PROC_CATEGORY_SC:
    case UTF8PROC_CATEGORY_SK:
    case UTF8PROC_CATEGORY_SO:
      return true;
    default:
      return false;
  }
}

// Writes exactly `digits` lower-case digits, high nibble first and zero-padded: 0x1b with 4 digits
// shifts by 12, 8, 4 and 0 and gives "001b".
void AppendHex(std::string& out, std::uint32_t value, int digits) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xf];
}

}  // namespace

std::string Arg::Plain() const {
  switch (kind_) {
    case Kind::kText:
    case Kind::kError:
      return std::string(text_);
    case Kind::kBool:
      // The bool constructor stores its value in signed_ as 0 or 1.
      return signed_ ? "true" : "false";
    case Kind::kSigned:
      return std::to_string(signed_);
    case Kind::kUnsigned:
      return std::to_string(unsigned_);
  }
  return {};
}

std::string Arg::TypeName() const {
  switch (kind_) {
    case Kind::kText:
      return "string";
    case Kind::kError:
      return "error";
    case Kind::kBool:
      return "bool";
    case Kind::kSigned:
      return "int" + std::to_string(bits_);
    case Kind::kUnsigned:
      return "uint" + std::to_string(bits_);
  }
  return {};
}

namespace {

// The invisible marks that reorder or isolate text (U+061C, U+200E, U+200F, U+202A to U+202E,
// U+2066 to U+2069): shown raw, they make one name read as another.
bool IsBidiControl(utf8proc_int32_t rune) {
  return rune == 0x061c || rune == 0x200e || rune == 0x200f || (rune >= 0x202a && rune <= 0x202e) ||
         (rune >= 0x2066 && rune <= 0x2069);
}

// What Quote and EscapeControls share: `quoted` escapes quotes, backslashes and every
// non-printable character; otherwise only control characters (but those in `kept`), the
// bidirectional marks and invalid UTF-8 are escaped.
std::string Escape(std::string_view text, bool quoted, std::string_view kept = {}) {
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const unicode::Decoded decoded = unicode::DecodeAt(text, pos);
    if (!decoded.valid()) {
      out += "\\x";
      AppendHex(out, static_cast<unsigned char>(text[pos]), 2);
      // One byte is consumed, so decoding starts afresh at the very next byte.
      ++pos;
      continue;
    }
    const utf8proc_int32_t rune = decoded.code_point;
    const std::string_view bytes = text.substr(pos, decoded.length);
    pos += decoded.length;
    // The ASCII test must come before the cast to char: U+010A would otherwise be cut to 0x0A and
    // pass for a kept line feed.
    if (!quoted && rune < 0x80 && kept.find(static_cast<char>(rune)) != kept.npos) {
      out += static_cast<char>(rune);
      continue;
    }
    if (quoted && (rune == '"' || rune == '\\')) {
      out += '\\';
      out += static_cast<char>(rune);
      continue;
    }
    // Each `continue` here goes on with the while loop; pos has already moved past the character.
    switch (rune) {
      case '\a':
        out += "\\a";
        continue;
      case '\b':
        out += "\\b";
        continue;
      case '\f':
        out += "\\f";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '\v':
        out += "\\v";
        continue;
      default:
        break;
    }
    const bool control = rune < ' ' || (rune >= 0x7f && rune < 0xa0) || IsBidiControl(rune);
    if (quoted ? IsPrintable(rune) : !control) {
      out += bytes;
    } else if (rune < ' ' || rune == 0x7f) {
      out += "\\x";
      AppendHex(out, static_cast<std::uint32_t>(rune), 2);
    } else if (rune < 0x10000) {
      out += "\\u";
      AppendHex(out, static_cast<std::uint32_t>(rune), 4);
    } else {
      out += "\\U";
      AppendHex(out, static_cast<std::uint32_t>(rune), 8);
    }
  }
  return out;
}

}  // namespace

std::string Quote(std::string_view text) { return "\"" + Escape(text, true) + "\""; }

std::string EscapeControls(std::string_view text, std::string_view kept) {
  return Escape(text, false, kept);
}

std::string FormatArgs(std::string_view format, Args args) {
  std::string out;
  out.reserve(format.size());
  std::size_t next_arg = 0;
  std::size_t pos = 0;
  while (pos < format.size()) {
    const std::size_t percent = format.find('%', pos);
    // The text after the last directive is appended behind the loop, from pos.
    if (percent == std::string_view::npos) break;
    out.append(format.substr(pos, percent - pos));
    std::size_t i = percent + 1;
    if (i < format.size() && format[i] == '%') {
      out += '%';
      pos = i + 1;
      continue;
    }
    std::optional<std::size_t> precision;
    // A dot counts as a precision only with a digit after it; in "%.s" the verb is read as '.',
    // which is unknown, and the text comes out unchanged.
    if (i + 1 < format.size() && format[i] == '.' && format[i + 1] >= '0' && format[i + 1] <= '9') {
      std::size_t value = 0;
      for (++i; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i) {
        value = value * 10 + static_cast<std::size_t>(format[i] - '0');
        // Clamped after each digit, so the value is bounded before the next multiplication.
        value = std::min<std::size_t>(value, kMaxPrecision);
      }
      precision = value;
    }
    // A format that ends inside a directive gets '\0', which matches no verb, so the percent sign
    // of "100%" is written out.
    const char verb = i < format.size() ? format[i] : '\0';
    const bool known =
        verb == 's' || verb == 'v' || verb == 'q' || (!precision && (verb == 'd' || verb == 'T'));
    if (!known || next_arg >= args.size()) {
      // Written as it stands: an unknown directive, or one whose argument is missing.
      const std::size_t end = known ? i + 1 : percent + 1;
      // An unknown directive gives up only its percent sign and scanning resumes right behind it,
      // so in "%5%s" the %s still takes its argument.
      out.append(format.substr(percent, end - percent));
      pos = end;
      continue;
    }
    // The argument is taken only once the directive is known to be valid, so unknown ones do not
    // shift later arguments.
    const Arg& arg = args[next_arg++];
    pos = i + 1;
    if (verb == 'T') {
      out += arg.TypeName();
      continue;
    }
    std::string plain = arg.Plain();
    // Cutting before quoting keeps escapes whole: %.2q of a, line feed, b gives "a\n" in quotes,
    // the line feed counting as one character.
    if (precision) plain.resize(PrefixBytes(plain, *precision));
    out += verb == 'q' ? Quote(plain) : plain;
  }
  if (pos < format.size()) out.append(format.substr(pos));
  return out;
}

}  // namespace platform::text
