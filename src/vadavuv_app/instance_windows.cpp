/*
 * Carries out a later start's request inside the running process and counts the windows opened
 * that way. The two functions are tied by the object name "vadavuvSecondaryWindow", which one sets
 * and the other looks for.
 */
#include "vadavuv_app/instance_windows.h"
#include "vadavuv_app/app_services.h"

#include <QApplication>
#include <QMainWindow>
#include <QUrl>

#include "vadavuv_app/app_bootstrap.h"
#include "vadavuv_app/integrations_wiring.h"
#include "vadavuv_app/sub_window_page.h"

namespace vadavuv::app {

QWidget* serveInstanceRequest(const InstanceRequest& request, QWidget* mainWindow) {
  QWidget* shown = mainWindow;
  // The link is handled even when there is no main window; the function then returns null, having
  // nothing to show.
  if (request.kind == InstanceRequest::Kind::deepLink) handleDeepLink(appServices(), QUrl(request.link));
  if (request.kind == InstanceRequest::Kind::openWindow) {
    auto* window = new QMainWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("vadavuvSecondaryWindow"));
    const std::optional<QString> id = windowIdOf(request.windowArguments);
    window->setWindowTitle(QStringLiteral("Vadavuv"));
    window->setCentralWidget(buildSubWindow(&request.windowArguments, id, window));
    window->resize(mainWindow ? mainWindow->size() : QSize(900, 800));
    shown = window;
  }
  if (!shown) return nullptr;
  // show() alone would leave a minimised window minimised.
  if (shown->isMinimized()) shown->showNormal();
  shown->show();
  shown->raise();
  shown->activateWindow();
  return shown;
}

// A closed window is hidden before its deferred deletion, so the visibility test stops counting it
// at once, while a minimised one still counts.
int openInstanceWindows() {
  int open = 0;
  for (const QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == QLatin1String("vadavuvSecondaryWindow") && widget->isVisible()) ++open;
  }
  return open;
}

}  // namespace vadavuv::app
