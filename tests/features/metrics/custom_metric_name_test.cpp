#include <gtest/gtest.h>

#include "features/metrics/custom_metrics/custom_metric.h"

namespace vadavuv::metrics {
namespace {

// The three prefix rules side by side: adding (a name typed by the user, stored bare or not),
// stripping every prefix (the name the editor shows and the store keeps) and dropping the one
// prefix as written (a script's bare name, a result variable in its form, the saved name's check).
TEST(CustomMetricNameTest, EachPrefixRuleOnTheSameNames) {
  struct Case {
    const char* name;
    const char* added;
    const char* stripped;
    const char* withoutOne;
  };
  const Case cases[] = {
      {"weekly_load", "custom.weekly_load", "weekly_load", "weekly_load"},
      {"custom.weekly_load", "custom.weekly_load", "weekly_load", "weekly_load"},
      {"Custom.weekly_load", "custom.weekly_load", "weekly_load", "Custom.weekly_load"},
      {"custom.custom.x", "custom.custom.x", "x", "custom.x"},
      {" custom.CUSTOM.x", "custom.CUSTOM.x", "x", " custom.CUSTOM.x"},
      {"custom. x ", "custom.x", "x", " x "},
      {"custom.", "custom.", "", ""},
      {"", "custom.", "", ""},
      {"my.custom.x", "custom.my.custom.x", "my.custom.x", "my.custom.x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString name = QString::fromUtf8(c.name);
    EXPECT_EQ(addCustomPrefix(name), QString::fromUtf8(c.added));
    EXPECT_EQ(stripCustomPrefix(name), QString::fromUtf8(c.stripped));
    EXPECT_EQ(withoutCustomPrefix(name), QString::fromUtf8(c.withoutOne));
  }
}

}  // namespace
}  // namespace vadavuv::metrics
