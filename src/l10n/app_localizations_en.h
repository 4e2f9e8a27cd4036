/*
 * The English localisation; its "en" name makes the base class's text() take the English column of
 * a row, while the overrides supply the sentences with counts.
 */
#pragma once

#include "l10n/app_localizations.h"

namespace vadavuv::l10n {

class AppLocalizationsEn : public AppLocalizations {
 public:
  QString localeName() const override { return QStringLiteral("en"); }
  QString similarSessionsAssignSummary(int tagCount, int sessionCount) const override;
  QString tagsAssignedToSelectedSessions(int count) const override;
  QString failedToAssignTags(const QString& error) const override;
  QString minutesAgo(qint64 minutes) const override;
  QString hoursAgo(qint64 hours) const override;
  QString daysAgo(qint64 days) const override;
};

}  // namespace vadavuv::l10n
