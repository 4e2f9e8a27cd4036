// Home's pre-made cycling tiles over rides imported from FIT files: the weekly goal sums this
// week and the monthly one this month (in the user's unit), the rides map draws the tracks, and a ride imported afterwards
// shows on the tiles without a refresh.

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QFontMetrics>
#include <QLabel>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "common_components/graph/basic_graph_widget.h"
#include "common_components/query/metric_query_runner.h"
#include "features/home/home_page.h"
#include "journeys/training_file_steps.h"
#include "journeys/dashboard_widget_steps.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/utils/formatters.h"
#include "vadavuv_ui_library/vadavuv_widgets/progress_bar/progress_bar_widget.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/session_map_widget.h"

namespace vadavuv::test {
namespace {

class HomePremadeTilesJourney : public ::testing::TestWithParam<QSize> {};

struct Ride {
  QDateTime start;  // local
  int sport;        // FIT: 1 running, 2 cycling
  double metres;
};

// The shown tiles of Home whose title is `title`.
std::vector<QWidget*> tilesTitled(QWidget* home, const QString& title) {
  std::vector<QWidget*> out;
  for (QWidget* tile : home->findChildren<QWidget*>(QStringLiteral("vadavuvWidgetWidget"))) {
    auto* label = tile->findChild<QLabel*>(QStringLiteral("tileTitle"));
    if (label && label->text() == title && JourneyDriver::isShown(tile)) out.push_back(tile);
  }
  return out;
}

// The "value / target" texts of the tiles titled `title`.
QStringList goalTexts(QWidget* home, const QString& title) {
  QStringList out;
  for (QWidget* tile : tilesTitled(home, title))
    for (auto* bar : tile->findChildren<ui::ProgressBarWidget*>()) out << bar->valueText();
  return out;
}

// What this ISO week, Monday to the pinned day by local calendar days, rode.
double weekCyclingMetres(const std::vector<Ride>& rides, const QDateTime& now) {
  const QDate today = now.date();
  const QDate monday = today.addDays(1 - today.dayOfWeek());
  double sum = 0;
  for (const Ride& r : rides)
    if (r.sport == 2 && r.start.date() >= monday && r.start.date() <= today) sum += r.metres;
  return sum;
}

// What this month, the 1st to the pinned day by local calendar days, rode.
double monthCyclingMetres(const std::vector<Ride>& rides, const QDateTime& now) {
  const QDate today = now.date();
  double sum = 0;
  for (const Ride& r : rides)
    if (r.sport == 2 && r.start.date() >= QDate(today.year(), today.month(), 1) && r.start.date() <= today) sum += r.metres;
  return sum;
}

TEST_P(HomePremadeTilesJourney, TheCyclingDashboardsGoalSumsThisWeekItsMapDrawsTheRidesAndNewRidesShow) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  // The tiles resolve "this week" against a pinned Thursday, never the machine's day.
  const QDateTime now(QDate(2026, 11, 19), QTime(12, 0));
  app.objects().useWidgetClock(ui::components::WidgetClock{[now] { return now; }});
  // Monday 01:30 here is Sunday in UTC; the Sunday ride before it and the one of the week before
  // are this month's but not this week's; the run is no ride.
  const std::vector<Ride> rides = {
      {QDateTime(QDate(2026, 11, 16), QTime(1, 30)), 2, 30000},
      {QDateTime(QDate(2026, 11, 18), QTime(17, 0)), 2, 42500},
      {QDateTime(QDate(2026, 11, 15), QTime(22, 0)), 2, 55000},
      {QDateTime(QDate(2026, 11, 10), QTime(18, 0)), 2, 61000},
      {QDateTime(QDate(2026, 11, 17), QTime(7, 0)), 1, 10000},
  };
  QTemporaryDir files;
  ASSERT_TRUE(files.isValid());
  for (std::size_t k = 0; k < rides.size(); ++k) {
    const QString path = writeTrackSportFit(files.path(), QStringLiteral("ride_%1.fit").arg(k),
                                            rides[k].start.toMSecsSinceEpoch(), rides[k].sport, rides[k].metres);
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(importTrainingFile(app, path));
    ASSERT_TRUE(importNoticeGone(app));
  }
  ASSERT_TRUE(app.isPhone() ? app.goByTabBar("Home") : app.goBySidebar({"Home"}));
  app.settle();

  // Home › new dashboard › Pre-made › Cycling Dashboard.
  addPremadeDashboard(app, 1);
  if (HasFatalFailure()) return;
  auto* home = app.waitForFirst<home::HomePage>();
  ASSERT_TRUE(home);

  const QString goal = QStringLiteral("Weekly Cycling Goal");
  const auto expected = [&](double metres) {
    return ui::attemptToFormatVariableData(QStringLiteral("training.distance"), metres) + QStringLiteral(" / ") +
           ui::attemptToFormatVariableData(QStringLiteral("training.distance"), 100000.0);
  };
  const QString week = expected(weekCyclingMetres(rides, now));
  ASSERT_EQ(week, QStringLiteral("72.5 km / 100.0 km"));
  const bool summed = app.waitFor([&] {
    const QStringList texts = goalTexts(home, goal);
    return !texts.isEmpty() && texts.count(week) == texts.size();
  });
  EXPECT_TRUE(summed) << "the goal tiles read " << goalTexts(home, goal).join(", ").toStdString();
  EXPECT_EQ(goalTexts(home, goal).size(), 1) << "one goal of the week";
  // The other goal is the month's, and says so.
  const QString monthGoal = QStringLiteral("Monthly Cycling Goal");
  const QString month = expected(monthCyclingMetres(rides, now));
  ASSERT_EQ(month, QStringLiteral("188.5 km / 100.0 km"));
  EXPECT_TRUE(app.waitFor([&] { return goalTexts(home, monthGoal) == QStringList{month}; }))
      << "the month's goal reads " << goalTexts(home, monthGoal).join(", ").toStdString();

  // The map draws the four rides of the past four weeks.
  const auto mapped = [&] {
    const auto maps = tilesTitled(home, QStringLiteral("Recent Rides Map"));
    if (maps.size() != 1) return std::size_t{0};
    auto* map = maps.front()->findChild<ui::SessionMapWidget*>();
    return map && JourneyDriver::isShown(map) ? map->routes().size() : std::size_t{0};
  };
  EXPECT_TRUE(app.waitFor([&] { return mapped() == 4; })) << "the map draws " << mapped() << " routes";
  for (QWidget* tile : tilesTitled(home, QStringLiteral("Recent Rides Map"))) {
    QWidget* none = app.find("No position data available", tile);
    EXPECT_FALSE(none && JourneyDriver::isShown(none)) << "the map says it has no position data";
  }

  // The distance-and-load tile draws the rides' own load, which these files carry no device
  // field for.
  const auto loadDrawn = [&] {
    for (QWidget* tile : tilesTitled(home, QStringLiteral("Weekly Cycling Distance with exercise load")))
      for (auto* graph : tile->findChildren<ui::components::BasicGraphWidget*>()) {
        ui::ChartView* chart = graph->chart();
        if (!chart || !JourneyDriver::isShown(graph)) continue;
        for (int i = 0; i < chart->seriesCount(); ++i)
          if (chart->seriesSpec(i).name == QStringLiteral("Load") && chart->drawnPointCount(i) > 0) return true;
      }
    return false;
  };
  EXPECT_TRUE(app.waitFor(loadDrawn)) << "the distance-and-load tile draws no load";
  // The zone and power charts' legends name their metrics, not the metrics' keys.
  for (const char* title : {"Cycling HR Zones (Year)", "Cycling Power Distribution"}) {
    SCOPED_TRACE(title);
    QString legend;
    EXPECT_TRUE(app.waitFor([&] {
      for (QWidget* tile : tilesTitled(home, QString::fromLatin1(title)))
        for (auto* graph : tile->findChildren<ui::components::BasicGraphWidget*>())
          if (!graph->legendText().isEmpty()) legend = graph->legendText();
      return !legend.isEmpty();
    })) << "no legend";
    EXPECT_FALSE(legend.contains(QStringLiteral("training."))) << legend.toStdString();
  }

  // A ride this morning, imported while Home shows: the goal counts it, no refresh pressed.
  std::vector<Ride> more = rides;
  more.push_back({QDateTime(QDate(2026, 11, 19), QTime(7, 0)), 2, 12250});
  const QString path = writeTrackSportFit(files.path(), QStringLiteral("this_morning.fit"),
                                          more.back().start.toMSecsSinceEpoch(), 2, more.back().metres);
  ASSERT_TRUE(importTrainingFile(app, path));
  ASSERT_TRUE(importNoticeGone(app));
  const QString withMorning = expected(weekCyclingMetres(more, now));
  EXPECT_TRUE(app.waitFor([&] {
    const QStringList texts = goalTexts(home, goal);
    return !texts.isEmpty() && texts.count(withMorning) == texts.size() && mapped() == 5;
  })) << "after the import the goal tiles read " << goalTexts(home, goal).join(", ").toStdString()
      << " and the map draws " << mapped() << " routes";
  const QString monthWithMorning = expected(monthCyclingMetres(more, now));
  EXPECT_TRUE(app.waitFor([&] { return goalTexts(home, monthGoal) == QStringList{monthWithMorning}; }))
      << "after the import the month's goal reads " << goalTexts(home, monthGoal).join(", ").toStdString();
}

// Each pre-made dashboard's tiles show their titles whole: a long one takes a second line rather
// than losing its end ("Total Cycling distance this month" in a 2-column tile).
TEST_P(HomePremadeTilesJourney, EveryPremadeTileShowsItsWholeTitle) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    addPremadeDashboard(app, row);
    if (HasFatalFailure()) return;
    app.settle();
    auto* home = app.waitForFirst<home::HomePage>();
    ASSERT_TRUE(home);
    int titles = 0;
    for (QWidget* tile : home->findChildren<QWidget*>(QStringLiteral("vadavuvWidgetWidget"))) {
      auto* label = tile->findChild<QLabel*>(QStringLiteral("tileTitle"));
      if (!label || !JourneyDriver::isShown(label) || !JourneyDriver::isShown(tile)) continue;
      ++titles;
      const QString full = label->toolTip();
      EXPECT_EQ(QString(label->text()).replace(QLatin1Char('\n'), QLatin1Char(' ')), full) << "cut: " << label->text().toStdString();
      const QFontMetrics fm(label->font());
      const QStringList lines = label->text().split(QLatin1Char('\n'));
      EXPECT_GE(label->contentsRect().height(), fm.lineSpacing() * static_cast<int>(lines.size()) - 2) << full.toStdString();
      for (const QString& line : lines)
        EXPECT_LE(fm.horizontalAdvance(line), label->contentsRect().width()) << full.toStdString();
    }
    EXPECT_GT(titles, 0) << "no tile shows a title";
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, HomePremadeTilesJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
