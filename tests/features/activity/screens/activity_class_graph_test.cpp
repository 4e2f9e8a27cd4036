// The minute-by-minute class series, its labels, colours and tooltip, and the card of a day.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

#include "features/activity/screens/widgets/activity_card.h"
#include "l10n/texts/activity_texts.h"
#include "features/activity/screens/widgets/activity_class_graph.h"
#include "support/event_driving.h"
#include "vadavuv_ui_library/charts/chart_view.h"

namespace vadavuv::activity {
namespace {

QDateTime at(int h, int m, int s = 0) { return QDateTime(QDate(2024, 5, 3), QTime(h, m, s)); }

// Times are the keys of a sorted map, so the order in which a case lists its entries does not
// matter.
struct MinuteCase {
  const char* name;
  std::map<QDateTime, int> classes;
  std::vector<int> expected;  // the class of each minute from the first entry
};

class ActivityClassMinutes : public ::testing::TestWithParam<MinuteCase> {};

// Minute i lies exactly i * 60 seconds after the first entry, even if that entry is not on a full
// clock minute. For the empty case the loop does not run, so begin() of an empty map is not
// dereferenced.
TEST_P(ActivityClassMinutes, EveryMinuteTakesTheClassInForce) {
  const auto minutes = activityClassMinutes(GetParam().classes);
  std::vector<int> classes;
  for (const auto& m : minutes) classes.push_back(m.activityClass);
  EXPECT_EQ(classes, GetParam().expected);
  for (std::size_t i = 0; i < minutes.size(); ++i)
    EXPECT_EQ(minutes[i].time, GetParam().classes.begin()->first.addSecs(60 * static_cast<int>(i)));
}

// The series runs in one-minute steps from the first entry and does not pass the last one: 08:00
// to 08:05 gives six minutes. A class set at 08:02:30 first shows at 08:03. Starting at 08:00:30,
// the steps are 08:00:30, 08:01:30, 08:02:30 and 08:03:30; the next would be after the last entry
// at 08:04, so its class 0 gets no minute.
INSTANTIATE_TEST_SUITE_P(
    Series, ActivityClassMinutes,
    ::testing::Values(MinuteCase{"none", {}, {}},
                      MinuteCase{"single", {{at(8, 0), 3}}, {3}},
                      MinuteCase{"five minute slots", {{at(8, 0), 2}, {at(8, 5), 4}}, {2, 2, 2, 2, 2, 4}},
                      // Off the first entry's grid: the class starts at the next whole minute
                      // instead of never.
                      MinuteCase{"entry between minutes", {{at(8, 0), 2}, {at(8, 2, 30), 5}, {at(8, 5), 4}},
                                 {2, 2, 2, 5, 5, 4}},
                      MinuteCase{"first entry off the minute", {{at(8, 0, 30), 1}, {at(8, 2), 3}, {at(8, 4), 0}},
                                 {1, 1, 3, 3}}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter's test name, so the
      // spaces have to go.
      std::string n = info.param.name;
      for (char& c : n)
        if (c == ' ') c = '_';
      return n;
    });

// Values outside 0 to 5, on either side, read "Unknown" but share the grey of class 0, so only the
// label tells them apart.
TEST(ActivityClassLook, LabelsAndColoursByClass) {
  struct Case {
    int cls;
    const char* label;
    QRgb color;
  };
  for (const Case& c : {Case{0, "Non-wear", 0xFF9E9E9E}, Case{1, "Resting", 0xFFE0E0E0}, Case{2, "Sedentary", 0xFF90CAF9},
                        Case{3, "Low", 0xFFFBC02D}, Case{4, "Medium", 0xFFF57C00}, Case{5, "High", 0xFFD32F2F},
                        Case{7, "Unknown", 0xFF9E9E9E}, Case{-1, "Unknown", 0xFF9E9E9E}}) {
    EXPECT_EQ(activityClassLabel(c.cls), c.label) << c.cls;
    EXPECT_EQ(activityClassColor(c.cls).rgba(), c.color) << c.cls;
  }
  EXPECT_EQ(activityClassDuration(0), "00:00:00");
  EXPECT_EQ(activityClassDuration(9000), "02:30:00");
  // Hours neither wrap at 24 nor stop at two digits: 360061 seconds are 100 hours, 1 minute and 1
  // second.
  EXPECT_EQ(activityClassDuration(100 * 3600 + 61), "100:01:01");
}

// A day from 08:00 to 12:00: one bar per minute in its class's colour on its band, and a tap at
// 10:30 reads the time since the start, the clock time and the class.
TEST(ActivityClassGraphView, DrawsABandPerClassAndATapShowsTheMinute) {
  std::map<QDateTime, int> classes;
  // The last entry is at minute 240, 12:00 itself, so the series has 241 minutes. The class
  // changes from 2 to 5 at minute 150, which is 10:30, the very minute tapped below.
  for (int m = 0; m <= 240; m += 5) classes[at(8, 0).addSecs(60 * m)] = m < 150 ? 2 : 5;
  ActivityClassGraph graph(classes);
  graph.resize(800, 300);
  graph.show();
  ui::ChartView* chart = graph.chart();
  ASSERT_NE(chart, nullptr);
  ASSERT_EQ(chart->seriesCount(), 1);
  ASSERT_TRUE(chart->isRangeBarSeries(0));
  EXPECT_EQ(chart->seriesSpec(0).name, "Activity Classes");
  EXPECT_EQ(graph.minutes().size(), 241u);
  EXPECT_EQ(chart->rangeBarColor(0, 0).rgba(), 0xFF90CAF9u);
  EXPECT_EQ(chart->rangeBarColor(0, 240).rgba(), 0xFFD32F2Fu);

  // The time axis counts milliseconds since the epoch, so the same number serves the tooltip
  // function and the pixel lookup.
  const double tap = static_cast<double>(at(10, 30).toMSecsSinceEpoch());
  EXPECT_EQ(activityClassTooltipLines(graph.minutes(), tap),
            (QStringList{"02:30:00", "10:30:00", "Activity: High"}));
  // The pixel positions below need a plot that is already laid out, and a repaint left to the
  // event loop would not have happened yet.
  chart->replotNow();
  QWidget* plot = nullptr;
  // The plot is found by its class name, which spares this test the plotting library's header. The
  // press goes straight to that inner widget, so its position has to be converted from chart to
  // plot coordinates.
  for (auto* w : chart->findChildren<QWidget*>())
    if (QByteArray(w->metaObject()->className()) == "QCustomPlot") plot = w;
  ASSERT_NE(plot, nullptr);
  const QPointF pos = plot->mapFrom(chart, QPointF(chart->xToPixel(tap), chart->plotArea().center().y()));
  QMouseEvent press(QEvent::MouseButtonPress, pos, plot->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(plot, &press);
  ASSERT_TRUE(chart->isTrackballVisible());
  // Pixels are coarser than milliseconds, so the position may be off by up to a minute, yet the
  // text must still name the minute of 10:30.
  EXPECT_NEAR(chart->trackballInfo()->x, tap, 60000.0);
  const QString tip = chart->trackballTooltipText();
  EXPECT_TRUE(tip.contains("02:30:00")) << tip.toStdString();
  EXPECT_TRUE(tip.contains("Activity: ")) << tip.toStdString();
  EXPECT_TRUE(tip.contains("High")) << tip.toStdString();
  // A moment before the series reads its first minute.
  EXPECT_EQ(activityClassTooltipLines(graph.minutes(), static_cast<double>(at(7, 0).toMSecsSinceEpoch()))[1],
            "08:00:00");
  // An empty series has no first minute to fall back on, so it gives no lines at all.
  EXPECT_TRUE(activityClassTooltipLines({}, tap).isEmpty());
}

// Without classes no chart is created, so callers of chart() must expect null; a label with the
// localized text takes its place.
TEST(ActivityClassGraphView, WithoutClassesItSaysSo) {
  ActivityClassGraph graph({});
  EXPECT_EQ(graph.chart(), nullptr);
  auto* label = graph.findChild<QLabel*>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), l10n::uiText(l10n::ActivityText::activityClassesNoData));
}

TEST(ActivityCardView, ShowsTheDayAndItsFiguresAndAClickOpensIt) {
  DailyActivity day;
  day.date = at(0, 0);
  day.integration = QStringLiteral("oura");
  day.steps = 12345;
  day.caloriesTotal = 2400;
  day.score = 81;
  // Declared before the card because the card's callback holds a reference to it.
  std::vector<QString> opened;
  ActivityCard card(day, [&](const DailyActivity& a) { opened.push_back(a.integration); });
  card.resize(500, 160);
  card.show();
  // The whole list is compared, so figures that are not set add no line, and the steps appear
  // without a thousands separator.
  EXPECT_EQ(card.texts(), (QStringList{"2024-05-03", "Activity Summary", "steps: 12345", "Calories Total: 2400",
                                       "Score: 81"}));
  // A click takes both a press and a release inside the card, here at (20, 20) of 500 by 160.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), QPointF(20, 20), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(20, 20), QPointF(20, 20), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(&card, &press);
  QCoreApplication::sendEvent(&card, &release);
  // Exactly one entry: the pair of events opens the day once, not once per event.
  EXPECT_EQ(opened, std::vector<QString>{"oura"});
}

}  // namespace
}  // namespace vadavuv::activity
