#include "l10n/app_localizations.h"

#include <QDateTime>
#include <QLocale>
#include <cstddef>
#include <iterator>

#include "l10n/app_texts.h"

namespace vadavuv::l10n {
namespace {

const AppLocalizations* g_current = nullptr;

struct PlainTextRow {
  const char* key;
  const char* english;
  const char* finnish;
};

constexpr PlainTextRow kPlainTexts[] = {
#define VADAVUV_TEXT(key, english, finnish) {#key, english, finnish},
#include "l10n/app_text_list.h"
#undef VADAVUV_TEXT
};

QString formOf(Text key, bool finnish) {
  const PlainTextRow& row = kPlainTexts[static_cast<std::size_t>(key)];
  return QString::fromUtf8(finnish ? row.finnish : row.english);
}

}  // namespace

QString chatText(ChatText text) {
  if (const AppLocalizations* l = AppLocalizations::of()) return l->chatText(text);
  return lookupAppLocalizations(QStringLiteral("en")).chatText(text);
}

QString AppLocalizations::text(Text key) const { return formOf(key, localeName() == QLatin1String("fi")); }

QString uiText(Text key) {
  if (const AppLocalizations* l = AppLocalizations::of()) return l->text(key);
  return formOf(key, false);
}

QString monthName(int month) {
  static constexpr Text names[] = {Text::monthJanuary, Text::monthFebruary, Text::monthMarch,     Text::monthApril,
                                   Text::monthMay,     Text::monthJune,     Text::monthJuly,      Text::monthAugust,
                                   Text::monthSeptember, Text::monthOctober, Text::monthNovember, Text::monthDecember};
  return month >= 1 && month <= 12 ? uiText(names[month - 1]) : QString();
}

QString weekdayShortName(int index) {
  static constexpr Text names[] = {Text::weekdayMon, Text::weekdayTue, Text::weekdayWed, Text::weekdayThu,
                                   Text::weekdayFri, Text::weekdaySat, Text::weekdaySun};
  return index >= 0 && index < 7 ? uiText(names[index]) : QString();
}

QString monthShortName(int month) {
  static constexpr Text names[] = {Text::monthShortJan, Text::monthShortFeb, Text::monthShortMar, Text::monthShortApr,
                                   Text::monthShortMay, Text::monthShortJun, Text::monthShortJul, Text::monthShortAug,
                                   Text::monthShortSep, Text::monthShortOct, Text::monthShortNov, Text::monthShortDec};
  return month >= 1 && month <= 12 ? uiText(names[month - 1]) : QString();
}

QString weekdayName(int index) {
  static constexpr Text names[] = {Text::weekdayMonday, Text::weekdayTuesday, Text::weekdayWednesday, Text::weekdayThursday,
                                   Text::weekdayFriday, Text::weekdaySaturday, Text::weekdaySunday};
  return index >= 0 && index < 7 ? uiText(names[index]) : QString();
}

QString AppLocalizations::text(const QString& key) const {
  for (std::size_t i = 0; i < std::size(kPlainTexts); ++i) {
    if (key == QLatin1String(kPlainTexts[i].key)) return text(static_cast<Text>(i));
  }
  return {};
}

const AppLocalizations* AppLocalizations::of(const QObject*) { return g_current; }

void AppLocalizations::setCurrentLocale(const QString& code) { g_current = &lookupAppLocalizations(code); }

void AppLocalizations::clearCurrent() { g_current = nullptr; }

QString formatPastRelativeTime(const AppLocalizations& l, const QDateTime& time,
                               const std::function<QString(const QDateTime&)>& olderThanOrEqualWeek,
                               const std::optional<QDateTime>& now) {
  const qint64 seconds = time.secsTo(now.value_or(QDateTime::currentDateTime()));
  if (seconds < 60) return l.text(Text::justNow);
  const qint64 minutes = seconds / 60;
  if (minutes < 60) return l.minutesAgo(minutes);
  const qint64 hours = minutes / 60;
  if (hours < 24) return l.hoursAgo(hours);
  const qint64 days = hours / 24;
  if (days > 6) return olderThanOrEqualWeek ? olderThanOrEqualWeek(time) : l.text(Text::moreThanAWeekAgo);
  return l.daysAgo(days);
}

}  // namespace vadavuv::l10n
