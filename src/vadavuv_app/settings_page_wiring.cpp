/*
 * Gathers what the general settings page and the tags page need from the root and builds the
 * widgets. Services missing from the root leave their part of the page empty instead of failing,
 * so most steps test a pointer first. State that has to outlast a page, such as the log search and
 * the tags panel, is kept in the root, while the advanced controller is made anew for each general
 * page. Sub-pages are handed over as functions, so they are built when called.
 */
#include "vadavuv_app/settings_page_wiring.h"
#include "vadavuv_app/app_services.h"

#include "authentication/auth_notifier.h"
#include "authentication/auth_sign_in_state.h"
#include "vadavuv_app/startup_services.h"
#include "platform/secure_credential_store.h"
#include "features/metrics/custom_metrics/repository/custom_metric_use_cases.h"
#include "features/athlete_settings/controllers/athlete_settings_controller.h"
#include "features/settings_pages/advanced_settings_controller.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/settings_pages/settings_http_logs_page.h"
#include "features/settings_pages/settings_page.h"
#include "features/settings_pages/settings_tags_page.h"
#include "data/vadavuv_database.h"

#include <QUuid>
#include "l10n/locale_provider.h"
#include "local_http_api/api_request_log.h"
#include "navigation/empty_feature_page.h"
#include "navigation/page_table.h"
#include "platform/process_runner.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "vadavuv_app/backend_services.h"
#include "vadavuv_app/custom_metrics_wiring.h"
#include "vadavuv_config/build_version.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_notifier.h"

namespace vadavuv::app {
namespace {

// The settings' view of the signed-in account, over the sign-in notifier.
class AuthSettingsAccount : public settings::SettingsAccount {
 public:
  // auth may be null; the account then counts as signed out.
  explicit AuthSettingsAccount(std::shared_ptr<authentication::AuthNotifier> auth) : auth_(std::move(auth)) {}
  bool isSignedIn() const override { return auth_ && auth_->userInfo().has_value(); }
  void deleteSelf(std::function<void(std::optional<QString>)> done) override {
    if (!auth_) {
      // The callback runs before deleteSelf returns here, so a caller must be ready for an answer
      // within its own call.
      done(QStringLiteral("nobody is signed in"));
      return;
    }
    auth_->deleteSelf(std::move(done));
  }

 private:
  std::shared_ptr<authentication::AuthNotifier> auth_;
};

}  // namespace

QWidget* buildGeneralSettingsPage(AppServices& root) {
  settings::SettingsPageServices services;
  services.settings = root.settings.settingsNotifier;
  services.athlete = root.settings.athleteForms.athleteSettingsController;
  services.athleteNotifier = root.settings.athleteSettingsNotifier;
  // One of the two is enough for the real page; the placeholder appears when both are absent.
  // Later steps therefore still test services.settings.
  if (!services.settings && !services.athlete) {
    const auto page = navigation::describePage(navigation::kGeneralSettingsPage);
    return new navigation::EmptyFeaturePage(page.title, page.comingText);
  }
  services.locale = root.settings.localeProvider;
  services.theme = root.themeNotifier;
  // One per page, shared by its desktop and phone forms; it follows the API's server, also one
  // that starts while the page is open.
  if (services.settings) {
    // Held by the closure below, which asks for the running state at each call and answers false
    // when there is no API.
    const auto api = root.localApi.httpApi;
    services.advanced = std::make_shared<settings::AdvancedSettingsController>(
        services.settings, [api] { return api && api->isRunning(); },
        [store = root.platform.keyring] { return !store || store->persistsBetweenRuns(); });
    if (api) {
      // The connection must not own the controller. The API lives for the whole run, so a strong
      // pointer in its connection would keep the controller of a closed page alive. With the
      // controller as context object, the connection also ends when it is destroyed.
      std::weak_ptr<settings::AdvancedSettingsController> weak(services.advanced);
      QObject::connect(api.get(), &HttpApiStartup::runningChanged, services.advanced.get(), [weak](bool on) {
        if (auto c = weak.lock()) c->setRunning(on);
      });
    }
  }
  if (auto log = root.localApi.httpApiRequestLog) {
    // The search outlives the screen, as the log does.
    auto& logs = root.localApi.logsSearch;
    // logs is a reference into the root, so this assignment stores the new controller there and
    // the next page finds the same search.
    if (!logs) logs = std::make_shared<settings::HttpLogsController>();
    // The factory holds shared pointers to the search and the log, so it doesn't depend on the
    // root when it is called.
    services.httpLogsPage = [logs, log] {
      auto* page = new settings::SettingsHttpLogsPage(logs, [log] { return log->lines(); });
      // Requests are logged on the server's threads; the page redraws on its own.
      QObject::connect(log.get(), &local_http_api::ApiRequestLog::changed, page, &settings::SettingsHttpLogsPage::refresh,
                       Qt::QueuedConnection);
      return page;
    };
  }
  if (auto signIn = root.backend.signIn) {
    services.login = signIn->services();
    // The account goes to the root's notifier, not to the page. The adapter also accepts a null
    // notifier, so it needs no test here.
    if (services.settings) services.settings->attachAccount(std::make_shared<AuthSettingsAccount>(services.login->notifier));
  }
  services.integrationDisplayName = integrationDisplayName;
  // The phone home opens the sub-pages the page table has screens for; the others stay out.
  auto pages = root.shell.pages;
  // Returns an empty function when the table is absent or has no screen for the index, and callers
  // can test it like a pointer. The table is asked once now, and the screen is built at each call.
  const auto fromTable = [pages](int index) -> std::function<QWidget*()> {
    if (!pages || !pages->hasPage(index)) return {};
    return [pages, index] { return pages->build(index); };
  };
  services.customMetricsPage = fromTable(navigation::kCustomMetricsPage);
  // The table's own screen comes first; this fallback needs the custom-metrics notifier.
  if (!services.customMetricsPage && root.customMetrics.notifier) {
    // Captures the root by reference, so the root must outlive the page that holds this function.
    services.customMetricsPage = [&root] { return buildCustomMetricsSettingsPage(root); };
  }
  services.tagsPage = fromTable(navigation::kTagsPage);
  services.customScriptsPage = fromTable(navigation::kCustomScriptsPage);
  services.openPath = [](const QString& path) { return platform::openPath(*platform::processRunner(), path); };
  services.version = buildVersion();
  return new settings::SettingsPage(std::move(services));
}

QWidget* buildTagsSettingsPage(AppServices& root) {
  // A reference again, so that a controller made here stays in the root and the panel state is
  // found by the next page.
  auto& controller = root.screens.tagsPage;
  if (!controller) controller = std::make_shared<settings::SettingsTagsPageController>();
  std::shared_ptr<db::Database> database = root.database;
  // Gives the page its id source: each call returns a new random UUID as 36 characters, without
  // the braces Qt adds by default.
  return new settings::SettingsTagsPage(database, controller,
                                        [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); });
}

}  // namespace vadavuv::app
