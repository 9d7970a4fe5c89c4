#include <algorithm>
#include <cstddef>

#include "platform/json/scanner.h"

namespace platform::json {

using detail::IsDigit;
using detail::LexNumber;
using detail::LexString;

Fault Scanner::FaultAt(std::size_t token, Want want) const {
  // The shortest text that leaves the parser where the text does: what it says next depends on
  // the innermost container and what that expects alone, so the outer ones are arrays and the
  // values and members before are none.
  Fault fault;
  if (open_.empty()) {
    if (want == Want::kEnd) fault.context = "0";
  } else {
    fault.context.assign(open_.size() - 1, '[');
    const bool object = open_.back().kind == '{';
    switch (want) {
      case Want::kValue:
        fault.context += object ? "{\"\":" : "[0,";
        break;
      case Want::kEntry:
        fault.context += "[";
        break;
      case Want::kMember:
        fault.context += "{";
        break;
      case Want::kKey:
        fault.context += "{\"\":0,";
        break;
      case Want::kColon:
        fault.context += "{\"\"";
        break;
      case Want::kMore:
      case Want::kEnd:
        fault.context += object ? "{\"\":0" : "[0";
        break;
    }
  }
  // A blank before the token, so that it never runs on from the context, nor reads as a byte
  // order mark where the text had none.
  if (token > 0) fault.context += ' ';

  // Where the parser's reading of the token ends; of a long string or run of digits, the first
  // and last bytes are enough to stop it there.
  constexpr std::size_t kKept = 16;
  constexpr detail::DigitCut kDigitsKept{.longest = 4, .keep = 2};
  std::size_t stop = token;
  std::size_t from = token;  // of the last piece, which runs on past the token
  const std::size_t n = s_.size();
  if (token < n && s_[token] == '"') {
    stop = LexString(s_, token).end;
    if (stop - token > 2 * kKept) {
      fault.kept.push_back({token, 1});
      from = LexString(s_, token, stop - kKept).boundary;
    }
  } else if (token < n && (s_[token] == '-' || IsDigit(s_[token]))) {
    stop = LexNumber(s_, token).end;
    fault.kept = detail::KeptDigits(s_, token, stop, kDigitsKept);
    from = fault.kept.back().at;
    fault.kept.pop_back();
  }
  std::size_t end = std::min(n, stop + kKept);
  while (end < n && (static_cast<unsigned char>(s_[end]) & 0xC0) == 0x80) ++end;
  fault.kept.push_back({from, end - from});
  return fault;
}

std::vector<Fault::Piece> detail::KeptDigits(std::string_view s, std::size_t from, std::size_t to,
                                             DigitCut cut) {
  std::vector<Fault::Piece> kept;
  std::size_t start = from;
  for (std::size_t i = from; i < to;) {
    std::size_t run = i;
    while (run < to && IsDigit(s[run])) ++run;
    if (run - i > cut.longest) {
      kept.push_back({start, i + cut.keep - start});
      start = run - cut.keep;
    }
    i = std::max(run, i + 1);
  }
  kept.push_back({start, to - start});
  return kept;
}

}  // namespace platform::json
