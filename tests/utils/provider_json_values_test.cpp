/*
 * Reads one sample record through the optional and required JSON readers and compares what comes
 * back. The optional ones give none for a null or absent key, the required ones throw there, and a
 * value of the wrong kind makes either throw a JsonValueError that carries the key.
 */
#include "utils/provider_json_values.h"

#include <gtest/gtest.h>

namespace vadavuv {
namespace {

Json providerRecord() {
  return Json::parse(R"({"whole": 45, "whole_as_real": 45.0, "fraction": 45.5, "negative": -3.0,
    "text": "45", "flag": true, "nothing": null, "huge": 1e300, "big_unsigned": 18446744073709551615,
    "list": [1, 2], "object": {"a": 1}})");
}

struct IntCase {
  const char* key;
  // A refusal is not the same as none from the reader: in these cases none stands for a throw.
  std::optional<qint64> value;  // none: refused
};

TEST(ProviderJsonValues, IntegersAreReadAsSent) {
  const Json record = providerRecord();
  // A real without a fraction is taken as an integer, so 45.0 gives 45 and 45.5 is refused.
  // 18446744073709551615 is 2^64 - 1, above the qint64 maximum of 2^63 - 1, and must not wrap to
  // -1.
  const IntCase cases[] = {
      {"whole", 45},       {"whole_as_real", 45}, {"negative", -3},    {"fraction", std::nullopt},
      {"text", std::nullopt}, {"flag", std::nullopt}, {"huge", std::nullopt}, {"big_unsigned", std::nullopt},
      {"list", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    if (c.value) {
      EXPECT_EQ(optionalJsonInt(record, c.key), c.value);
      EXPECT_EQ(requiredJsonInt(record, c.key), *c.value);
    } else {
      // Caught by hand instead of with EXPECT_THROW, because the key and the start of the message
      // are checked too.
      try {
        optionalJsonInt(record, c.key);
        ADD_FAILURE() << "accepted";
      } catch (const JsonValueError& e) {
        EXPECT_EQ(e.key(), c.key);
        EXPECT_TRUE(std::string(e.what()).starts_with(std::string(c.key) + ": "));
      }
    }
  }
}

TEST(ProviderJsonValues, NotSentIsNoneAndRefusedWhereRequired) {
  const Json record = providerRecord();
  // The first key is in the record with a null value, the second is not in it at all.
  for (const char* key : {"nothing", "absent"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(optionalJsonInt(record, key), std::nullopt);
    EXPECT_EQ(optionalJsonReal(record, key), std::nullopt);
    EXPECT_EQ(optionalJsonText(record, key), std::nullopt);
    EXPECT_EQ(optionalJsonBool(record, key), std::nullopt);
    EXPECT_EQ(optionalJsonDump(record, key), std::nullopt);
    EXPECT_THROW(requiredJsonInt(record, key), JsonValueError);
    EXPECT_THROW(requiredJsonReal(record, key), JsonValueError);
    EXPECT_THROW(requiredJsonText(record, key), JsonValueError);
    EXPECT_THROW(requiredJsonBool(record, key), JsonValueError);
  }
  // A record that is no object sends nothing.
  EXPECT_EQ(optionalJsonInt(Json::array(), "whole"), std::nullopt);
}

TEST(ProviderJsonValues, RealsTextsAndBooleansKeepTheirKind) {
  const Json record = providerRecord();
  // An integer widens to a real, but the text "45" is not parsed into one.
  EXPECT_DOUBLE_EQ(requiredJsonReal(record, "whole"), 45.0);
  EXPECT_DOUBLE_EQ(requiredJsonReal(record, "fraction"), 45.5);
  EXPECT_THROW(requiredJsonReal(record, "text"), JsonValueError);
  EXPECT_THROW(requiredJsonReal(record, "flag"), JsonValueError);
  EXPECT_EQ(requiredJsonText(record, "text"), QStringLiteral("45"));
  EXPECT_THROW(requiredJsonText(record, "whole"), JsonValueError);
  EXPECT_TRUE(requiredJsonBool(record, "flag"));
  EXPECT_THROW(requiredJsonBool(record, "whole"), JsonValueError);
  // The dump is compact: the space in {"a": 1} is gone.
  EXPECT_EQ(optionalJsonDump(record, "object"), QStringLiteral(R"({"a":1})"));
  EXPECT_EQ(optionalJsonDump(record, "list"), QStringLiteral("[1,2]"));
}

}  // namespace
}  // namespace vadavuv
