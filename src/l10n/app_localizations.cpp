#include "l10n/app_localizations.h"

#include <QDateTime>
#include <QLocale>

#include "l10n/app_localizations_en.h"
#include "l10n/app_localizations_fi.h"

namespace vadavuv::l10n {
namespace {

const AppLocalizations* g_current = nullptr;

QString languageOf(const QString& code) {
  QString language = code.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0);
  return language.toLower();
}

}  // namespace

QString localisedText(QString (AppLocalizations::*text)() const, const char* english) {
  if (const AppLocalizations* l = AppLocalizations::of()) return (l->*text)();
  return QString::fromUtf8(english);
}

QString chatText(ChatText text) {
  if (const AppLocalizations* l = AppLocalizations::of()) return l->chatText(text);
  return lookupAppLocalizations(QStringLiteral("en")).chatText(text);
}

QString AppLocalizations::text(const QString& key) const {
  using Getter = QString (AppLocalizations::*)() const;
  static const std::pair<const char*, Getter> kAccessors[] = {
      {"premadeWidgetTotalCyclingDistanceThisMonth", &AppLocalizations::premadeWidgetTotalCyclingDistanceThisMonth},
      {"premadeWidgetTotalCyclingDistanceThisYear", &AppLocalizations::premadeWidgetTotalCyclingDistanceThisYear},
      {"premadeWidgetCyclingEfficiencyTrend", &AppLocalizations::premadeWidgetCyclingEfficiencyTrend},
      {"premadeWidgetRunningEfficiencyTrend", &AppLocalizations::premadeWidgetRunningEfficiencyTrend},
      {"premadeWidgetRunningHrZonesYear", &AppLocalizations::premadeWidgetRunningHrZonesYear},
      {"premadeWidgetCyclingHrZonesYear", &AppLocalizations::premadeWidgetCyclingHrZonesYear},
      {"premadeWidgetRunningPaceDistribution", &AppLocalizations::premadeWidgetRunningPaceDistribution},
      {"premadeWidgetCyclingPowerDistribution", &AppLocalizations::premadeWidgetCyclingPowerDistribution},
      {"premadeWidgetWeeklyRecovery", &AppLocalizations::premadeWidgetWeeklyRecovery},
      {"premadeWidgetWeeklyRunningGoal", &AppLocalizations::premadeWidgetWeeklyRunningGoal},
      {"premadeWidgetWeeklyCyclingGoal", &AppLocalizations::premadeWidgetWeeklyCyclingGoal},
      {"premadeWidgetWeeklyCyclingDistanceWithExerciseLoad",
       &AppLocalizations::premadeWidgetWeeklyCyclingDistanceWithExerciseLoad},
      {"premadeWidgetWeeklyRunningDistanceAndLoad", &AppLocalizations::premadeWidgetWeeklyRunningDistanceAndLoad},
      {"premadeWidgetAverageSleepScore", &AppLocalizations::premadeWidgetAverageSleepScore},
      {"premadeWidgetSleepQualityCalendar", &AppLocalizations::premadeWidgetSleepQualityCalendar},
      {"premadeWidgetRecentSleep", &AppLocalizations::premadeWidgetRecentSleep},
      {"premadeWidgetSleepDuration", &AppLocalizations::premadeWidgetSleepDuration},
      {"premadeWidgetRecentRides", &AppLocalizations::premadeWidgetRecentRides},
      {"premadeWidgetRecentRidesMap", &AppLocalizations::premadeWidgetRecentRidesMap},
      {"premadeWidgetRecentRuns", &AppLocalizations::premadeWidgetRecentRuns},
      {"premadeWidgetRecentRunsMap", &AppLocalizations::premadeWidgetRecentRunsMap},
      {"premadeMetricNameHrPowerFactor", &AppLocalizations::premadeMetricNameHrPowerFactor},
      {"premadeMetricNameLoad", &AppLocalizations::premadeMetricNameLoad},
      {"premadeMetricNameDistance", &AppLocalizations::premadeMetricNameDistance},
      {"navIntegrations", &AppLocalizations::navIntegrations},
      {"navSettings", &AppLocalizations::navSettings},
      {"signIn", &AppLocalizations::signIn},
      {"signedInAs", &AppLocalizations::signedInAs},
      {"signOut", &AppLocalizations::signOut},
      {"helpAndGettingStarted", &AppLocalizations::helpAndGettingStarted},
      {"openCommandPalette", &AppLocalizations::openCommandPalette},
      {"selectTagsAndSessions", &AppLocalizations::selectTagsAndSessions},
      {"tagSimilarSessions", &AppLocalizations::tagSimilarSessions},
      {"findingSimilarSessions", &AppLocalizations::findingSimilarSessions},
      {"errorLoadingSessions", &AppLocalizations::errorLoadingSessions},
      {"cancelLabel", &AppLocalizations::cancelLabel},
      {"selectTags", &AppLocalizations::selectTags},
      {"loadingTags", &AppLocalizations::loadingTags},
      {"noTagsAvailable", &AppLocalizations::noTagsAvailable},
      {"allTagsAlreadySelected", &AppLocalizations::allTagsAlreadySelected},
      {"unknownSession", &AppLocalizations::unknownSession},
      {"noSimilarSessionsFound", &AppLocalizations::noSimilarSessionsFound},
      {"assignTags", &AppLocalizations::assignTags},
      {"successTitle", &AppLocalizations::successTitle},
      {"selectedSessionsAlreadyTagged", &AppLocalizations::selectedSessionsAlreadyTagged},
      {"findSimilarSessions", &AppLocalizations::findSimilarSessions},
      {"errorTitle", &AppLocalizations::errorTitle},
      {"failedToOpenSimilarSessions", &AppLocalizations::failedToOpenSimilarSessions},
      {"editDashboard", &AppLocalizations::editDashboard},
      {"saveChanges", &AppLocalizations::saveChanges},
      {"editLabel", &AppLocalizations::editLabel},
      {"saveLabel", &AppLocalizations::saveLabel},
  };
  for (const auto& [name, getter] : kAccessors) {
    if (key == QLatin1String(name)) return (this->*getter)();
  }
  return {};
}

const AppLocalizations* AppLocalizations::of(const QObject*) { return g_current; }

void AppLocalizations::setCurrentLocale(const QString& code) { g_current = &lookupAppLocalizations(code); }

void AppLocalizations::clearCurrent() { g_current = nullptr; }

bool isSupportedLocale(const QString& code) {
  const QString language = languageOf(code);
  return language == QLatin1String("en") || language == QLatin1String("fi");
}

const AppLocalizations& lookupAppLocalizations(const QString& code) {
  static const AppLocalizationsEn english;
  static const AppLocalizationsFi finnish;
  const QString language = languageOf(code);
  if (language == QLatin1String("en")) return english;
  if (language == QLatin1String("fi")) return finnish;
  throw UnsupportedLocaleError("AppLocalizations.delegate failed to load unsupported locale \"" + code.toStdString() +
                               "\"");
}

QString resolveLocaleCode(const std::optional<QString>& chosen, const QString& systemLocaleName) {
  if (chosen && !chosen->isEmpty()) return languageOf(*chosen);
  if (isSupportedLocale(systemLocaleName)) return languageOf(systemLocaleName);
  return QStringLiteral("en");
}

QString formatPastRelativeTime(const AppLocalizations& l, const QDateTime& time,
                               const std::function<QString(const QDateTime&)>& olderThanOrEqualWeek,
                               const std::optional<QDateTime>& now) {
  const qint64 seconds = time.secsTo(now.value_or(QDateTime::currentDateTime()));
  if (seconds < 60) return l.justNow();
  const qint64 minutes = seconds / 60;
  if (minutes < 60) return l.minutesAgo(minutes);
  const qint64 hours = minutes / 60;
  if (hours < 24) return l.hoursAgo(hours);
  const qint64 days = hours / 24;
  if (days > 6) return olderThanOrEqualWeek ? olderThanOrEqualWeek(time) : l.moreThanAWeekAgo();
  return l.daysAgo(days);
}

}  // namespace vadavuv::l10n
