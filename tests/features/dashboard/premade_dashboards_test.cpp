/*
 * Checks the ready-made running, cycling and sleep dashboards as plain data: nothing is drawn, and
 * the specs returned by getPremadeDashboards are read field by field. Its arguments are the
 * localisations, null except where Finnish titles are checked, then a training integration and a
 * recovery integration. Tests address dashboards by position (0 running, 1 cycling, 2 sleep) and
 * often widgets too, so reordering either shifts what the assertions look at. One test also runs
 * widget filters over hand-made rows with core::applyFiltersToMaps. No state is shared between
 * tests; each builds its own dashboards.
 */
#include "core/canonical_metrics.h"
#include "core/data/apply_filter.h"
#include "features/dashboard/screens/templates/premade_dashboards.h"
#include "l10n/app_localizations.h"

#include <gtest/gtest.h>

#include <QSet>

#include <map>

namespace vadavuv::dashboard {
namespace {

using ui::AnalyticsQueryData;

// Returns a reference into the caller's vector, so keep the dashboards in a named variable for as
// long as the widgets are used. The index is not range-checked.
const std::vector<ui::VadavuvWidgetSpecV2>& widgetsOf(const std::vector<PremadeDashboard>& all, int index) {
  return all[static_cast<std::size_t>(index)].second;
}

// Keeps the query's metric order and any duplicates, so callers can compare whole vectors. An
// empty result means either no analytics query or a query without metrics.
std::vector<QString> metricNames(const ui::VadavuvWidgetSpecV2& w) {
  std::vector<QString> out;
  if (const auto* q = w.data.analyticsQuery())
    for (const auto& m : q->metrics) out.push_back(m.metric);
  return out;
}

TEST(PremadeDashboards, ThreeTemplatesInOrder) {
  const auto all = getPremadeDashboards(nullptr, QStringLiteral("polar"), QStringLiteral("oura"));
  // Asserted rather than expected, because the lines below index all three entries.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].first, QStringLiteral("premade_running"));
  EXPECT_EQ(all[1].first, QStringLiteral("premade_cycling"));
  EXPECT_EQ(all[2].first, QStringLiteral("premade_sleep"));
  EXPECT_EQ(all[0].second.size(), 8u);
  EXPECT_EQ(all[1].second.size(), 10u);
  EXPECT_EQ(all[2].second.size(), 4u);
  EXPECT_EQ(all[0].second[0].title, QStringLiteral("Recent Runs Map"));
  EXPECT_EQ(all[1].second[2].title, QStringLiteral("Weekly Cycling Distance with exercise load"));
}

// Every widget must show data: charts have series that draw queried metrics, and every metric,
// column and order key is one the engine knows.
TEST(PremadeDashboards, EveryWidgetNamesOnlyKnownMetricsAndEveryChartDrawsOne) {
  QSet<QString> known;
  for (const QString& name : core::kAllQueryableVariables()) known.insert(name);
  for (const QString& integration : {QStringLiteral("polar"), QStringLiteral("garmin")}) {
    for (const auto& [id, widgets] : getPremadeDashboards(nullptr, integration, QStringLiteral("oura"))) {
      for (const auto& w : widgets) {
        // One assertion line serves many widgets, so the trace tells which dashboard, widget and
        // integration failed.
        SCOPED_TRACE((id + QStringLiteral(" / ") + w.title + QStringLiteral(" / ") + integration).toStdString());
        for (const QString& metric : metricNames(w)) EXPECT_TRUE(known.contains(metric)) << metric.toStdString();
        if (const auto* chart = w.presentation.as<ui::ChartPresentation>()) {
          ASSERT_FALSE(chart->series.empty());
          QSet<QString> keys;
          // Series point at metrics by key, not by metric name, and keys differ from call to call,
          // so the set is rebuilt for each widget from its own query.
          for (const auto& m : w.data.analyticsQuery()->metrics) keys.insert(m.key);
          for (const auto& s : chart->series) EXPECT_TRUE(keys.contains(s.key));
          // The x axis is optional; it is checked only when the chart names one.
          if (chart->xAxis) {
            EXPECT_TRUE(known.contains(*chart->xAxis)) << chart->xAxis->toStdString();
          }
        }
        if (const auto* table = w.presentation.as<ui::TablePresentation>()) {
          EXPECT_FALSE(table->columns.empty());
          for (const auto& column : table->columns) EXPECT_TRUE(known.contains(column)) << column.toStdString();
          // A table must have an order key here: the next line dereferences it.
          ASSERT_TRUE(table->orderBy);
          EXPECT_TRUE(known.contains(*table->orderBy)) << table->orderBy->toStdString();
        }
        // Tables are excused from having metrics, since their columns already name what they show.
        if (w.data.analyticsQuery() && !w.presentation.as<ui::TablePresentation>()) {
          EXPECT_FALSE(metricNames(w).empty());
        }
      }
    }
  }
}

// The distance-and-load tiles chart the app's own load of each session, which every session
// with samples has, whatever the integration; a device's load field only some files carry.
TEST(PremadeDashboards, TheLoadTilesChartTheAppsOwnLoadForEveryIntegration) {
  for (const char* integration : {"polar", "garmin", "intervals"}) {
    SCOPED_TRACE(integration);
    const auto all = getPremadeDashboards(nullptr, QString::fromLatin1(integration), QStringLiteral("oura"));
    // Compared as a vector, so the order counts as well: distance first, load second. The tile
    // sits at position 2 in both the running and the cycling dashboard.
    const std::vector<QString> distanceAndLoad{QStringLiteral("training.distance"), QStringLiteral("training.effort_score")};
    EXPECT_EQ(metricNames(widgetsOf(all, 0)[2]), distanceAndLoad);
    const auto& cycling = widgetsOf(all, 1)[2];
    EXPECT_EQ(cycling.presentation.as<ui::ChartPresentation>()->series.size(), 2u);
    EXPECT_EQ(metricNames(cycling), distanceAndLoad);
    EXPECT_EQ(cycling.data.analyticsQuery()->metrics.at(1).name, QStringLiteral("Load"));
  }
}

TEST(PremadeDashboards, TheRecoveryIntegrationReachesOnlyTheRecoveryWidgets) {
  const auto all = getPremadeDashboards(nullptr, QStringLiteral("polar"), QStringLiteral("whoop"));
  // Pairs of dashboard and widget position whose widget-level filters hold "whoop". Both loops
  // count upwards, so the expected list has to be in ascending order.
  std::vector<std::pair<int, int>> reached;
  for (int d = 0; d < 3; ++d) {
    const auto& widgets = widgetsOf(all, d);
    for (int i = 0; i < static_cast<int>(widgets.size()); ++i) {
      bool found = false;
      for (const auto& f : widgets[static_cast<std::size_t>(i)].filters)
        for (const Json& v : f.values) found = found || v == "whoop";
      if (found) reached.emplace_back(d, i);
    }
  }
  // Widget 4 of running and widgets 0, 1 and 3 of sleep; cycling has none. The sleep widget passed
  // over, number 2, is the calendar checked next, which carries no filters at either level.
  EXPECT_EQ(reached, (std::vector<std::pair<int, int>>{{0, 4}, {2, 0}, {2, 1}, {2, 3}}));
  const auto& calendar = widgetsOf(all, 2)[2];
  EXPECT_TRUE(calendar.filters.empty());
  EXPECT_TRUE(calendar.data.analyticsQuery()->filters.empty());
  // Each condition is there twice, with ids of its own.
  const auto& runs = widgetsOf(all, 0)[1];
  ASSERT_EQ(runs.filters.size(), 2u);
  ASSERT_EQ(runs.data.analyticsQuery()->filters.size(), 2u);
  EXPECT_EQ(runs.filters[0].metric, runs.data.analyticsQuery()->filters[0].metric);
  // The widget-level copy and the query's copy filter on the same metric but must not share an id.
  EXPECT_NE(runs.filters[0].id, runs.data.analyticsQuery()->filters[0].id);
}

// A session imported from a file carries its maker ("garmin", "polar") or "unknown" as its
// integration: the training widgets keep it whichever training integration was chosen.
TEST(PremadeDashboards, SessionsImportedFromFilesPassTheTrainingFilters) {
  // With "intervals" chosen, none of the three file integrations below equals the choice, so those
  // rows cannot pass on the chosen value alone.
  for (const char* chosen : {"polar", "garmin", "intervals"}) {
    const auto all = getPremadeDashboards(nullptr, QString::fromLatin1(chosen), QStringLiteral("oura"));
    for (const char* fileIntegration : {"garmin", "polar", "unknown"}) {
      for (int d = 0; d < 2; ++d) {
        const auto& widgets = widgetsOf(all, d);
        for (std::size_t i = 0; i < widgets.size(); ++i) {
          // A widget counts as a training one when a widget-level filter is on training.type; the
          // others are skipped, as the row below is made for training conditions.
          bool training = false;
          for (const auto& f : widgets[i].filters) training = training || f.metric == "training.type";
          if (!training) continue;
          core::QueryRow row;
          // The integration is given under both keys, so a condition on either one finds a value.
          row["integration"] = fileIntegration;
          row["training.integration"] = fileIntegration;
          row["training.type"] = d == 0 ? "running" : "cycling";
          // One row goes in, so a size of 1 means it was kept and 0 that a filter dropped it.
          EXPECT_EQ(core::applyFiltersToMaps({row}, widgets[i].filters).size(), 1u)
              << chosen << " / " << fileIntegration << " / " << widgets[i].title.toStdString();
        }
      }
    }
    // The chosen integration still leads the condition, and a session of another one stays out.
    const auto& runs = widgetsOf(all, 0)[1];
    const auto& condition = runs.filters[1];
    // Pins the condition at position 1 as the integration one before its values are read.
    ASSERT_EQ(condition.metric, "integration");
    // The order of the values matters: the chosen integration has to come first, ahead of the ones
    // accepted for files.
    EXPECT_EQ(condition.values.front(), chosen);
    core::QueryRow other;
    other["integration"] = "oura";
    other["training.type"] = "run";
    EXPECT_TRUE(core::applyFiltersToMaps({other}, runs.filters).empty());
  }
}

// A goal sums the span its title names, in its data and at widget level: the cycling
// dashboard's two goals are the month's and the week's.
TEST(PremadeDashboards, EachGoalSumsTheSpanItsTitleNames) {
  using Q = ui::VadavuvTimeRangeQuickSelection;
  // Keyed by the English titles, which is what a call with null localisations gives.
  const std::map<QString, Q> spans = {{QStringLiteral("Weekly Running Goal"), Q::currentCalendarWeek},
                                      {QStringLiteral("Weekly Cycling Goal"), Q::currentCalendarWeek},
                                      {QStringLiteral("Monthly Cycling Goal"), Q::currentCalendarMonth}};
  // Counts goals by title. Without it, a dashboard that lost a goal would pass, since the loop
  // checks only the goals it meets.
  std::map<QString, int> seen;
  for (const auto& [id, widgets] : getPremadeDashboards(nullptr, QStringLiteral("garmin"), QStringLiteral("oura"))) {
    for (const auto& w : widgets) {
      if (!w.presentation.as<ui::ProgressBarPresentation>()) continue;
      SCOPED_TRACE((id + QStringLiteral(" / ") + w.title).toStdString());
      // Stops at a goal with an unlisted title, for which spans.at below would throw.
      ASSERT_TRUE(spans.count(w.title));
      ++seen[w.title];
      EXPECT_EQ(w.timeRange.type, spans.at(w.title));
      // Both the query and its own time range may be absent, so each is tested before the range is
      // read.
      ASSERT_TRUE(w.data.analyticsQuery() && w.data.analyticsQuery()->timeRange);
      EXPECT_EQ(w.data.analyticsQuery()->timeRange->type, spans.at(w.title));
    }
  }
  EXPECT_EQ(seen, (std::map<QString, int>{{QStringLiteral("Weekly Running Goal"), 1},
                                          {QStringLiteral("Weekly Cycling Goal"), 1},
                                          {QStringLiteral("Monthly Cycling Goal"), 1}}));
  // In Finnish the month's goal says so too.
  const auto finnish = getPremadeDashboards(&l10n::lookupAppLocalizations("fi"), QStringLiteral("garmin"),
                                            QStringLiteral("oura"));
  EXPECT_EQ(widgetsOf(finnish, 1)[4].title, QStringLiteral("Kuukausittainen pyöräilytavoite"));
}

// Widget ids, widget filter ids and metric keys from two identical calls go into one set while
// every insertion is counted. The set drops repeats, so its size equals the count only if no id
// recurs within a call or between calls. The widgets alone give 8 + 10 + 4 = 22 ids per call, 44
// in all.
TEST(PremadeDashboards, EveryCallDrawsFreshIds) {
  const auto first = getPremadeDashboards(nullptr, QStringLiteral("polar"), QStringLiteral("oura"));
  const auto second = getPremadeDashboards(nullptr, QStringLiteral("polar"), QStringLiteral("oura"));
  QSet<QString> ids;
  const auto collect = [&ids](const std::vector<PremadeDashboard>& all) {
    int count = 0;
    for (const auto& [id, widgets] : all)
      for (const auto& w : widgets) {
        ids.insert(w.id);
        ++count;
        // The comma keeps the insertion and its count in one loop body; counting only once after
        // the loop would make the totals disagree.
        for (const auto& f : w.filters) ids.insert(f.id), ++count;
        if (const auto* q = w.data.analyticsQuery())
          for (const auto& m : q->metrics) ids.insert(m.key), ++count;
      }
    return count;
  };
  const int total = collect(first) + collect(second);
  EXPECT_EQ(ids.size(), total);
  for (std::size_t d = 0; d < 3; ++d)
    for (std::size_t i = 0; i < first[d].second.size(); ++i) {
      // Only the ids may change between calls: titles and layouts stay the same, position by
      // position.
      EXPECT_EQ(first[d].second[i].title, second[d].second[i].title);
      EXPECT_EQ(first[d].second[i].layout, second[d].second[i].layout);
    }
}

TEST(PremadeDashboards, DisplayNamesFollowTheLanguage) {
  EXPECT_EQ(premadeTemplateDisplayName(QStringLiteral("premade_sleep"), &l10n::lookupAppLocalizations("en")),
            QStringLiteral("Sleep Dashboard"));
  EXPECT_EQ(premadeTemplateDisplayName(QStringLiteral("premade_running"), &l10n::lookupAppLocalizations("fi")),
            QStringLiteral("Juoksun koontinäyttö"));
  // An id that is no ready-made template comes back unchanged, even with null localisations.
  EXPECT_EQ(premadeTemplateDisplayName(QStringLiteral("my_template"), nullptr), QStringLiteral("my_template"));
}

}  // namespace
}  // namespace vadavuv::dashboard
