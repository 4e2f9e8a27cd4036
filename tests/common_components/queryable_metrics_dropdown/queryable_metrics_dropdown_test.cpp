/*
 * Exercises the metric picker from its list functions up to the live widget. The filtering tests
 * resolve, search and group metric lists without a window; the fixture tests drive a picker by
 * typing, keys, hover and taps and read back its rows; the dialog tests check which services a
 * widget finds from its place in the window. Fake probes decide which metrics have data, and a
 * provider has no say until it is loaded, so several tests compare the offer before and after
 * loading. Picks come back through onChanged, which records them in the fixture.
 */
#include "common_components/queryable_metrics_dropdown/queryable_metrics_dropdown.h"

#include "common_components/editor_services/editor_services.h"
#include "common_components/graph/graph_metric_list/series_row_inputs.h"
#include "common_components/queryable_metrics_dropdown/mobile_bottom_sheet_content.h"
#include "common_components/queryable_metrics_dropdown/queryable_metrics_filtering.h"
#include "core/canonical_metrics.h"
#include "core/metric_availability.h"
#include "core/queryable_metrics_provider.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/input/field_editor.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <gtest/gtest.h>

#include "common_components/filter/filter_test_support.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

#include "support/event_driving.h"

namespace vadavuv::ui::components {
namespace {

using M = VadavuvQueryableMetric;

// Metrics made here share everything but key and description, so the tests compare them by key.
M metric(const char* key, const char* description = "") { return M{key, description, false, MetricKind::measure, {}}; }

// Gives the same answer to every check: with false a loaded provider has no metrics, with true it
// has some.
class FixedProbe : public core::AvailabilityProbe {
 public:
  explicit FixedProbe(bool answer) : answer_(answer) {}
  bool passes(const core::TableCheck&) override { return answer_; }

 private:
  bool answer_;
};

std::vector<QString> keys(const std::vector<M>& metrics) {
  std::vector<QString> out;
  for (const auto& m : metrics) out.push_back(m.variable);
  return out;
}

// The caller's own list wins, even when empty; std::nullopt is what hands the choice on. A
// provider then decides once it is loaded, even if it has nothing to offer. Without a provider, or
// with one not loaded yet, the built-in catalogue is offered.
TEST(MetricPickerFiltering, ResolvesTheOfferedMetricsInOrderOfPrecedence) {
  const std::vector<M> own = {metric("training.distance")};
  EXPECT_EQ(keys(resolveOfferedMetrics(own, nullptr)), keys(own));
  EXPECT_TRUE(resolveOfferedMetrics(std::vector<M>{}, nullptr).empty());  // an empty own list stays empty
  EXPECT_EQ(resolveOfferedMetrics(std::nullopt, nullptr).size(), core::canonicalMetrics().size());

  core::QueryableMetricsProvider none(std::make_shared<FixedProbe>(false));
  EXPECT_EQ(resolveOfferedMetrics(std::nullopt, &none).size(), core::canonicalMetrics().size());  // not loaded yet
  // Called directly, initialize() has finished loading when it returns, so no events need to be
  // processed before the next check.
  none.initialize();
  ASSERT_TRUE(none.isLoaded());
  EXPECT_TRUE(resolveOfferedMetrics(std::nullopt, &none).empty());  // loaded and nothing has data

  core::QueryableMetricsProvider all(std::make_shared<FixedProbe>(true));
  all.initialize();
  // Comparing the key lists also compares their order, so the provider's order must be kept.
  EXPECT_EQ(keys(resolveOfferedMetrics(std::nullopt, &all)), keys(all.availableMetrics()));
  EXPECT_FALSE(all.availableMetrics().empty());
}

TEST(MetricPickerFiltering, MatchesKeyOrDescriptionInAnyCaseAndSortsByKey) {
  const std::vector<M> metrics = {metric("training.pace", "Average PACE"), metric("sleep.score", "Sleep score"),
                                  metric("Training.Zeta", "z"), metric("training.avg_hr", "Heart rate")};
  // An empty search keeps every metric. The sort goes by character code, where capitals come
  // before small letters: "Training.Zeta" therefore stands before "sleep.score", and not next to
  // the other training keys.
  EXPECT_EQ(keys(filterQueryableMetrics(metrics, "")),
            (std::vector<QString>{"Training.Zeta", "sleep.score", "training.avg_hr", "training.pace"}));
  EXPECT_EQ(keys(filterQueryableMetrics(metrics, "PACE")), (std::vector<QString>{"training.pace"}));
  EXPECT_EQ(keys(filterQueryableMetrics(metrics, "HEART")), (std::vector<QString>{"training.avg_hr"}));
  EXPECT_TRUE(filterQueryableMetrics(metrics, "HEART", false).empty());  // the sheet searches keys only
  EXPECT_EQ(keys(filterQueryableMetrics(metrics, "TRAINING")),
            (std::vector<QString>{"Training.Zeta", "training.avg_hr", "training.pace"}));
}

TEST(MetricPickerFiltering, GroupsKeysIntoAllSourcesAndByIntegration) {
  // The number of parts alone does not decide the group: custom.my_metric has two parts like
  // training.distance, yet goes to byIntegration. A key without a dot belongs to no group.
  struct Case {
    const char* key;
    MetricGroup group;
  } cases[] = {{"training.distance", MetricGroup::allSources},
               {"custom.my_metric", MetricGroup::byIntegration},
               {"polar.training.distance", MetricGroup::byIntegration},
               {"tags", MetricGroup::none}};
  for (const auto& c : cases) EXPECT_EQ(metricGroupOf(c.key), c.group) << c.key;

  const auto rows = buildPickerRows({metric("custom.a"), metric("tags"), metric("training.b"), metric("x.y.z")});
  ASSERT_EQ(rows.size(), 5u);  // header, training.b, header, custom.a, x.y.z; "tags" is not shown
  EXPECT_EQ(rows[0].header, MetricGroup::allSources);
  // metricIndex points into the list that was passed in, not into the rows: training.b was given
  // third, so it has index 2 although it is row 1. Within a group the given order is kept, so
  // custom.a (0) comes before x.y.z (3).
  EXPECT_EQ(rows[1].metricIndex, 2);
  EXPECT_EQ(rows[2].header, MetricGroup::byIntegration);
  EXPECT_TRUE(rows[2].dividerAbove);
  EXPECT_EQ(rows[3].metricIndex, 0);
  EXPECT_EQ(rows[4].metricIndex, 3);

  const auto customOnly = buildPickerRows({metric("custom.a")});
  ASSERT_EQ(customOnly.size(), 2u);
  EXPECT_EQ(customOnly[0].header, MetricGroup::byIntegration);
  // The divider separates two groups, so a By Integration header that comes first has none.
  EXPECT_FALSE(customOnly[0].dividerAbove);
}

// The keys of the metric rows the open list shows (the second line of a row), in key order.
std::vector<QString> shownKeys(QueryableMetricsDropdown* picker) {
  std::vector<QString> out;
  for (int i = 0; i < picker->list()->count(); ++i) {
    const QListWidgetItem* item = picker->list()->item(i);
    // Header rows carry no item flags, which is how they are told apart from metric rows here.
    if (item->flags() != Qt::NoItemFlags) out.push_back(item->text().section(QLatin1Char('\n'), 1, 1));
  }
  // Sorting frees the checks from the order of the groups: on screen training.distance stands
  // above polar.training.distance, here it comes after it.
  std::sort(out.begin(), out.end());
  return out;
}

// The row the keyboard marks, tinted with the hover colour; -1 when none is.
int markedRow(QueryableMetricsDropdown* picker) {
  for (int i = 0; i < picker->list()->count(); ++i) {
    // The selected metric has a tint of its own, the primary colour at 0.4 opacity, so being
    // selected does not make a row count as marked.
    if (picker->rowBackground(i) == currentTheme().hoverColor) return i;
  }
  return -1;
}

// Pickers are created as children of window, which deletes them when the fixture goes, so the
// tests do not delete them.
class MetricPickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Wide enough for the popover form; the bottom sheet test narrows the window to 700.
    window.resize(1200, 800);
    window.show();
  }
  // With std::nullopt for items the picker takes its metrics from the services it finds through
  // window, or from the catalogue.
  QueryableMetricsDropdown* makePicker(std::optional<std::vector<M>> items, std::optional<M> selected = std::nullopt) {
    QueryableMetricsDropdownOptions options;
    options.label = "Metric";
    options.items = std::move(items);
    options.selectedMetric = std::move(selected);
    // A pick is recorded but not handed back to the picker, so the field keeps showing its label
    // until a test calls setSelectedMetric.
    options.onChanged = [this](const M& m) {
      picks.push_back(m);
      // This has to be read at the moment of the pick; once the tap has returned, the sheet is
      // closed either way and the order could not be told.
      modalOpenAtPick.push_back(QApplication::activeModalWidget() != nullptr);
    };
    auto* picker = new QueryableMetricsDropdown(options, &window);
    picker->show();
    return picker;
  }
  static void key(QueryableMetricsDropdown* picker, Qt::Key k) {
    // Keys go to the search editor, as they would for a user: it keeps the focus while the arrows
    // move the mark in the list.
    test_support::pressKey(picker->searchField()->editor()->focusTarget(), k);
  }
  QWidget window;
  std::vector<M> picks;
  std::vector<bool> modalOpenAtPick;
};

TEST_F(MetricPickerTest, TypingFiltersAndArrowsAndEnterPickTheMarkedMetric) {
  auto* picker = makePicker(std::vector<M>{metric("training.distance", "Total distance"), metric("training.duration"),
                                           metric("sleep.score"), metric("polar.training.distance")});
  EXPECT_EQ(picker->shownText(), "Metric");
  picker->tapField();
  ASSERT_TRUE(picker->isPopoverOpen());
  // "DIST" drops training.duration and sleep.score, which contain it neither in the key nor in the
  // description.
  test_support::typeText(picker->searchField()->editor()->focusTarget(), "DIST");
  EXPECT_EQ(shownKeys(picker), (std::vector<QString>{"polar.training.distance", "training.distance"}));
  // Rows: All Sources, training.distance, By Integration, polar.training.distance.
  ASSERT_EQ(picker->rows().size(), 4u);
  EXPECT_EQ(markedRow(picker), -1);
  key(picker, Qt::Key_Up);  // from no highlight to the last metric row
  EXPECT_EQ(markedRow(picker), 3);
  key(picker, Qt::Key_Down);  // wraps past the headers to the first metric row
  EXPECT_EQ(markedRow(picker), 1);
  EXPECT_EQ(picker->rowBackground(1), currentTheme().hoverColor);
  // The next row down, 2, is the By Integration header, so the mark steps over it from row 1 to
  // row 3.
  key(picker, Qt::Key_Down);
  EXPECT_EQ(markedRow(picker), 3);
  key(picker, Qt::Key_Return);
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_EQ(picks[0].variable, "polar.training.distance");
  EXPECT_FALSE(picker->isPopoverOpen());
  EXPECT_EQ(picker->shownText(), "Metric");  // the owner has not passed the choice back
  // The search is still there on the next opening.
  picker->tapField();
  EXPECT_EQ(picker->searchField()->text(), "DIST");
  // Two rows and not four: the kept text still filters the list after reopening.
  EXPECT_EQ(shownKeys(picker).size(), 2u);
}

TEST_F(MetricPickerTest, EnterWithoutHighlightAndArrowsWithoutRowsDoNothing) {
  auto* picker = makePicker(std::vector<M>{metric("training.distance")});
  picker->openPopover();
  // With no row marked, Enter must neither pick the first metric nor close the popover.
  key(picker, Qt::Key_Return);
  EXPECT_TRUE(picks.empty());
  EXPECT_TRUE(picker->isPopoverOpen());
  test_support::typeText(picker->searchField()->editor()->focusTarget(), "zzz");
  key(picker, Qt::Key_Down);
  key(picker, Qt::Key_Up);
  EXPECT_EQ(markedRow(picker), -1);
  EXPECT_TRUE(picker->emptyState()->isVisible());
  // A search without matches has its own title, different from the one shown when there are no
  // metrics at all.
  EXPECT_EQ(picker->emptyTitle(), "No metrics match your search");
}

TEST_F(MetricPickerTest, ALoadedProviderWithoutDataOffersNothing) {
  auto provider = std::make_shared<core::QueryableMetricsProvider>(std::make_shared<FixedProbe>(false));
  // The provider has to be loaded for this check: before that the picker would fall back to the
  // whole catalogue and the list would not be empty.
  provider->initialize();
  EditorServices services;
  services.metrics = provider;
  new EditorServicesScope(&window, services);
  auto* picker = makePicker(std::nullopt);
  picker->openPopover();
  EXPECT_TRUE(shownKeys(picker).empty());
  EXPECT_EQ(picker->emptyTitle(), "No queryable metrics available yet");
}

// Has data for one domain only.
class DomainProbe : public core::AvailabilityProbe {
 public:
  explicit DomainProbe(QString table) : table_(std::move(table)) {}
  // Only checks on the given table pass, so "polar_sleeps" gives a loaded provider sleep metrics
  // but no training ones.
  bool passes(const core::TableCheck& check) override { return check.table == table_; }

 private:
  QString table_;
};

// The add-widget dialog is a window of its own over the main window, beside the application
// root that holds the editors' services: its series rows still find the application's metrics,
// and offer the catalogue while those are not known yet, never an empty picker.
TEST(MetricPickerInADialog, SeriesRowsOfADialogOverTheWindowOfferTheApplicationsMetrics) {
  QWidget window;
  auto* root = new QWidget(&window);
  window.resize(1200, 800);
  window.show();
  QDialog dialog(&window);
  // The parents of row are the dialog and then window; root is a sibling of the dialog and not on
  // that path. The services set on root are therefore not found by walking up the parents alone.
  auto* row = new QWidget(&dialog);
  dialog.show();

  auto provider = std::make_shared<core::QueryableMetricsProvider>(std::make_shared<DomainProbe>(QStringLiteral("polar_sleeps")));
  EditorServices services;
  services.metrics = provider;
  new EditorServicesScope(root, services);
  EXPECT_EQ(EditorServicesScope::of(row).metrics, provider);

  // Not loaded yet: the whole catalogue, and the load is started.
  EXPECT_EQ(seriesMetricChoices(row, XAxisType::date).size(), core::canonicalMetrics().size());
  // This test does not call initialize() itself: the load begun by asking for the choices is
  // complete once pending events have run. Asking first and processing events afterwards is thus a
  // needed order.
  test::processPendingEvents();
  ASSERT_TRUE(provider->isLoaded());
  const auto loaded = seriesMetricChoices(row, XAxisType::date);
  ASSERT_FALSE(loaded.empty());
  // A list that is neither empty nor the full catalogue must come from the loaded provider and not
  // from the fallback.
  EXPECT_LT(loaded.size(), core::canonicalMetrics().size());
  EXPECT_TRUE(std::any_of(loaded.begin(), loaded.end(), [](const M& m) { return m.variable.startsWith("sleep."); }));
  EXPECT_FALSE(std::any_of(loaded.begin(), loaded.end(), [](const M& m) { return m.variable.startsWith("training."); }));

  // A dialog of another window without services: the built-in catalogue.
  QWidget other;
  QDialog elsewhere(&other);
  auto* lonely = new QWidget(&elsewhere);
  // The lookup still returns a services value when it finds none; its provider is simply null.
  EXPECT_EQ(EditorServicesScope::of(lonely).metrics, nullptr);
  EXPECT_EQ(seriesMetricChoices(lonely, XAxisType::date).size(), core::canonicalMetrics().size());
}

// A series row offers the user's custom metrics after the catalogue's, whether availability is
// known or not (they were missing, so a custom metric could not be charted).
TEST(MetricPickerInADialog, SeriesRowsOfferTheCustomMetricsToo) {
  QWidget window;
  auto* root = new QWidget(&window);
  auto provider = std::make_shared<core::QueryableMetricsProvider>(std::make_shared<DomainProbe>(QStringLiteral("polar_sleeps")));
  EditorServices services;
  services.metrics = provider;
  services.customMetrics = [] {
    M weight;
    weight.variable = QStringLiteral("custom.weight");
    return std::vector<M>{weight};
  };
  auto* scope = new EditorServicesScope(root, services);
  // Returns a count and not a yes or no, so a custom metric that is listed twice fails the checks
  // for 1 as well.
  const auto hasWeight = [&] {
    const auto offered = seriesMetricChoices(root, XAxisType::date);
    return std::count_if(offered.begin(), offered.end(), [](const M& m) { return m.variable == "custom.weight"; });
  };
  EXPECT_EQ(hasWeight(), 1) << "availability not known yet";
  test::processPendingEvents();
  ASSERT_TRUE(provider->isLoaded());
  EXPECT_EQ(hasWeight(), 1) << "availability known";
  // The picker under the window offers them too, after the catalogue.
  auto* picker = new QueryableMetricsDropdown({}, root);
  const auto offered = picker->resolveAllItems();
  ASSERT_FALSE(offered.empty());
  // Looking at the last entry checks the position too: custom metrics follow the catalogue's.
  EXPECT_EQ(offered.back().variable, QStringLiteral("custom.weight"));
  // Rows and pickers outside the window's services offer none.
  delete scope;
  EXPECT_EQ(hasWeight(), 0);
  // This is the same picker, created while the services were still there. It must look them up
  // again on each call, since a list kept from before would still hold custom.weight.
  const auto without = picker->resolveAllItems();
  EXPECT_TRUE(std::none_of(without.begin(), without.end(), [](const M& m) { return m.variable == "custom.weight"; }));
}

TEST_F(MetricPickerTest, FollowsTheProviderWhileOnScreen) {
  auto provider = std::make_shared<core::QueryableMetricsProvider>(std::make_shared<FixedProbe>(true));
  EditorServices services;
  services.metrics = provider;
  new EditorServicesScope(&window, services);
  auto* picker = makePicker(std::nullopt);
  // The popover stays open from here to the end and is not touched between the two counts, so the
  // second one relies on the list refreshing itself when the provider notifies.
  picker->openPopover();
  EXPECT_EQ(shownKeys(picker).size(), core::canonicalMetrics().size());
  provider->initialize();  // notifies when loading starts and ends
  EXPECT_EQ(shownKeys(picker).size(), provider->availableMetrics().size());
}

TEST_F(MetricPickerTest, OpeningScrollsToTheSelectedMetricOrBackToTheSavedOffset) {
  std::vector<M> many;
  // Makes training.m00 to training.m59. The two-digit padding makes key order equal number order,
  // so training.m40 is the 41st metric and, below the one header, row 41.
  for (int i = 0; i < 60; ++i) many.push_back(metric(qPrintable(QString("training.m%1").arg(i, 2, 10, QChar('0')))));
  auto* selectedPicker = makePicker(many, metric("training.m40"));
  selectedPicker->openPopover();
  auto* scroll = selectedPicker->findChild<QTimer*>("metricPickerScroll");
  ASSERT_NE(scroll, nullptr);
  EXPECT_TRUE(scroll->isActive());
  // The scroll waits on a timer after opening; firing it by hand avoids waiting for real time.
  test::fireTimers(selectedPicker);
  // Header row plus 40 metric rows above it, 40 px each (as far as the list can scroll).
  const auto* bar = selectedPicker->list()->verticalScrollBar();
  // Rows 0 to 40 take 41 * 40 = 1640 px, which brings row 41 to the top. The smaller value applies
  // when the list ends before it can scroll that far.
  EXPECT_EQ(bar->value(), std::min(41 * 40, bar->maximum()));
  EXPECT_EQ(selectedPicker->rowBackground(41), withOpacity(currentTheme().colorScheme.primary, 0.4));
  selectedPicker->closePopover();

  auto* plain = makePicker(many);
  plain->openPopover();
  // Runs the scroll pending from the first opening now; left waiting, it could move the list away
  // from the 300 set below.
  test::fireTimers(plain);
  plain->list()->verticalScrollBar()->setValue(300);
  plain->closePopover();
  plain->openPopover();
  // With no selected metric, the scroll after reopening returns to the offset the list had when it
  // was closed.
  test::fireTimers(plain);
  EXPECT_EQ(plain->list()->verticalScrollBar()->value(), 300);
}

TEST_F(MetricPickerTest, HoverShowsTheDescriptionAndTapPicksTheEntryAsOffered) {
  const M distance{"training.distance", "Total distance covered", false, MetricKind::measure, {"polar", "garmin"}};
  auto* picker = makePicker(std::vector<M>{distance});
  picker->openPopover();
  // Row 0 is the All Sources header, so the only metric is row 1.
  picker->hoverRow(1);
  EXPECT_EQ(picker->sidePanel()->text(), "Total distance covered");
  picker->tapRow(0);  // a header row
  EXPECT_TRUE(picks.empty());
  picker->tapRow(1);
  ASSERT_EQ(picks.size(), 1u);
  // Compares the metrics themselves and not just their keys: the picker must report the entry as
  // it was offered.
  EXPECT_EQ(picks[0], distance);
  EXPECT_TRUE(picker->sidePanel()->text().isEmpty());
  // Picking the entry that is already selected reports it again.
  picker->setSelectedMetric(distance);
  // The field reads the metric's name, not its key.
  EXPECT_EQ(picker->shownText(), "Distance");
  EXPECT_EQ(picker->shownKey(), "training.distance");
  picker->openPopover();
  picker->tapRow(1);
  EXPECT_EQ(picks.size(), 2u);
}

TEST_F(MetricPickerTest, PhoneSizedWindowPicksInABottomSheetThatClosesFirst) {
  window.resize(700, 800);
  auto* picker = makePicker(std::vector<M>{metric("training.distance", "Total distance"), metric("sleep.score")});
  test::processPendingEvents();
  QDialog* sheet = nullptr;
  // The sheet is worked from inside the hook, which receives the dialog while it is open. By the
  // time tapField() returns, the pick has been made and the sheet is closed.
  VadavuvDialog::setOpenHookForTesting([&](QDialog* dialog) {
    sheet = dialog;
    auto* content = dialog->findChild<MobileBottomSheetContent*>();
    ASSERT_NE(content, nullptr);
    test_support::typeText(content->searchField()->editor()->focusTarget(), "TOTAL");
    EXPECT_TRUE(content->showsEmptyState());  // descriptions are not searched here
    content->searchField()->setText("sleep");
    ASSERT_EQ(content->list()->count(), 1);
    // The sheet's list has no header rows: one match gives a count of 1, and the metric is row 0.
    // In the popover row 0 would be a header.
    content->tapRow(0);
  });
  picker->tapField();
  // The hook refers to this test's locals by reference, so it must be removed before they go out
  // of scope.
  VadavuvDialog::setOpenHookForTesting({});
  // The pointer is only compared with null, as the dialog it pointed to may be gone by now.
  ASSERT_NE(sheet, nullptr);
  EXPECT_FALSE(picker->isPopoverOpen());
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_EQ(picks[0].variable, "sleep.score");
  EXPECT_FALSE(modalOpenAtPick[0]);  // the sheet had closed before the pick was reported
}

}  // namespace
}  // namespace vadavuv::ui::components
