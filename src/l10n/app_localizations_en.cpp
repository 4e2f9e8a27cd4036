/*
 * Builds the English sentences that carry a number or an error text. Each counted form picks the
 * singular for exactly 1 and the plural for the rest, so 0 reads "0 tags".
 */
#include "l10n/app_localizations_en.h"

namespace vadavuv::l10n {

QString AppLocalizationsEn::similarSessionsAssignSummary(int tags, int sessions) const {
  // Both nouns are inflected separately before joining: 1 and 3 give "Assign 1 tag to 3 sessions".
  const QString tagText = tags == 1 ? QStringLiteral("1 tag") : QString::number(tags) + QStringLiteral(" tags");
  const QString sessionText =
      sessions == 1 ? QStringLiteral("1 session") : QString::number(sessions) + QStringLiteral(" sessions");
  return QStringLiteral("Assign ") + tagText + QStringLiteral(" to ") + sessionText;
}

QString AppLocalizationsEn::minutesAgo(qint64 m) const {
  // The number arrives already rounded down by formatPastRelativeTime, which passes 1 to 59 here.
  return m == 1 ? QStringLiteral("1 minute ago") : QString::number(m) + QStringLiteral(" minutes ago");
}
QString AppLocalizationsEn::hoursAgo(qint64 h) const {
  return h == 1 ? QStringLiteral("1 hour ago") : QString::number(h) + QStringLiteral(" hours ago");
}
QString AppLocalizationsEn::daysAgo(qint64 d) const {
  return d == 1 ? QStringLiteral("1 day ago") : QString::number(d) + QStringLiteral(" days ago");
}

QString AppLocalizationsEn::tagsAssignedToSelectedSessions(int count) const {
  return count == 1 ? QStringLiteral("1 tag assigned to selected sessions.")
                    : QString::number(count) + QStringLiteral(" tags assigned to selected sessions.");
}
QString AppLocalizationsEn::failedToAssignTags(const QString& error) const {
  return QStringLiteral("Failed to assign tags: ") + error;
}

}  // namespace vadavuv::l10n
