/*
 * Checks that edits made in the graph editor, its series rows and their popovers come back as
 * whole new values: a widget spec from the editor, a series from a row. The test plays the owner
 * and passes the reported value back, with setSpec or setInputs, so that the next edit builds on
 * it. Passing it back can rebuild the rows, which is why rows and buttons are looked up again
 * after an edit and hidden ones are left out. Compact titles and the width limits of the layouts
 * are checked without an editor where a plain function gives them.
 */
#include "common_components/graph/graph_widget_editor/graph_widget_editor.h"

#include "common_components/filter/filter_input.h"
#include "common_components/graph/graph_limit_widget/graph_limit_widget.h"
#include "common_components/graph/graph_metric_list/graph_data_selector.h"
#include "common_components/graph/graph_metric_list/graph_variable_list.h"
#include "common_components/graph/graph_metric_list/graph_variable_selector_compact.h"
#include "common_components/graph/graph_metric_list/series_popovers.h"
#include "common_components/graph/graph_widget_editor/graph_editor_model.h"
#include "l10n/app_localizations.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>

#include <algorithm>
#include <stdexcept>

#include "support/event_driving.h"

namespace vadavuv::ui::components {
namespace {

// Throws because an ASSERT cannot be used in a function that returns a value; the test framework
// reports the exception as a failure of the running test.
GraphVariableList* seriesList(const QWidget* editor) {
  auto* list = editor->findChild<GraphVariableList*>();
  if (!list) throw std::runtime_error("no series list");
  return list;
}

// The divider stands between the form and the series list only when they sit side by side.
bool twoColumns(const QWidget* editor) {
  auto* divider = editor->findChild<QWidget*>("graphEditorDivider");
  return divider && divider->isVisibleTo(editor);
}

// The nested rows a composite series shows, those of a rebuild on their way out left out.
qsizetype childRows(const GraphDataSelector& row) {
  // The search goes through all levels below the row, so rows nested deeper would count too.
  const auto rows = row.findChildren<GraphDataSelector*>();
  return std::count_if(rows.begin(), rows.end(), [&](const QWidget* r) { return r->isVisibleTo(&row); });
}

// The details are open when the row's chevron offers "Show less".
bool detailsShown(const GraphDataSelector& row) {
  // Goes by object name and tries each match, since a hidden chevron of an earlier build may come
  // first.
  for (const QWidget* b : row.findChildren<QWidget*>("Show less")) {
    if (b->isVisibleTo(&row)) return true;
  }
  return false;
}

class GraphWidgetEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(1400, 900);
    window.show();
  }
  GraphWidgetEditor* make(VadavuvWidgetSpecV2 spec) {
    auto* editor = new GraphWidgetEditor(std::move(spec), [this](const VadavuvWidgetSpecV2& s) {
      reports.push_back(s);
      current->setSpec(s);  // the host passes the reported widget back
    }, &window);
    // Set before anything can be edited, since the callback reads it to hand the spec back.
    current = editor;
    // Past the 980 pixels from which the form and the series list stand side by side.
    editor->resize(1300, 800);
    editor->show();
    test::processPendingEvents();
    return editor;
  }
  QWidget window;
  GraphWidgetEditor* current = nullptr;
  std::vector<VadavuvWidgetSpecV2> reports;
};

TEST_F(GraphWidgetEditorTest, ANonChartWidgetBecomesAChartOnTheFirstEdit) {
  // Only an id and a title are set, so the editor starts from a widget that holds no chart.
  VadavuvWidgetSpecV2 note;
  note.id = "w";
  note.title = "Note";
  auto* editor = make(note);
  EXPECT_TRUE(editor->config().metrics.empty());
  EXPECT_FALSE(seriesList(editor)->isVisible());
  editor->handleAddMetric();
  ASSERT_EQ(reports.size(), 1u);
  const auto* chart = reports[0].presentation.as<ChartPresentation>();
  const auto* query = reports[0].data.analyticsQuery();
  // Both pointers are null when the widget holds another kind of presentation or data, so this
  // also proves the conversion.
  ASSERT_TRUE(chart && query);
  ASSERT_EQ(chart->series.size(), 1u);
  ASSERT_EQ(query->metrics.size(), 1u);
  // A series is split in two: how it is drawn goes to the chart, what is calculated goes to the
  // query. The key ties the halves together and must be the same in both.
  EXPECT_EQ(chart->series[0].key, query->metrics[0].key);
  EXPECT_EQ(chart->series[0].position, 0);
  EXPECT_EQ(query->metrics[0].calculationType, CalculationType::average);
  EXPECT_EQ(reports[0].title, "Note");
  EXPECT_EQ(seriesList(editor)->rows().size(), 1u);
}

TEST_F(GraphWidgetEditorTest, SeriesEditsFromTheRowsReachTheWidget) {
  VadavuvWidgetSpecV2 spec;
  spec.id = "w";
  auto* editor = make(spec);
  editor->handleAddMetric();
  editor->handleAddMetric();
  ASSERT_EQ(editor->config().metrics.size(), 2u);
  // A copy, because the edits below replace the config it comes from.
  const auto first = editor->config().metrics[0];
  const auto count = reports.size();
  editor->handleMoveUp(first);  // already first
  EXPECT_EQ(reports.size(), count);
  editor->handleMoveDown(first);
  ASSERT_EQ(reports.size(), count + 1);
  // The order is now second, first; the rest of the test counts on that.
  EXPECT_EQ(editor->config().metrics[1].key, first.key);

  // A row reports a changed series; the list replaces it by key.
  auto* row = seriesList(editor)->rows()[1];
  ASSERT_EQ(row->inputs().series.key, first.key);
  // The row sends a full copy of its series with two fields changed. The key stays, which is how
  // the list knows what to replace.
  row->inputs().report(row->inputs().series.copyWith({.metric = QString("training.distance"), .name = QString("Dist")}));
  const auto* query = reports.back().data.analyticsQuery();
  ASSERT_EQ(query->metrics.size(), 2u);
  EXPECT_EQ(query->metrics[1].metric, "training.distance");
  EXPECT_EQ(query->metrics[1].name, "Dist");
  // Fetched again, since the report has passed the spec back and the earlier row may have been
  // replaced.
  row = seriesList(editor)->rows()[1];
  EXPECT_EQ(row->inputs().series.metric, "training.distance");

  // Removing keeps the other series' positions (the moved one keeps 1).
  row = seriesList(editor)->rows()[0];
  row->inputs().onRemoved(row->inputs().series);
  ASSERT_EQ(editor->config().metrics.size(), 1u);
  EXPECT_EQ(editor->config().metrics[0].key, first.key);
  EXPECT_EQ(editor->config().metrics[0].position, 1);
}

TEST_F(GraphWidgetEditorTest, CorrelationsAndMobileHeight) {
  VadavuvWidgetSpecV2 spec;
  spec.id = "w";
  auto* editor = make(spec);
  editor->handleAddMetric();
  auto config = editor->config();
  config.showCorrelations = true;
  config.correlationMode = CorrelationMode::heatmap;
  // No series has this name. It serves to show that the selection is kept when the correlations
  // are switched off.
  config.selectedCorrelationMetrics = {"x"};
  editor->handleGraphConfigChanged(config);
  test::processPendingEvents();
  auto* box = editor->findChild<VadavuvCheckbox*>("Show Correlations");
  ASSERT_NE(box, nullptr);
  box->toggle();
  test::processPendingEvents();
  EXPECT_FALSE(editor->config().showCorrelations);
  // Switching off also resets the mode, while the selected metrics stay for the next time.
  EXPECT_EQ(editor->config().correlationMode, CorrelationMode::none);
  EXPECT_EQ(editor->config().selectedCorrelationMetrics, std::vector<QString>{"x"});

  const auto before = editor->config();
  editor->setMobileHeight(static_cast<int>(MobileWidgetHeight::tall));
  EXPECT_EQ(reports.back().layout.smallScreenHeight, mobileWidgetHeightValue(MobileWidgetHeight::tall));
  // The height belongs to the widget's layout, so the graph config must come out unchanged.
  EXPECT_EQ(editor->config(), before);
}

TEST_F(GraphWidgetEditorTest, LayoutsFollowTheWidth) {
  VadavuvWidgetSpecV2 spec;
  auto* editor = make(spec);
  // One pixel below the limit and then the limit itself, so a shift of either bound shows. The
  // list's own limit of 900 is tested the same way below.
  editor->resize(979, 800);
  test::processPendingEvents();
  EXPECT_FALSE(twoColumns(editor));
  editor->resize(980, 800);
  test::processPendingEvents();
  EXPECT_TRUE(twoColumns(editor));
  EXPECT_EQ(GraphVariableList::layoutTypeFor(899), VariableSelectorLayoutType::compact);
  EXPECT_EQ(GraphVariableList::layoutTypeFor(900), VariableSelectorLayoutType::desktop);
}

TEST(CompactSeriesTitle, NamesTheSeriesOrItsChildren) {
  SeriesRowInputs in;
  in.series = newGraphSeries("k", 0xFF000000, 0);
  // The title falls back from the name to the metric to this prompt; the next steps fill them in
  // from the last to the first.
  EXPECT_EQ(compactSeriesTitle(in), "Select metric");
  in.series.metric = "training.distance";
  EXPECT_EQ(compactSeriesTitle(in), "training.distance");
  in.series.name = "Distance";
  EXPECT_EQ(compactSeriesTitle(in), "Distance");
  in.series.type = GraphType::range;
  in.series.children = {newGraphSeries("c1", 0, 0), newGraphSeries("c2", 0, 1)};
  EXPECT_EQ(compactSeriesTitle(in), "Range (2 range metrics)");
  in.series.type = GraphType::stackedBar;
  // With one child left the noun turns singular.
  in.series.children.pop_back();
  EXPECT_EQ(compactSeriesTitle(in), "Stacked bar (1 child metric)");
  // The series is still a stacked bar with a child; the flag alone brings its name back as the
  // title.
  in.isSubRow = true;  // a child row is no composite parent
  EXPECT_EQ(compactSeriesTitle(in), "Distance");
}

// In Finnish the count of a composite series' children is Finnish as well as its type.
TEST(CompactSeriesTitle, CountsTheChildrenInFinnish) {
  SeriesRowInputs in;
  in.series = newGraphSeries("k", 0xFF000000, 0);
  in.series.children = {newGraphSeries("c1", 0, 0), newGraphSeries("c2", 0, 1)};
  struct Case {
    GraphType type;
    std::size_t children;
    const char* title;
  };
  // Finnish uses the basic form after 1 ("mittari") and the partitive after 2 ("mittaria"), so
  // both counts are tried for each type.
  const Case cases[] = {{GraphType::range, 2, "Vaihteluväli (2 vaihteluvälin mittaria)"},
                        {GraphType::range, 1, "Vaihteluväli (1 vaihteluvälin mittari)"},
                        {GraphType::stackedBar, 1, "Pinottu pylväs (1 alimittari)"},
                        {GraphType::stackedBar, 2, "Pinottu pylväs (2 alimittaria)"}};
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  for (const Case& c : cases) {
    in.series.type = c.type;
    // The counts run 2, 1, 1, 2, so the last case has to grow the list again and needs a series to
    // fill it with.
    in.series.children.resize(c.children, newGraphSeries("c", 0, 0));
    EXPECT_EQ(compactSeriesTitle(in), QString::fromUtf8(c.title));
  }
  l10n::AppLocalizations::clearCurrent();
}

TEST(GraphDataSelector, ChildrenAreAddedUpToTwoForARangeAndMovedByIndex) {
  std::vector<VadavuvVariable> reported;
  SeriesRowInputs in;
  in.series = newGraphSeries("p", 0xFF000000, 0);
  in.series.type = GraphType::range;
  in.onChanged = [&](const VadavuvVariable& v) { reported.push_back(v); };
  GraphDataSelector row(in, VariableSelectorLayoutType::desktop);
  // Three tries, but a range holds at most two children: the third adds nothing and sends no
  // report.
  for (int i = 0; i < 3; ++i) {
    row.addRangeVariable();
    if (!reported.empty()) {
      // Without this hand-back each call would start from the series without children.
      in.series = reported.back();
      row.setInputs(in, VariableSelectorLayoutType::desktop);
    }
  }
  ASSERT_EQ(in.series.children.size(), 2u);
  EXPECT_EQ(reported.size(), 2u);
  EXPECT_EQ(in.series.children[1].position, 1);
  // A new child takes over the calculation of its parent.
  EXPECT_EQ(in.series.children[0].calculationType, in.series.calculationType);
  const auto firstKey = in.series.children[0].key;
  row.moveRangeVariable(0, -1);  // nothing before the first
  EXPECT_EQ(reported.size(), 2u);
  row.moveRangeVariable(0, 1);
  ASSERT_EQ(reported.size(), 3u);
  // The two children have changed places, and their positions are renumbered to match the new
  // order.
  EXPECT_EQ(reported.back().children[1].key, firstKey);
  EXPECT_EQ(reported.back().children[1].position, 1);
  EXPECT_EQ(childRows(row), 2) << "a nested row per child";
}

TEST(GraphDataSelector, DetailsOpenFromTwelveHundredPixelsAndKeepAToggleUntilCrossing) {
  SeriesRowInputs in;
  in.series = newGraphSeries("k", 0xFF000000, 0);
  GraphDataSelector row(in, VariableSelectorLayoutType::desktop);
  row.applyWidth(1199);
  EXPECT_FALSE(detailsShown(row));
  row.setDetailsExpanded(true);
  // 600 and 1100 both lie below 1200, so no crossing happens and the details opened by hand stay
  // open.
  row.applyWidth(600);
  row.applyWidth(1100);
  EXPECT_TRUE(detailsShown(row));
  row.applyWidth(1300);
  EXPECT_TRUE(detailsShown(row));
  // Crossing downwards closes the details: the choice made by hand no longer counts.
  row.applyWidth(1000);
  EXPECT_FALSE(detailsShown(row));
}

// The row is rebuilt after every report; its popovers stay open under the new buttons.
TEST(GraphDataSelector, PopoversOpenUnderTheirButtonsAndOutliveTheRebuilds) {
  QWidget window;
  window.resize(1400, 900);
  window.show();
  std::vector<VadavuvVariable> reported;
  // Declared before the callback, which captures it by reference, and filled in further down. The
  // callback may run only after that.
  GraphDataSelector* row = nullptr;
  SeriesRowInputs in;
  in.series = newGraphSeries("k", 0xFF000000, 0);
  in.onChanged = [&](const VadavuvVariable& v) {
    reported.push_back(v);
    // Starts from the row's current inputs, which include this callback, so later edits are
    // reported too.
    SeriesRowInputs next = row->inputs();
    next.series = v;
    row->setInputs(next, VariableSelectorLayoutType::desktop);  // the owner passes it back
  };
  row = new GraphDataSelector(in, VariableSelectorLayoutType::desktop, &window);
  row->resize(1300, 600);  // wide enough for the details
  row->show();
  test::processPendingEvents();
  ASSERT_TRUE(detailsShown(*row));
  // Finds the button that is showing now; a rebuild can leave an older one of the same name
  // hidden. The cast gives both return statements the same type, which the lambda needs.
  const auto button = [&](const char* name) {
    for (auto* b : row->findChildren<QAbstractButton*>(name))
      if (b->isVisibleTo(row)) return b;
    return static_cast<QAbstractButton*>(nullptr);
  };
  const auto shown = [](QWidget* root, const char* name) {
    for (auto* box : root->findChildren<VadavuvCheckbox*>(name))
      if (box->isVisibleTo(root)) return box;
    return static_cast<VadavuvCheckbox*>(nullptr);
  };

  button("visualizationsButton")->click();
  auto* visuals = row->findChild<AnchoredPopover*>("visualizationsPopover");
  ASSERT_TRUE(visuals && visuals->isOpen());
  EXPECT_TRUE(visuals->closesOnOutsidePress());
  shown(visuals, "Show label")->toggle();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_TRUE(reported[0].showLabel);
  // Lets the rebuild finish, so that the checks below meet the new button and not the old one.
  test::processPendingEvents();
  EXPECT_TRUE(visuals->isOpen());
  EXPECT_TRUE(shown(visuals, "Show label")->value());
  ASSERT_NE(button("visualizationsButton"), nullptr);
  EXPECT_EQ(button("visualizationsButton")->text(), "Visualizations (2)");  // average and label
  // A second click closes the popover, although this button is not the one that opened it.
  button("visualizationsButton")->click();
  EXPECT_FALSE(visuals->isOpen());

  button("extraVisualizationsButton")->click();
  auto* extras = row->findChild<AnchoredPopover*>("extraVisualizationsPopover");
  ASSERT_TRUE(extras && extras->isOpen());
  auto* limits = extras->findChild<GraphLimitEditor*>();
  ASSERT_TRUE(limits);
  limits->setNewValueText("12.5");
  limits->addLimit();
  ASSERT_EQ(reported.size(), 2u);
  ASSERT_EQ(reported[1].limits.size(), 1u);
  EXPECT_TRUE(extras->isOpen());
  // The pointer was taken before the report, so this also shows that the popover keeps its limit
  // editor and only refills it.
  EXPECT_EQ(limits->limits().size(), 1u);
  test::processPendingEvents();
  ASSERT_NE(button("extraVisualizationsButton"), nullptr);
  EXPECT_EQ(button("extraVisualizationsButton")->text(), "Extra Visualizations (1)");
  extras->hide();

  // The series' own filters: sticky, "Use global filters" empties them and closes.
  button("Add metric specific filters")->click();
  auto* filters = row->findChild<SeriesFilterPopover*>();
  ASSERT_TRUE(filters && filters->isOpen());
  EXPECT_FALSE(filters->closesOnOutsidePress());
  VadavuvFilter f;
  f.id = "f1";
  f.metric = "training.sport";
  f.comparison = QueryableItemFilterComparison::equal;
  f.values = {Json("running")};
  // Stands in for building a filter by hand in the popover. It is reported as part of the series,
  // like the other edits.
  filters->filterInput()->handleVisualFilterCreated(f);
  ASSERT_EQ(reported.size(), 3u);
  EXPECT_EQ(reported[2].filters.size(), 1u);
  test::processPendingEvents();
  EXPECT_TRUE(filters->isOpen());
  // The button's name tells whether the series has filters of its own, so finding it under this
  // one shows that the filter reached the row.
  EXPECT_NE(button("Metric specific filters active"), nullptr);
  filters->useGlobalFilters();
  ASSERT_EQ(reported.size(), 4u);
  EXPECT_TRUE(reported[3].filters.empty());
  EXPECT_FALSE(filters->isOpen());
}

}  // namespace
}  // namespace vadavuv::ui::components
