#pragma once

#include "l10n/app_localizations.h"

namespace vadavuv::l10n {

class AppLocalizationsEn : public AppLocalizations {
 public:
  QString localeName() const override { return QStringLiteral("en"); }
  QString premadeWidgetTotalCyclingDistanceThisMonth() const override;
  QString premadeWidgetTotalCyclingDistanceThisYear() const override;
  QString premadeWidgetCyclingEfficiencyTrend() const override;
  QString premadeWidgetRunningEfficiencyTrend() const override;
  QString premadeWidgetRunningHrZonesYear() const override;
  QString premadeWidgetCyclingHrZonesYear() const override;
  QString premadeWidgetRunningPaceDistribution() const override;
  QString premadeWidgetCyclingPowerDistribution() const override;
  QString premadeWidgetWeeklyRecovery() const override;
  QString premadeWidgetWeeklyRunningGoal() const override;
  QString premadeWidgetWeeklyCyclingGoal() const override;
  QString premadeWidgetWeeklyCyclingDistanceWithExerciseLoad() const override;
  QString premadeWidgetWeeklyRunningDistanceAndLoad() const override;
  QString premadeWidgetAverageSleepScore() const override;
  QString premadeWidgetSleepQualityCalendar() const override;
  QString premadeWidgetRecentSleep() const override;
  QString premadeWidgetSleepDuration() const override;
  QString premadeWidgetRecentRides() const override;
  QString premadeWidgetRecentRidesMap() const override;
  QString premadeWidgetRecentRuns() const override;
  QString premadeWidgetRecentRunsMap() const override;
  QString premadeMetricNameHrPowerFactor() const override;
  QString premadeMetricNameLoad() const override;
  QString premadeMetricNameDistance() const override;
  QString similarSessionsAssignSummary(int tagCount, int sessionCount) const override;
  QString selectTagsAndSessions() const override;
  QString tagSimilarSessions() const override;
  QString findingSimilarSessions() const override;
  QString errorLoadingSessions() const override;
  QString cancelLabel() const override;
  QString selectTags() const override;
  QString loadingTags() const override;
  QString noTagsAvailable() const override;
  QString allTagsAlreadySelected() const override;
  QString unknownSession() const override;
  QString noSimilarSessionsFound() const override;
  QString assignTags() const override;
  QString successTitle() const override;
  QString selectedSessionsAlreadyTagged() const override;
  QString tagsAssignedToSelectedSessions(int count) const override;
  QString failedToAssignTags(const QString& error) const override;
  QString justNow() const override;
  QString minutesAgo(qint64 minutes) const override;
  QString hoursAgo(qint64 hours) const override;
  QString daysAgo(qint64 days) const override;
  QString moreThanAWeekAgo() const override;
  QString navIntegrations() const override;
  QString navSettings() const override;
  QString signIn() const override;
  QString signedInAs() const override;
  QString signOut() const override;
  QString helpAndGettingStarted() const override;
  QString openCommandPalette() const override;
  QString findSimilarSessions() const override;
  QString errorTitle() const override;
  QString failedToOpenSimilarSessions() const override;
  QString editDashboard() const override;
  QString saveChanges() const override;
  QString editLabel() const override;
  QString saveLabel() const override;
  QString onboardingText(OnboardingText text) const override;
  QString chatText(ChatText text) const override;
};

}  // namespace vadavuv::l10n
