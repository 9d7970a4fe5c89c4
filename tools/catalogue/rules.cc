/*
 * Checks one translation against its English id and words each broken rule as a phrase that
 * follows "the de_DE text". Faults is the entry point: it runs the checks in a fixed order and
 * gathers their messages, while the helpers above it take texts apart into placeholders, printf
 * verbs, edges and touching scripts. The terms come from one table, whose patterns are compiled on
 * first use and then shared by later calls. Apart from these compiled patterns no state is kept
 * between calls.
 */
#include "tools/catalogue/rules.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <utility>

#include "platform/regex/regex.h"
#include "platform/text/printf.h"
#include "platform/unicode/utf8.h"

namespace tools::catalogue {

namespace {

using platform::regex::Regex;
using platform::text::Quote;

// The order of the rows is the order in which missing terms are reported. A locale may have
// several rows, and an id that matches more than one must satisfy each.
constexpr Term kTerms[] = {
    {"de_DE", "floating ?ips?", "Floating-IP"},
    {"es_ES", "floating ?ips?", "IP flotante"},
    {"es_ES", "primary", "principal"},
    {"fr_FR", "floating ?ips?", "IP flottante"},
    {"it_IT", "floating ?ips?", "IP mobil"},
    {"pt_BR", "floating ?ips?", "IPs? flutuante"},
    {"ja_JP", "floating ?ips?", "フローティング IP"},
    {"ko_KR", "floating ?ips?", "부동 IP"},
    {"ko_KR", "creat", "생성"},
    {"ko_KR", "profile", "프로필"},
    {"zh_Hans", "zone", "可用区"},
    {"zh_Hans", "reserve", "预留"},
    {"zh_Hant", "zone", "可用區域"},
    {"zh_Hant", "profile", "規格"},
    {"zh_Hant", "reserve", "預留"},
    // A NIC is a network interface in every text, as "New name of NIC" says.
    {"de_DE", "nic", "Netzwerkschnittstelle"},
    {"es_ES", "nic", "interfaz de red"},
    {"fr_FR", "nic", "interface réseau"},
    {"it_IT", "nic", "interfaccia di rete"},
    {"pt_BR", "nic", "interface de rede"},
    {"ja_JP", "nic", "ネットワーク・インターフェース"},
    {"ko_KR", "nic", "네트워크 인터페이스"},
    {"zh_Hans", "nic", "网络接口"},
    {"zh_Hant", "nic", "網路介面"},
    // The choice prompt and its error name the same thing.
    {"ja_JP", "enter a number", "番号"},
    {"ko_KR", "enter a number", "번호"},
};

// Each term's two patterns, compiled once.
struct CompiledTerm {
  // Points into kTerms, which lives as long as the program, so TermsOf can hand it out.
  const Term* term;
  std::unique_ptr<Regex> english, translation;
};

const std::vector<CompiledTerm>& CompiledTerms() {
  static const std::vector<CompiledTerm> compiled = [] {
    std::vector<CompiledTerm> out;
    for (const Term& t : kTerms) {
      // "\b" ties the match to the start of a word and nothing ties its end: "creat" matches
      // "Creating", while "floating ?ips?" does not match "Refloating IPs". An English pattern
      // with a top-level "|" would need its own group, or "\b" would bind to the first branch
      // alone. The translation's pattern gets neither prefix, so it may match inside a word: "IP
      // flotante" is found in "IP flotantes".
      out.push_back({&t, std::make_unique<Regex>("(?i)\\b" + std::string(t.english)),
                     std::make_unique<Regex>(t.term)});
    }
    return out;
  }();
  return compiled;
}

// The terms whose English word the id holds, for texts of `locale`.
std::vector<const CompiledTerm*> NamedBy(std::string_view locale, std::string_view id) {
  std::vector<const CompiledTerm*> named;
  for (const CompiledTerm& c : CompiledTerms()) {
    if (c.term->locale == locale && c.english->Search(id)) named.push_back(&c);
  }
  return named;
}

// A multiset, since a translation may reorder placeholders but must repeat them as often as the
// id: "{{.A}} to {{.A}}" gives two, "{{.A}}" one. What stands between the braces is not checked,
// and one left open runs to the end of the text, so it differs from its closed form.
std::multiset<std::string> Placeholders(std::string_view text) {
  std::multiset<std::string> found;
  for (std::size_t open = text.find("{{"); open != std::string_view::npos;
       open = text.find("{{", open + 2)) {
    const std::size_t close = text.find("}}", open);
    found.emplace(text.substr(
        open, close == std::string_view::npos ? std::string_view::npos : close + 2 - open));
  }
  return found;
}

// The printf-style directives in order: "%", flags, width, precision, then a letter or "%". A
// blank is not taken as a flag, so that "50 % de" holds no directive.
std::vector<std::string> Verbs(std::string_view text) {
  const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  std::vector<std::string> verbs;
  for (std::size_t i = text.find('%'); i != std::string_view::npos; i = text.find('%', i + 1)) {
    std::size_t j = i + 1;
    while (j < text.size() && std::string_view("+-#0").find(text[j]) != std::string_view::npos) ++j;
    while (j < text.size() && digit(text[j])) ++j;
    if (j < text.size() && text[j] == '.') {
      ++j;
      while (j < text.size() && digit(text[j])) ++j;
    }
    if (j < text.size() && (std::isalpha(static_cast<unsigned char>(text[j])) || text[j] == '%')) {
      // The whole directive is kept, so "%5d" and "%d" differ. Moving i to its last character
      // keeps the second "%" of "%%" from starting another: "%%d" yields "%%" and not "%d" as
      // well.
      verbs.emplace_back(text.substr(i, j + 1 - i));
      i = j;
    }
  }
  return verbs;
}

// The line breaks and blanks at either end.
std::pair<std::string, std::string> Edges(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  const std::size_t first = text.find_first_not_of(kSpace);
  // A text of nothing but blanks counts wholly as its beginning, so the same blanks are not
  // reported at both ends.
  if (first == std::string_view::npos) return {std::string(text), ""};
  return {std::string(text.substr(0, first)),
          std::string(text.substr(text.find_last_not_of(kSpace) + 1))};
}

// "the placeholders {{.A}} {{.B}}", "no placeholders".
template <class List>
std::string Listed(const List& items, const std::string& what) {
  std::string out;
  for (const std::string& item : items) out += " " + item;
  return out.empty() ? "no " + what : "the " + what + out;
}

// The length of the placeholder ("{{.Name}}") at text[at], 0 when none starts there.
std::size_t PlaceholderAt(std::string_view text, std::size_t at) {
  if (text.compare(at, 3, "{{.") != 0) return 0;
  std::size_t end = at + 3;
  while (end < text.size() &&
         (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) {
    ++end;
  }
  // At least one name character is required, so "{{.}}" gives 0. For "{{.Name}}" at 0, end stops
  // at 7 and the length is 9.
  return end > at + 3 && text.compare(end, 2, "}}") == 0 ? end + 2 - at : 0;
}

// Where Latin text (letters, digits, a placeholder) touches kana or ideographs with no blank
// between them: the two pieces that meet; empty when nowhere.
std::string LatinTouchingCJK(std::string_view text) {
  enum Kind { kOther, kLatin, kCJK };
  const auto kind = [](std::int32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return kLatin;
    // Kana and the unified ideographs; the CJK punctuation needs no blank.
    if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF)) return kCJK;
    return kOther;
  };
  Kind before = kOther;
  // Where the preceding character or placeholder starts, so that the returned piece holds both
  // neighbours whole.
  std::size_t previous = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = PlaceholderAt(text, at);
    Kind here = kLatin;
    if (length == 0) {
      const platform::unicode::Decoded d = platform::unicode::DecodeAt(text, at);
      here = kind(d.code_point);
      length = d.length;
    }
    // Anything of kind kOther, such as a blank or "，", separates the two scripts. In "キー{{.Name}}"
    // the two kana are of one kind; the placeholder then differs from "ー", and "ー{{.Name}}" is
    // returned. The search ends at the first such place.
    if (here != kOther && before != kOther && here != before) {
      return std::string(text.substr(previous, at + length - previous));
    }
    before = here;
    previous = at;
    at += length;
  }
  return "";
}

bool SetsLatinOff(std::string_view locale) {
  return locale == "ja_JP" || locale == "zh_Hans" || locale == "zh_Hant";
}

}  // namespace

std::span<const Term> Terms() { return kTerms; }

std::vector<const Term*> TermsOf(std::string_view locale, std::string_view id) {
  std::vector<const Term*> terms;
  for (const CompiledTerm* c : NamedBy(locale, id)) terms.push_back(c->term);
  return terms;
}

// The pattern is tied to the end of the id, so the same words in mid-sentence do not make a
// progress line.
bool IsProgressLine(std::string_view id) {
  static const Regex progress(R"(as user \{\{\.Username\}\}\.\.\.$)");
  return progress.Search(id);
}

std::span<const std::string_view> IdsAlikeInBothSets() {
  static constexpr std::string_view kAlike[] = {"FAILED"};
  return kAlike;
}

std::vector<std::string> Faults(const Text& t) {
  // Returns at once, as an empty text would break other rules too and bury the real cause.
  if (t.translation.empty()) return {"is empty"};
  std::vector<std::string> faults;
  // Compared without regard to order, unlike the verbs below: placeholders are filled by name,
  // printf arguments by position.
  if (Placeholders(t.translation) != Placeholders(t.id)) {
    faults.push_back("holds " + Listed(Placeholders(t.translation), "placeholders") +
                     " where the id holds " + Listed(Placeholders(t.id), "placeholders"));
  }
  if (Verbs(t.translation) != Verbs(t.id)) {
    faults.push_back("holds " + Listed(Verbs(t.translation), "printf verbs") +
                     " where the id holds " + Listed(Verbs(t.id), "printf verbs") +
                     ", in that order");
  }
  // A full-width colon needs no blank after it.
  std::string ending(t.translation);
  // Only this copy gets the blank: for "Name: " and "名前：" both ends become " " and agree. One
  // blank is added, so an id ending in two still differs.
  if (t.id.ends_with(' ') && ending.ends_with("：")) ending += ' ';
  const auto [starts, ends] = Edges(ending);
  const auto [id_starts, id_ends] = Edges(t.id);
  if (starts != id_starts || ends != id_ends) {
    faults.push_back("begins with " + Quote(starts) + " and ends with " + Quote(ends) +
                     " where the id begins with " + Quote(id_starts) + " and ends with " +
                     Quote(id_ends));
  }
  if (SetsLatinOff(t.locale)) {
    if (const std::string touching = LatinTouchingCJK(t.translation); !touching.empty()) {
      faults.push_back("sets no blank between Latin text and kana or ideographs in " +
                       Quote(touching));
    }
  }
  for (const CompiledTerm* c : NamedBy(t.locale, t.id)) {
    // The message quotes both patterns as the table writes them, so "floating ?ips?" appears with
    // its question marks.
    if (!c->translation->Search(t.translation)) {
      faults.push_back("lacks " + Quote(c->term->term) + ", the " + std::string(t.locale) +
                       " term wherever the id says " + Quote(c->term->english));
    }
  }
  if (t.locale == "de_DE" && IsProgressLine(t.id)) {
    // "Instanzen werden unter dem Konto A als Benutzer U aufgelistet...", never "Instanzen unter
    // dem Konto A als Benutzer U werden aufgelistet...".
    static const Regex verb_second(R"( (wird|werden) (.* )?unter dem Konto \{\{\.AccountName\}\} )"
                                   R"(als Benutzer \{\{\.Username\}\} [^ ]+\.\.\.$)");
    // The verb must come before "unter dem Konto", with a blank ahead of it and other words
    // allowed in between. After the user just one word may follow, so "{{.Username}} werden
    // aufgelistet..." fails.
    if (!verb_second.Search(t.translation)) {
      faults.push_back(
          "is no main clause with the verb second and the participle last (\"... werden unter "
          "dem Konto {{.AccountName}} als Benutzer {{.Username}} aufgelistet...\")");
    }
  }
  const auto alike = IdsAlikeInBothSets();
  // Without a value in other_set the rule is passed over, as when velmora-add-text runs without
  // --other-set. The id must match in letter case too: "Failed" is free to differ where "FAILED"
  // is not.
  if (t.other_set && *t.other_set != t.translation &&
      std::find(alike.begin(), alike.end(), t.id) != alike.end()) {
    faults.push_back("differs from the other set's " + Quote(*t.other_set) +
                     ", which it must read as");
  }
  return faults;
}

}  // namespace tools::catalogue
