/*
 * Builds the Finnish sentences that carry a number or an error text. Words are inflected here in
 * code, since a numeral other than 1 puts the Finnish noun in the partitive singular: "1 tunniste"
 * but "2 tunnistetta".
 */
#include "l10n/app_localizations_fi.h"

namespace vadavuv::l10n {

QString AppLocalizationsFi::similarSessionsAssignSummary(int tags, int sessions) const {
  // Zero takes the partitive too: "0 tunnistetta".
  const QString tagText =
      tags == 1 ? QStringLiteral("1 tunniste") : QString::number(tags) + QStringLiteral(" tunnistetta");
  const QString sessionText =
      sessions == 1 ? QStringLiteral("1 harjoitus") : QString::number(sessions) + QStringLiteral(" harjoitusta");
  return QStringLiteral("Määritä ") + tagText + QStringLiteral(" kohteeseen ") + sessionText;
}

QString AppLocalizationsFi::minutesAgo(qint64 m) const {
  // One unit drops the numeral, so 1 gives "minuutti sitten" where English says "1 minute ago".
  return m == 1 ? QStringLiteral("minuutti sitten") : QString::number(m) + QStringLiteral(" minuuttia sitten");
}
QString AppLocalizationsFi::hoursAgo(qint64 h) const {
  return h == 1 ? QStringLiteral("tunti sitten") : QString::number(h) + QStringLiteral(" tuntia sitten");
}
QString AppLocalizationsFi::daysAgo(qint64 d) const {
  return d == 1 ? QStringLiteral("päivä sitten") : QString::number(d) + QStringLiteral(" päivää sitten");
}

QString AppLocalizationsFi::tagsAssignedToSelectedSessions(int count) const {
  // The verb stays "määritettiin" for both counts; only the noun changes.
  return count == 1 ? QStringLiteral("1 tunniste määritettiin valituille harjoituksille.")
                    : QString::number(count) + QStringLiteral(" tunnistetta määritettiin valituille harjoituksille.");
}
QString AppLocalizationsFi::failedToAssignTags(const QString& error) const {
  return QStringLiteral("Tunnisteiden määritys epäonnistui: ") + error;
}

}  // namespace vadavuv::l10n
