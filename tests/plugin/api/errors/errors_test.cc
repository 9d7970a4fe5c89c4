// The texts of the platform client's errors, in English and through another catalogue.
#include "plugin/api/errors/errors.h"

#include <gtest/gtest.h>

#include "plugin/i18n/scoped_locale.h"
#include "sdk/i18n/store.h"

namespace plugin::api::errors {
namespace {

TEST(ErrorTexts, InEnglish) {
  const support::ScopedLocale locale("en_US");
  // An empty reason drops the separator ` - ` along with the reason.
  EXPECT_EQ(NewInvalidSSLCert("127.0.0.1:8443", "").Error(),
            "Received invalid SSL certificate from 127.0.0.1:8443");
  EXPECT_EQ(NewInvalidSSLCert("127.0.0.1:8443", "unknown authority").Error(),
            "Received invalid SSL certificate from 127.0.0.1:8443 - unknown authority");
  // The description contains a placeholder and a percent sign on purpose. Both must come out
  // literally, so inserted text is neither expanded a second time nor read as a format string.
  const platform::Error server = NewServerError(404, "404 not {{.Message}} 100%");
  EXPECT_EQ(server.message,
            "Error response from server. Status code: 404; description: 404 not {{.Message}} "
            "100%.");
  EXPECT_EQ(server.status, 404);
}

TEST(ErrorTexts, ThroughTheCatalogueOfTheLocale) {
  const support::ScopedLocale locale("de_DE");
  // The expected text is taken from the catalogue itself, so rewording the translation does not
  // break this test.
  const std::string want = sdk::i18n::Translator("de_DE")(
      "Error response from server. Status code: {{.StatusCode}}; description: {{.Message}}.",
      {{"StatusCode", "403"}, {"Message", "M"}});
  // These two checks keep the comparison below from passing emptily: the placeholder was filled
  // in, and the text is not the English one.
  EXPECT_NE(want.find("403"), std::string::npos);
  EXPECT_EQ(want.find("Error response"), std::string::npos);
  EXPECT_EQ(NewServerError(403, "M").message, want);
  EXPECT_EQ(NewInvalidSSLCert("h", "").Error(), "Ungültiges SSL-Zertifikat empfangen von h");
}

}  // namespace
}  // namespace plugin::api::errors
