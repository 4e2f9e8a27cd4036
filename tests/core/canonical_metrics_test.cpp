/*
 * Pins down the metric catalogue: its size, the place of certain entries, the number of each kind,
 * and the texts and integrations of chosen metrics. Entries are read from canonicalMetrics() by
 * position or by name, and the longer list of queryable variables is checked against its length.
 * Adding, removing or moving a metric therefore means updating the figures here.
 */
#include "core/canonical_metrics.h"

#include <QSet>

#include <gtest/gtest.h>

namespace vadavuv::core {
namespace {

// Linear search by exact name. An unknown name throws, so a mistyped one fails the test instead of
// returning a reference to nothing.
const ui::VadavuvQueryableMetric& entry(const char* name) {
  for (const auto& m : canonicalMetrics())
    if (m.variable == QLatin1String(name)) return m;
  throw std::out_of_range(name);
}

TEST(CanonicalMetricsTest, CatalogueOrderKindsAndIntraDay) {
  const auto& all = canonicalMetrics();
  ASSERT_EQ(all.size(), 310u);
  EXPECT_EQ(all.front().variable, "training.distance");
  EXPECT_EQ(all[92].variable, "sleep.duration");
  EXPECT_EQ(all[303].variable, "sensing.respiratory_rate");
  // The readiness names close the catalogue, so pickers offer them.
  QStringList readiness;
  // Positions 304 to 309 are the last six of the 310 entries.
  for (std::size_t i = 304; i < all.size(); ++i) readiness << all[i].variable;
  EXPECT_EQ(readiness, QStringList({"wellness.readiness_score", "wellness.readiness_sleep", "wellness.readiness_hrv",
                                    "wellness.readiness_rhr", "wellness.readiness_tsb", "wellness.readiness_confidence"}));
  QSet<QString> names;
  int dimensions = 0, samples = 0;
  for (const auto& m : all) {
    names.insert(m.variable);
    dimensions += m.kind == ui::MetricKind::dimension;
    samples += m.kind == ui::MetricKind::sample;
    // The flag and the kind say the same thing twice, so an entry changed in one must be changed
    // in the other.
    EXPECT_EQ(m.isIntraDay, m.kind == ui::MetricKind::sample) << m.variable.toStdString();
    EXPECT_FALSE(m.description.isEmpty()) << m.variable.toStdString();
    EXPECT_FALSE(m.supportedIntegrations.empty()) << m.variable.toStdString();
  }
  // As many distinct names as entries, so no name occurs twice.
  EXPECT_EQ(names.size(), 310);
  EXPECT_EQ(dimensions, 32);
  EXPECT_EQ(samples, 38);
}

TEST(CanonicalMetricsTest, EntriesCarryTheirTextsAndIntegrationsInOrder) {
  const auto& type = entry("training.type");
  EXPECT_EQ(type.description, "Training session type");
  EXPECT_EQ(type.kind, ui::MetricKind::dimension);
  // Compared as vectors, so the order of the integrations counts and not just which ones are
  // present.
  EXPECT_EQ(type.supportedIntegrations, (std::vector<QString>{"garmin", "polar", "intervals", "apple_health"}));
  EXPECT_EQ(entry("training.hr_samples").supportedIntegrations, (std::vector<QString>{"polar", "garmin"}));
  EXPECT_EQ(entry("stress.very_low_level").kind, ui::MetricKind::sample);
  EXPECT_EQ(entry("training.tsb").description, "Training Stress Balance (CTL - ATL, indicates form)");
  EXPECT_TRUE(supportsIntegration(entry("sensing.heart_rate"), "apple_health"));
  EXPECT_FALSE(supportsIntegration(entry("sensing.heart_rate"), "garmin"));

  const QStringList all = kAllQueryableVariables();
  ASSERT_EQ(all.size(), 316);
  // The six tag names follow the 310 catalogue names, giving 316; they are variables to query but
  // not catalogue entries.
  EXPECT_EQ(all.mid(310), QStringList({"training.tags", "sleep.tags", "stress.tags", "sensing.tags", "activity.tags", "tags"}));
}

}  // namespace
}  // namespace vadavuv::core
