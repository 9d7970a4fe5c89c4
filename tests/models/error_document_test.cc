/*
 * Checks the text shown for an error document decoded from an answer's body. The document joins
 * the texts of its items in order and ends each with a line break; an item's text is its message,
 * followed by the link sentence if it has a link.
 */
#include "models/error_document.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Tolvaerror, TextOfTheDocument) {
  struct Case {
    const char* name;
    const char* body;
    const char* want;
  };
  // A null item adds nothing, but an empty object still adds its line break, so the two must not
  // be treated alike.
  const Case cases[] = {
      {"one message", R"({"errors":[{"message":"Instance not found"}]})", "Instance not found\n"},
      {"message and link",
       R"({"errors":[{"message":"Bad name","more_info":"https://docs.example.com/e#name"}]})",
       "Bad name For more details, refer to https://docs.example.com/e#name\n"},
      {"two items in order", R"({"errors":[{"message":"M1"},{"message":"M2","more_info":"L"}]})",
       "M1\nM2 For more details, refer to L\n"},
      {"no errors key", R"({"trace":"7ec86020-1c6e-4889-b3f0-a15f2e50f87e"})", ""},
      {"null errors", R"({"errors":null})", ""},
      {"empty errors", R"({"errors":[]})", ""},
      {"item with neither message nor link", R"({"errors":[{}]})", "\n"},
      {"empty message with a link", R"({"errors":[{"more_info":"L"}]})",
       " For more details, refer to L\n"},
      {"null item skipped", R"({"errors":[null,{"message":"M"}]})", "M\n"},
      {"code, target and trace never shown",
       R"({"errors":[{"code":"not_found","message":"M","target":{"name":"id","type":"parameter"}}],"trace":"T"})",
       "M\n"},
      {"message kept as received", R"({"errors":[{"message":" 100% <done> "}]})",
       " 100% <done> \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    models::Tolvaerror document;
    ASSERT_TRUE(platform::json::DecodeText(c.body, document));
    EXPECT_EQ(document.Error(), c.want);
    // A second call would show text doubled if the first had gathered it in the document itself.
    EXPECT_EQ(document.Error(), c.want) << "the same text on every call";
  }
}

// An item's own text has no line break at its end; the document adds that when joining.
TEST(Tolvaerror, TextOfOneItem) {
  EXPECT_EQ((models::TolvaerrorErrorsItems0{.Message = "M"}).Error(), "M");
  EXPECT_EQ((models::TolvaerrorErrorsItems0{.Message = "M", .MoreInfo = "L"}).Error(),
            "M For more details, refer to L");
}

}  // namespace
