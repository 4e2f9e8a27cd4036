#include "l10n/app_localizations_en.h"

namespace vadavuv::l10n {

QString AppLocalizationsEn::premadeWidgetTotalCyclingDistanceThisMonth() const { return QStringLiteral("Total Cycling distance this month"); }
QString AppLocalizationsEn::premadeWidgetTotalCyclingDistanceThisYear() const { return QStringLiteral("Total Cycling distance this year"); }
QString AppLocalizationsEn::premadeWidgetCyclingEfficiencyTrend() const { return QStringLiteral("Cycling Efficiency Trend"); }
QString AppLocalizationsEn::premadeWidgetRunningEfficiencyTrend() const { return QStringLiteral("Running Efficiency Trend"); }
QString AppLocalizationsEn::premadeWidgetRunningHrZonesYear() const { return QStringLiteral("Running HR Zones (Year)"); }
QString AppLocalizationsEn::premadeWidgetCyclingHrZonesYear() const { return QStringLiteral("Cycling HR Zones (Year)"); }
QString AppLocalizationsEn::premadeWidgetRunningPaceDistribution() const { return QStringLiteral("Running Pace Distribution"); }
QString AppLocalizationsEn::premadeWidgetCyclingPowerDistribution() const { return QStringLiteral("Cycling Power Distribution"); }
QString AppLocalizationsEn::premadeWidgetWeeklyRecovery() const { return QStringLiteral("Weekly Recovery"); }
QString AppLocalizationsEn::premadeWidgetWeeklyRunningGoal() const { return QStringLiteral("Weekly Running Goal"); }
QString AppLocalizationsEn::premadeWidgetWeeklyCyclingGoal() const { return QStringLiteral("Weekly Cycling Goal"); }
QString AppLocalizationsEn::premadeWidgetWeeklyCyclingDistanceWithExerciseLoad() const { return QStringLiteral("Weekly Cycling Distance with exercise load"); }
QString AppLocalizationsEn::premadeWidgetWeeklyRunningDistanceAndLoad() const { return QStringLiteral("Weekly Running Distance and load"); }
QString AppLocalizationsEn::premadeWidgetAverageSleepScore() const { return QStringLiteral("Average Sleep Score"); }
QString AppLocalizationsEn::premadeWidgetSleepQualityCalendar() const { return QStringLiteral("Sleep Quality Calendar"); }
QString AppLocalizationsEn::premadeWidgetRecentSleep() const { return QStringLiteral("Recent Sleep"); }
QString AppLocalizationsEn::premadeWidgetSleepDuration() const { return QStringLiteral("Sleep Duration"); }
QString AppLocalizationsEn::premadeWidgetRecentRides() const { return QStringLiteral("Recent Rides"); }
QString AppLocalizationsEn::premadeWidgetRecentRidesMap() const { return QStringLiteral("Recent Rides Map"); }
QString AppLocalizationsEn::premadeWidgetRecentRuns() const { return QStringLiteral("Recent Runs"); }
QString AppLocalizationsEn::premadeWidgetRecentRunsMap() const { return QStringLiteral("Recent Runs Map"); }
QString AppLocalizationsEn::premadeMetricNameHrPowerFactor() const { return QStringLiteral("HR-Power Factor"); }
QString AppLocalizationsEn::premadeMetricNameLoad() const { return QStringLiteral("Load"); }
QString AppLocalizationsEn::premadeMetricNameDistance() const { return QStringLiteral("Distance"); }

QString AppLocalizationsEn::similarSessionsAssignSummary(int tags, int sessions) const {
  const QString tagText = tags == 1 ? QStringLiteral("1 tag") : QString::number(tags) + QStringLiteral(" tags");
  const QString sessionText =
      sessions == 1 ? QStringLiteral("1 session") : QString::number(sessions) + QStringLiteral(" sessions");
  return QStringLiteral("Assign ") + tagText + QStringLiteral(" to ") + sessionText;
}

QString AppLocalizationsEn::justNow() const { return QStringLiteral("just now"); }
QString AppLocalizationsEn::minutesAgo(qint64 m) const {
  return m == 1 ? QStringLiteral("1 minute ago") : QString::number(m) + QStringLiteral(" minutes ago");
}
QString AppLocalizationsEn::hoursAgo(qint64 h) const {
  return h == 1 ? QStringLiteral("1 hour ago") : QString::number(h) + QStringLiteral(" hours ago");
}
QString AppLocalizationsEn::daysAgo(qint64 d) const {
  return d == 1 ? QStringLiteral("1 day ago") : QString::number(d) + QStringLiteral(" days ago");
}
QString AppLocalizationsEn::moreThanAWeekAgo() const { return QStringLiteral("More than a week ago"); }

QString AppLocalizationsEn::navIntegrations() const { return QStringLiteral("Integrations"); }
QString AppLocalizationsEn::navSettings() const { return QStringLiteral("Settings"); }
QString AppLocalizationsEn::signIn() const { return QStringLiteral("Sign in"); }
QString AppLocalizationsEn::signedInAs() const { return QStringLiteral("Signed in as"); }
QString AppLocalizationsEn::signOut() const { return QStringLiteral("Sign out"); }
QString AppLocalizationsEn::helpAndGettingStarted() const { return QStringLiteral("Help & Getting Started"); }
QString AppLocalizationsEn::openCommandPalette() const { return QStringLiteral("Open command palette"); }

QString AppLocalizationsEn::findSimilarSessions() const { return QStringLiteral("Find similar sessions"); }
QString AppLocalizationsEn::errorTitle() const { return QStringLiteral("Error"); }
QString AppLocalizationsEn::failedToOpenSimilarSessions() const { return QStringLiteral("Failed to open similar sessions"); }
QString AppLocalizationsEn::editDashboard() const { return QStringLiteral("Edit dashboard"); }
QString AppLocalizationsEn::saveChanges() const { return QStringLiteral("Save changes"); }
QString AppLocalizationsEn::editLabel() const { return QStringLiteral("Edit"); }
QString AppLocalizationsEn::saveLabel() const { return QStringLiteral("Save"); }
QString AppLocalizationsEn::selectTagsAndSessions() const { return QStringLiteral("Select tags and sessions"); }

QString AppLocalizationsEn::tagSimilarSessions() const { return QStringLiteral("Tag similar sessions"); }
QString AppLocalizationsEn::findingSimilarSessions() const { return QStringLiteral("Finding similar sessions\u2026"); }
QString AppLocalizationsEn::errorLoadingSessions() const { return QStringLiteral("Error loading sessions"); }
QString AppLocalizationsEn::cancelLabel() const { return QStringLiteral("Cancel"); }
QString AppLocalizationsEn::selectTags() const { return QStringLiteral("Select tags"); }
QString AppLocalizationsEn::loadingTags() const { return QStringLiteral("Loading tags\u2026"); }
QString AppLocalizationsEn::noTagsAvailable() const { return QStringLiteral("No tags available. Create a tag first."); }
QString AppLocalizationsEn::allTagsAlreadySelected() const { return QStringLiteral("All available tags are already selected."); }
QString AppLocalizationsEn::unknownSession() const { return QStringLiteral("Unknown session"); }
QString AppLocalizationsEn::noSimilarSessionsFound() const { return QStringLiteral("No similar sessions found"); }
QString AppLocalizationsEn::assignTags() const { return QStringLiteral("Assign tags"); }
QString AppLocalizationsEn::successTitle() const { return QStringLiteral("Success"); }
QString AppLocalizationsEn::selectedSessionsAlreadyTagged() const { return QStringLiteral("The selected sessions already have these tags."); }
QString AppLocalizationsEn::tagsAssignedToSelectedSessions(int count) const {
  return count == 1 ? QStringLiteral("1 tag assigned to selected sessions.")
                    : QString::number(count) + QStringLiteral(" tags assigned to selected sessions.");
}
QString AppLocalizationsEn::failedToAssignTags(const QString& error) const {
  return QStringLiteral("Failed to assign tags: ") + error;
}

}  // namespace vadavuv::l10n
