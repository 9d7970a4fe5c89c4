/*
 * Checks two ways of filling templates. Template parses a source once and then runs it on a tree
 * of values, with fields, with and range; Fill replaces plain field placeholders in one pass.
 * Unknown syntax already fails in Parse, while a field or range on a plain value fails only in
 * Execute. Fill returns its text directly and leaves what it does not recognise as it stands.
 */
#include "platform/text/template.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace platform::text {
namespace {

// An int or a pointer would convert to bool without a cast, and a count would then print as
// "true".
static_assert(!std::is_constructible_v<Value, int>);
static_assert(!std::is_constructible_v<Value, const int*>);

using List = Value::List;
using Map = Value::Map;

// ByKey lists b before a, so the rows that expect "12" and "map[a:1 b:2]" show that entries come
// out by key.
const Value kData = Map{
    {"Name", "images"},
    {"Empty", ""},
    {"Yes", true},
    {"No", false},
    {"Aliases", List{"ims", "im"}},
    {"None", List{}},
    {"Nested", Map{{"Sub", "deep"}, {"Flags", List{"a", "b"}}}},
    {"ByKey", Map{{"b", "2"}, {"a", "1"}}},
};

TEST(Template, ExecutesTheSubset) {
  struct Case {
    const char* source;
    std::string want;
  };
  // A missing field, or a field of a missing one, prints "<no value>" and is no error. Inside
  // with, the dot is the tested value, and inside range it is the current item: with .Aliases
  // makes the dot the list, and range then yields ", ims" and ", im". An empty or false value
  // skips the body of with.
  const Case cases[] = {
      {"plain text", "plain text"},
      {"{{.Name}}!", "images!"},
      {"{{ .Name }}", "images"},
      {"[{{.Missing}}]", "[<no value>]"},
      {"{{.Nested.Sub}}", "deep"},
      {"{{.Missing.Sub}}", "<no value>"},
      {"{{.Yes}} {{.No}}", "true false"},
      {"{{.Aliases}} {{.ByKey}}", "[ims im] map[a:1 b:2]"},
      {"{{.Name}}{{with .Aliases}}{{range .}}, {{.}}{{end}}{{end}} - x", "images, ims, im - x"},
      {"{{.Name}}{{with .None}}{{range .}}, {{.}}{{end}}{{end}} - x", "images - x"},
      {"{{.Name}}{{with .Missing}}{{range .}}, {{.}}{{end}}{{end}} - x", "images - x"},
      {"{{with .Empty}}shown{{end}}{{with .No}}shown{{end}}{{with .Yes}}{{.}}{{end}}", "true"},
      {"{{with .Nested}}{{.Sub}}:{{range .Flags}}<{{.}}>{{end}}{{end}}", "deep:<a><b>"},
      {"{{range .ByKey}}{{.}}{{end}}", "12"},
      {"{{range .Missing}}x{{end}}", ""},
      {"{{with .Nested}}{{with .Sub}}{{.}}{{end}}{{end}}", "deep"},
      {"a {{.Name}} b {{.Name}} c", "a images b images c"},
      {"}} stays", "}} stays"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Result<Template> t = Template::Parse(c.source);
    ASSERT_TRUE(t) << t.error().message;
    Result<std::string> out = t->Execute(kData);
    ASSERT_TRUE(out) << out.error().message;
    EXPECT_EQ(*out, c.want);
  }
}

TEST(Template, RejectsWhatItDoesNotKnow) {
  // Among the refused forms are if and comments, so a source that uses them fails at Parse, before
  // there is a value to run on.
  for (const char* source :
       {"{{.Name", "{{end}}", "{{with .Name}}x", "{{if .Name}}x{{end}}", "{{Name}}", "{{.Na me}}",
        "{{with}}{{end}}", "{{range .A.}}{{end}}", "{{.1}}", "{{/* comment */}}"}) {
    SCOPED_TRACE(source);
    EXPECT_FALSE(Template::Parse(source));
  }
}

TEST(Template, FailsOnFieldsOfPlainValues) {
  // These sources are well formed, so Parse accepts them. The failure needs the data: Name is text
  // and Yes is a bool, neither of which has fields or items.
  for (const char* source : {"{{.Name.Sub}}", "{{range .Name}}x{{end}}", "{{range .Yes}}{{end}}"}) {
    SCOPED_TRACE(source);
    Result<Template> t = Template::Parse(source);
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->Execute(kData));
  }
}

TEST(Template, ParsedOnceRunsOnManyValues) {
  // At the top level the dot is the whole value given to Execute, here a list. An absent value has
  // no items and gives empty text.
  Result<Template> t = Template::Parse("{{range .}}<{{.}}>{{end}}");
  ASSERT_TRUE(t);
  EXPECT_EQ(*t->Execute(List{"a", "b"}), "<a><b>");
  EXPECT_EQ(*t->Execute(List{"c"}), "<c>");
  EXPECT_EQ(*t->Execute(Value()), "");
}

TEST(Value, TruthAndPrintedForm) {
  struct Case {
    const char* name;
    Value value;
    bool truthy;
    std::string printed;
  };
  const Case cases[] = {
      {"absent", Value(), false, "<no value>"},
      {"empty text", Value(""), false, ""},
      {"text", Value(std::string("x%s")), true, "x%s"},
      {"false", Value(false), false, "false"},
      {"true", Value(true), true, "true"},
      {"empty list", Value(List{}), false, "[]"},
      {"list", Value(List{"a", true, Value()}), true, "[a true <no value>]"},
      {"empty map", Value(Map{}), false, "map[]"},
      {"map", Value(Map{{"k", List{"v"}}}), true, "map[k:[v]]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Truthy decides whether with runs its body, so a change here also changes what templates
    // show.
    EXPECT_EQ(c.value.Truthy(), c.truthy);
    EXPECT_EQ(c.value.Print(), c.printed);
  }
}

TEST(Fill, ReplacesPlaceholdersInOnePass) {
  const Fields fields{{"Name", "vx"}, {"Tricky", "{{.Name}}"}, {"Pct", "100%"}, {"Count", "3"}};
  struct Case {
    const char* source;
    std::string want;
  };
  // In "{{{.Name}}}" the match starts at the second brace, so the outer pair stays around "vx".
  // Malformed placeholders are copied unchanged, although Template::Parse refuses sources such as
  // "{{Name}}".
  const Case cases[] = {
      {"no placeholders, 100% {kept}", "no placeholders, 100% {kept}"},
      {"Use '{{.Name}}' to log in.", "Use 'vx' to log in."},
      {"{{.Name}}{{.Count}}", "vx3"},
      {"{{ .Name }} and {{\t.Name\t}}", "vx and vx"},
      {"[{{.Missing}}]", "[<no value>]"},
      // A filled value is never read again as a template.
      {"{{.Tricky}}", "{{.Name}}"},
      {"{{.Pct}}", "100%"},
      {"{{{.Name}}}", "{vx}"},
      {"{{.}} {{Name}} {{.Na me}} {{.Name", "{{.}} {{Name}} {{.Na me}} {{.Name"},
      {"{{.Name}", "{{.Name}"},
      {"\n{{.Name}}\n", "\nvx\n"},
      {"日本 {{.Name}} 語", "日本 vx 語"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(Fill(c.source, fields), c.want);
  }
}

}  // namespace
}  // namespace platform::text
