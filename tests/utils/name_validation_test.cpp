/*
 * Checks which names pass as URL-safe, how a refusal is reported, and the shape of generated UUID
 * texts. The error text and the thrown exception must carry the same message, which begins with
 * the caller's label.
 */
#include "utils/name_validation.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "utils/uuid.h"

namespace vadavuv {
namespace {

TEST(NameValidation, UrlSafeNames) {
  struct Case {
    const char* name;
    bool valid;
  };
  // "\xC3\xA4" is a letter in UTF-8 yet refused, so letters means ASCII ones. "name\n" guards
  // against a pattern whose end anchor tolerates a final newline.
  const Case cases[] = {
      {"my-metric_2", true}, {"A", true},          {"", false},        {"with space", false},
      {"\xC3\xA4", false},   {"a.b", false},       {"a/b", false},     {"name\n", false},
      {"--__", true},        {"semi;colon", false}, {"tab\tname", false},
  };
  for (const Case& c : cases) EXPECT_EQ(NameValidation::isUrlSafeName(QString::fromUtf8(c.name)), c.valid) << c.name;
}

TEST(NameValidation, InvalidNameRaisesArgumentErrorWithLabel) {
  const QString message = "Script name must contain only alphanumeric characters, hyphens, and underscores";
  EXPECT_EQ(NameValidation::getUrlSafeNameValidationError("a.b", "Script name"), message);
  EXPECT_EQ(NameValidation::getUrlSafeNameValidationError("ok", "Script name"), std::nullopt);
  // Caught by hand so that the message can be compared as well as the type.
  try {
    NameValidation::validateUrlSafeName("a.b", "Script name");
    FAIL() << "expected an argument error";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), message);
  }
  EXPECT_NO_THROW(NameValidation::validateUrlSafeName("Metric_1", "Metric name"));
}

TEST(Uuid, VersionFourAndOneTexts) {
  Uuid uuid;
  const QString a = uuid.v4();
  EXPECT_EQ(a.size(), 36);
  // Eight digits, a hyphen, four digits and a hyphen come first, so index 14 is the version digit.
  EXPECT_EQ(a[14], QChar('4'));
  EXPECT_NE(a, uuid.v4());
  EXPECT_EQ(a, a.toLower());
  EXPECT_EQ(uuid.v1()[14], QChar('1'));
}

}  // namespace
}  // namespace vadavuv
