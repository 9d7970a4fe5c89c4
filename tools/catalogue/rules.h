// The rules each translation of a catalogue is held to, one text at a time. The catalogue tests
// hold every entry of both sets to them, and velmora-add-text refuses a new text that breaks one,
// so that a text the tests would fail never reaches a file.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tools::catalogue {

struct Text {
  std::string_view locale;  // "de_DE"
  std::string_view id;      // the English text
  std::string_view translation;
  // The id's translation in the locale's catalogue of the other set (the SDK's for the plug-in's
  // and back), when that catalogue holds the id.
  std::optional<std::string_view> other_set;
};

// Each rule that the translation breaks, said of it ("holds the placeholders ..."); empty when it
// keeps them all:
// - it is not empty;
// - it keeps the id's placeholders ({{.Name}}), its printf verbs in their order, and the blanks
//   and line breaks at either end (where the id ends in a blank, a full-width colon may end it);
// - in Japanese and Chinese a blank sets Latin letters, digits and placeholders off from kana and
//   ideographs;
// - it holds the locale's term wherever the id names the thing in English (Terms);
// - a German progress line is one main clause, the verb second and the participle last;
// - an id of IdsAlikeInBothSets reads as in the other set.
std::vector<std::string> Faults(const Text& text);

// A locale's word for a thing, which every text whose id names the thing in English holds.
struct Term {
  std::string_view locale;
  std::string_view english;  // the start of a word in the id, in any letter case (RE2)
  std::string_view term;     // what the translation holds (RE2)
};

std::span<const Term> Terms();

// The terms that a text of `locale` with this id must hold.
std::vector<const Term*> TermsOf(std::string_view locale, std::string_view id);

// Whether the id is a progress line ("Listing ... as user {{.Username}}..."), whose German form
// the rules fix.
bool IsProgressLine(std::string_view id);

// The ids that read the same in both sets of catalogues of a locale, the plug-in's and the SDK's.
std::span<const std::string_view> IdsAlikeInBothSets();

}  // namespace tools::catalogue
