/*
 * Tests the widget dialog's editors: what a save writes into the document and what an editor shows
 * for it. An editor takes a spec and a callback, and a save hands the callback a changed copy,
 * which the tests collect in a Dialog. Some tests also play the dialog's other half, giving the
 * report to the preview controller and back to the editor through setSpec. The table and clock
 * editors get a controller registry too, in which the preview controller is kept under the spec's
 * id.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include <stdexcept>
#include <string>

#include "common_components/clock_graph/clock_graph_with_query_controller.h"
#include "common_components/controller_utils/widget_controller_registry.h"
#include "common_components/data_table/data_table_with_data_query_controller.h"
#include "common_components/filter/integration_aware_column_selector.h"
#include "common_components/queryable_metrics_dropdown/queryable_metrics_dropdown.h"
#include "common_components/query/widget_query_scope.h"
#include "common_components/clock_graph/clock_graph_editor.h"
#include "common_components/data_table/data_table_widget_editor.h"
#include "common_components/progress_bar/progress_bar_editor.h"
#include "common_components/stat_card/text_query_editor.h"
#include "fake_engine.h"
#include "support/event_driving.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "widget_specs.h"

namespace vadavuv::ui::components {
namespace {

using testing::customRange;
using testing::localTime;

// The widget dialog's side of an editor: the last reported document, and how many.
struct Dialog {
  std::vector<VadavuvWidgetSpecV2> reports;
  // The callback holds a pointer to this object, so a Dialog has to outlive its editor and stay
  // where it is. The tests declare it before the editor.
  OnWidgetChanged callback() {
    return [this](const VadavuvWidgetSpecV2& s) { reports.push_back(s); };
  }
  // There must be at least one report. The reference points into the vector, so a later save may
  // leave it dangling.
  const VadavuvWidgetSpecV2& last() const { return reports.back(); }
};

VadavuvFilter sportIs(const char* sport) {
  VadavuvFilter f;
  f.id = sport;
  f.metric = "training.sport";
  f.comparison = QueryableItemFilterComparison::equal;
  f.values = {Json(sport)};
  return f;
}

// Sets no query and no time range, like a widget just added, so an editor's first save has to
// build the query itself.
VadavuvWidgetSpecV2 emptyWidget(WidgetPresentation presentation) {
  VadavuvWidgetSpecV2 spec;
  spec.id = "preview_w1";
  spec.presentation = std::move(presentation);
  return spec;
}

// An editor's dropdown by its name; a missing one fails the test rather than crashing it.
VadavuvDropdownButton& dropdown(const QWidget& editor, const char* name) {
  auto* found = test::namedChild<VadavuvDropdownButton>(&editor, name);
  if (!found) throw std::runtime_error(std::string("no dropdown named ") + name);
  return *found;
}

// The section headers an editor shows, top to bottom, as the user reads them.
QStringList sectionHeaders(const QWidget& editor) {
  QStringList headers;
  for (const QLabel* header : editor.findChildren<QLabel*>("sectionHeader")) headers << header->text();
  return headers;
}

// Just the key is filled in, so a test can see what an editor writes when the metric brings no
// name of its own.
ui::VadavuvQueryableMetric metric(const char* key) {
  ui::VadavuvQueryableMetric m;
  m.variable = key;
  return m;
}

TEST(TextQueryEditor, WritesOneQueryMetricAndThePresentation) {
  Dialog dialog;
  // Kept as a separate value to compare at the end, when it must still equal a fresh empty widget.
  const auto original = emptyWidget(StatCardPresentation{});
  TextQueryEditor editor(original, "preview_w1", dialog.callback());
  EXPECT_EQ(sectionHeaders(editor), (QStringList{"FILTERS", "QUERY", "TIME RANGE"}));
  EXPECT_FALSE(editor.metricPicker()->selectedMetric().has_value());

  // A new widget: choosing a calculation makes the query with an empty metric.
  editor.saveCalculationType(CalculationType::average);
  const auto* q = dialog.last().data.analyticsQuery();
  ASSERT_TRUE(q && q->metrics.size() == 1);
  EXPECT_EQ(q->metrics[0].key, "sq_metric");
  EXPECT_EQ(q->metrics[0].metric, "");
  EXPECT_EQ(dialog.last().presentation.as<StatCardPresentation>()->calculationType, CalculationType::average);

  // Gives the report back as the dialog would. The next save then has to keep the average chosen
  // before, although it changes just the metric.
  editor.setSpec(dialog.last());
  editor.saveMetric(metric("sleep.duration"));
  // Read again because the save appended a report, and the earlier pointer may refer to moved
  // storage.
  q = dialog.last().data.analyticsQuery();
  EXPECT_EQ(q->metrics[0].metric, "sleep.duration");
  // The metric passed in has no name, so its key is written as the name.
  EXPECT_EQ(q->metrics[0].name, "sleep.duration");
  EXPECT_EQ(q->metrics[0].calculationType, CalculationType::average);

  editor.saveTimeType(CalculationTimeType::weekly);
  EXPECT_EQ(dialog.last().presentation.as<StatCardPresentation>()->timeType, CalculationTimeType::weekly);
  // Every report is a copy; the document the editor was given is untouched.
  EXPECT_EQ(original, emptyWidget(StatCardPresentation{}));
  // Three saves make three reports: neither the constructor nor setSpec reports anything.
  EXPECT_EQ(dialog.reports.size(), 3u);
}

TEST(TextQueryEditor, ANewMetricDropsTheOldMetricsOwnScope) {
  Dialog dialog;
  auto spec = testing::querySpec("preview_w1", "training.distance", StatCardPresentation{});
  AnalyticsQueryData q = *spec.data.analyticsQuery();
  // The metric gets a filter and a range of its own, below those of the query and the widget. They
  // were chosen for distance and would silently narrow duration if the save kept them.
  q.metrics[0].filters = {sportIs("running")};
  q.metrics[0].timeRange = customRange(localTime(2024, 1, 1), localTime(2024, 1, 2));
  spec.data = q;
  TextQueryEditor editor(spec, spec.id, dialog.callback());
  editor.saveMetric(metric("training.duration"));
  const auto& written = dialog.last().data.analyticsQuery()->metrics;
  // The new metric replaces the old one instead of joining it.
  ASSERT_EQ(written.size(), 1u);
  EXPECT_TRUE(written[0].filters.empty());
  EXPECT_FALSE(written[0].timeRange.has_value());
}

TEST(WidgetEditors, ScopeChangesReachBothLevels) {
  auto spec = testing::querySpec("preview_w1", "training.distance", StatCardPresentation{});
  AnalyticsQueryData q = *spec.data.analyticsQuery();
  // The query starts with its own running filter and no range, so an editor that writes the new
  // scope to the widget alone leaves the query level visibly wrong.
  q.filters = {sportIs("running")};
  q.timeRange.reset();
  spec.data = q;
  const std::vector<VadavuvFilter> cycling{sportIs("cycling")};
  const auto range = customRange(localTime(2024, 2, 1), localTime(2024, 2, 29));
  WidgetControllerRegistry registry;

  // One function per editor, all doing the same two saves. The editor is gone when its function
  // returns, and the checks then read the Dialog that outlives it. The index printed on failure
  // follows this order: 0 text, 1 progress bar, 2 table, 3 clock graph.
  std::vector<std::function<void(Dialog&)>> editors = {
      [&](Dialog& d) {
        TextQueryEditor e(spec, spec.id, d.callback());
        e.saveFilters(cycling);
        e.saveTimeRange(range);
      },
      [&](Dialog& d) {
        ProgressBarEditor e(spec.id, spec.title, spec, d.callback());
        e.saveFilters(cycling);
        e.saveTimeRange(range);
      },
      [&](Dialog& d) {
        DataTableWidgetEditor e(spec, db::DomainType::training, d.callback(), registry);
        e.saveFilters(cycling);
        e.saveTimeRange(range);
      },
      [&](Dialog& d) {
        ClockGraphEditor e(spec.id, spec, d.callback(), registry,
                           [&] { return std::make_shared<ClockGraphWithQueryController>(spec); });
        e.saveFilters(cycling);
        e.saveTimeRange(range);
      },
  };
  for (std::size_t i = 0; i < editors.size(); ++i) {
    Dialog d;
    editors[i](d);
    // Exactly two: opening an editor must not report. The order matters too, as the first report
    // is read as the filter save and the second as the range save.
    ASSERT_EQ(d.reports.size(), 2u) << i;
    const auto& filtered = d.reports[0];
    EXPECT_EQ(filtered.filters, cycling) << i;
    // Filters and range are stored on the widget and again on its query. Both copies must change
    // together, and the resolved scope below must give the new filter as well.
    EXPECT_EQ(filtered.data.analyticsQuery()->filters, cycling) << i;
    EXPECT_EQ(resolveWidgetQueryScope(filtered).filters, cycling) << i;
    const auto& ranged = d.reports[1];
    EXPECT_EQ(ranged.timeRange, range) << i;
    EXPECT_EQ(ranged.data.analyticsQuery()->timeRange, range) << i;
  }
}

TEST(ProgressBarEditor, ValidatesMetricAndTarget) {
  Dialog dialog;
  ProgressBarPresentation p;
  // Neither this nor the circular flag is the default under test: they are set so that saving a
  // target can be seen to leave them alone.
  p.limitType = LimitType::lessThan;
  p.circular = true;
  ProgressBarEditor editor("preview_w1", "Sleep", emptyWidget(p), dialog.callback());
  EXPECT_EQ(sectionHeaders(editor), (QStringList{"TARGET", "FILTERS", "TIME RANGE"}));
  // The errors are there on opening, before a save, so an unfinished widget is marked at once. The
  // metric's border is 2 wide while its error stands and goes back to 1 when a variable is saved.
  EXPECT_EQ(editor.errors(), (QSet<QString>{"variable", "target"}));
  EXPECT_EQ(editor.metricBorderWidth(), 2);
  ASSERT_TRUE(editor.metricPicker()->decoration().has_value());
  EXPECT_EQ(editor.metricPicker()->decoration()->borderWidth, 2);

  // Saved while there is no metric yet. The editor has to hold on to the choice, because the
  // metric written by the next save must carry cumulative.
  editor.saveType(CalculationType::cumulative);
  editor.saveVariable(metric("sleep.duration"));
  const auto* q = dialog.last().data.analyticsQuery();
  ASSERT_TRUE(q && q->metrics.size() == 1);
  EXPECT_EQ(q->metrics[0].key, "pb_metric");
  EXPECT_EQ(q->metrics[0].calculationType, CalculationType::cumulative);
  EXPECT_FALSE(editor.errors().contains("variable"));
  EXPECT_EQ(editor.metricBorderWidth(), 1);

  editor.saveTarget("42.5");
  const auto* written = dialog.last().presentation.as<ProgressBarPresentation>();
  ASSERT_TRUE(written);
  EXPECT_DOUBLE_EQ(written->target, 42.5);
  EXPECT_EQ(written->limitType, LimitType::lessThan);
  EXPECT_TRUE(written->circular);
  EXPECT_TRUE(editor.errors().isEmpty());

  // Clearing the field is a real edit: 0 is written and reported, and the target error returns.
  editor.saveTarget("");
  EXPECT_DOUBLE_EQ(dialog.last().presentation.as<ProgressBarPresentation>()->target, 0.0);
  EXPECT_TRUE(editor.errors().contains("target"));
  const auto reports = dialog.reports.size();
  // A point without digits is no number, so nothing is reported and the document keeps the 0 from
  // before.
  editor.saveTarget(".");
  EXPECT_EQ(dialog.reports.size(), reports);
}

TEST(DataTableWidgetEditor, LockedDateColumnAndLocalConfiguration) {
  Dialog dialog;
  TablePresentation t;
  t.columns = {"duration"};
  t.maxItems = 10;
  auto spec = testing::querySpec("preview_w1", "", t, QString("sleep"));
  WidgetControllerRegistry registry;
  DataTableWidgetEditor editor(spec, db::DomainType::sleep, dialog.callback(), registry);
  EXPECT_EQ(sectionHeaders(editor),
            (QStringList{"FILTERS", "TIME RANGE", "ORDER AND SORT", "COLUMNS", "DISPLAY OPTIONS"}));
  // The document lists just duration; the editor puts the locked date column in front by itself.
  // It does so without a report, so opening the editor does not change the document.
  EXPECT_EQ(editor.configuration().columns, (QStringList{"sleep.calendar_date", "duration"}));
  EXPECT_TRUE(dialog.reports.empty());
  // The locked column cannot be removed.
  auto* columns = editor.findChild<IntegrationAwareColumnSelector*>();
  ASSERT_TRUE(columns);
  columns->removeColumn("sleep.calendar_date");
  EXPECT_TRUE(dialog.reports.empty());

  // Clearing the limit reports nothing, and the 10 from the document is still there in the next
  // report.
  editor.saveMaxItems(std::nullopt);
  EXPECT_TRUE(dialog.reports.empty());
  editor.saveShowTags(false);
  const auto* written = dialog.last().presentation.as<TablePresentation>();
  ASSERT_TRUE(written);
  EXPECT_FALSE(written->showTags);
  // The first real edit carries the locked column along, so the document gains it here and not on
  // opening.
  EXPECT_EQ(written->columns, (std::vector<QString>{"sleep.calendar_date", "duration"}));
  EXPECT_EQ(written->maxItems, 10);
}

TEST(DataTableWidgetEditor, TakesItsStateFromThePreviewController) {
  WidgetControllerRegistry registry;
  TablePresentation t;
  t.columns = {"distance"};
  auto spec = testing::querySpec("preview_w1", "", t);
  spec.timeRange = vadavuvWidgetTimeRangeFromQuickSelection(VadavuvTimeRangeQuickSelection::currentCalendarMonth);
  const WidgetQueryOptions inPlace{false, QDateTime(QDate(2024, 3, 20), QTime(12, 0))};
  // The controller is stored under the spec's id in the registry the editor is given, which is how
  // the editor comes to share its state.
  auto controller = getOrCreateWidgetController<DataTableWithDataQueryController>(registry, spec.id, [&] {
    return std::make_shared<DataTableWithDataQueryController>(spec, nullptr, inPlace);
  });
  // Editor and callback need each other, so the callback goes through this pointer. It is null
  // until the editor is built, which works because the constructor does not report.
  DataTableWidgetEditor* editor = nullptr;
  // The dialog: the preview controller takes each new document, then the editor gets it.
  Dialog dialog;
  const OnWidgetChanged onChanged = [&](const VadavuvWidgetSpecV2& s) {
    dialog.reports.push_back(s);
    // The controller must come first: setSpec makes the editor read the controller's columns and
    // range, and in the other order it would show those from before the edit.
    controller->updateWidget(s);
    editor->setSpec(s);
  };
  DataTableWidgetEditor e(spec, db::DomainType::training, onChanged, registry);
  editor = &e;
  e.saveOrderType(OrderType::ascending);
  // One report, although setSpec ran inside the callback. If setSpec reported in turn, the two
  // would call each other without end.
  ASSERT_EQ(dialog.reports.size(), 1u);
  EXPECT_EQ(controller->orderType(), OrderType::ascending);
  // After the update the editor shows the controller's resolved keys and range.
  EXPECT_EQ(e.configuration().columns, (QStringList{"training.start_time", "training.distance"}));
  // The document asks for the current calendar month, but the editor now shows the controller's
  // resolved dates, so the type reads as custom.
  EXPECT_EQ(e.timeRange().type, VadavuvTimeRangeQuickSelection::custom);
  EXPECT_EQ(e.timeRange().start, controller->dateRange().start);
}

TEST(ClockGraphEditor, IntegrationViewAndDisplayModes) {
  WidgetControllerRegistry registry;
  Dialog dialog;
  auto spec = emptyWidget(ClockGraphPresentation{});
  ClockGraphEditor* editor = nullptr;
  const OnWidgetChanged onChanged = [&](const VadavuvWidgetSpecV2& s) {
    dialog.reports.push_back(s);
    editor->setSpec(s);
  };
  ClockGraphEditor e(spec.id, spec, onChanged, registry,
                     [&] { return std::make_shared<ClockGraphWithQueryController>(spec); });
  editor = &e;
  // The registry was empty, so the editor created the controller through the factory and stored it
  // under the spec's id.
  EXPECT_TRUE(registry.contains(spec.id));
  EXPECT_EQ(e.integrationLabels(), QStringList{"All"});
  // No view mode in the document: the dropdown shows start and end while the document keeps none.
  EXPECT_EQ(dropdown(e, "clockViewMode").shownText(), "Sleep Start & End Times");
  EXPECT_EQ(dropdown(e, "clockDisplayMode").shownText(), "Circular (Radial)");

  e.setActiveIntegrations({"garmin", "oura"});
  EXPECT_EQ(e.integrationLabels(), (QStringList{"All", "Garmin", "Oura"}));
  // Entry 0 is All, so entry 1 is the first active integration. The document stores its raw id,
  // garmin, not the label Garmin.
  dropdown(e, "clockIntegration").choose(1);
  EXPECT_EQ(dialog.last().presentation.as<ClockGraphPresentation>()->selectedIntegration, QString("garmin"));
  dropdown(e, "clockIntegration").choose(0);
  // All is stored as no selection rather than as a name.
  EXPECT_EQ(dialog.last().presentation.as<ClockGraphPresentation>()->selectedIntegration, std::nullopt);
  // The view mode shown in the dropdown is a fallback for display. Saving another field must not
  // write it into the document.
  EXPECT_EQ(dialog.last().presentation.as<ClockGraphPresentation>()->viewMode, std::nullopt);

  dropdown(e, "clockViewMode").choose(3);
  EXPECT_EQ(dialog.last().presentation.as<ClockGraphPresentation>()->viewMode, ClockGraphViewMode::sleepPhases);
  dropdown(e, "clockDisplayMode").choose(1);
  const auto* p = dialog.last().presentation.as<ClockGraphPresentation>();
  EXPECT_EQ(p->displayMode, ClockGraphDisplayMode::linear);
  // The display mode was saved last, yet the view mode chosen before it is still there, because
  // each report came back to the editor through setSpec.
  EXPECT_EQ(p->viewMode, ClockGraphViewMode::sleepPhases);
  EXPECT_TRUE(p->showAverages);
  EXPECT_EQ(dropdown(e, "clockViewMode").shownText(), "Sleep Phases");
}

}  // namespace
}  // namespace vadavuv::ui::components
