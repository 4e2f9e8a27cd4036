// A night's statistics, sample charts and details page, opened by id from the real store through
// the navigator on phone and desktop widths.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>

#include "support/sleep_details_figures.h"
#include "features/sleep/screens/charts/sleep_charts_controller.h"
#include "features/sleep/screens/charts/sleep_hypnogram_chart.h"
#include "features/sleep/screens/charts/sleep_multi_type_chart.h"
#include "features/sleep/screens/details/open_sleep_details.h"
#include "features/sleep/screens/details/sleep_details_view.h"
#include "features/sleep/screens/details/sleep_details_view_with_query.h"
#include "features/sleep/screens/widgets/sleep_metric_statistics_table.h"
#include "features/sleep/sleep_store_fixture.h"
#include "l10n/app_localizations.h"
#include "navigation/mobile_navigation_helper.h"
#include "navigation/dialog_host.h"
#include "navigation/page_navigator.h"
#include "support/event_driving.h"
#include "support/local_time.h"
#include "vadavuv_ui_library/charts/chart_sync/chart_hover_bus.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/dropdown/vadavuv_chips.h"

#include <QtConcurrent>

namespace vadavuv::sleep {
namespace {

using duck::SleepPhase;

// The sample times in this file count from this moment, 22:30 local time, so an eight-hour night
// ends at 06:30 the next day.
const QDateTime kNight = localTime(2024, 3, 1, 22, 30);

// A full night with deliberate gaps: no REM duration, no readiness score and an awake time of
// zero. The page tests depend on these gaps, so filling one in changes which figures they find.
Sleep nightWithSeries() {
  Sleep s;
  s.id = QStringLiteral("n1");
  s.integration = QStringLiteral("oura");
  s.type = QStringLiteral("long_sleep");
  s.date = localTime(2024, 3, 2);
  s.startTime = kNight;
  s.endTime = kNight.addSecs(8 * 3600);
  // 7 h 32 min 10 s, shorter than the eight hours between start and end, so a duration figure
  // worked out from the two times would be noticed.
  s.duration = 7 * 3600 + 32 * 60 + 10;
  s.hrAvg = 55;
  s.hrMax = 70;
  s.hrMin = 45;
  s.hrvAvg = 40;
  s.hrvMax = 80;
  s.breathingAvg = 14.0;
  s.deepSleepDuration = 3600;
  s.lightSleepDuration = 4 * 3600;
  s.awakeDuration = 0;
  s.sleepScore = 83;
  // Ninety-seven samples, five minutes apart with both ends included. Heart rate cycles through
  // 50, 55, 60 and 65, and no series holds a zero, so the rule that drops zero heart rates does
  // not touch this night.
  for (int m = 0; m <= 480; m += 5) {
    s.hrSamples[kNight.addSecs(60 * m)] = 50 + m % 20;
    s.hrvSamples[kNight.addSecs(60 * m)] = 30 + m % 40;
    s.breathingSamples[kNight.addSecs(60 * m)] = 13.0 + (m % 3);
    // The stage changes at every entry: light at minute 0, deep at 5, light at 10.
    s.hypnogram[kNight.addSecs(60 * m)] = m % 10 == 0 ? SleepPhase::light : SleepPhase::deep;
  }
  return s;
}

struct StatCase {
  // Passed to GoogleTest unchanged as the case name, so it may hold only letters, digits and
  // underscores and must be unique.
  const char* name;
  // Fills in an otherwise empty Sleep, so a case shows exactly the fields its rows depend on.
  std::function<void(Sleep&)> shape;
  std::vector<SleepStatisticRow> rows;
};

class SleepStatistics : public ::testing::TestWithParam<StatCase> {};

// hasStatistics() must agree with the rows: it is false exactly when there are none, which lets
// the page leave the table out.
TEST_P(SleepStatistics, RowsFromSamplesElseTheRecordsFigures) {
  Sleep s;
  GetParam().shape(s);
  EXPECT_EQ(sleepStatisticRows(s), GetParam().rows);
  EXPECT_EQ(SleepMetricStatisticsTable::hasStatistics(s), !GetParam().rows.empty());
}

// Samples alone do not open a row; a figure in the record does. For heart rate a present zero is
// enough, though it prints as a dash. Breathing is stricter: a minimum of 12 and a maximum of 16
// give no row without the average. Once a row is open, usable samples take precedence over the
// record's figures.
INSTANTIATE_TEST_SUITE_P(
    Rules, SleepStatistics,
    ::testing::Values(
        StatCase{"no_heart_rate_row_without_figures",
                 [](Sleep& s) { s.hrSamples[kNight] = 60; },
                 {}},
        StatCase{"a_present_zero_minimum_shows_dashes",
                 [](Sleep& s) { s.hrMin = 0; },
                 {{"Heart Rate", "-", "-", "-", "bpm"}}},
        StatCase{"samples_of_zero_leave_the_records_figures",
                 [](Sleep& s) {
                   // Zero heart rates do not count as samples, so nothing usable is left and the
                   // record's 45, 70 and 55 are shown.
                   s.hrAvg = 55;
                   s.hrMax = 70;
                   s.hrMin = 45;
                   s.hrSamples = {{kNight, 0}, {kNight.addSecs(60), 0}};
                 },
                 {{"Heart Rate", "45", "70", "55", "bpm"}}},
        // The chart's box of the same night reads 51 bpm and 53 ms: the table rounds as it does.
        StatCase{"heart_rate_mean_of_samples_rounds_as_the_chart",
                 [](Sleep& s) {
                   // The 1 is there to open the row and must not appear in it. The samples win:
                   // (50 + 51) / 2 = 50.5, shown as 51.
                   s.hrAvg = 1;
                   s.hrSamples = {{kNight, 50}, {kNight.addSecs(60), 51}};
                 },
                 {{"Heart Rate", "50", "51", "51", "bpm"}}},
        StatCase{"hrv_mean_of_samples_rounds_as_the_chart",
                 [](Sleep& s) {
                   // (52 + 53 + 53) / 3 is about 52.67, shown as 53; cutting off the decimals
                   // would give 52.
                   s.hrvAvg = 1;
                   s.hrvSamples = {{kNight, 52}, {kNight.addSecs(60), 53}, {kNight.addSecs(120), 53}};
                 },
                 {{"HRV", "52", "53", "53", "ms"}}},
        StatCase{"breathing_from_samples_to_one_decimal",
                 [](Sleep& s) {
                   // 45.5 / 3 is about 15.17, shown as 15.2. The record's 15.0 opens the row but
                   // is not displayed.
                   s.breathingAvg = 15.0;
                   s.breathingSamples = {{kNight, 14.0}, {kNight.addSecs(60), 15.0}, {kNight.addSecs(120), 16.5}};
                 },
                 {{"Breathing Rate", "14.0", "16.5", "15.2", "bpm"}}},
        StatCase{"no_breathing_row_without_its_average",
                 [](Sleep& s) {
                   s.breathingMin = 12.0;
                   s.breathingMax = 16.0;
                 },
                 {}},
        StatCase{"every_row_in_order",
                 [](Sleep& s) {
                   // One figure per metric shows that a missing figure becomes a dash in its own
                   // column and that the others keep their place.
                   s.hrAvg = 55;
                   s.hrvMax = 80;
                   s.breathingAvg = 14.0;
                 },
                 {{"Heart Rate", "-", "-", "55", "bpm"}, {"HRV", "-", "80", "-", "ms"}, {"Breathing Rate", "-", "-", "14.0", "bpm"}}}),
    [](const auto& info) { return std::string(info.param.name); });

using test::sleepDetailsFigures;

// "Heart Rate avg: 55 bpm" of each average in the chart's box, as shown.
QStringList averagesOf(const QWidget& chart) {
  // Finds the entries by object name and joins the texts of their direct labels, so the result
  // reads as on screen. Renaming that object would make this list empty, which the tests for an
  // absent box could not tell from a real absence.
  QStringList texts;
  for (const QWidget* item : chart.findChildren<QWidget*>(QStringLiteral("sleepChartAverage"))) {
    QStringList parts;
    // Empty labels are skipped, as joining them would leave double spaces in the text.
    for (const QLabel* label : item->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
      if (!label->text().isEmpty()) parts << label->text();
    texts << parts.join(QLatin1Char(' '));
  }
  return texts;
}

// The sample charts under the figures, in page order.
std::vector<SleepMultiTypeChart*> sampleChartsOf(const QWidget& page) {
  // The order comes from the object tree and not from positions on screen, so it matches the page
  // as long as the charts are created from top to bottom.
  const auto found = page.findChildren<SleepMultiTypeChart*>();
  return {found.begin(), found.end()};
}

TEST(SleepMultiTypeChart, DropsZeroHeartRateKeepsZeroBreathingAndAveragesInTheBox) {
  Sleep s;
  s.id = QStringLiteral("n");
  // With the zero dropped the mean is (50 + 60) / 2 = 55; counting it would give about 37.
  s.hrSamples = {{kNight, 0}, {kNight.addSecs(60), 50}, {kNight.addSecs(120), 60}};
  // Here the zero counts: (0 + 14 + 16) / 3 = 10.0, where dropping it would give 15.0.
  s.breathingSamples = {{kNight, 0.0}, {kNight.addSecs(60), 14.0}, {kNight.addSecs(120), 16.0}};
  SleepMultiTypeChart hr(s, QStringLiteral("hr_chartn"), nullptr, {QStringLiteral("hr")});
  ASSERT_NE(hr.chart(), nullptr);
  ASSERT_EQ(hr.chart()->seriesCount(), 2);  // the line and its average
  // The legend names what is drawn, never the variable's key.
  EXPECT_EQ(hr.chart()->seriesSpec(0).name, "Heart Rate");
  EXPECT_EQ(hr.chart()->seriesSpec(1).name, "Heart Rate average");
  EXPECT_EQ(averagesOf(hr), QStringList{"Heart Rate avg: 55 bpm"});
  // A chart of one variable has no chips; the chart of two further down has one for each.
  EXPECT_TRUE(hr.chips().empty());

  SleepMultiTypeChart breathing(s, QStringLiteral("breathing_chartn"), nullptr, {QStringLiteral("breathing")});
  EXPECT_EQ(sleepChartSamples(s, "breathing").size(), 3u);
  EXPECT_EQ(averagesOf(breathing), QStringList{"Breathing avg: 10.0 bpm"});

  // Only HRV asked for while the night has none: no series, no box.
  SleepMultiTypeChart hrv(s, QStringLiteral("hrv_chartn"), nullptr, {QStringLiteral("hrv")});
  // Unlike the hypnogram, which has no chart at all without entries, this widget still creates an
  // empty one.
  ASSERT_NE(hrv.chart(), nullptr);
  EXPECT_EQ(hrv.chart()->seriesCount(), 0);
  EXPECT_TRUE(averagesOf(hrv).isEmpty());
}

TEST(SleepMultiTypeChart, TheBoxAndTheStatisticsTableShowOneAverage) {
  // Means that truncation and rounding part on: 51.5 bpm and 52.6 ms.
  Sleep s;
  s.id = QStringLiteral("n");
  // The record's averages open the two table rows. They also equal the truncated means, so a table
  // or box that truncated, or that read the record, would show 51 and 52 and fail.
  s.hrAvg = 51;
  s.hrvAvg = 52;
  s.hrSamples = {{kNight, 51}, {kNight.addSecs(60), 52}};
  // 263 / 5 = 52.6, which rounds to 53.
  s.hrvSamples = {{kNight, 52}, {kNight.addSecs(60), 53}, {kNight.addSecs(120), 53}, {kNight.addSecs(180), 52},
                  {kNight.addSecs(240), 53}};
  SleepMultiTypeChart hr(s, QStringLiteral("hr"), nullptr, {QStringLiteral("hr")});
  SleepMultiTypeChart hrv(s, QStringLiteral("hrv"), nullptr, {QStringLiteral("hrv")});
  const auto rows = sleepStatisticRows(s);
  // Fatal because the rows are indexed below: heart rate first, then HRV, and no breathing row
  // since its average is absent.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(averagesOf(hr), QStringList{"Heart Rate avg: " + rows[0].avg + " bpm"});
  EXPECT_EQ(averagesOf(hrv), QStringList{"HRV avg: " + rows[1].avg + " ms"});
  // The checks above compare the box with the table, which would also pass if both were wrong in
  // the same way; these two fix the actual numbers.
  EXPECT_EQ(rows[0].avg, "52");
  EXPECT_EQ(rows[1].avg, "53");
}

TEST(SleepMultiTypeChart, ChipsHideAndShowVariables) {
  const Sleep s = nightWithSeries();
  SleepMultiTypeChart chart(s, QStringLiteral("c"), nullptr, {QStringLiteral("hr"), QStringLiteral("hrv")});
  ASSERT_EQ(chart.chips().size(), 2u);
  // Two variables with a line and an average each make four series, so hiding one variable leaves
  // two.
  EXPECT_EQ(chart.chart()->seriesCount(), 4);
  chart.setVariableHidden("hr", true);
  EXPECT_EQ(chart.shownVariables(), QStringList{"hrv"});
  EXPECT_EQ(chart.chart()->seriesCount(), 2);
  EXPECT_EQ(averagesOf(chart).size(), 1);
  // The chip follows a change made in code too, and the hidden variable keeps its chip so that it
  // can be shown again.
  EXPECT_FALSE(chart.chips()[0]->isSelected());
}

TEST(SleepMultiTypeChart, LabelsAfterMidnightCarryTheDate) {
  Sleep s;
  s.hrSamples = {{localTime(2024, 3, 1, 22, 30), 50}, {localTime(2024, 3, 2, 6, 45), 52}};
  // The label rule compares days of the month: 23:00 on the 1st matches the first sample's day and
  // shows the time alone, while 01:00 on the 2nd differs and gets the date in front.
  const int firstDay = s.hrSamples.begin()->first.date().day();
  EXPECT_EQ(sleepChartTimeLabel(localTime(2024, 3, 1, 23, 0), firstDay, QString()), "23:00");
  EXPECT_EQ(sleepChartTimeLabel(localTime(2024, 3, 2, 1, 0), firstDay, QString()), "2024-03-02 01:00");
  EXPECT_EQ(sleepChartTimeLabel(localTime(2024, 3, 2, 1, 0), firstDay, "dd.MM.yyyy"), "02.03.2024 01:00");
  // Halves round up, and the unit belongs to the variable.
  EXPECT_EQ(sleepChartAverageText("hrv", 61.5), "62 ms");
}

// The title names the kind of sleep: with English chosen the stored type capitalised, with
// Finnish chosen the app's Finnish name of a known kind (in any letter case); an unknown kind is
// shown as stored.
TEST(SleepDetailsPage, TheTitleNamesTheKindOfSleepInTheLanguageInEffect) {
  struct Case {
    const char* stored;
    const char* english;
    const char* finnish;
  };
  const Case cases[] = {
      {"long_sleep", "Long sleep", "Yöuni"}, {"sleep", "Sleep", "Uni"},
      {"nap", "Nap", "Päiväunet"},           {"late_nap", "Late nap", "Myöhäiset päiväunet"},
      {"rest", "Rest", "Lepo"},              {"siesta_time", "Siesta time", "Siesta time"},
      {"LONG_SLEEP", "Long sleep", "Yöuni"},
  };
  // Both languages are checked for each stored type, with the locale set again before each call,
  // because mapSleepType() reads the current locale. The checks are non-fatal, so the loop always
  // reaches the reset after it.
  for (const Case& c : cases) {
    l10n::AppLocalizations::setCurrentLocale(QStringLiteral("en"));
    EXPECT_EQ(mapSleepType(QString::fromUtf8(c.stored)), QString::fromUtf8(c.english)) << c.stored;
    l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
    EXPECT_EQ(mapSleepType(QString::fromUtf8(c.stored)), QString::fromUtf8(c.finnish)) << c.stored;
  }
  // The locale is shared by the whole program; without this reset, later tests that expect English
  // text would run in Finnish.
  l10n::AppLocalizations::clearCurrent();
}

TEST(SleepDetailsPage, FiguresStagesAndSectionsFollowTheNight) {
  Sleep s = nightWithSeries();
  // With a null controller the page still builds its charts; they simply do not follow each other.
  SleepDetails page(s, nullptr);
  EXPECT_EQ(mapSleepType("long_sleep"), "Long sleep");
  const QStringList figures = sleepDetailsFigures(page);
  EXPECT_TRUE(figures.contains("Duration: 07:32:10"));
  EXPECT_TRUE(figures.contains("REM Sleep: 00:00:00"));  // absent counts as 0
  EXPECT_TRUE(figures.contains("Sleep Score: 83"));
  // A zero awake time hides its line, while the absent REM time above is shown as zero. The bare
  // night below, with 600 s awake, does show the line.
  EXPECT_FALSE(figures.join(",").contains("Awake Time"));
  EXPECT_FALSE(figures.join(",").contains("Readiness"));
  // A night whose provider gave no readiness says so instead of a score of 0.
  Sleep polar = nightWithSeries();
  // Readiness has three outcomes: no line when the value is absent, as for the first night, a text
  // when it is present but zero, and the number otherwise.
  polar.readinessScore = 0;
  EXPECT_TRUE(sleepDetailsFigures(SleepDetails(polar, nullptr)).contains("Readiness: Not recorded"));
  polar.readinessScore = 78;
  EXPECT_TRUE(sleepDetailsFigures(SleepDetails(polar, nullptr)).contains("Readiness: 78"));
  ASSERT_NE(page.hypnogram(), nullptr);
  // Chart ids are a prefix followed by the night's id. They also serve as keys on the hover bus,
  // so two charts of a night must not share a prefix.
  EXPECT_EQ(page.hypnogram()->chartId(), "sleep_hypnogramn1");
  const auto charts = sampleChartsOf(page);
  ASSERT_EQ(charts.size(), 3u);
  EXPECT_EQ(charts[0]->chartId(), "hr_chartn1");
  EXPECT_EQ(charts[1]->chartId(), "hrv_chartn1");
  EXPECT_EQ(charts[2]->chartId(), "breathing_chartn1");
  EXPECT_NE(page.findChild<SleepMetricStatisticsTable*>(), nullptr);

  // A night without samples or recorded figures. Its hypnogram, sample charts and table are left
  // out altogether, not shown empty, so hypnogram() may be null.
  Sleep bare;
  bare.id = QStringLiteral("n2");
  bare.type = QStringLiteral("sleep");
  bare.awakeDuration = 600;
  SleepDetails barePage(bare, nullptr);
  EXPECT_EQ(barePage.hypnogram(), nullptr);
  EXPECT_TRUE(sampleChartsOf(barePage).empty());
  EXPECT_EQ(barePage.findChild<SleepMetricStatisticsTable*>(), nullptr);
  EXPECT_TRUE(sleepDetailsFigures(barePage).contains("Awake Time: 00:10:00"));
}

// Pointer events have to be sent to this inner widget: Qt passes an unhandled mouse event up to
// parent widgets, but not down to children.
QWidget* plotWidgetOf(ui::ChartView* chart) {
  for (auto* w : chart->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (QByteArray(w->metaObject()->className()) == "QCustomPlot") return w;
  return nullptr;
}

// The four charts of one night move together: the pointer on the heart-rate chart puts the
// hypnogram, HRV and breathing trackballs at the same moment.
TEST(SleepDetailsPage, HoverMovesAllFourChartsOfTheNight) {
  auto bus = std::make_shared<ui::ChartHoverBus>();
  auto controller = std::make_shared<SleepChartsController>(bus);
  SleepDetails page(nightWithSeries(), controller);
  page.resize(1200, 2400);
  page.show();
  for (int i = 0; i < 3; ++i) test::processPendingEvents();
  // One hypnogram and three sample charts. A smaller number would mean that a chart did not join
  // or that two of them share an id.
  ASSERT_EQ(bus->subscribers().size(), 4u);
  // Index 0 is the hypnogram, followed by heart rate, HRV and breathing in page order. The indexes
  // further down rely on this.
  std::vector<ui::ChartView*> charts{page.hypnogram()->chart()};
  for (auto* c : sampleChartsOf(page)) charts.push_back(c->chart());
  // Brings the axes up to date with the final layout before a time is converted to a pixel.
  for (auto* c : charts) c->replotNow();
  ui::ChartView* hr = charts[1];
  QWidget* plot = plotWidgetOf(hr);
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  // The enter event comes first because it makes this chart the active one on the bus; the move
  // then supplies the moment.
  QCoreApplication::sendEvent(plot, &enter);
  // Three hours in, at 01:30, is a multiple of five minutes, so every series has a sample at
  // exactly this time.
  const double x = static_cast<double>(kNight.addSecs(3 * 3600).toMSecsSinceEpoch());
  const QPointF pos(hr->xToPixel(x), hr->plotArea().center().y());
  QMouseEvent move(QEvent::MouseMove, pos, plot->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(plot, &move);
  for (int i = 0; i < 3; ++i) test::processPendingEvents();
  // Index 1 is left out since it is the hovered chart itself.
  for (std::size_t i : {0u, 2u, 3u}) {
    ASSERT_TRUE(charts[i]->isTrackballVisible()) << i;
    // The tolerance is one sample interval, as a trackball may settle on the neighbouring point.
    EXPECT_NEAR(charts[i]->trackballInfo()->x, x, 5 * 60000.0) << i;
  }
}

// A night opened by id from the real store, through the navigator: a pushed page below 850 px.
class SleepDetailsById : public testing::SleepStoreTest {
 protected:
  void SetUp() override {
    // The base class has to run first, because the next line reads its db_.
    testing::SleepStoreTest::SetUp();
    // The deleter does nothing because the fixture keeps ownership through db_; a normal shared
    // pointer would delete the database a second time. Nothing may use this pointer after the
    // fixture has released db_.
    services.database = std::shared_ptr<db::VadavuvDatabase>(db_.get(), [](db::VadavuvDatabase*) {});
    // A controller without a bus is enough here, since these tests do not hover.
    services.charts = std::make_shared<SleepChartsController>(nullptr);
  }
  // Opens a night and waits until its load has ended, whether it was found or not. Returns null
  // when no page was pushed or the page holds no such view, so callers check the result before
  // using it.
  SleepDetailsViewWithQuery* openOn(navigation::PageNavigator& navigator, const QString& id,
                                    std::optional<QString> integration) {
    // Built anew for the navigator passed in, so that the page opens where the test looks for it.
    services.dialogs = std::make_shared<navigation::PageNavigatorDialogHost>(&navigator);
    openSleepDetailsById(services, id, std::move(integration), QStringLiteral("Sleep 2024-03-05"));
    if (!navigator.topPage()) return nullptr;
    auto* view = navigator.topPage()->findChild<SleepDetailsViewWithQuery*>();
    if (!view) return nullptr;
    // The load is asynchronous, so the test pumps events until the state changes. The check is
    // non-fatal because GoogleTest's fatal ones cannot be used in a function that returns a value.
    EXPECT_TRUE(test::pumpUntil([view] { return view->state() != SleepDetailsViewWithQuery::State::loading; }));
    return view;
  }
  SleepDetailsServices services;
};

TEST_F(SleepDetailsById, OpensTheStoredNightOnAPushedPageOnPhoneWidths) {
  store(testing::ouraNight("oura-tue", "2024-03-05", localTime(2024, 3, 4, 23, 0), localTime(2024, 3, 5, 7, 0)));
  navigation::PageNavigator navigator(new QWidget);
  // 500 px is well below the 850 px limit, which selects the pushed page and the phone layout.
  navigator.resize(500, 900);
  navigator.show();
  auto* view = openOn(navigator, "oura-tue", QStringLiteral("oura"));
  ASSERT_NE(view, nullptr);
  // The root widget given to the navigator is not counted, so one pushed page makes a depth of 1.
  EXPECT_EQ(navigator.depth(), 1);
  auto* page = qobject_cast<navigation::MaterialPageWithActions*>(navigator.topPage());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->title(), "Sleep 2024-03-05");
  ASSERT_EQ(view->state(), SleepDetailsViewWithQuery::State::loaded);
  ASSERT_NE(view->details(), nullptr);
  EXPECT_EQ(view->details()->sleep().id, "oura-tue");
  for (int i = 0; i < 3; ++i) test::processPendingEvents();
  EXPECT_TRUE(view->details()->isPhoneLayout());
  // QWIDGETSIZE_MAX is Qt's default maximum, meaning that the body's width is not limited.
  EXPECT_EQ(view->details()->body()->maximumWidth(), QWIDGETSIZE_MAX);
}

TEST_F(SleepDetailsById, AMissingNightOrAnUnknownProviderIsNotFound) {
  store(testing::ouraNight("oura-tue", "2024-03-05", localTime(2024, 3, 4, 23, 0), localTime(2024, 3, 5, 7, 0)));
  navigation::PageNavigator navigator(new QWidget);
  navigator.resize(500, 900);
  // The second pair has the id of a stored night but names another provider. The lookup must match
  // both and not fall back to the id alone.
  for (const auto& [id, integration] : std::vector<std::pair<QString, std::optional<QString>>>{
           {"nope", std::nullopt}, {"oura-tue", QStringLiteral("intervals")}}) {
    auto* view = openOn(navigator, id, integration);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->state(), SleepDetailsViewWithQuery::State::notFound);
    EXPECT_EQ(view->messageTexts(),
              (QStringList{"Sleep session not found", "The requested sleep session (ID: " + id + ") could not be found."}));
    // Removes this page so that topPage() in the next pass cannot return the old view.
    navigator.pop();
    for (int i = 0; i < 2; ++i) test::processPendingEvents();
  }
}


// A dashboard row opens its night by id and provider, though it holds only a few figures; a
// Polar row's id is its night's date.
TEST_F(SleepDetailsById, ADashboardRowOpensItsNightByIdAndProvider) {
  store(testing::polarNight("2024-03-06", localTime(2024, 3, 5, 23, 0), localTime(2024, 3, 6, 7, 0)));
  struct Case {
    const char* name;
    Json row;
    QString id;
    std::optional<QString> integration;
  };
  // The first row has keys prefixed with the provider and the date as its id; the second has plain
  // keys and an id that ends in the provider. Both must lead to the one stored night.
  const std::vector<Case> cases{
      {"polar row keyed by date",
       Json{{"polar.sleep.id", "2024-03-06"}, {"polar.sleep.integration", "polar"}, {"polar.sleep.duration", 25000}},
       "2024-03-06", QStringLiteral("polar")},
      {"plain keys", Json{{"sleep.id", "2024-03-06-polar"}, {"integration", "polar"}}, "2024-03-06-polar",
       QStringLiteral("polar")},
  };
  navigation::PageNavigator navigator(new QWidget);
  navigator.resize(500, 900);
  navigator.show();
  // This test opens its pages through the row function and not through openOn(), so it has to set
  // the dialog host itself.
  services.dialogs = std::make_shared<navigation::PageNavigatorDialogHost>(&navigator);
  for (const auto& c : cases) {
    const auto identity = sleepRowIdentity(c.row);
    ASSERT_TRUE(identity.has_value()) << c.name;
    EXPECT_EQ(identity->id, c.id) << c.name;
    EXPECT_EQ(identity->integration, c.integration) << c.name;
    openSleepDetailsForRow(services, c.row);
    ASSERT_NE(navigator.topPage(), nullptr);
    auto* view = navigator.topPage()->findChild<SleepDetailsViewWithQuery*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(test::pumpUntil([view] { return view->state() != SleepDetailsViewWithQuery::State::loading; }));
    EXPECT_EQ(view->state(), SleepDetailsViewWithQuery::State::loaded) << c.name;
    navigator.pop();
    for (int i = 0; i < 2; ++i) test::processPendingEvents();
  }
  // A row without an id has no identity, so there is no night to open.
  EXPECT_FALSE(sleepRowIdentity(Json{{"sleep.duration", 5}}).has_value());
}

TEST(SleepDetailsViewWithQuery, AFailedLoadShowsItsErrorAndRetryLoadsAgain) {
  int calls = 0;
  // The loader keeps a reference to calls, which is declared before the view and therefore
  // outlives it.
  SleepLookupLoader loader = [&calls] {
    ++calls;
    SleepLookup r;
    if (calls == 1) {
      r.error = QStringLiteral("database is locked");
    } else {
      r.sleep = nightWithSeries();
    }
    // The future is already finished, but the view may still take its result through the event
    // loop, so the test waits for the state in both rounds.
    return QtFuture::makeReadyFuture(r);
  };
  SleepDetailsViewWithQuery view(QStringLiteral("n1"), std::nullopt, loader, nullptr);
  ASSERT_TRUE(test::pumpUntil([&] { return view.state() != SleepDetailsViewWithQuery::State::loading; }));
  EXPECT_EQ(view.state(), SleepDetailsViewWithQuery::State::failed);
  EXPECT_EQ(view.messageTexts(), (QStringList{"Error loading sleep session", "database is locked"}));
  view.retry();
  // This wait ends at once if the state is still failed, so retry() has to leave that state before
  // it returns.
  ASSERT_TRUE(test::pumpUntil([&] { return view.state() != SleepDetailsViewWithQuery::State::loading; }));
  EXPECT_EQ(view.state(), SleepDetailsViewWithQuery::State::loaded);
  // One load when the view is created and one for the retry; an extra load on either occasion
  // would show up here.
  EXPECT_EQ(calls, 2);
}

// Wide windows take the body to at most 900 px; below 850 px it uses the whole width.
TEST(SleepDetailsPage, BodyWidthFollowsTheWindow) {
  // One width on either side of the 850 px limit: 840 leaves the body unlimited and 1200 caps it
  // at 900.
  for (const auto& [width, limited] : std::vector<std::pair<int, bool>>{{840, false}, {1200, true}}) {
    QWidget window;
    window.resize(width, 900);
    auto* page = new SleepDetails(nightWithSeries(), nullptr, &window);
    // The window has no layout, so the page does not follow its size and is resized by hand.
    page->resize(width, 900);
    window.show();
    for (int i = 0; i < 3; ++i) test::processPendingEvents();
    EXPECT_EQ(page->body()->maximumWidth() == 900, limited) << width;
  }
}

}  // namespace
}  // namespace vadavuv::sleep
