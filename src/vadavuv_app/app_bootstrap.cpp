/*
 * Holds the start-up steps of the process: reading the window arguments, naming the application,
 * preparing the window chrome, registering the update service and starting the log. The steps are
 * separate functions whose order the caller decides. They share one piece of state, the directory
 * provider behind a mutex, which startupApplicationDirectory() reads and the log manager reaches
 * through it. A replacement provider therefore has to be set before initializeLogging() to apply
 * from the first log line.
 */
#include "vadavuv_app/app_bootstrap.h"
#include "vadavuv_app/app_services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>

#include <memory>
#include <mutex>

#include "app_update/app_update_service.h"
#include "app_update/update_http_client.h"
#include "vadavuv_app/registered_services.h"
#include "platform/crash_reporter.h"
#include "platform/directories.h"
#include "platform/global_hot_keys.h"
#include "platform/window/window_chrome.h"
#include "app_settings/repository/storage_directories.h"
#include "utils/json_reader.h"
#include "utils/storage_folder.h"
#include "vadavuv_app/app_bootstrap_guard.h"
#include "vadavuv_config/build_version.h"
#include "vadavuv_logger/file_logger.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::app {
namespace {

// Function-local statics are built on first use, so the mutex and the provider work even when
// called during the static initialisation of another source file.
std::mutex& providerMutex() {
  static std::mutex mutex;
  return mutex;
}
std::function<QString()>& directoryProvider() {
  static std::function<QString()> provider;
  return provider;
}

// A missing key and a value that is not a string both give nullopt; an empty string counts as
// present.
std::optional<QString> jsonText(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return QString::fromStdString(it->get<std::string>());
}

}  // namespace

// The JSON is read from the third argument, so "multi_window", "1", {"id":"map"} gives the window
// id "map". Every failure returns early with the defaults but keeps isSecondaryWindow set, so bad
// input still opens a window, only an empty one.
StartupArguments parseStartupArguments(const QStringList& arguments) {
  StartupArguments result;
  result.isSecondaryWindow = arguments.contains(QStringLiteral("multi_window"));
  if (!result.isSecondaryWindow) return result;
  const QString raw = arguments.size() > 2 ? arguments.at(2) : QString();
  if (raw.isEmpty()) return result;
  auto decoded = readJson(raw.toStdString());
  if (decoded.isFailure() || !decoded.value().is_object()) {
    getLogger().warning("Window argument is not a JSON object; opening an empty window");
    return result;
  }
  result.windowArguments = std::move(decoded.value());
  result.windowId = windowIdOf(result.windowArguments);
  return result;
}

std::optional<QString> windowIdOf(const Json& windowArguments) {
  // Only text values name a window; "header" stands in when "id" is not a text.
  if (!windowArguments.is_object()) return std::nullopt;
  // An empty "id" is still a text and wins over "header", while a numeric one does not:
  // {"id":5,"header":"Map"} gives "Map".
  if (auto id = jsonText(windowArguments, "id")) return id;
  return jsonText(windowArguments, "header");
}

void configureApplication(QCoreApplication& application) {
  application.setApplicationName(QStringLiteral("Vadavuv"));
  application.setApplicationVersion(buildVersion());
}

std::shared_ptr<app_update::AppUpdateService> registerUpdateService(
    AppServices& root, std::shared_ptr<app_update::UpdateHttpClient> httpClient) {
  auto service =
      std::make_shared<app_update::AppUpdateService>(std::move(httpClient), registerNotificationController(root));
  // Initialised before it is stored, so nobody finds a service in root that has not been set up.
  service->init();
  return setOnce(root.platform.updates, service);
}

void setUpWindowChrome(platform::WindowChrome& chrome) {
  chrome.initialize();
  chrome.hideTitle();
  chrome.makeTitleBarTransparent();
  chrome.enableFullSizeContentView();
  chrome.setMinimumSize(QSize(860, 800));
  chrome.center();
}

void clearGlobalHotKeys(platform::GlobalHotKeys& hotKeys) {
  try {
    hotKeys.unregisterAll();
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("Hotkey manager not available: ") + QString::fromUtf8(e.what()));
  } catch (...) {
    getLogger().warning(QStringLiteral("Hotkey manager not available: unknown error"));
  }
}

// The provider is copied under the lock and called after its release. The mutex is not recursive,
// so a provider that itself called the setter would otherwise block forever.
QString startupApplicationDirectory() {
  std::function<QString()> provider;
  {
    std::lock_guard lock(providerMutex());
    provider = directoryProvider();
  }
  if (provider) return provider();
  return settings::getVadavuvAppDirectory();
}

// An empty function removes the override, and the directory from the settings applies again.
void setStartupApplicationDirectoryProvider(std::function<QString()> provider) {
  std::lock_guard lock(providerMutex());
  directoryProvider() = std::move(provider);
}

void initializeLogging(bool isSecondaryWindow) {
  // The log makes no chosen folder that is missing (a drive not connected) and, once the storage
  // folders of the run are established, none of them again. The documents folder is the
  // platform's, not a choice: a first start makes it, as the stores do.
  FileLogger::setFolderMaker([](const QString& folder, QString* why) {
    const QString storage = FileLogger::storageFolderOf(folder);
    // cleanPath() lets spellings such as "/home/a/Documents/" and "/home/a/Documents" compare
    // equal. A missing folder on an unplugged drive fails here, while a missing documents folder
    // passes on to be created.
    if (!QFileInfo(storage).isDir() && QDir::cleanPath(storage) != QDir::cleanPath(platform::documentsDirectory())) {
      if (why) *why = FileLogger::storageFolderGoneFailure(storage);
      return false;
    }
    return makeFolderInStorage(folder, why);
  });
  // The folder maker and this provider are both in place before initialize(), which may already
  // need them to open the log.
  LogManager::setApplicationDirectoryProvider(startupApplicationDirectory);
  LogManager::initialize(isSecondaryWindow);
}

}  // namespace vadavuv::app
