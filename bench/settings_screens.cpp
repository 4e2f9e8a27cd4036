// Settings screens, offscreen: (a) the desktop settings page built and painted at 1,600 px;
// (b) the phone settings home built and painted at 500 px; (c) a zone sheet's editor of eight
// power zones built and painted, and (d) its save (texts read back, one settings write);
// (e) Settings › Custom Metrics with 500 metrics built and painted at 1,600 px; (f) Settings ›
// Tags with 300 tag types built and painted at 1,600 and 500 px. Median and worst of five.
#include "features/metrics/custom_metrics/repository/custom_metric_repository.h"
#include "features/metrics/custom_metrics/repository/custom_metric_use_cases.h"
#include "features/athlete_settings/controllers/athlete_settings_controller.h"
#include "features/settings_pages/settings_custom_metrics_page.h"
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/settings_pages/mobile/settings_page_mobile.h"
#include "features/settings_pages/mobile/zone_editors/zone_notifiers.h"
#include "features/settings_pages/mobile/zone_editors/zone_selection_sheet.h"
#include "features/settings_pages/settings_page.h"
#include "features/settings_pages/settings_tags_page.h"
#include "features/tags/data/abstract_tag.h"
#include "data/vadavuv_database.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "l10n/locale_provider.h"
#include "platform/directories.h"
#include "platform/settings_preferences_store.h"
#include "app_settings/repository/abstract_settings_repository.h"
#include "app_settings/screens/theme_date_format.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_notifier.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace vadavuv;

namespace {

// Keeps the settings in a member, so a save through the notifier costs a copy and touches no disk.
// Every path passes its directory check, so none has to exist.
class MemorySettings : public settings::AbstractSettingsRepository {
 public:
  settings::SettingsModel loadSettings() override { return stored; }
  Result<void, QString> saveSettings(const settings::SettingsModel& s) override {
    stored = s;
    return Success<void>{};
  }
  bool validateDirectory(const QString&) override { return true; }
  settings::SettingsModel stored;
};

// Starts from the default athlete settings and hands back from each save what it now holds, again
// without disk work, so the timed zone save measures the notifier's side and not a file.
class MemoryAthlete : public athlete::AbstractAthleteSettingsRepository {
 public:
  athlete::AthleteSettings loadAthleteSettings() override { return stored; }
  athlete::AthleteSettings saveAthleteSettings(const athlete::AthleteSettings& s) override { return stored = s; }
  athlete::AthleteSettings stored = athlete::AthleteSettings::defaultSettings();
};

// Takes the times by value because it sorts them, and needs at least one: with five, index 2 is
// the median and the last is the worst. Only the median is held to the target, and a median equal
// to it already counts as over: 250.0 against 250 prints OVER, while a single slow run shows up
// just in the worst column.
void report(const char* what, std::vector<double> ms, double target) {
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  std::printf("%-62s median %8.2f ms  worst %8.2f ms  (target < %.0f ms)%s\n", what, median, ms.back(), target,
              median < target ? "" : "  OVER");
}

// Returns the five times in milliseconds, in run order. The clock is read after f has returned, so
// destroying f's own locals, such as a window with its page, is part of each time. There is no
// warm-up run: the first, cold one counts like the others.
template <class F>
std::vector<double> fiveRuns(F&& f) {
  std::vector<double> out;
  for (int i = 0; i < 5; ++i) {
    QElapsedTimer t;
    t.start();
    f();
    out.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  // As the application does at its start.
  pinProcessTimeZone();
  fixAllocatorThresholds();
  // Must come before the QApplication, which picks its platform plugin while it is constructed. It
  // replaces any value already in the environment, so no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  LogManager::setConsoleSink([](const QString&) {});
  QTemporaryDir home;
  // The preferences store and the documents directory are set for the whole process, before any
  // service or page is built, so that preferences stay in memory and documents go to the temporary
  // directory.
  auto prefs = std::make_shared<platform::InMemoryPreferencesStore>();
  platform::setPreferencesStore(prefs);
  platform::setDocumentsDirectoryOverride(home.path());

  settings::SettingsModel model;
  model.storageLocation = settings::StorageLocation::iCloudDrive;
  model = model.normalizedCloudLocationSettings();
  // The notifier gets the model directly. The store behind it begins with a default model of its
  // own and takes over this one's values only through a save.
  auto notifier = std::make_shared<settings::SettingsNotifier>(model, std::make_shared<MemorySettings>());
  settings::SettingsPageServices services;
  services.settings = notifier;
  services.locale = std::make_shared<l10n::LocaleProvider>(prefs);
  services.theme = std::make_shared<ui::VadavuvThemeNotifier>(std::vector<ui::VadavuvTheme>{}, std::nullopt, prefs);
  // Needs services.theme, so it has to follow the line that creates it.
  notifier->attachDateFormatStore(settings::themeDateFormatStore(services.theme));
  // One store serves both the notifier and the controller, so what either saves is what the other
  // would load.
  auto athleteStore = std::make_shared<MemoryAthlete>();
  services.athleteNotifier =
      std::make_shared<athlete::AthleteSettingsNotifier>(athlete::AthleteSettings::defaultSettings(), athleteStore);
  services.athlete = std::make_shared<athlete::AthleteSettingsController>(athleteStore);
  services.athlete->onInit();
  services.version = QStringLiteral("bench");

  // Builds a new window for each run, so no run profits from widgets of the one before. The page
  // is a child of the window and is deleted with it. Processing the events delivers what show()
  // posted, and grab() then renders the whole window at once, even though nothing is on a screen.
  const auto pageAt = [&](int width) {
    return fiveRuns([&] {
      QWidget window;
      window.resize(width, 1000);
      auto* page = new settings::SettingsPage(services, &window);
      page->resize(width, 1000);
      window.show();
      QCoreApplication::processEvents();
      (void)window.grab();
    });
  };
  report("desktop settings page built and painted (1,600 px)", pageAt(1600), 250);
  report("phone settings home built and painted (500 px)", pageAt(500), 150);

  athlete::AthleteSettings eight = athlete::AthleteSettings::defaultSettings();
  report("zone sheet of 8 power zones built and painted", fiveRuns([&] {
           // Declared before the editor because the editor is given its address: locals are
           // destroyed in reverse order, so the editor goes first.
           settings::PowerZoneNotifier zones;
           zones.initialize(eight);
           std::unique_ptr<QWidget> editor(settings::buildZoneEditor(&zones));
           editor->resize(500, 900);
           editor->show();
           QCoreApplication::processEvents();
           (void)editor->grab();
         }),
         100);
  // Prepared outside the timing and kept over all five runs, so the renames below add up.
  settings::PowerZoneNotifier zones;
  zones.initialize(eight);
  report("zone sheet of 8 power zones saved (read back, one write)", fiveRuns([&] {
           auto& n = *services.athleteNotifier;
           // Lays the zone changes over the notifier's current settings. The rename comes after
           // the save, so the first run saves the zones as initialized and each later one a first
           // zone whose name is one x longer than before.
           n.updateSettings(n.settings().copyWith(zones.changes()));
           zones.setName(0, zones.zones()[0].name + QLatin1Char('x'));
         }),
         50);

  {
    auto store = std::make_shared<metrics::LocalCustomMetricRepository>(home.path());
    std::vector<metrics::CustomMetric> many;
    for (int i = 0; i < 500; ++i) {
      metrics::CustomMetric m;
      m.id = QStringLiteral("m%1").arg(i);
      m.name = QStringLiteral("custom.metric_%1").arg(i);
      // Indices divisible by three are manual inputs without an expression: 167 of the 500,
      // against 333 calculations.
      m.type = i % 3 == 0 ? metrics::CustomMetricType::manualInput : metrics::CustomMetricType::calculation;
      m.valueType = QStringLiteral("number");
      m.expression = m.type == metrics::CustomMetricType::calculation ? QStringLiteral("training.distance / 1000") : QString();
      many.push_back(m);
    }
    // Stored before the clock starts; the runs below time the page and its controller, not this
    // write.
    store->replaceCustomMetrics(many);
    metrics::CustomMetricScreenServices metricServices;
    metricServices.notifier = std::make_shared<metrics::CustomMetricsNotifier>(store);
    report("Custom Metrics with 500 metrics built and painted (1,600 px)", fiveRuns([&] {
             QWidget window;
             window.resize(1600, 1000);
             auto controller = std::make_shared<settings::SettingsMetricsPageController>(store);
             auto* page = new settings::SettingsCustomMetricsPage(metricServices, controller, &window);
             page->resize(1600, 1000);
             window.show();
             QCoreApplication::processEvents();
             (void)window.grab();
           }),
           200);
  }
  {
    auto database = std::make_shared<db::VadavuvDatabase>(home.filePath(QStringLiteral("tags.sqlite")));
    // One transaction around the 300 inserts spares SQLite a commit for each row.
    database->transaction([&] {
      for (int i = 0; i < 300; ++i) {
        tags::AbstractTag type;
        type.id = QStringLiteral("type-%1").arg(i);
        type.tagTypeCode = QStringLiteral("tag_type_%1").arg(i);
        type.customName = QStringLiteral("Tag type %1").arg(i);
        type.integration = i % 4 == 0 ? QStringLiteral("oura") : QStringLiteral("vadavuv");
        // Gives each type its own colour of eight hex digits: type 0 gets #ff2196f3, type 1
        // #ff219754. The largest sum, for type 299, is 0x22083e, still six digits, so right(6)
        // cuts nothing off.
        type.color = QStringLiteral("#ff%1").arg(QString::number(0x2196f3 + i * 97, 16).right(6));
        tags::insertAbstractTag(*database, type);
      }
    });
    // Lives outside both loops and is captured by reference, so an id handed out in one run is not
    // repeated in a later run or at the other width.
    int ids = 0;
    for (const int width : {1600, 500}) {
      const std::string what = width == 1600 ? "Tags, 300 types, built and painted (1,600 px)"
                                             : "Tags, 300 types, built and painted (500 px)";
      report(what.c_str(), fiveRuns([&] {
               QWidget window;
               window.resize(width, 1000);
               auto* page = new settings::SettingsTagsPage(database, std::make_shared<settings::SettingsTagsPageController>(),
                                                           [&ids] { return QStringLiteral("new-%1").arg(++ids); }, &window);
               page->resize(width, 1000);
               window.show();
               QCoreApplication::processEvents();
               (void)window.grab();
             }),
             200);
    }
    // By now each page has gone with its window, and the file is closed before the temporary
    // directory is removed at the end of main.
    database->close();
  }
  // Undoes the process-wide overrides while the temporary directory they refer to still exists.
  platform::setPreferencesStore(nullptr);
  platform::setDocumentsDirectoryOverride({});
  return 0;
}
