// The texts charts and calendars paint follow the language in effect: axis dates, the legend's
// statistics, the correlation map's words, the progress calendar's month names and tooltip, the
// week header's weekdays. English stays as it was.
#include <gtest/gtest.h>

#include <QApplication>

#include "l10n/app_localizations.h"
#include "support/drawn_items.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/correlation_heatmap_widget.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/rich_legend_widget.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/utils/date_format_utils.h"
#include "vadavuv_ui_library/vadavuv_widgets/progress_calendar/progress_calendar_widget.h"
#include "vadavuv_ui_library/vadavuv_widgets/week_calendar/components/week_calendar_day_header_row.h"

namespace vadavuv::ui {
namespace {

// The language for one test, back to none after it.
class ChartTextsLanguage : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { l10n::AppLocalizations::setCurrentLocale(QString::fromLatin1(GetParam())); }
  void TearDown() override { l10n::AppLocalizations::clearCurrent(); }
  bool finnish() const { return QLatin1String(GetParam()) == QLatin1String("fi"); }
  QString pick(const char* english, const char* finnishText) const {
    return QString::fromUtf8(finnish() ? finnishText : english);
  }
};

TEST_P(ChartTextsLanguage, AxisDatesNameMonthsAndWeekdaysInTheLanguage) {
  // Tuesday 14 November 2023 and Sunday 3 March 2024, at noon.
  const QDateTime november(QDate(2023, 11, 14), QTime(12, 0));
  const QDateTime march(QDate(2024, 3, 3), QTime(12, 0));
  struct Case {
    QDateTime date;
    const char* pattern;
    const char* english;
    const char* finnish;
  };
  const Case cases[] = {
      {november, "MMM dd", "Nov 14", "marras 14"},
      {november, "dd MMM yyyy HH:mm", "14 Nov 2023 12:00", "14 marras 2023 12:00"},
      {march, "MMM yyyy", "Mar 2024", "maalis 2024"},
      {march, "MMMM d", "March 3", "Maaliskuu 3"},
      {november, "ddd d.M.", "Tue 14.11.", "Ti 14.11."},
      {march, "dddd", "Sunday", "Sunnuntai"},
      // Quoted text stays as written, a doubled quote is one quote, numbers are numbers.
      {november, "'MMM' MMM ''yy", "MMM Nov '23", "MMM marras '23"},
      {november, "dd.MM.yyyy", "14.11.2023", "14.11.2023"},
      {november, "h:mm a", "12:00 PM", "12:00 PM"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(graph::formatDatePattern(c.date, QString::fromLatin1(c.pattern)), pick(c.english, c.finnish)) << c.pattern;
  }
  // A date axis without the user's pattern, as the trackball heads it.
  EXPECT_EQ(graph::formatGraphXAxisValue(Json(november.toMSecsSinceEpoch()), XAxisType::date, QString(), std::nullopt),
            pick("Nov 14, 2023", "marras 14, 2023"));
}

// A series without a name of its own reads by its metric's name, never its key.
TEST_P(ChartTextsLanguage, AnUnnamedSeriesReadsByItsMetricsName) {
  struct Case {
    const char* key;
    const char* english;
    const char* finnish;
  };
  const Case cases[] = {
      {"training.hr_zone_1", "HR zone 1", "Sykealue 1"},
      {"training.power_average", "Average power", "Keskiteho"},
      {"garmin.training.power_zone_3", "Power zone 3 (Garmin)", "Tehoalue 3 (Garmin)"},
      {"training.duration", "Duration", "Kesto"},
      // Without a Finnish name a metric keeps its key there, a name, not English words.
      {"training.hrv_rmssd", "HRV RMSSD", "training.hrv_rmssd"},
      {"sleep.score", "Sleep score", "sleep.score"},
      {"training.running_economy", "Running economy", "training.running_economy"},
  };
  for (const Case& c : cases) {
    VadavuvVariable variable;
    variable.key = "m";
    variable.metric = QString::fromLatin1(c.key);
    EXPECT_EQ(rich_legend::legendDisplayName(variable), pick(c.english, c.finnish)) << c.key;
    // A name that only repeats the key (as the pre-made charts store it) is no name of its own.
    variable.name = variable.metric;
    EXPECT_EQ(rich_legend::legendDisplayName(variable), pick(c.english, c.finnish)) << c.key;
    variable.name = "Mine";
    EXPECT_EQ(rich_legend::legendDisplayName(variable), "Mine");
  }
}

TEST_P(ChartTextsLanguage, TheLegendsStatisticsAndTheCorrelationWords) {
  EXPECT_EQ(rich_legend::legendStatPrefixes(GraphLegendStyle::classic),
            finnish() ? QStringList({"maks: ", "ka: ", "min: "}) : QStringList({"max: ", "avg: ", "min: "}));
  EXPECT_EQ(rich_legend::legendStatPrefixes(GraphLegendStyle::compactPills),
            finnish() ? QStringList({"maks ", "ka ", "min "}) : QStringList({"max ", "avg ", "min "}));
  EXPECT_EQ(correlation_heatmap::tooltipOf("A", "B", 0.85),
            pick("A vs B\nr = 0.850\nVery strong positive", "A / B\nr = 0,850\nErittäin vahva positiivinen"));
  EXPECT_EQ(correlation_heatmap::strengthOf(-0.3), pick("Weak", "Heikko"));
}

TEST_P(ChartTextsLanguage, TheProgressCalendarsMonthNamesTooltipAndTheWeekHeader) {
  ProgressCalendarConfiguration config;
  config.startOnMonday = true;
  config.calendarType = CalendarType::yearly;
  const std::vector<ProgressCalendarInput> inputs = {{QDateTime(QDate(2025, 3, 4), QTime(0, 0)), 80}};
  ProgressCalendarWidget year(config, inputs, {QDateTime(QDate(2025, 1, 1), QTime(0, 0)), QDateTime(QDate(2025, 12, 31), QTime(0, 0))},
                              [](const QDateTime&, const QDateTime&) {});
  year.resize(900, 260);
  year.show();
  QApplication::processEvents();
  const QStringList painted = test::drawnBy(*year.findChild<QWidget*>(QStringLiteral("progressCalendarDayGrid"))).texts;
  EXPECT_TRUE(painted.contains(pick("Mar", "maalis"))) << painted.join(QLatin1Char(',')).toStdString();
  EXPECT_TRUE(painted.contains(pick("Dec", "joulu"))) << painted.join(QLatin1Char(',')).toStdString();
  EXPECT_FALSE(painted.contains(finnish() ? QStringLiteral("Mar") : QStringLiteral("maalis")));
  EXPECT_EQ(year.tooltipFor(QDate(2025, 3, 4)), pick("Mar 04, 2025\nValue: 80.0", "4.3.2025\nArvo: 80,0"));

  EXPECT_EQ(WeekCalendarDayHeaderRow::weekdayName(0), pick("Mon", "Ma"));
  EXPECT_EQ(WeekCalendarDayHeaderRow::weekdayName(6), pick("Sun", "Su"));
}

INSTANTIATE_TEST_SUITE_P(Languages, ChartTextsLanguage, ::testing::Values("en", "fi"));

}  // namespace
}  // namespace vadavuv::ui
