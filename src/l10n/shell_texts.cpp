/*
 * Keeps the shell's texts in English and Finnish in one constant table and gives out the text of a
 * key. The member shellText answers for its own localisation and the free shellText for the one in
 * effect; both end in pick, which finds the row and chooses the column. No result is kept, so a
 * changed language shows at the next call, while a QString fetched earlier stays in the old
 * language until it is asked for again.
 */
#include <utility>

#include "l10n/app_localizations.h"

namespace vadavuv::l10n {
namespace {

// The table's rows fill these fields by position. The two texts have the same type, so a row with
// its languages swapped still compiles and shows each in the other's place. Plain pointers to
// string literals let the whole table be constexpr; the literals live as long as the program, so
// nothing here owns or frees them.
struct Pair {
  // Rows are found by comparing this field, not by their position, so the table need not follow
  // the order of the enum and a row can be added anywhere. Should a key stand in two rows, the
  // earlier one is used and the later one is never reached.
  ShellText key;
  // Also the text for any localisation other than "fi" and for the time before one is chosen. A
  // space at the end, as in "Signed in as " and "Ask: ", is part of the text, because the caller's
  // own piece follows it directly; trimming it would run the two together.
  const char* english;
  // Carries the same %1 as the English form, though it may stand elsewhere: "Refresh %1
  // integration" becomes "Päivitä %1-integraatio". A row that ends after the English text still
  // compiles and leaves this null, which pick turns into an empty string. Long texts are split
  // into adjacent literals that the language joins with nothing between, so the space at a break
  // has to stand inside one of the quotes.
  const char* finnish;
};

// One row a text, both languages side by side so a missing form shows at a glance.
constexpr Pair kTexts[] = {
    {ShellText::menuAbout, "About Vadavuv", "Tietoja Vadavuvista"},
    {ShellText::menuServices, "Services", "Palvelut"},
    {ShellText::menuHide, "Hide Vadavuv", "Kätke Vadavuv"},
    {ShellText::menuHideOthers, "Hide Others", "Kätke muut"},
    {ShellText::menuShowAll, "Show All", "Näytä kaikki"},
    {ShellText::menuQuit, "Quit Vadavuv", "Lopeta Vadavuv"},
    {ShellText::menuFile, "File", "Tiedosto"},
    {ShellText::menuImportTrainingFile, "Import Training File…", "Tuo harjoitustiedosto…"},
    {ShellText::menuImportAccountExport, "Import Account Export…", "Tuo tilin vientitiedosto…"},
    {ShellText::menuOpenSettings, "Open Settings", "Avaa asetukset"},
    {ShellText::menuEdit, "Edit", "Muokkaa"},
    {ShellText::menuUndo, "Undo", "Kumoa"},
    {ShellText::menuRedo, "Redo", "Tee uudelleen"},
    {ShellText::menuCut, "Cut", "Leikkaa"},
    {ShellText::menuCopy, "Copy", "Kopioi"},
    {ShellText::menuPaste, "Paste", "Liitä"},
    {ShellText::menuSelectAll, "Select All", "Valitse kaikki"},
    {ShellText::menuView, "View", "Näytä"},
    {ShellText::menuOpenCommandPalette, "Open Command Palette", "Avaa komentopaletti"},
    {ShellText::menuRefreshDashboard, "Refresh Dashboard", "Päivitä koontinäyttö"},
    {ShellText::menuWindow, "Window", "Ikkuna"},
    {ShellText::menuMinimize, "Minimize", "Pienennä"},
    {ShellText::menuZoom, "Zoom", "Zoomaa"},
    {ShellText::menuToggleFullScreen, "Toggle Full Screen", "Koko näyttö päälle tai pois"},
    {ShellText::menuBringAllToFront, "Bring All to Front", "Tuo kaikki eteen"},
    {ShellText::menuHelp, "Help", "Ohje"},
    {ShellText::menuVadavuvHelp, "Vadavuv Help", "Vadavuv-ohje"},
    {ShellText::pageHome, "Home", "Koti"},
    {ShellText::pageExplore, "Explore", "Tutki"},
    {ShellText::pageSessions, "Sessions", "Harjoitukset"},
    {ShellText::pageSleep, "Sleep", "Uni"},
    {ShellText::pageMetrics, "Metrics", "Metriikat"},
    {ShellText::pagePlanning, "Planning", "Suunnittelu"},
    {ShellText::pageIntegrations, "Integrations", "Integraatiot"},
    {ShellText::pageSettings, "Settings", "Asetukset"},
    {ShellText::pageGeneral, "General", "Yleiset"},
    {ShellText::pageCustomMetrics, "Custom Metrics", "Mukautetut metriikat"},
    {ShellText::pageTags, "Tags", "Tunnisteet"},
    {ShellText::pageCustomScripts, "Custom Scripts", "Mukautetut skriptit"},
    {ShellText::pageHomeBody,
     "Your dashboards will be here: charts, figures and calendars of your training and recovery, built from "
     "widgets you choose.",
     "Koontinäyttösi tulevat tähän: harjoittelusi ja palautumisesi kaaviot, luvut ja kalenterit valitsemistasi "
     "widgeteistä koottuina."},
    {ShellText::pageSessionsBody,
     "The sessions explorer will list your training sessions here, with a table, filters and a workbench to "
     "compare sessions.",
     "Harjoitusselain listaa harjoituksesi tähän taulukkona, suodattimineen ja työpöytineen harjoitusten "
     "vertailuun."},
    {ShellText::pageSleepBody,
     "The sleep explorer will show your nights here, grouped by month, with a graph workbench.",
     "Uniselain näyttää yösi tässä kuukausittain ryhmiteltyinä, kaaviotyöpöydän kera."},
    {ShellText::pageMetricsBody,
     "The metrics explorer will chart your metrics and custom metrics here, with saved views.",
     "Metriikkaselain piirtää metriikkasi ja mukautetut metriikkasi tähän, tallennettujen näkymien kera."},
    {ShellText::pagePlanningBody,
     "The planning calendar will be here: training templates and planned sessions in month and week views.",
     "Suunnittelukalenteri tulee tähän: harjoituspohjat ja suunnitellut harjoitukset kuukausi- ja "
     "viikkonäkymissä."},
    {ShellText::pageIntegrationsBody,
     "Your connections to Garmin, Polar, Oura and Intervals.icu will be managed here, with their sync status.",
     "Yhteyksiäsi Garminiin, Polariin, Ouraan ja Intervals.icuun hallitaan tässä, synkronoinnin tiloineen."},
    {ShellText::pageGeneralBody,
     "The general settings will be here: storage location, backups, athlete settings and zones, the local HTTP "
     "API and advanced options.",
     "Yleiset asetukset tulevat tähän: tallennuspaikka, varmuuskopiot, urheilija-asetukset ja alueet, paikallinen "
     "HTTP-rajapinta ja lisäasetukset."},
    {ShellText::pageCustomMetricsBody,
     "Your custom metrics (formulas, scripts and manual values) will be listed and edited here.",
     "Mukautetut metriikkasi (kaavat, skriptit ja käsin syötetyt arvot) listataan ja muokataan tässä."},
    {ShellText::pageTagsBody, "Your tags and tag types will be managed here.",
     "Tunnisteitasi ja tunnistetyyppejäsi hallitaan tässä."},
    {ShellText::pageCustomScriptsBody, "Your own scripts for sessions and days will be written and managed here.",
     "Omat skriptisi harjoituksille ja päiville kirjoitetaan ja hallitaan tässä."},
    {ShellText::pageAssistantBody,
     "The assistant will be here: ask about your training, sleep and plans, and let it build widgets and "
     "sessions for you.",
     "Avustaja tulee tähän: kysy harjoittelustasi, unestasi ja suunnitelmistasi, ja anna sen rakentaa sinulle "
     "widgetejä ja harjoituksia."},
    {ShellText::notSignedIn, "Not signed in", "Ei kirjautunut"},
    {ShellText::signedIn, "Signed in", "Kirjautunut"},
    {ShellText::signInButton, "Sign In", "Kirjaudu sisään"},
    {ShellText::signedInAsPrefix, "Signed in as ", "Kirjautuneena käyttäjänä "},
    {ShellText::userFallback, "user", "käyttäjä"},
    {ShellText::unknownUser, "Unknown user", "Tuntematon käyttäjä"},
    {ShellText::exploreAndPlan, "Explore and plan", "Tutki ja suunnittele"},
    {ShellText::addLabel, "Add", "Lisää"},
    {ShellText::back, "Back", "Takaisin"},
    {ShellText::commandBoxPlaceholder, "Search, ask or type a command", "Hae, kysy tai kirjoita komento"},
    {ShellText::commandBoxTooltip, "Open command dialog (Ctrl+ shift +p)", "Avaa komentoikkuna (Ctrl+ shift +p)"},
    {ShellText::commandBoxTooltipMac, "Open command dialog (⌘+ shift +p)", "Avaa komentoikkuna (⌘+ shift +p)"},
    {ShellText::collapseSidebar, "Collapse sidebar", "Pienennä sivupalkki"},
    {ShellText::expandSidebar, "Expand sidebar", "Laajenna sivupalkki"},
    {ShellText::noActiveSyncs, "No active syncs", "Ei käynnissä olevia synkronointeja"},
    {ShellText::syncInProgress, "Sync in Progress", "Synkronointi käynnissä"},
    {ShellText::askAssistant, "Ask vadavuv.ai", "Kysy vadavuv.ai:lta"},
    {ShellText::askAssistantHint, "Open AI chat to ask anything about your data",
     "Avaa tekoälykeskustelu ja kysy mitä tahansa tiedoistasi"},
    {ShellText::askPrefix, "Ask: ", "Kysy: "},
    {ShellText::searchTruncated, "Only the first %1 characters are searched", "Vain %1 ensimmäistä merkkiä haetaan"},
    {ShellText::searchFailed, "The search failed", "Haku epäonnistui"},
    {ShellText::nothingFound, "Nothing found for \u201C%1\u201D", "Haulla \u201C%1\u201D ei löytynyt mitään"},
    {ShellText::refreshIntegrations, "Refresh integrations", "Päivitä integraatiot"},
    {ShellText::pastMonth, "Past month", "Viime kuukausi"},
    {ShellText::refreshIntegration, "Refresh %1 integration", "Päivitä %1-integraatio"},
    {ShellText::refreshIntegrationForRange, "Refresh %1 for time range", "Päivitä %1 aikaväliltä"},
    {ShellText::importTrainingFileCommand, "Import training file (.tcx, .fit)", "Tuo harjoitustiedosto (.tcx, .fit)"},
    {ShellText::openSettingsCommand, "Open settings", "Avaa asetukset"},
    {ShellText::refreshSettingsCommand, "Refresh settings", "Päivitä asetukset"},
    {ShellText::refreshDashboardCommand, "Refresh dashboard", "Päivitä koontinäyttö"},
    {ShellText::lightThemeCommand, "Switch to light theme", "Vaihda vaaleaan teemaan"},
    {ShellText::darkThemeCommand, "Switch to dark theme", "Vaihda tummaan teemaan"},
    {ShellText::backUpNowCommand, "Back Up Now", "Varmuuskopioi nyt"},
    {ShellText::addReadinessWidgetCommand, "Add Readiness widget", "Lisää valmiustila-widget"},
    {ShellText::addReadinessWidgetDetail, "Today's readiness from sleep, HRV and load, on this dashboard",
     "Päivän valmiustila unesta, HRV:stä ja kuormasta tälle koontinäytölle"},
    {ShellText::addStressGraphCommand, "Add Daily stress graph", "Lisää päivittäisen stressin kaavio"},
    {ShellText::addStressGraphDetail, "The day's stress high over the last 28 days, on this dashboard",
     "Päivän korkea stressi viimeisten 28 päivän ajalta tälle koontinäytölle"},
    {ShellText::openTodaysActivityCommand, "Open today's activity", "Avaa päivän aktiivisuus"},
    {ShellText::openTodaysActivityDetail, "Steps, calories and activity of the day", "Päivän askeleet, kalorit ja aktiivisuus"},
    {ShellText::manageTagsCommand, "Manage tags", "Hallitse tunnisteita"},
    {ShellText::exportWorkoutFitCommand, "Export Workout as FIT File…", "Vie harjoitus FIT-tiedostoksi…"},
    {ShellText::customMetricsCommand, "Custom metrics", "Mukautetut metriikat"},
    {ShellText::customScriptsCommand, "Custom scripts", "Mukautetut skriptit"},
    {ShellText::createDashboardCommand, "Create new dashboard", "Luo uusi koontinäyttö"},
    {ShellText::saveDashboardCommand, "Save dashboard", "Tallenna koontinäyttö"},
    {ShellText::editDashboardCommand, "Edit dashboard", "Muokkaa koontinäyttöä"},
    {ShellText::addWidgetCommand, "Add widget", "Lisää widget"},
    {ShellText::renameDashboardCommand, "Rename dashboard", "Nimeä koontinäyttö uudelleen"},
    {ShellText::deleteDashboardCommand, "Delete dashboard", "Poista koontinäyttö"},
    {ShellText::importDashboardCommand, "Import dashboard", "Tuo koontinäyttö"},
    {ShellText::exportDashboardCommand, "Export dashboard", "Vie koontinäyttö"},
    {ShellText::openDashboardCommand, "Open dashboard", "Avaa koontinäyttö"},
    {ShellText::closeWindowTooltip, "Close Ctrl + w", "Sulje Ctrl + w"},
    {ShellText::closeWindowTooltipMac, "Close ⌘ + w", "Sulje ⌘ + w"},
    {ShellText::hideToTab, "Hide to tab", "Piilota välilehdeksi"},
    {ShellText::closeTab, "Close tab", "Sulje välilehti"},
    {ShellText::tabVisibleActive, "Visible (active)", "Näkyvissä (aktiivinen)"},
    {ShellText::tabVisible, "Visible", "Näkyvissä"},
    {ShellText::tabHidden, "Hidden", "Piilotettu"},
    {ShellText::detailView, "Detail View", "Tarkempi näkymä"},
};

// Goes through the table from the top until the key fits, so the last row costs a comparison with
// each row before it. The pointer leads into the constant table: it stays valid for the whole run
// and must not be deleted.
const Pair* find(ShellText key) {
  for (const Pair& pair : kTexts) {
    if (pair.key == key) return &pair;
  }
  // Reached when a ShellText value has no row. The build does not check that the enum and the
  // table agree, so a new key needs its row added by hand.
  return nullptr;
}

// Takes a flag rather than a localisation, so it also works when none exists yet. The text comes
// back with its places unfilled: searchTruncated still holds "%1", and the caller puts the number
// in with arg().
QString pick(ShellText key, bool finnish) {
  const Pair* pair = find(key);
  // A key without a row gives an empty text, not the key's name or an error, so the label stays
  // blank. The test has to come before the row is read, because find returns null in that case.
  if (!pair) return {};
  // The table holds UTF-8 bytes, and "ä", "…" and "⌘" take more than one each. Read as Latin-1,
  // "ä" would come out as two characters. A new QString is made at each call;
  // pick(ShellText::back, true) gives "Takaisin" and with false "Back".
  return QString::fromUtf8(finnish ? pair->finnish : pair->english);
}

}  // namespace

// The name must be exactly "fi": a longer one such as "fi_FI" would get the English texts.
// numberStyleOf makes the same comparison, so a shell text and the numbers beside it follow the
// same language. A further language would need its own column in the table and more than the yes
// or no that pick takes.
QString AppLocalizations::shellText(ShellText text) const {
  return pick(text, localeName() == QLatin1String("fi"));
}

// For callers that hold no localisation. The one in effect is looked up at each call, so the
// answer follows a change of language without the caller being told. The call through the pointer
// reaches the member of the same name, not this function again.
QString shellText(ShellText text) {
  if (const AppLocalizations* l = AppLocalizations::of()) return l->shellText(text);
  // Before a localisation is set the shell still gets its words, in English, as currentNumberStyle
  // gives the English style then.
  return pick(text, false);
}

}  // namespace vadavuv::l10n
