/*
 * Runs one table of texts through Faults and compares the whole list it returns, so the wording
 * and the order of the messages are fixed here along with which rules a text breaks. Faults works
 * from the Text handed to it alone, so the table needs no catalogue files. Several rows come in
 * pairs, a text that breaks a rule and a near one that keeps it, which catches a rule grown too
 * strict as well as one grown too lax. Rewording a message or a quoted term in the rules means
 * changing the rows that spell it out.
 */
#include "tools/catalogue/rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tools::catalogue::Faults;
using tools::catalogue::Text;

TEST(Faults, NameEachRuleATranslationBreaks) {
  struct Case {
    const char* name;
    // Rows that give three strings leave other_set without a value, which skips the comparison
    // with the other set; the fourth string of the FAILED rows turns it on.
    Text text;
    // In the order in which Faults checks its rules; {} stands for a text that keeps them all.
    std::vector<std::string> want;
  };
  // Its end, "as user {{.Username}}...", is what IsProgressLine looks for. Both German rows use
  // it, so that only the place of "werden" differs between them.
  const char* kProgress = "Listing keys under account {{.AccountName}} as user {{.Username}}...";
  // A row meant for one rule must keep the others, or their messages join the list: "%d von %s"
  // for "%s of %d" holds no placeholder, has equal edges and leaves the verb fault alone.
  const Case cases[] = {
      {"a text that keeps every rule",
       {"de_DE", "Deleting key {{.Name}}...\n", "Schlüssel {{.Name}} wird gelöscht...\n"},
       {}},
      {"an empty text, and nothing more of it", {"de_DE", "Name: {{.Name}}\n", ""}, {"is empty"}},
      {"a placeholder misspelt",
       {"fr_FR", "Key {{.Name}}", "Clé {{.Nom}}"},
       {"holds the placeholders {{.Nom}} where the id holds the placeholders {{.Name}}"}},
      {"a placeholder of the id's two left out",
       {"fr_FR", "{{.A}} to {{.A}}", "{{.A}}"},
       {"holds the placeholders {{.A}} where the id holds the placeholders {{.A}} {{.A}}"}},
      {"printf verbs in another order",
       {"de_DE", "%s of %d", "%d von %s"},
       {"holds the printf verbs %d %s where the id holds the printf verbs %s %d, in that order"}},
      {"a blank after a percent sign is no verb", {"fr_FR", "Done", "100 % fait"}, {}},
      {"the line break at the start dropped",
       {"de_DE", "\nEnter a number", "Zahl eingeben"},
       {"begins with \"\" and ends with \"\" where the id begins with \"\\n\" and ends with "
        "\"\""}},
      {"the blank at the end dropped",
       {"fr_FR", "Name: ", "Nom :"},
       {"begins with \"\" and ends with \"\" where the id begins with \"\" and ends with \" \""}},
      {"a full-width colon in place of the blank at the end", {"ja_JP", "Name: ", "名前："}, {}},
      {"Japanese with a placeholder against the kana",
       {"ja_JP", "Deleting key {{.Name}}...", "キー{{.Name}} を削除しています..."},
       {"sets no blank between Latin text and kana or ideographs in \"ー{{.Name}}\""}},
      {"Chinese with a number against the ideographs",
       {"zh_Hans", "Deleted {{.Count}} keys", "已删除 {{.Count}}个密钥"},
       {"sets no blank between Latin text and kana or ideographs in \"{{.Count}}个\""}},
      {"Chinese punctuation needs no blank", {"zh_Hant", "Deleted, ID", "已刪除，ID"}, {}},
      {"Korean is not held to the blanks", {"ko_KR", "Key {{.Name}}", "키{{.Name}}"}, {}},
      {"the locale's term missing where the id names the thing",
       {"es_ES", "Floating IPs", "IP móviles"},
       {"lacks \"IP flotante\", the es_ES term wherever the id says \"floating ?ips?\""}},
      {"the locale's term in place", {"es_ES", "Floating IPs", "IP flotantes"}, {}},
      {"a word that only ends in the English word names nothing",
       {"es_ES", "Refloating IPs", "Otra cosa"},
       {}},
      {"a Korean text of creating without its word",
       {"ko_KR", "Creating key...", "키를 만드는 중..."},
       {"lacks \"생성\", the ko_KR term wherever the id says \"creat\""}},
      {"a German progress line with the verb second",
       {"de_DE", kProgress,
        "Schlüssel werden unter dem Konto {{.AccountName}} als Benutzer {{.Username}} "
        "aufgelistet..."},
       {}},
      {"a German progress line with the verb late",
       {"de_DE", kProgress,
        "Schlüssel unter dem Konto {{.AccountName}} als Benutzer {{.Username}} werden "
        "aufgelistet..."},
       {"is no main clause with the verb second and the participle last (\"... werden unter "
        "dem Konto {{.AccountName}} als Benutzer {{.Username}} aufgelistet...\")"}},
      {"FAILED read otherwise than in the other set",
       {"de_DE", "FAILED", "FEHLER", "FEHLGESCHLAGEN"},
       {"differs from the other set's \"FEHLGESCHLAGEN\", which it must read as"}},
      {"FAILED read as in the other set",
       {"de_DE", "FAILED", "FEHLGESCHLAGEN", "FEHLGESCHLAGEN"},
       {}},
      {"another id may read otherwise", {"de_DE", "Failed", "Fehler", "Gescheitert"}, {}},
      {"each rule broken, in the order of the rules",
       {"ja_JP", "Key {{.Name}}: ", "キー{{.Nom}}"},
       {"holds the placeholders {{.Nom}} where the id holds the placeholders {{.Name}}",
        "begins with \"\" and ends with \"\" where the id begins with \"\" and ends with \" \"",
        "sets no blank between Latin text and kana or ideographs in \"ー{{.Nom}}\""}},
  };
  for (const Case& c : cases) {
    // Every row fails at the same line below, so the name is what tells them apart in the output.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Faults(c.text), c.want);
  }
}

}  // namespace
