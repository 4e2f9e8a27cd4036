/*
 * Builds the detail page of one section over stored rows and reads its labels, rows and trend
 * chart by object name. Each page test stores the route, the section and its efforts first and
 * builds the page last, then checks the widgets without any refresh. The number of efforts decides
 * what appears: none gives a text, one gives a row, two or more add the chart. The final test
 * checks the chart's data functions without a page.
 */
#include "features/routes/screens/components/route_texts.h"
#include "features/routes/screens/section_detail_page.h"
#include "route_page_fixture.h"
#include "vadavuv_ui_library/charts/chart_view.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

namespace vadavuv::routes {
namespace {

using namespace testing;

class SectionDetailPageTest : public RoutePageTest {
 protected:
  std::unique_ptr<SectionDetailPage> page(const RouteSection& section) {
    // The callback counts in this fixture, so the page must not outlive the test object.
    return std::make_unique<SectionDetailPage>(section, QStringLiteral("Morning loop"), sectionColor(2),
                                               services().database, [this] { ++backs; });
  }
  RouteSection section() {
    storeRoute("r", "running", line(kHelsinki, 10, 20));
    RouteSection s = storeSection("r", "a", 0, 5, 0);
    s.elevationGain = 0;
    // Writes the section again under the same id, now with a gain of zero in place of the empty
    // one. The route is stored before it because a section refers to its route.
    insertRouteSection(db, s);
    return s;
  }
  static QStringList legend(const QWidget* page) {
    QStringList out;
    for (auto* item : page->findChildren<QWidget*>(QStringLiteral("legendItem")))
      out << item->findChild<QLabel*>()->text();
    return out;
  }
  int backs = 0;
};

TEST_F(SectionDetailPageTest, WithoutEffortsTheTableTextReplacesTrendAndRows) {
  auto p = page(section());
  const QStringList values = texts<QLabel>(p.get(), "statValue");
  // Indices 0 to 5 at 10 m a step make the 50 m.
  EXPECT_EQ(values, (QStringList{QStringLiteral("50 m"), QStringLiteral("—"), QStringLiteral("0")}));
  EXPECT_EQ(p->findChild<ui::ChartView*>(), nullptr);
  EXPECT_EQ(texts<QLabel>(p.get(), "noEffortsText").size(), 1);
  p->findChild<QAbstractButton*>(QStringLiteral("sectionBackButton"))->click();
  EXPECT_EQ(backs, 1);
}

TEST_F(SectionDetailPageTest, OneEffortHasARowButNoTrend) {
  const auto s = section();
  storeEffort("a", "s1", 245, 1);
  auto p = page(s);
  // A trend needs at least two efforts.
  EXPECT_EQ(p->findChild<ui::ChartView*>(), nullptr);
  EXPECT_EQ(p->findChildren<QWidget*>(QStringLiteral("effortRow")).size(), 1);
}

TEST_F(SectionDetailPageTest, EffortsFastestFirstWithBadgesAndTheirCells) {
  const auto s = section();
  // The slowest effort is stored first but expected last, so the order seen must come from its
  // duration and not from insertion.
  SectionEffort slow = storeEffort("a", "s4", 400, std::nullopt, 150);
  slow.paceAverage = 305.4 / 60.0;  // minutes per km, as the matching stores it
  slow.powerAverage = 251.6;
  slow.cadenceAverage = 171.2;
  // Stores the effort again under the same id, since storeEffort has no arguments for pace, power
  // and cadence.
  insertSectionEffort(db, slow);
  storeEffort("a", "s1", 245, 1, 160);
  storeEffort("a", "s2", 300, 2);
  storeEffort("a", "s3", 330, 3);
  auto p = page(s);
  EXPECT_EQ(texts<QLabel>(p.get(), "effortDuration"),
            (QStringList{"4:05", "5:00", "5:30", "6:40"}));
  EXPECT_EQ(texts<QLabel>(p.get(), "prBadge"), (QStringList{"PR", "2nd", "3rd"}));
  const auto rows = p->findChildren<QWidget*>(QStringLiteral("effortRow"));
  ASSERT_EQ(rows.size(), 4);
  // The unranked effort has no badge widget at all, not one with an empty text.
  EXPECT_EQ(rows[3]->findChild<QLabel*>(QStringLiteral("prBadge")), nullptr);
  EXPECT_EQ(texts<QLabel>(rows[3], "effortPace"), QStringList{"5:05 /km"});
  EXPECT_EQ(texts<QLabel>(rows[3], "effortHeartRate"), QStringList{"150 bpm"});
  // Rounded to whole units: 251.6 becomes 252, and the cadence 171.2 becomes 171.
  EXPECT_EQ(texts<QLabel>(rows[3], "effortPower"), QStringList{"252 W"});
  EXPECT_EQ(texts<QLabel>(rows[3], "effortCadence"), QStringList{"171 spm"});
  EXPECT_EQ(texts<QLabel>(rows[2], "effortHeartRate"), QStringList{QStringLiteral("—")});
  // Heart rates exist: a second line and its legend entry.
  auto* chart = p->findChild<ui::ChartView*>(QStringLiteral("sectionTrendChart"));
  ASSERT_NE(chart, nullptr);
  // Durations and heart rates have different units, so each line gets a value axis of its own. One
  // effort without a heart rate does not remove the second line.
  EXPECT_EQ(chart->seriesCount(), 2);
  EXPECT_EQ(chart->valueAxisCount(), 2);
  EXPECT_EQ(legend(p.get()), (QStringList{"Duration (s)", "Avg HR"}));
}

// The trend chart paints its own ground: every pixel of it is opaque.
TEST_F(SectionDetailPageTest, TheTrendChartIsDrawnOnAnOpaqueGround) {
  const auto s = section();
  storeEffort("a", "s1", 245);
  storeEffort("a", "s2", 300);
  auto p = page(s);
  p->resize(900, 900);
  p->show();
  // Lets pending layout and paint events run, so that the chart has its final size before it is
  // grabbed.
  QCoreApplication::processEvents();
  auto* chart = p->findChild<ui::ChartView*>(QStringLiteral("sectionTrendChart"));
  ASSERT_NE(chart, nullptr);
  const QImage drawn = chart->grab().toImage();
  ASSERT_FALSE(drawn.isNull());
  // The samples lie one pixel inside three corners and at the centre; a ground left unpainted
  // would show as an alpha below 255.
  for (const QPoint at : {QPoint(1, 1), QPoint(drawn.width() - 2, 1), QPoint(drawn.width() / 2, drawn.height() / 2),
                          QPoint(1, drawn.height() - 2)})
    EXPECT_EQ(drawn.pixelColor(at).alpha(), 255) << at.x() << "," << at.y();
}

TEST_F(SectionDetailPageTest, WithoutHeartRatesTheTrendHasOneLine) {
  const auto s = section();
  storeEffort("a", "s1", 245);
  storeEffort("a", "s2", 300);
  auto p = page(s);
  auto* chart = p->findChild<ui::ChartView*>(QStringLiteral("sectionTrendChart"));
  ASSERT_NE(chart, nullptr);
  // The heart rate line, its axis and its legend entry are all left out together when no effort
  // has a heart rate.
  EXPECT_EQ(chart->seriesCount(), 1);
  EXPECT_EQ(chart->valueAxisCount(), 1);
  EXPECT_EQ(legend(p.get()), QStringList{"Duration (s)"});
}

TEST(SectionTrendData, PositionsAndMissingValuesAsZero) {
  SectionEffort a, b;
  a.durationSeconds = 200;
  a.hrAverage = 150;
  b.durationSeconds = std::nullopt;
  // The first number is the place in the list, counted from 1. A missing value keeps its place as
  // zero, so both series have the same length and their points stay aligned.
  EXPECT_EQ(trendData({a, b}), (std::vector<ChartData>{{1, 200}, {2, 0}}));
  EXPECT_EQ(heartRateData({a, b}), (std::vector<ChartData>{{1, 150}, {2, 0}}));
}

}  // namespace
}  // namespace vadavuv::routes
