/*
 * Tests the control that lets a user pick table columns for one domain, with a picker of metrics
 * on one side and a chip for each chosen column on the other. The selector reports a proposed new
 * list through its callback and leaves its own selection as it was, so the owner decides what is
 * applied. The remaining tests cover chip order, labels in two languages and the shortening of
 * long descriptions.
 */
#include "common_components/filter/integration_aware_column_selector.h"

#include "common_components/queryable_metrics_dropdown/queryable_metrics_dropdown.h"
#include "common_components/widgets/column_chip/column_chip.h"
#include "core/canonical_metrics.h"
#include "l10n/app_localizations.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vadavuv::ui::components {
namespace {

// Asks the picker for its resolved items, so the answer reflects what the user would be offered.
bool offers(const IntegrationAwareColumnSelector& s, const QString& key) {
  const auto o = s.picker()->resolveAllItems();
  return std::any_of(o.begin(), o.end(), [&](const VadavuvQueryableMetric& m) { return m.variable == key; });
}

TEST(IntegrationAwareColumnSelector, OffersTheDomainsMetricsOfTheConnectedIntegrations) {
  IntegrationAwareColumnSelector training(db::DomainType::training, {}, {}, {"training.start_time"});
  EXPECT_TRUE(offers(training, "training.distance"));
  // Tags are offered for training but not for stress, as the checks on the second selector show.
  EXPECT_TRUE(offers(training, "tags"));
  EXPECT_FALSE(offers(training, "training.hr_zones"));  // intervals only
  EXPECT_FALSE(offers(training, "training.hr_min"));    // apple_health only
  EXPECT_FALSE(offers(training, "sleep.start_time"));
  const auto offered = training.picker()->resolveAllItems();
  EXPECT_TRUE(std::is_sorted(offered.begin(), offered.end(),
                             [](const auto& a, const auto& b) { return a.variable < b.variable; }));
  IntegrationAwareColumnSelector stress(db::DomainType::stress, {}, {}, {});
  EXPECT_TRUE(offers(stress, "stress.stress"));
  EXPECT_FALSE(offers(stress, "tags"));
  EXPECT_TRUE(stress.chips().empty());
}

TEST(IntegrationAwareColumnSelector, ChipsPutRequiredColumnsFirstAndOnlyOthersCanBeRemoved) {
  std::vector<QStringList> reported;
  IntegrationAwareColumnSelector selector(
      db::DomainType::training, {"training.type", "tags", "training.start_time", "custom.my_metric"},
      [&](const QStringList& c) { reported.push_back(c); }, {"training.start_time"});
  // The required column comes first although it was passed third; the others follow by key:
  // custom.my_metric, tags, training.type.
  const auto chips = selector.chips();
  ASSERT_EQ(chips.size(), 4u);
  QStringList labels;
  for (const auto* chip : chips) labels << chip->label();
  QStringList expected;
  for (const char* key : {"training.start_time", "custom.my_metric", "tags", "training.type"}) {
    expected << selector.columnChipLabel(key);
  }
  EXPECT_EQ(labels, expected);
  // A required chip has a marker in place of the remove button, so the user has no way to drop
  // that column.
  EXPECT_EQ(chips[0]->removeButton(), nullptr);
  EXPECT_NE(chips[0]->findChild<VadavuvIconButton*>("columnChipRequired"), nullptr);
  EXPECT_NE(chips[1]->removeButton(), nullptr);
  EXPECT_EQ(selector.columnChipLabel("training.start_time"), "Start time");
  EXPECT_EQ(selector.columnChipLabel("tags"), "Training session tags");
  // This column's label is the last part of its key with a capital first letter.
  EXPECT_EQ(selector.columnChipLabel("custom.my_metric"), "My_metric");

  selector.removeColumn("tags");
  ASSERT_EQ(reported.size(), 1u);
  // The reported list keeps the order in which the columns were passed in, not the order of the
  // chips.
  EXPECT_EQ(reported[0], (QStringList{"training.type", "training.start_time", "custom.my_metric"}));
  EXPECT_EQ(selector.selectedColumns().size(), 4);  // the owner passes the new list back

  // Adding a column that is already chosen must not report, or the owner would receive the same
  // list again.
  selector.addColumn(IntegrationAwareColumnSelector::tagsColumn());  // already chosen: nothing
  EXPECT_EQ(reported.size(), 1u);
  for (const auto& m : selector.picker()->resolveAllItems()) {
    if (m.variable == "training.distance") selector.addColumn(m);
  }
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_EQ(reported[1].last(), "training.distance");
  // After an addition the picker still shows its prompt and not the chosen metric, since it serves
  // to add one column after another.
  EXPECT_EQ(selector.picker()->shownText(), "Add column");
}

TEST(IntegrationAwareColumnSelector, FinnishChipsNameTheColumnsAsTheTableHeaderDoes) {
  // The locale is shared by the whole process, so the labels are collected while Finnish is set
  // and English is restored before the check, as other tests compare English labels.
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  IntegrationAwareColumnSelector selector(db::DomainType::training,
                                          {"training.start_time", "tags", "training.distance", "custom.my_metric"}, {},
                                          {"training.start_time"});
  // "Matka" (training.distance) comes after "Tunnisteet" (tags), so the order follows the column
  // keys and not the translated labels.
  QStringList labels;
  for (const auto* chip : selector.chips()) labels << chip->label();
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("en"));
  // Required first, then the others in the order of their names.
  EXPECT_EQ(labels, (QStringList{"Aloitusaika", "My_metric", "Tunnisteet", "Matka"}));
}

// The text is cut at the first " of ", so "Number of laps" becomes "Number". Without that word a
// long text is cut to 37 characters plus three dots, 40 in all, and a short one stays whole. When
// nothing stands before " of ", the text is kept, since cutting would leave an empty label.
TEST(IntegrationAwareColumnSelector, ShortensDescriptions) {
  struct Case {
    const char* description;
    const char* label;
  } cases[] = {
      {"Start time of the training session", "Start time"},
      {"UTC offset in seconds at the start of the training session", "UTC offset in seconds at the start"},
      {"Total distance covered", "Total distance covered"},
      {"Number of laps", "Number"},
      {"A very long description without the small word that goes on", "A very long description without the s..."},
      {" of the thing", " of the thing"},
  };
  for (const auto& c : cases) EXPECT_EQ(shortMetricDescription(c.description), c.label) << c.description;
}

}  // namespace
}  // namespace vadavuv::ui::components
