// A night's heart-rate chart across midnight, opened from the sleep explorer: its time labels
// after midnight carry the date, and however narrow the window, no label runs into its
// neighbour. On a phone the hourly labels, fitted on the chart's length before the page was laid
// out, ran into each other until something drew the chart again.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QFontMetricsF>

#include "data/vadavuv_database.h"
#include "features/explorer/sleep/sleep_explorer_page.h"
#include "features/explorer/sleep/sleep_explorer_side_list.h"
#include "features/sleep/screens/charts/sleep_multi_type_chart.h"
#include "features/sleep/screens/details/sleep_details_view.h"
#include "features/sleep/sleep_store_fixture.h"
#include "journeys/sleep_explorer_steps.h"
#include "l10n/texts/sleep_texts.h"
#include "support/journey_driver.h"
#include "support/sleep_side_list_parts.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/charts/qcustomplot_include.h"

namespace vadavuv::test {
namespace {

class SleepChartLabelsJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(SleepChartLabelsJourney, TheHeartRateChartsTimeLabelsStandApart) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  // A watch's night from 22:30 to 06:45 with a heart rate every half hour.
  const QDate day = QDate::currentDate().addDays(-1);
  const QDateTime bed(day.addDays(-1), QTime(22, 30));
  const QDateTime up(day, QTime(6, 45));
  app.database()->insert(sleep::AppleHealthSleepsCompanion::fromRow(
      sleep::testing::appleNight(QStringLiteral("ah-night"), day.toString(Qt::ISODate), bed, up)));
  int n = 0;
  for (QDateTime at = bed; at <= up; at = at.addSecs(1800), ++n)
    app.database()->execute(QStringLiteral("INSERT INTO apple_health_vitals (id, timestamp, data_type, value, unit, source_device_id, "
                                           "source_name, recording_method) VALUES (?, ?, 'heart_rate', ?, 'count/min', 'watch-1', "
                                           "'Apple Watch', 'automatic')"),
                            {QStringLiteral("hr-%1").arg(n), qint64(at.toSecsSinceEpoch()), 50.0 + n % 7});
  ASSERT_TRUE(app.restart());
  ASSERT_TRUE(app.isPhone() ? app.goByPagesSheet(QStringLiteral("Sleep")) : app.goBySidebar({QStringLiteral("Explore"), QStringLiteral("Sleep")}));
  auto* explorerPage = app.first<explorer::SleepExplorerPageWithDrawer>();
  ASSERT_TRUE(explorerPage) << "the sleep explorer did not open";
  ASSERT_TRUE(app.waitFor(
      [&] { return !test::sleepNightRows(*explorerPage->findChild<explorer::SleepExplorerSideList*>())->rows().empty(); }));
  app.settle();
  ASSERT_TRUE(openFirstNightsDetails(app, explorerPage, l10n::uiText(l10n::SleepText::sleepOpenDetails)));

  ui::ChartView* chart = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    auto* details = app.first<sleep::SleepDetails>();
    auto* hr = details ? details->findChild<sleep::SleepMultiTypeChart*>() : nullptr;
    chart = hr ? hr->findChild<ui::ChartView*>(QStringLiteral("sleepMultiTypeChartView")) : nullptr;
    return chart != nullptr;
  })) << "the night's page shows no heart-rate chart";
  // The user scrolls down to the chart and rests the pointer on its top edge.
  ASSERT_TRUE(app.moveMouseTo(chart, QPoint(chart->width() / 2, 2)));
  app.settle();

  QCPAxis* x = chart->plot()->xAxis;
  const QVector<double> ticks = x->tickVector();
  const QVector<QString> labels = x->tickVectorLabels();
  ASSERT_EQ(ticks.size(), labels.size());
  ASSERT_GE(ticks.size(), 2) << "the chart's time axis has fewer than two labels";
  const QString datePattern = QStringLiteral("yyyy-MM-dd");
  bool dated = false;
  const QFontMetricsF metrics(x->tickLabelFont());
  for (int i = 0; i < ticks.size(); ++i) {
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(qint64(ticks[i]));
    if (at.date() == day) {
      EXPECT_EQ(labels[i], at.toString(datePattern + QStringLiteral(" HH:mm")));
      dated = true;
    }
    if (i == 0) continue;
    const double apart = x->coordToPixel(ticks[i]) - x->coordToPixel(ticks[i - 1]);
    const double needed = (metrics.horizontalAdvance(labels[i]) + metrics.horizontalAdvance(labels[i - 1])) / 2.0;
    EXPECT_GE(apart, needed) << "\"" << labels[i - 1].toStdString() << "\" runs into \"" << labels[i].toStdString() << "\" ("
                             << apart << " px apart on " << x->axisRect()->width() << " px)";
  }
  EXPECT_TRUE(dated) << "no label after midnight";
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, SleepChartLabelsJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
