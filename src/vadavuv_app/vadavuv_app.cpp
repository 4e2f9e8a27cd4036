#include "vadavuv_app/vadavuv_app.h"
#include "vadavuv_app/app_services.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QStackedLayout>
#include <QTimer>

#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "l10n/locale_provider.h"
#include "l10n/texts/shell_texts.h"
#include "platform/preferences_store.h"
#include "vadavuv_config/storage_names.h"
#include "app_settings/screens/storage_folder_watch.h"
#include "app_settings/screens/theme_date_format.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "vadavuv_app/backup_wiring.h"
#include "vadavuv_app/app_content.h"
#include "vadavuv_app/app_loading_placeholder.h"
#include "vadavuv_app/damaged_database_dialog.h"
#include "vadavuv_app/main_shell.h"
#include "vadavuv_app/startup_services.h"
#include "vadavuv_app/sub_window_page.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/input/wheel_guard.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_notifier.h"
#include "vadavuv_ui_library/utils/display_unit_system.h"

namespace vadavuv::app {
namespace {

// The preference that keeps the dark/light choice between runs (dark when none is stored).
QString darkModeKey() { return namespacedStorageName(QStringLiteral("theme_dark_mode")); }

// The process's theme controller, which every root of a run keeps (and with it the dark/light
// choice of this run). The first root of a run takes the choice the last run left.
ui::ThemeController& rootThemeController() {
  AppServices& root = appServices();
  if (!root.platform.theme) {
    root.platform.theme = std::shared_ptr<ui::ThemeController>(&ui::ThemeController::instance(), [](ui::ThemeController*) {});
    auto store = platform::preferencesStore();
    root.platform.theme->setDarkMode(store ? store->getBool(darkModeKey()).value_or(true) : true);
  }
  return *root.platform.theme;
}

// The first page shown speaks the user's language: the main window applies the stored choice
// before making it (the start-up sequence applies it again with the rest).
QString syncingText(const std::optional<QString>& windowId) {
  if (!windowId) {
    if (auto store = platform::preferencesStore()) l10n::LocaleProvider(store).applyToApplication(QLocale::system().name());
  }
  return l10n::uiText(l10n::ShellText::startupSyncingData);
}

}  // namespace

VadavuvApp::VadavuvApp(std::optional<QString> windowId, std::optional<Json> windowArguments, Initializer initializer,
                       QWidget* parent)
    : QWidget(parent),
      windowId_(std::move(windowId)),
      windowArguments_(std::move(windowArguments)),
      initializer_(std::move(initializer)),
      stack_(new QStackedLayout(this)),
      placeholder_(new AppLoadingPlaceholder(syncingText(windowId_))) {
  setObjectName(QStringLiteral("vadavuvApp"));
  setWindowTitle(QStringLiteral("Vadavuv"));
  setAutoFillBackground(true);
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) ui::installDropdownWheelGuard(*app);
  stack_->setContentsMargins(0, 0, 0, 0);
  stack_->addWidget(placeholder_);
  ui::ThemeController& theme = rootThemeController();
  connect(&theme, &ui::ThemeController::changed, this, &VadavuvApp::applyTheme);
  connect(&theme, &ui::ThemeController::changed, this, [&theme] {
    if (auto store = platform::preferencesStore()) store->setBool(darkModeKey(), theme.isDarkMode());
  });
  applyTheme();
}

VadavuvApp::~VadavuvApp() = default;

void VadavuvApp::start() {
  if (started_) return;
  started_ = true;
  QTimer::singleShot(0, this, [this] {
    // Let the placeholder reach the screen before the sequence occupies the event loop.
    if (isVisible()) repaint();
    Initializer run = initializer_ ? initializer_ : Initializer([this](const std::optional<QString>& id) {
      DamagedDatabaseDialogPrompt prompt(this);
      return runAppInitialization(id, appServices(), &prompt);
    });
    AppInitializationData data;
    try {
      data = run(windowId_);
    } catch (...) {
      // The sequence never raises; a custom initializer might.
      getLogger().error("Critical error during app initialization", "initializer raised");
      data = defaultInitializationData(appServices());
    }
    finishInitialization(std::move(data));
  });
}

void VadavuvApp::finishInitialization(AppInitializationData data) {
  data_ = std::move(data);
  if (data_->quitRequested) {
    Q_EMIT quitRequested();
    return;
  }
  offerNotifiers(*data_);
  if (!windowId_) {
    installBackupLifecycleObserver(appServices(), this);
    installRestoreOffer(appServices(), this);
    new settings::StorageFolderWatch(this, [] { QCoreApplication::exit(0); }, this);
  }
  if (data_->localeProvider) {
    data_->localeProvider->applyToApplication(QLocale::system().name());
    // Screens re-read their texts on a language change event, which reaches every window.
    connect(data_->localeProvider.get(), &l10n::LocaleProvider::changed, this, [] {
      QEvent event(QEvent::LanguageChange);
      QCoreApplication::sendEvent(qApp, &event);
    });
  }
  content_ = new AppContent(*data_, buildHomePage());
  stack_->addWidget(content_);
  stack_->setCurrentWidget(content_);
  Q_EMIT initialized();
}

namespace {

// Every formatted figure follows the athlete's speed unit, as soon as it is loaded or changed.
void followAthleteUnitSystem(athlete::AthleteSettingsNotifier* notifier) {
  const auto apply = [notifier] {
    ui::setDisplayImperialUnits(notifier->settings().speedUnit == athlete::SpeedUnit::miles);
  };
  QObject::connect(notifier, &athlete::AthleteSettingsNotifier::changed, notifier, apply);
  apply();
}

}  // namespace

void VadavuvApp::offerNotifiers(const AppInitializationData& data) {
  auto& root = appServices();
  // The root takes what the start-up made, or a custom initializer's where it made none.
  if (data.localeProvider) root.settings.localeProvider = data.localeProvider;
  if (data.settingsNotifier) setOnce(root.settings.settingsNotifier, data.settingsNotifier);
  if (data.themeNotifier) setOnce(root.themeNotifier, data.themeNotifier);
  if (data.settingsNotifier && data.themeNotifier) data.settingsNotifier->attachDateFormatStore(settings::themeDateFormatStore(data.themeNotifier));
  if (data.athleteSettingsNotifier) {
    setOnce(root.settings.athleteSettingsNotifier, data.athleteSettingsNotifier);
    followAthleteUnitSystem(data.athleteSettingsNotifier.get());
  }
}

QWidget* VadavuvApp::buildHomePage() {
  if (!windowId_) {
    if (auto pages = appServices().seams.pages) {
      if (QWidget* page = pages->mainPage()) return page;
    }
    return buildMainShell(appServices(), this);
  }
  return buildSubWindow(windowArguments_ ? &*windowArguments_ : nullptr, windowId_);
}

void VadavuvApp::applyTheme() {
  QPalette p = palette();
  p.setColor(QPalette::Window, ui::currentTheme().pageBackground);
  setPalette(p);
}

}  // namespace vadavuv::app

#include "moc_vadavuv_app.cpp"
