/*
 * Measures and trims UTF-8 text one decoded code point at a time, with utf8proc's categories
 * deciding what takes columns and what is space. Text is consumed through a shrinking string_view,
 * so a trimmed result still points into the caller's buffer.
 */
#include "platform/terminal/terminal.h"

#include <utf8proc.h>

#include "platform/unicode/utf8.h"

namespace platform::terminal {
namespace {

int CodePointWidth(utf8proc_int32_t cp) {
  switch (utf8proc_category(cp)) {
    case UTF8PROC_CATEGORY_CN:
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_CF:
      return 0;
    default:
      return utf8proc_charwidth(cp);
  }
}

bool IsSpace(utf8proc_int32_t cp) {
  // Invalid bytes are not space, so trimming stops at them.
  if (cp == unicode::kInvalid) return false;
  // Tab to carriage return and U+0085 are control characters by category, so the switch below
  // would miss them.
  if ((cp >= '\t' && cp <= '\r') || cp == ' ' || cp == 0x85) return true;
  switch (utf8proc_category(cp)) {
    case UTF8PROC_CATEGORY_ZS:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
      return true;
    default:
      return false;
  }
}

}  // namespace

int DisplayWidth(std::string_view text) {
  int width = 0;
  while (!text.empty()) {
    const unicode::Decoded d = unicode::DecodeAt(text, 0);
    width += d.valid() ? CodePointWidth(d.code_point) : 1;
    text.remove_prefix(d.length);
  }
  return width;
}

std::string_view TrimSpace(std::string_view text) {
  while (!text.empty()) {
    const unicode::Decoded d = unicode::DecodeAt(text, 0);
    if (!IsSpace(d.code_point)) break;
    text.remove_prefix(d.length);
  }
  // Scan back to the start of the last code point: at most four bytes, none a continuation byte.
  while (!text.empty()) {
    std::size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 && (text[start] & 0xC0) == 0x80) --start;
    const unicode::Decoded d = unicode::DecodeAt(text, start);
    // A stray continuation byte after a space makes the space decode to length 1 where 2 bytes
    // remain, which ends the trim.
    if (start + d.length != text.size() || !IsSpace(d.code_point)) break;
    text.remove_suffix(d.length);
  }
  return text;
}

}  // namespace platform::terminal
