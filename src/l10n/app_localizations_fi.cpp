#include "l10n/app_localizations_fi.h"

namespace vadavuv::l10n {

QString AppLocalizationsFi::similarSessionsAssignSummary(int tags, int sessions) const {
  const QString tagText =
      tags == 1 ? QStringLiteral("1 tunniste") : QString::number(tags) + QStringLiteral(" tunnistetta");
  const QString sessionText =
      sessions == 1 ? QStringLiteral("1 harjoitus") : QString::number(sessions) + QStringLiteral(" harjoitusta");
  return QStringLiteral("Määritä ") + tagText + QStringLiteral(" kohteeseen ") + sessionText;
}

QString AppLocalizationsFi::minutesAgo(qint64 m) const {
  return m == 1 ? QStringLiteral("minuutti sitten") : QString::number(m) + QStringLiteral(" minuuttia sitten");
}
QString AppLocalizationsFi::hoursAgo(qint64 h) const {
  return h == 1 ? QStringLiteral("tunti sitten") : QString::number(h) + QStringLiteral(" tuntia sitten");
}
QString AppLocalizationsFi::daysAgo(qint64 d) const {
  return d == 1 ? QStringLiteral("päivä sitten") : QString::number(d) + QStringLiteral(" päivää sitten");
}

QString AppLocalizationsFi::tagsAssignedToSelectedSessions(int count) const {
  return count == 1 ? QStringLiteral("1 tunniste määritettiin valituille harjoituksille.")
                    : QString::number(count) + QStringLiteral(" tunnistetta määritettiin valituille harjoituksille.");
}
QString AppLocalizationsFi::failedToAssignTags(const QString& error) const {
  return QStringLiteral("Tunnisteiden määritys epäonnistui: ") + error;
}
QString AppLocalizationsFi::onboardingText(OnboardingText text) const {
  switch (text) {
    case OnboardingText::welcomeTitle: return QString::fromUtf8("Tervetuloa Vadavuviin!");
    case OnboardingText::welcomeBody: return QString::fromUtf8("Henkilökohtainen urheilu- ja terveysdatan alustasi. Seuraa ja kehitä harjoitteluasi, untasi ja palautumistasi.");
    case OnboardingText::getStarted: return QString::fromUtf8("Aloita");
    case OnboardingText::skipForNow: return QString::fromUtf8("Ohita toistaiseksi");
    case OnboardingText::alreadyHaveAccount: return QString::fromUtf8("Onko sinulla jo tili?");
    case OnboardingText::valueTitle: return QString::fromUtf8("Mitä voit tehdä Vadavuvilla?");
    case OnboardingText::valueDashboards: return QString::fromUtf8("Luo omia koontinäyttöjä harjoitustiedoista");
    case OnboardingText::valueConnect: return QString::fromUtf8("Yhdistä Polar, Oura, Garmin ja muita");
    case OnboardingText::valueTrack: return QString::fromUtf8("Seuraa unta, palautumista ja harjoituskuormaa");
    case OnboardingText::valueTags: return QString::fromUtf8("Järjestä tietosi tunnisteilla");
    case OnboardingText::valueMetrics: return QString::fromUtf8("Luo omia metriikoita omista kaavoistasi");
    case OnboardingText::valueScripts: return QString::fromUtf8("Kirjoita omia skriptejä analyysien ja widgetien laajentamiseen");
    case OnboardingText::valuePlans: return QString::fromUtf8("Luo ja hallitse harjoitussuunnitelmia");
    case OnboardingText::signedInTitle: return QString::fromUtf8("Olet kirjautunut sisään!");
    case OnboardingText::signedInBody: return QString::fromUtf8("Tilisi on valmis. Jatketaan Vadavuvin käyttöönottoa.");
    case OnboardingText::createAccountTitle: return QString::fromUtf8("Luo tilisi");
    case OnboardingText::signInTitle: return QString::fromUtf8("Kirjaudu Vadavuviin");
    case OnboardingText::signInSync: return QString::fromUtf8("Tietojen synkronointi pilvipalveluista");
    case OnboardingText::signInDevices: return QString::fromUtf8("Tietojesi käyttö kaikilla laitteillasi");
    case OnboardingText::signInAi: return QString::fromUtf8("Edistyneet tekoälyominaisuudet");
    case OnboardingText::email: return QString::fromUtf8("Sähköposti");
    case OnboardingText::password: return QString::fromUtf8("Salasana");
    case OnboardingText::createAccount: return QString::fromUtf8("Luo tili");
    case OnboardingText::signIn: return QString::fromUtf8("Kirjaudu sisään");
    case OnboardingText::toSignIn: return QString::fromUtf8("Onko sinulla jo tili? Kirjaudu sisään");
    case OnboardingText::toRegister: return QString::fromUtf8("Eikö sinulla ole tiliä? Luo tili");
    case OnboardingText::signInLater: return QString::fromUtf8("Voit kirjautua myöhemmin asetuksista");
    case OnboardingText::zonesTitle: return QString::fromUtf8("Määritä harjoitusalueesi");
    case OnboardingText::zonesBody: return QString::fromUtf8("Määritä alueet tarkkaa harjoitusanalyysia varten. Voit muuttaa niitä myöhemmin asetuksissa.");
    case OnboardingText::maxHeartRate: return QString::fromUtf8("Maksimisyke");
    case OnboardingText::maxHeartRateHint: return QString::fromUtf8("Käytetään sykealueiden laskemiseen");
    case OnboardingText::ftpSection: return QString::fromUtf8("FTP – funktionaalinen kynnysteho");
    case OnboardingText::ftpHint: return QString::fromUtf8("Käytetään pyöräilyn tehoalueisiin");
    case OnboardingText::speedUnit: return QString::fromUtf8("Ensisijainen nopeusyksikkö");
    case OnboardingText::metricUnit: return QString::fromUtf8("Metriset yksiköt (m/min)");
    case OnboardingText::imperialUnit: return QString::fromUtf8("Brittiläiset yksiköt (mi/min)");
    case OnboardingText::zonesLater: return QString::fromUtf8("Jos ohitat tämän vaiheen, käytetään oletusarvoja.");
    case OnboardingText::dashboardTitle: return QString::fromUtf8("Luo ensimmäinen koontinäyttösi");
    case OnboardingText::dashboardBody: return QString::fromUtf8("Valitse pohja, niin pääset nopeasti alkuun");
    case OnboardingText::emptyDashboard: return QString::fromUtf8("Aloita tyhjällä koontinäytöllä");
    case OnboardingText::noWidgets: return QString::fromUtf8("Ei widgetejä");
    case OnboardingText::oneWidget: return QString::fromUtf8("1 widget");
    case OnboardingText::manyWidgets: return QString::fromUtf8("%1 widgetiä");
    case OnboardingText::runningTemplate: return QString::fromUtf8("Viimeisimmät juoksut, matka- ja kuormakaaviot, syke- ja vauhtialueet, viikkotavoitteet");
    case OnboardingText::cyclingTemplate: return QString::fromUtf8("Viimeisimmät ajot, matka- ja kuormakaaviot, syke- ja tehoalueet, tehokkuustrendit");
    case OnboardingText::sleepTemplate: return QString::fromUtf8("Unen kesto, viimeisimmät yöt, laatukalenteri, keskimääräiset unipisteet");
    case OnboardingText::meet: return QString::fromUtf8("Tutustu: ");
    case OnboardingText::aiBody: return QString::fromUtf8("Kysy harjoittelustasi luonnollisella kielellä");
    case OnboardingText::aiSleepQuestion: return QString::fromUtf8("Miten nukuin viime viikolla?");
    case OnboardingText::aiPaceQuestion: return QString::fromUtf8("Vertaa juoksuvauhtiani viimeisen kuukauden ajalta");
    case OnboardingText::aiRideQuestion: return QString::fromUtf8("Mikä oli pisin pyörälenkkini tänä vuonna?");
    case OnboardingText::aiCan: return QString::fromUtf8("Tekoäly osaa:");
    case OnboardingText::aiAnalyze: return QString::fromUtf8("Analysoida tietojasi ja trendejä");
    case OnboardingText::aiWidgets: return QString::fromUtf8("Luoda widgetejä luonnollisen kielen pohjalta");
    case OnboardingText::aiMetrics: return QString::fromUtf8("Auttaa ymmärtämään metriikoitasi");
    case OnboardingText::aiInsights: return QString::fromUtf8("Antaa näkemyksiä harjoitteluusi");
    case OnboardingText::integrationsTitle: return QString::fromUtf8("Yhdistä liikuntalaitteesi");
    case OnboardingText::integrationsBody: return QString::fromUtf8("Valitse integraatiot, jotka haluat ottaa käyttöön");
    case OnboardingText::integrationsSignIn: return QString::fromUtf8("Kirjaudu sisään, niin voit ottaa pilvi-integraatiot käyttöön jo nyt. Intervals.icu voidaan yhdistää ilman kirjautumista.");
    case OnboardingText::integrationsLater: return QString::fromUtf8("Voit lisätä integraatioita myöhemmin asetuksista");
    case OnboardingText::integrationWorking: return QString::fromUtf8("Integraatiota otetaan käyttöön...");
  }
  return {};
}

QString AppLocalizationsFi::chatText(ChatText text) const {
  switch (text) {
    case ChatText::copyConversation: return QString::fromUtf8("Kopioi keskustelu");
    case ChatText::information: return QString::fromUtf8("Tietoa");
    case ChatText::newConversation: return QString::fromUtf8("Uusi keskustelu");
    case ChatText::chatOptions: return QString::fromUtf8("Keskusteluvalinnat");
    case ChatText::conversationCopied: return QString::fromUtf8("Keskustelu kopioitu leikepöydälle");
    case ChatText::noConversationToCopy: return QString::fromUtf8("Ei keskustelua kopioitavaksi");
    case ChatText::reasoningGettingStarted: return QString::fromUtf8("Aloitetaan");
    case ChatText::reasoningComplex: return QString::fromUtf8("Mietitään tarkempaa vastausta");
    case ChatText::reasoningWorking: return QString::fromUtf8("Käsitellään pyyntöäsi");
    case ChatText::planningStart: return QString::fromUtf8("Laaditaan suunnitelmaa parempaa vastausta varten");
    case ChatText::planningAnalyzing: return QString::fromUtf8("Analysoidaan kysymystäsi");
    case ChatText::planningToolCall: return QString::fromUtf8("Hienosäädetään suunnitelmaa");
    case ChatText::planningValidating: return QString::fromUtf8("Tarkistetaan suunnitelmaa");
    case ChatText::executionStart: return QString::fromUtf8("Suoritetaan suunnitelmaa");
    case ChatText::executionAnalyzing: return QString::fromUtf8("Analysoidaan pyyntöäsi");
    case ChatText::showMore: return QString::fromUtf8("Näytä lisää");
    case ChatText::showLess: return QString::fromUtf8("Näytä vähemmän");
    case ChatText::plan: return QString::fromUtf8("Suunnitelma");
    case ChatText::planSteps: return QString::fromUtf8("%1/%2 vaihetta");
    case ChatText::planTaskDone: return QString::fromUtf8("1 tehtävä valmiina");
    case ChatText::planTasksDone: return QString::fromUtf8("%1 tehtävää valmiina");
    case ChatText::planMoreSteps: return QString::fromUtf8("… ja %1 vaihetta lisää");
    case ChatText::moreOptions: return QString::fromUtf8("… ja %1 vaihtoehtoa lisää");
    case ChatText::repeatedToolCall: return QString::fromUtf8("Avustaja pyysi kutsua %1 uudelleen; se ajettiin kerran.");
    case ChatText::tooManyToolCalls: return QString::fromUtf8("Avustaja pyysi yhdessä vastauksessa yli %1 työkalukutsua; loput jätettiin ajamatta.");
  }
  return {};
}

}  // namespace vadavuv::l10n
