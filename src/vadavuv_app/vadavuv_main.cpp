#include "vadavuv_app/vadavuv_main.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>

#include <cstdlib>
#include <memory>

#include "app_update/app_update_service.h"
#include "app_update/update_http_client.h"
#include "platform/crash_reporter.h"
#include "platform/global_hot_keys.h"
#include "platform/preferences_store.h"
#include "platform/termination_signals.h"
#include "platform/window/window_chrome.h"
#include "utils/private_files.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"
#include "utils/thread_scheduling.h"
#include "vadavuv_app/app_bootstrap.h"
#include "vadavuv_app/app_bootstrap_guard.h"
#include "vadavuv_app/app_objects.h"
#include "vadavuv_app/app_teardown.h"
#include "vadavuv_app/instance_channel.h"
#include "vadavuv_app/instance_start.h"
#include "vadavuv_app/instance_windows.h"
#include "vadavuv_app/main_window_geometry.h"
#include "vadavuv_app/preferences_startup.h"
#include "vadavuv_app/integrations_wiring.h"
#include "vadavuv_app/vadavuv_app.h"
#include "vadavuv_config/vadavuv_config.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::app {
namespace {

QString cannotStartTitle() { return QStringLiteral("Vadavuv cannot start"); }

QString cannotStartText(const QString& reason) {
  return QStringLiteral("Vadavuv cannot start: %1. So that two Vadavuv never open the same folder's databases, "
                        "this one does not open them.")
      .arg(reason);
}

}  // namespace

int runVadavuvApp(int argc, char** argv) {
  // Before anything converts a local time.
  pinProcessTimeZone();
  // Before any allocation of a large block: a screen opened again should not raise the peak.
  fixAllocatorThresholds();
  // Before any other thread starts, so that the workers keep the usual slices.
  preferShortTimeSlices();
  // Before the first file is made (the crash reporter's folder, the logs, the stores).
  keepNewFilesPrivate();
  platform::CrashReporter crashReporter(platform::CrashReporterOptions{
      qEnvironmentVariable("VADAVUV_CRASH_REPORT_ENDPOINT"), startupApplicationDirectory});
  crashReporter.installTerminateHandler();

  return crashReporter.run([&] {
    GuardedApplication application(argc, argv);
    configureApplication(application);
    // A session's end, kill or a terminal's Ctrl+C quits as Ctrl+Q does, through the teardown below.
    const platform::TerminationSignals terminationSignals;

    const StartupArguments startup = parseStartupArguments(application.arguments().mid(1));
    // One process per user and folder holds the stores: a later start hands over to it. Without
    // the channel a second process could open the same stores, so none starts.
    const auto channelPlace = instanceServerName(startupApplicationDirectory());
    if (channelPlace.isFailure()) {
      QMessageBox::critical(nullptr, cannotStartTitle(), cannotStartText(channelPlace.error()));
      return 1;
    }
    const QString channelName = channelPlace.value();
    InstanceRequest request;
    if (startup.isSecondaryWindow) {
      request.kind = InstanceRequest::Kind::openWindow;
      request.windowArguments = startup.windowArguments;
    } else if (auto link = deepLinkArgument(application.arguments().mid(1))) {
      // The browser's return from a connection flow: the running window finishes it.
      request.kind = InstanceRequest::Kind::deepLink;
      request.link = link->toString();
    }
    // The lock first, then the channel: of two starts at once only the lock's holder listens and
    // opens the stores; the other hands over to it.
    InstanceStartOptions instanceOptions;
    instanceOptions.fallbackLockPath = channelName + QStringLiteral(".lock");
    InstanceStart instance =
        startInstance(instanceLockPath(startupApplicationDirectory(), channelName), channelName, request, instanceOptions);
    switch (instance.role) {
      case InstanceStart::Role::handedOver:
        return 0;
      case InstanceStart::Role::noAnswer:
        QMessageBox::warning(nullptr, QStringLiteral("Vadavuv is already running"),
                             QStringLiteral("Another Vadavuv is running for this folder but did not answer, so this "
                                            "one cannot open its databases. Wait until the other window responds, "
                                            "or close it, and start Vadavuv again."));
        return 1;
      case InstanceStart::Role::refused:
        QMessageBox::warning(nullptr, QStringLiteral("Vadavuv is already running"), refusedHandOverText(request));
        return 1;
      case InstanceStart::Role::untrusted:
        QMessageBox::critical(nullptr, cannotStartTitle(),
                              cannotStartText(QStringLiteral("the channel between Vadavuv windows is held by a "
                                                             "program of another user, so nothing was handed to it")));
        return 1;
      case InstanceStart::Role::cannotStart:
        QMessageBox::critical(nullptr, cannotStartTitle(), cannotStartText(instance.error));
        return 1;
      case InstanceStart::Role::owner:
        break;
    }
    // Before the stores open: unreadable settings may name the user's storage folder. Only the
    // owner asks; a later start hands over to it.
    if (!preferencesReadOrDefaultsAccepted(*platform::preferencesStore(), [](const QString& question) {
          QMessageBox box(QMessageBox::Warning, QStringLiteral("Vadavuv cannot read its preferences"), question);
          QAbstractButton* start = box.addButton(QStringLiteral("Start with default settings"), QMessageBox::AcceptRole);
          QAbstractButton* quit = box.addButton(QStringLiteral("Quit"), QMessageBox::RejectRole);
          box.setDefaultButton(qobject_cast<QPushButton*>(quit));
          box.exec();
          return box.clickedButton() == start;
        })) {
      return 1;
    }
    InstanceChannel& channel = *instance.channel;
    InstanceWindowLimits windowLimits;
    windowLimits.openWindows = [] { return openInstanceWindows(); };
    channel.setWindowLimits(windowLimits);

    platform::QtWindowChrome chrome;
    platform::NoOpGlobalHotKeys hotKeys;
    std::unique_ptr<QMainWindow> window;

    const bool started = runGuarded([&] {
      setUpWindowChrome(chrome);
      initializeLogging(startup.isSecondaryWindow);

      VadavuvApp* root = nullptr;
      if (startup.isSecondaryWindow) {
        root = new VadavuvApp(startup.windowId, startup.windowArguments);
      } else {
        registerMainWindowServices(VadavuvConfig::beta(), app_update::UpdateHttpClient::fromConfig());
        clearGlobalHotKeys(hotKeys);
        // The backup lifecycle observer joins here once backups exist.
        root = new VadavuvApp();
      }
      QObject::connect(root, &VadavuvApp::quitRequested, &application, [&application] { application.exit(1); });
      window = std::make_unique<QMainWindow>();
      window->setWindowTitle(QStringLiteral("Vadavuv"));
      window->setCentralWidget(root);
      chrome.applyTo(*window);
      // The main window comes back where the user left it; other windows open as they ask.
      if (!startup.isSecondaryWindow) {
        restoreMainWindowGeometry(*window);
        rememberMainWindowGeometry(*window);
      }
      window->show();
      QObject::connect(&channel, &InstanceChannel::requested, window.get(),
                       [&window](const InstanceRequest& later) { serveInstanceRequest(later, window.get()); });
      root->start();
    });
    if (!started && !window) return 1;
    const int code = application.exec();
    // Work that outran the quit's bound would hold the process in the application's destructor,
    // which waits for the pools: the process ends here instead.
    if (!tearDownApplication(window)) std::_Exit(code);
    return code;
  });
}

}  // namespace vadavuv::app
