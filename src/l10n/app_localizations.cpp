/*
 * Turns text keys into words of the language in effect and words past times relative to now. A
 * single pointer holds the current localisation: setCurrentLocale fills it, and uiText and the
 * month and weekday helpers read it on each call, so a name fetched before a locale change keeps
 * its old language.
 */
#include "l10n/app_localizations.h"

#include <QDateTime>
#include <QLocale>
#include <cstddef>
#include <iterator>

#include "l10n/calendar_names.h"
#include "l10n/text_areas.h"
#include "l10n/texts/common_texts.h"

namespace vadavuv::l10n {
namespace {

// Not owned: it points at one of the static objects of lookupAppLocalizations, so clearing it
// frees nothing.
const AppLocalizations* g_current = nullptr;

// A key without a row gives an empty string.
QString formOf(TextKey key, bool finnish) {
  const TextRow* row = key.row();
  if (!row) return {};
  return QString::fromUtf8(finnish ? row->finnish : row->english);
}

}  // namespace

QString AppLocalizations::text(TextKey key) const { return formOf(key, localeName() == QLatin1String("fi")); }

// Falls back to English while no locale is set, so callers need no null check.
QString uiText(TextKey key) {
  if (const AppLocalizations* l = AppLocalizations::of()) return l->text(key);
  return formOf(key, false);
}

// Months count from 1, so 12 reads names[11]; 0 or 13 gives an empty string.
QString monthName(int month) {
  static constexpr TextKey names[] = {CommonText::monthJanuary, CommonText::monthFebruary, CommonText::monthMarch,     CommonText::monthApril,
                                   CommonText::monthMay,     CommonText::monthJune,     CommonText::monthJuly,      CommonText::monthAugust,
                                   CommonText::monthSeptember, CommonText::monthOctober, CommonText::monthNovember, CommonText::monthDecember};
  return month >= 1 && month <= 12 ? uiText(names[month - 1]) : QString();
}

// Counts from 0 for Monday to 6 for Sunday, unlike the months.
QString weekdayShortName(int index) {
  static constexpr TextKey names[] = {CommonText::weekdayMon, CommonText::weekdayTue, CommonText::weekdayWed, CommonText::weekdayThu,
                                   CommonText::weekdayFri, CommonText::weekdaySat, CommonText::weekdaySun};
  return index >= 0 && index < 7 ? uiText(names[index]) : QString();
}

QString monthShortName(int month) {
  static constexpr TextKey names[] = {CommonText::monthShortJan, CommonText::monthShortFeb, CommonText::monthShortMar, CommonText::monthShortApr,
                                   CommonText::monthShortMay, CommonText::monthShortJun, CommonText::monthShortJul, CommonText::monthShortAug,
                                   CommonText::monthShortSep, CommonText::monthShortOct, CommonText::monthShortNov, CommonText::monthShortDec};
  return month >= 1 && month <= 12 ? uiText(names[month - 1]) : QString();
}

QString weekdayName(int index) {
  static constexpr TextKey names[] = {CommonText::weekdayMonday, CommonText::weekdayTuesday, CommonText::weekdayWednesday, CommonText::weekdayThursday,
                                   CommonText::weekdayFriday, CommonText::weekdaySaturday, CommonText::weekdaySunday};
  return index >= 0 && index < 7 ? uiText(names[index]) : QString();
}

// Scans the tables in order and the first row with that key wins.
QString AppLocalizations::text(const QString& key) const {
  for (const TextTable* table : textTables()) {
    for (std::size_t i = 0; i < table->size; ++i) {
      if (key == QLatin1String(table->rows[i].key)) return text(TextKey(table, i));
    }
  }
  return {};
}

const AppLocalizations* AppLocalizations::of(const QObject*) { return g_current; }

// The lookup throws before the assignment, so an unsupported code leaves the former language in
// effect.
void AppLocalizations::setCurrentLocale(const QString& code) { g_current = &lookupAppLocalizations(code); }

void AppLocalizations::clearCurrent() { g_current = nullptr; }

QString formatPastRelativeTime(const AppLocalizations& l, const QDateTime& time,
                               const std::function<QString(const QDateTime&)>& olderThanOrEqualWeek,
                               const std::optional<QDateTime>& now) {
  const qint64 seconds = time.secsTo(now.value_or(QDateTime::currentDateTime()));
  // A time in the future gives negative seconds and also ends here.
  if (seconds < 60) return l.text(CommonText::justNow);
  // Each division drops the remainder: 5400 seconds make 90 minutes, then 1 hour.
  const qint64 minutes = seconds / 60;
  if (minutes < 60) return l.minutesAgo(minutes);
  const qint64 hours = minutes / 60;
  if (hours < 24) return l.hoursAgo(hours);
  const qint64 days = hours / 24;
  // 6 days and 23 hours still count as 6 days; the callback takes over at 7 full days.
  if (days > 6) return olderThanOrEqualWeek ? olderThanOrEqualWeek(time) : l.text(CommonText::moreThanAWeekAgo);
  return l.daysAgo(days);
}

}  // namespace vadavuv::l10n
