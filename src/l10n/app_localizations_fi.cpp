#include "l10n/app_localizations_fi.h"

namespace vadavuv::l10n {

QString AppLocalizationsFi::premadeWidgetTotalCyclingDistanceThisMonth() const { return QStringLiteral("Pyöräilymatka tässä kuussa"); }
QString AppLocalizationsFi::premadeWidgetTotalCyclingDistanceThisYear() const { return QStringLiteral("Pyöräilymatka tänä vuonna"); }
QString AppLocalizationsFi::premadeWidgetCyclingEfficiencyTrend() const { return QStringLiteral("Pyöräilyn tehokkuustrendi"); }
QString AppLocalizationsFi::premadeWidgetRunningEfficiencyTrend() const { return QStringLiteral("Juoksun tehokkuustrendi"); }
QString AppLocalizationsFi::premadeWidgetRunningHrZonesYear() const { return QStringLiteral("Juoksun sykealueet (vuosi)"); }
QString AppLocalizationsFi::premadeWidgetCyclingHrZonesYear() const { return QStringLiteral("Pyöräilyn sykealueet (vuosi)"); }
QString AppLocalizationsFi::premadeWidgetRunningPaceDistribution() const { return QStringLiteral("Juoksun vauhtijakauma"); }
QString AppLocalizationsFi::premadeWidgetCyclingPowerDistribution() const { return QStringLiteral("Pyöräilyn tehonjakauma"); }
QString AppLocalizationsFi::premadeWidgetWeeklyRecovery() const { return QStringLiteral("Viikoittainen palautuminen"); }
QString AppLocalizationsFi::premadeWidgetWeeklyRunningGoal() const { return QStringLiteral("Viikoittainen juoksutavoite"); }
QString AppLocalizationsFi::premadeWidgetWeeklyCyclingGoal() const { return QStringLiteral("Viikoittainen pyöräilytavoite"); }
QString AppLocalizationsFi::premadeWidgetWeeklyCyclingDistanceWithExerciseLoad() const { return QStringLiteral("Viikoittainen pyöräilymatka ja harjoituskuormitus"); }
QString AppLocalizationsFi::premadeWidgetWeeklyRunningDistanceAndLoad() const { return QStringLiteral("Viikoittainen juoksun matka ja kuormitus"); }
QString AppLocalizationsFi::premadeWidgetAverageSleepScore() const { return QStringLiteral("Keskimääräinen unipisteet"); }
QString AppLocalizationsFi::premadeWidgetSleepQualityCalendar() const { return QStringLiteral("Unen laatukalenteri"); }
QString AppLocalizationsFi::premadeWidgetRecentSleep() const { return QStringLiteral("Viimeaikainen uni"); }
QString AppLocalizationsFi::premadeWidgetSleepDuration() const { return QStringLiteral("Unen kesto"); }
QString AppLocalizationsFi::premadeWidgetRecentRides() const { return QStringLiteral("Viimeaikaiset pyöräilyt"); }
QString AppLocalizationsFi::premadeWidgetRecentRidesMap() const { return QStringLiteral("Viimeaikaiset pyöräilyt kartalla"); }
QString AppLocalizationsFi::premadeWidgetRecentRuns() const { return QStringLiteral("Viimeaikaiset juoksut"); }
QString AppLocalizationsFi::premadeWidgetRecentRunsMap() const { return QStringLiteral("Viimeaikaiset juoksut kartalla"); }
QString AppLocalizationsFi::premadeMetricNameHrPowerFactor() const { return QStringLiteral("Syke–tehosuhde"); }
QString AppLocalizationsFi::premadeMetricNameLoad() const { return QStringLiteral("Kuormitus"); }
QString AppLocalizationsFi::premadeMetricNameDistance() const { return QStringLiteral("Matka"); }

QString AppLocalizationsFi::similarSessionsAssignSummary(int tags, int sessions) const {
  const QString tagText =
      tags == 1 ? QStringLiteral("1 tunniste") : QString::number(tags) + QStringLiteral(" tunnistetta");
  const QString sessionText =
      sessions == 1 ? QStringLiteral("1 harjoitus") : QString::number(sessions) + QStringLiteral(" harjoitusta");
  return QStringLiteral("Määritä ") + tagText + QStringLiteral(" kohteeseen ") + sessionText;
}

QString AppLocalizationsFi::justNow() const { return QStringLiteral("juuri nyt"); }
QString AppLocalizationsFi::minutesAgo(qint64 m) const {
  return m == 1 ? QStringLiteral("minuutti sitten") : QString::number(m) + QStringLiteral(" minuuttia sitten");
}
QString AppLocalizationsFi::hoursAgo(qint64 h) const {
  return h == 1 ? QStringLiteral("tunti sitten") : QString::number(h) + QStringLiteral(" tuntia sitten");
}
QString AppLocalizationsFi::daysAgo(qint64 d) const {
  return d == 1 ? QStringLiteral("päivä sitten") : QString::number(d) + QStringLiteral(" päivää sitten");
}
QString AppLocalizationsFi::moreThanAWeekAgo() const { return QStringLiteral("Yli viikko sitten"); }

QString AppLocalizationsFi::navIntegrations() const { return QStringLiteral("Integraatiot"); }
QString AppLocalizationsFi::navSettings() const { return QStringLiteral("Asetukset"); }
QString AppLocalizationsFi::signIn() const { return QStringLiteral("Kirjaudu sisään"); }
QString AppLocalizationsFi::signedInAs() const { return QStringLiteral("Kirjautuneena käyttäjänä"); }
QString AppLocalizationsFi::signOut() const { return QStringLiteral("Kirjaudu ulos"); }
QString AppLocalizationsFi::helpAndGettingStarted() const { return QStringLiteral("Ohjeet ja aloitusopas"); }
QString AppLocalizationsFi::openCommandPalette() const { return QStringLiteral("Avaa komentopaletti"); }

QString AppLocalizationsFi::findSimilarSessions() const { return QStringLiteral("Etsi samankaltaisia harjoituksia"); }
QString AppLocalizationsFi::errorTitle() const { return QStringLiteral("Virhe"); }
QString AppLocalizationsFi::failedToOpenSimilarSessions() const { return QStringLiteral("Samankaltaisten harjoitusten avaaminen epäonnistui"); }
QString AppLocalizationsFi::editDashboard() const { return QStringLiteral("Muokkaa koontinäyttöä"); }
QString AppLocalizationsFi::saveChanges() const { return QStringLiteral("Tallenna muutokset"); }
QString AppLocalizationsFi::editLabel() const { return QStringLiteral("Muokkaa"); }
QString AppLocalizationsFi::saveLabel() const { return QStringLiteral("Tallenna"); }
QString AppLocalizationsFi::selectTagsAndSessions() const { return QStringLiteral("Valitse tunnisteet ja harjoitukset"); }

QString AppLocalizationsFi::tagSimilarSessions() const { return QStringLiteral("Merkitse samankaltaiset harjoitukset"); }
QString AppLocalizationsFi::findingSimilarSessions() const { return QStringLiteral("Etsitään samankaltaisia harjoituksia\u2026"); }
QString AppLocalizationsFi::errorLoadingSessions() const { return QStringLiteral("Virhe harjoitusten latauksessa"); }
QString AppLocalizationsFi::cancelLabel() const { return QStringLiteral("Peruuta"); }
QString AppLocalizationsFi::selectTags() const { return QStringLiteral("Valitse tunnisteet"); }
QString AppLocalizationsFi::loadingTags() const { return QStringLiteral("Ladataan tunnisteita\u2026"); }
QString AppLocalizationsFi::noTagsAvailable() const { return QStringLiteral("Ei tunnisteita. Luo ensin tunniste."); }
QString AppLocalizationsFi::allTagsAlreadySelected() const { return QStringLiteral("Kaikki saatavilla olevat tunnisteet on jo valittu."); }
QString AppLocalizationsFi::unknownSession() const { return QStringLiteral("Tuntematon harjoitus"); }
QString AppLocalizationsFi::noSimilarSessionsFound() const { return QStringLiteral("Samankaltaisia harjoituksia ei löytynyt"); }
QString AppLocalizationsFi::assignTags() const { return QStringLiteral("Määritä tunnisteet"); }
QString AppLocalizationsFi::successTitle() const { return QStringLiteral("Onnistui"); }
QString AppLocalizationsFi::selectedSessionsAlreadyTagged() const { return QStringLiteral("Valituilla harjoituksilla on jo nämä tunnisteet."); }
QString AppLocalizationsFi::tagsAssignedToSelectedSessions(int count) const {
  return count == 1 ? QStringLiteral("1 tunniste määritettiin valituille harjoituksille.")
                    : QString::number(count) + QStringLiteral(" tunnistetta määritettiin valituille harjoituksille.");
}
QString AppLocalizationsFi::failedToAssignTags(const QString& error) const {
  return QStringLiteral("Tunnisteiden määritys epäonnistui: ") + error;
}

}  // namespace vadavuv::l10n
