// The text forms of table cells, page tokens, the API's host and the resource-group choice.
#include "plugin/utils/utils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "models/references.h"
#include "platform/cli/command.h"
#include "platform/json/value.h"
#include "platform/text/relative_time.h"
#include "plugin/i18n/scoped_locale.h"
#include "support/fake_context.h"
#include "support/fake_ui.h"
#include "support/process_state.h"
#include "support/scoped_env.h"

namespace plugin::utils {
namespace {

using platform::text::Instant;

// The numbers sit at the edges of their types. 5000000000 needs more than 32 bits, so Itoa must
// take the full 64-bit range, and the two minimum values have no positive counterpart, so a
// conversion that negates first would overflow on them.
TEST(CellTexts, NumbersTextsAndFlags) {
  EXPECT_EQ(Itoa(5000000000), "5000000000");
  EXPECT_EQ(Itoa(-1), "-1");
  EXPECT_EQ(Itoa(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(I32toa(std::numeric_limits<std::int32_t>::min()), "-2147483648");
  EXPECT_EQ(I32toa(0), "0");
  // Only the empty text becomes a dash. A single space comes back as it is, so Atoa tests for
  // emptiness and does not trim.
  EXPECT_EQ(Atoa(""), "-");
  EXPECT_EQ(Atoa(" "), " ");
  EXPECT_EQ(Atoa("x"), "x");
  EXPECT_EQ(Booltoa(true), "yes");
  EXPECT_EQ(Booltoa(false), "no");
}

// The long form is name(id). The short form keeps at most the first eight characters of the id and
// then adds "-.", so "0738-a1b2c3d4-..." becomes "0738-a1b-.".
TEST(HumanizeTolvaID, NameAndIDInTheLongAndTheShortForm) {
  const std::string uuid = "0738-a1b2c3d4-e5f6-7890-abcd-ef0123456789";
  struct Case {
    const char* name;
    std::optional<models::ResourceReference> reference;
    std::string want_long, want_short;
  };
  // The "-." is added even where nothing was cut, so "abc" gives "abc-.". Nine two-byte letters
  // are cut to eight letters, which are sixteen bytes. A reference that is present but empty still
  // prints its brackets, while an absent one prints a lone dash. The percent signs must come out
  // as typed, so neither part may be used as a format string.
  const Case cases[] = {
      {"long id", models::ResourceReference{.ID = uuid, .Name = "web"}, "web(" + uuid + ")",
       "web(0738-a1b-.)"},
      {"three-character id", models::ResourceReference{.ID = "abc", .Name = "web"}, "web(abc)",
       "web(abc-.)"},
      // The cut counts characters, so a multi-byte character is never split.
      {"characters, not bytes", models::ResourceReference{.ID = "ééééééééé", .Name = "n"},
       "n(ééééééééé)", "n(éééééééé-.)"},
      {"empty parts", models::ResourceReference{}, "()", "(-.)"},
      {"a percent sign is no directive", models::ResourceReference{.ID = "%d", .Name = "%s"},
       "%s(%d)", "%s(%d-.)"},
      {"no reference", std::nullopt, "-", "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HumanizeTolvaID(c.reference, false), c.want_long);
    EXPECT_EQ(HumanizeTolvaID(c.reference, true), c.want_short);
    // The pointer form must agree with the optional form, with a null pointer standing for the
    // absent reference.
    const models::ResourceReference* pointer = c.reference ? &*c.reference : nullptr;
    EXPECT_EQ(HumanizeTolvaID(pointer, true), c.want_short);
  }
  // Every reference record serves: one without crn, one extended by keys of its own.
  EXPECT_EQ(HumanizeTolvaID(
                std::optional(models::ResourceReferenceWithOutCrn{.ID = "1", .Name = "a"}), false),
            "a(1)");
  // This record type goes through the pointer form. Its id has nine characters, one more than the
  // short form keeps, so the final 9 is dropped.
  models::NetworkInterfaceReference nic;
  nic.ID = "123456789";
  nic.Name = "eth0";
  EXPECT_EQ(HumanizeTolvaID(&nic, true), "eth0(12345678-.)");
}

using support::FixedClock;

// Times are given relative to a fixed clock that stands half a second past noon, so the fractions
// in the cases matter and the results do not depend on when the test runs.
TEST(HumanizeDate, SaysHowLongAgoOnTheClock) {
  // 2019-01-01T12:00:00.5Z
  const FixedClock clock({1546344000, 500000000});
  struct Case {
    const char* text;
    const char* want;
  };
  // Differences are cut down to whole units, not rounded. 11:58:30.5 is 90 seconds back and gives
  // 1 minute, and 11:59:00.6 is 59.9 seconds back and gives 59 seconds. An hour of one digit is
  // accepted: 9:00:00 lies three hours and half a second back. The 31 days since 1 December count
  // as one month.
  const Case cases[] = {
      {"2019-01-01T11:58:30.5Z", "1 minute ago"},    {"2019-01-01T11:59:00.6Z", "59 seconds ago"},
      {"2019-01-04T12:00:00.5Z", "3 days from now"}, {"2019-01-01T12:00:00.5Z", "now"},
      {"2019-01-01T9:00:00Z", "3 hours ago"},        {"2018-12-01T12:00:00Z", "1 month ago"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HumanizeDate(c.text), c.want);
  }
}

// HumanizeDate has no error result. A text it cannot parse is returned as the cell's text, and the
// reason goes only to the trace.
TEST(HumanizeDate, ReturnsOtherTextsUnchangedAndTracesWhy) {
  const FixedClock clock({1546344000, 0});
  // In order, these have a numeric offset in place of Z, no zone, a day that February lacks, no
  // text at all, and no date form.
  for (const char* text :
       {"2019-01-01T11:00:00+01:00", "2019-01-01T11:00:00", "2019-02-30T00:00:00Z", "", "soon"}) {
    SCOPED_TRACE(text);
    // The writer is new for each text, so the comparison below sees the lines of this call alone.
    // It is declared before the logger that writes to it, and so outlives it.
    support::BufferWriter trace;
    const support::ScopedTraceLogger tracing(trace);
    EXPECT_EQ(HumanizeDate(text), text);
    EXPECT_EQ(trace.str(), "returning as usual parsing time \"" + std::string(text) +
                               "\": not a UTC date-time of the form "
                               "YYYY-MM-DDThh:mm:ss[.fraction]Z\n");
  }
}

// A text that is not empty gives one piece more than it has commas, so "," gives two empty pieces.
// The empty text is the exception and gives none. Spaces around a piece are kept.
TEST(CommaSeparated, SplitsAtEveryCommaAndKeepsWhatIsBetween) {
  using Pieces = std::vector<std::string>;
  EXPECT_EQ(CommaSeparated(""), Pieces{});
  EXPECT_EQ(CommaSeparated("a"), Pieces{"a"});
  // The parentheses around the expected list are needed because the preprocessor would take the
  // commas inside the braces as separators of the macro's arguments.
  EXPECT_EQ(CommaSeparated("a,,b"), (Pieces{"a", "", "b"}));
  EXPECT_EQ(CommaSeparated("a, b"), (Pieces{"a", " b"}));
  EXPECT_EQ(CommaSeparated(","), (Pieces{"", ""}));
}

// GetNext takes the page token out of a link's query. Whatever yields no token gives the empty
// text, so a caller sees no difference between a last page and a link that cannot be read.
TEST(GetNext, TheFirstStartOfTheNextLink) {
  struct Case {
    const char* name;
    std::optional<std::string> href;
    std::string want;
  };
  // The value is decoded as form data: in "a%2Bb+c" the escape becomes a plus and the bare plus
  // becomes a space, giving "a+b c". An escape that is not hexadecimal gives no token, not the raw
  // text. The first of two start values wins, and one after '#' is not looked at.
  const Case cases[] = {
      {"start token", "https://h/v1/keys?limit=5&start=abc", "abc"},
      {"start given twice", "https://h/v1/keys?start=first&start=second", "first"},
      {"form-decoded", "https://h/v1/keys?start=a%2Bb+c", "a+b c"},
      {"fragment is not the query", "https://h/v1/keys?start=abc#start=x", "abc"},
      {"relative link", "/v1/keys?start=r", "r"},
      {"no query", "https://h/v1/keys", ""},
      {"query without start", "https://h/v1/keys?limit=5", ""},
      {"empty start", "https://h/v1/keys?start=", ""},
      {"malformed escape", "https://h/v1/keys?start=%zz", ""},
      {"empty link", "", ""},
      {"absent link text", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const models::Next next{c.href};
    EXPECT_EQ(GetNext(&next), c.want);
    EXPECT_EQ(GetNext(std::optional(next)), c.want);
  }
  // The cast supplies the link type, which a bare nullptr does not carry. An absent link gives the
  // same empty token as a link without text.
  EXPECT_EQ(GetNext(static_cast<const models::Next*>(nullptr)), "");
  EXPECT_EQ(GetNext(std::optional<models::Next>()), "");
}

// These local types share nothing with models::Next but a member called Href, so GetNext must work
// from that member alone, whether it is a plain text, an optional text or a JSON value.
TEST(GetNext, ServesLinksOfEveryHrefForm) {
  struct TextLink {
    std::string Href;
  };
  struct AnyLink {
    platform::json::Value Href;
  };
  const TextLink text{"https://h/x?start=t"};
  EXPECT_EQ(GetNext(&text), "t");
  const AnyLink string_value{platform::json::Value("https://h/x?start=v")};
  EXPECT_EQ(GetNext(&string_value), "v");
  // A JSON value that is not a string counts as no link, so neither the number nor the null is
  // turned into text.
  const AnyLink number{platform::json::Value(7)};
  EXPECT_EQ(GetNext(&number), "");
  const AnyLink null{platform::json::Value()};
  EXPECT_EQ(GetNext(&null), "");
}

// The host is built from the region's name unless the variable holds a text. An empty variable
// counts as unset.
TEST(GetZUEndpoint, TheOverrideElseTheRegionalHost) {
  support::FakeContext context;
  context.region.Name = "us-south";
  struct Case {
    const char* name;
    std::optional<std::string> variable;
    std::string want;
  };
  // The override is returned with its scheme and port, whereas the built host has neither, so
  // callers must cope with both forms.
  const Case cases[] = {
      {"unset", std::nullopt, "us-south-velmora.nimbrel.cloud"},
      {"empty falls back", "", "us-south-velmora.nimbrel.cloud"},
      {"override unchanged", "http://127.0.0.1:8080", "http://127.0.0.1:8080"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::ScopedEnv env({{kEndpointVariable, c.variable}});
    EXPECT_EQ(GetZUEndpoint(context), c.want);
  }

  // A name that is no host label is refused where it would become one, and only there.
  const support::ScopedLocale locale;
  // The dot would make two host labels out of one region name.
  context.region.Name = "a.b";
  {
    // LocateZUEndpoint explains the refusal, while GetZUEndpoint reduces it to an empty text. The
    // variable is unset explicitly, as an override from outside the test would hide the refusal.
    support::ScopedEnv env({{kEndpointVariable, std::nullopt}});
    const platform::Result<std::string> refused = LocateZUEndpoint(context);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message,
              "The targeted region \"a.b\" is not a region name: a region name holds only "
              "letters, digits and hyphens.");
    EXPECT_EQ(GetZUEndpoint(context), "");
  }
  // The region is still "a.b" here. With an override no host is built from it, so the name is not
  // checked and the call succeeds.
  support::ScopedEnv env({{kEndpointVariable, "http://127.0.0.1:8080"}});
  const platform::Result<std::string> named = LocateZUEndpoint(context);
  ASSERT_TRUE(named);
  EXPECT_EQ(*named, "http://127.0.0.1:8080");
}

// What counts is whether a flag was given, not whether it has a value: "--resource-group-id="
// yields an empty group and not the targeted one, and two empty flags still conflict.
TEST(GetResourceGroupID, TheFlagThatIsGivenElseTheTargetedGroup) {
  const support::ScopedLocale locale;
  const platform::cli::Command create{
      .name = "vpc-create",
      .flags = {platform::cli::StringFlag("resource-group-id", ""),
                platform::cli::StringFlag("resource-group-name", ""),
                platform::cli::BoolFlag("json", "")}};
  // A command that declares neither flag must also be served, and it gets the targeted group.
  const platform::cli::Command without{.name = "vpcs",
                                       .flags = {platform::cli::BoolFlag("json", "")}};
  struct Case {
    const char* name;
    const platform::cli::Command* command;
    std::vector<std::string> args;
    bool targeted;
    std::string want_id, want_name, want_error;
  };
  // A group given by id is not looked up, so the id stands in for the name too: "rg-7" comes back
  // as both. When no flag is given and no group is targeted, the result is an empty group and not
  // an error.
  const Case cases[] = {
      {"both flags",
       &create,
       {"--resource-group-id", "a", "--resource-group-name", "b"},
       true,
       "",
       "",
       "Only need to specify either '--resource-group-name' or '--resource-group-id'"},
      {"both flags, empty values",
       &create,
       {"--resource-group-id=", "--resource-group-name="},
       true,
       "",
       "",
       "Only need to specify either '--resource-group-name' or '--resource-group-id'"},
      {"id", &create, {"--resource-group-id", "rg-7"}, true, "rg-7", "rg-7", ""},
      {"id given empty", &create, {"--resource-group-id="}, true, "", "", ""},
      // "--resource-group-name" runs the real lookup: tests/plugin/api/resource_groups_test.cc.
      {"neither", &create, {"--json"}, true, "rg-guid", "rg-name", ""},
      {"neither and none targeted", &create, {}, false, "", "", ""},
      {"the command declares neither", &without, {}, true, "rg-guid", "rg-name", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::FakeContext context;
    if (c.targeted) context.resource_group = {.GUID = "rg-guid", .Name = "rg-name"};
    support::FakeUi ui;
    auto line = platform::cli::ParseCommandLine(*c.command, c.args);
    ASSERT_TRUE(line) << line.error().message;
    auto got = GetResourceGroupID(*line, ui.ui(), context);
    // An empty want_error marks a case that must succeed.
    if (c.want_error.empty()) {
      ASSERT_TRUE(got) << got.error().message;
      EXPECT_EQ(got->ID, c.want_id);
      EXPECT_EQ(got->Name, c.want_name);
    } else {
      ASSERT_FALSE(got);
      EXPECT_EQ(got.error().message, c.want_error);
    }
    EXPECT_EQ(ui.out(), "");  // errors are the caller's to report
    EXPECT_EQ(ui.err(), "");
  }
}

}  // namespace
}  // namespace plugin::utils
