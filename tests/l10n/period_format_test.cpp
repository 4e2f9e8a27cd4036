// Spans of time and week titles in each language's own words and order.
#include <gtest/gtest.h>

#include "l10n/app_localizations.h"
#include "l10n/period_format.h"

namespace vadavuv::l10n {
namespace {

struct Language {
  explicit Language(const char* code) { AppLocalizations::setCurrentLocale(code); }
  ~Language() { AppLocalizations::clearCurrent(); }
};

TEST(PeriodFormat, DurationsReadInTheLanguage) {
  struct Case {
    const char* language;
    QString hoursMinutes, wholeHours, minutes, minutesSeconds, seconds;
  };
  for (const Case& c : {Case{"en", "1h 15m", "2h", "45m", "75m 30s", "30s"},
                        Case{"fi", "1 h 15 min", "2 h", "45 min", "75 min 30 s", "30 s"}}) {
    Language language(c.language);
    EXPECT_EQ(hoursMinutesText(1, 15), c.hoursMinutes) << c.language;
    EXPECT_EQ(hoursMinutesText(2, 0, true), c.wholeHours) << c.language;
    EXPECT_EQ(minutesText(45), c.minutes) << c.language;
    EXPECT_EQ(minutesSecondsText(75, 30), c.minutesSeconds) << c.language;
    EXPECT_EQ(secondsText(30), c.seconds) << c.language;
  }
  Language english("en");
  EXPECT_EQ(minutesSecondsText(3, 5), QStringLiteral("3m 05s"));
}

// A week inside a month, across two months and across the year's end; Finnish puts the week's
// number first and writes its days as dates; across the year's end each day has its own year
// ("December 29 - January 4, 2025" read as January 2025).
TEST(PeriodFormat, WeekTitlesInTheLanguagesOrder) {
  struct Case {
    QDate monday;
    QString planningEn, planningFi, calendarEn, calendarFi;
  };
  const Case cases[] = {
      {QDate(2026, 12, 21), "December 21-27, 2026", QString::fromUtf8("Viikko 52, 21.–27.12.2026"),
       "December 21 - 27, 2026", QString::fromUtf8("Viikko 52, 21.–27.12.2026")},
      {QDate(2025, 3, 31), "March 31 - April 6, 2025", QString::fromUtf8("Viikko 14, 31.3.–6.4.2025"),
       "March 31 - April 6, 2025", QString::fromUtf8("Viikko 14, 31.3.–6.4.2025")},
      {QDate(2025, 12, 29), "December 29, 2025 - January 4, 2026", QString::fromUtf8("Viikko 1, 29.12.2025–4.1.2026"),
       "December 29, 2025 - January 4, 2026", QString::fromUtf8("Viikko 1, 29.12.2025–4.1.2026")},
  };
  for (const Case& c : cases) {
    {
      Language language("en");
      EXPECT_EQ(weekRangeTitle(c.monday), c.planningEn);
      EXPECT_EQ(calendarWeekTitle(c.monday), c.calendarEn);
    }
    Language language("fi");
    EXPECT_EQ(weekRangeTitle(c.monday), c.planningFi);
    EXPECT_EQ(calendarWeekTitle(c.monday), c.calendarFi);
  }
  {
    Language language("en");
    EXPECT_EQ(calendarDayTitle(QDate(2025, 3, 7)), QStringLiteral("Friday, March 7, 2025"));
  }
  Language language("fi");
  EXPECT_EQ(calendarDayTitle(QDate(2025, 3, 7)), QStringLiteral("Perjantai 7.3.2025"));
}

}  // namespace
}  // namespace vadavuv::l10n
