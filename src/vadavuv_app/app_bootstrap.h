#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "utils/json.h"

class QCoreApplication;

namespace vadavuv::app_update {
class AppUpdateService;
class UpdateHttpClient;
}  // namespace vadavuv::app_update
namespace vadavuv::platform {
class GlobalHotKeys;
class WindowChrome;
}  // namespace vadavuv::platform

namespace vadavuv::app {

struct AppServices;

// What the process arguments (without the program name) say about this window.
struct StartupArguments {
  // "multi_window" is among the arguments.
  bool isSecondaryWindow = false;
  // The JSON argument's "id", or else its "header"; absent in the main window.
  std::optional<QString> windowId;
  // The decoded third argument; an empty object when it is missing, empty or not an object.
  Json windowArguments = Json::object();
};
StartupArguments parseStartupArguments(const QStringList& arguments);
// The window id the arguments name: their "id" when it is a text, else their "header".
std::optional<QString> windowIdOf(const Json& windowArguments);

// Names the application and gives it the build's version, which the update check compares with
// the newest one.
void configureApplication(QCoreApplication& application);

// Main window only: the update service over the backend client, its checks scheduled, registered.
std::shared_ptr<app_update::AppUpdateService> registerUpdateService(
    AppServices& root, std::shared_ptr<app_update::UpdateHttpClient> httpClient);

// Window chrome in its fixed order: initialise, hide the title, transparent title bar,
// full-size content, minimum size 860 x 800, centre.
void setUpWindowChrome(platform::WindowChrome& chrome);

// Unregisters the global hot keys; a failure is logged as a warning and start-up goes on.
void clearGlobalHotKeys(platform::GlobalHotKeys& hotKeys);

// The application directory as start-up knows it (logs and crash reports go there): the one the
// stored settings give, so a storage folder the user chose holds them too.
QString startupApplicationDirectory();
void setStartupApplicationDirectoryProvider(std::function<QString()> provider);

// The process's logger: in the main window the daily file under startupApplicationDirectory(),
// in a secondary window the console.
void initializeLogging(bool isSecondaryWindow);

}  // namespace vadavuv::app
