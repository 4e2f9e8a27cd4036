#include "navigation/menu_bar/macos_platform_menu_bar.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include "navigation/menu_bar/global_menu_action_coordinator.h"

namespace vadavuv::navigation {
namespace {

// Runs a standard editing slot ("undo", "copy", …) on the focused text field, if it has one.
void editFocused(const char* slot) {
  QWidget* focus = QApplication::focusWidget();
  if (!focus) return;
  QMetaObject::invokeMethod(focus, slot);
}

}  // namespace

bool platformOffersMenuItem(ProvidedMenuItem item) {
#ifdef Q_OS_MACOS
  (void)item;
  return true;
#else
  switch (item) {
    case ProvidedMenuItem::quit:
    case ProvidedMenuItem::minimizeWindow:
    case ProvidedMenuItem::zoomWindow:
    case ProvidedMenuItem::toggleFullScreen:
      return true;
    default:
      return false;
  }
#endif
}

MacOSPlatformMenuBar::MacOSPlatformMenuBar(QWidget* child, std::shared_ptr<GlobalMenuActionCoordinator> coordinator,
                                           Offers offers, QWidget* parent)
    : QWidget(parent),
      child_(child),
      coordinator_(std::move(coordinator)),
      offers_(std::move(offers)),
      menuBar_(new QMenuBar(this)) {
  setObjectName(QStringLiteral("platformMenuBar"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menuBar_);
  if (child_) layout->addWidget(child_);
  buildMenus();
}

void MacOSPlatformMenuBar::buildMenus() {
  std::weak_ptr<GlobalMenuActionCoordinator> weak = coordinator_;
  auto bind = [weak](void (GlobalMenuActionCoordinator::*operation)()) {
    return [weak, operation] {
      if (auto coordinator = weak.lock()) ((*coordinator).*operation)();
    };
  };
  auto offered = [this](ProvidedMenuItem item) { return offers_ && offers_(item); };

  QMenu* app = menuBar_->addMenu(QStringLiteral("Vadavuv"));
  app->setObjectName(QStringLiteral("applicationMenu"));
  if (offered(ProvidedMenuItem::about)) {
    QAction* about = app->addAction(QStringLiteral("About Vadavuv"));
    about->setMenuRole(QAction::AboutRole);
  }
  if (offered(ProvidedMenuItem::services)) app->addMenu(QStringLiteral("Services"));
  // The hide group is always there, with whichever items are offered.
  app->addSection(QString());
  if (offered(ProvidedMenuItem::hide)) app->addAction(QStringLiteral("Hide Vadavuv"), this, [this] { window()->hide(); });
  if (offered(ProvidedMenuItem::hideOthers)) app->addAction(QStringLiteral("Hide Others"));
  if (offered(ProvidedMenuItem::showAll)) app->addAction(QStringLiteral("Show All"));
  if (offered(ProvidedMenuItem::quit)) {
    app->addSeparator();
    QAction* quit = app->addAction(QStringLiteral("Quit Vadavuv"), qApp, &QApplication::closeAllWindows);
    quit->setShortcut(QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);
  }

  QMenu* file = menuBar_->addMenu(QStringLiteral("File"));
  QAction* import = file->addAction(QStringLiteral("Import Training File…"));
  import->setObjectName(QStringLiteral("menuImportTrainingFile"));
  import->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
  connect(import, &QAction::triggered, this, bind(&GlobalMenuActionCoordinator::importTrainingFile));
  QAction* accountExport = file->addAction(QStringLiteral("Import Account Export…"));
  accountExport->setObjectName(QStringLiteral("menuImportAccountExport"));
  connect(accountExport, &QAction::triggered, this, bind(&GlobalMenuActionCoordinator::importAccountExport));
  QAction* settings = file->addAction(QStringLiteral("Open Settings"));
  settings->setObjectName(QStringLiteral("menuOpenSettings"));
  settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
  settings->setMenuRole(QAction::NoRole);
  connect(settings, &QAction::triggered, this, bind(&GlobalMenuActionCoordinator::openSettings));

  QMenu* edit = menuBar_->addMenu(QStringLiteral("Edit"));
  struct EditItem {
    const char* label;
    QKeySequence keys;
    const char* slot;
  };
  const EditItem editItems[] = {
      {"Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), "undo"},
      {"Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), "redo"},
      {"Cut", QKeySequence(Qt::CTRL | Qt::Key_X), "cut"},
      {"Copy", QKeySequence(Qt::CTRL | Qt::Key_C), "copy"},
      {"Paste", QKeySequence(Qt::CTRL | Qt::Key_V), "paste"},
      {"Select All", QKeySequence(Qt::CTRL | Qt::Key_A), "selectAll"},
  };
  for (const EditItem& item : editItems) {
    QAction* action = edit->addAction(QString::fromUtf8(item.label));
    action->setShortcut(item.keys);
    const char* slot = item.slot;
    connect(action, &QAction::triggered, this, [slot] { editFocused(slot); });
  }

  // Ctrl+Shift+P and Ctrl+R are the navigation's hot keys; the items show them and act when
  // chosen, without a second binding of the same keys.
  QMenu* view = menuBar_->addMenu(QStringLiteral("View"));
  QAction* palette = view->addAction(QStringLiteral("Open Command Palette"));
  palette->setObjectName(QStringLiteral("menuOpenCommandPalette"));
  palette->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
  palette->setShortcutContext(Qt::WidgetShortcut);
  connect(palette, &QAction::triggered, this, bind(&GlobalMenuActionCoordinator::openCommandPalette));
  QAction* refresh = view->addAction(QStringLiteral("Refresh Dashboard"));
  refresh->setObjectName(QStringLiteral("menuRefreshDashboard"));
  refresh->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  refresh->setShortcutContext(Qt::WidgetShortcut);
  connect(refresh, &QAction::triggered, this, bind(&GlobalMenuActionCoordinator::refreshDashboard));

  QMenu* windowMenu = menuBar_->addMenu(QStringLiteral("Window"));
  if (offered(ProvidedMenuItem::minimizeWindow)) {
    windowMenu->addAction(QStringLiteral("Minimize"), this, [this] { window()->showMinimized(); });
  }
  if (offered(ProvidedMenuItem::zoomWindow)) {
    windowMenu->addAction(QStringLiteral("Zoom"), this, [this] {
      QWidget* top = window();
      top->isMaximized() ? top->showNormal() : top->showMaximized();
    });
  }
  if (offered(ProvidedMenuItem::toggleFullScreen)) {
    QAction* full = windowMenu->addAction(QStringLiteral("Toggle Full Screen"), this, [this] {
      QWidget* top = window();
      top->isFullScreen() ? top->showNormal() : top->showFullScreen();
    });
    full->setShortcut(QKeySequence::FullScreen);
  }
  if (offered(ProvidedMenuItem::bringAllToFront)) {
    windowMenu->addAction(QStringLiteral("Bring All to Front"), this, [] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible()) top->raise();
      }
    });
  }

  QMenu* help = menuBar_->addMenu(QStringLiteral("Help"));
  QAction* vadavuvHelp = help->addAction(QStringLiteral("Vadavuv Help"));
  vadavuvHelp->setObjectName(QStringLiteral("menuVadavuvHelp"));
  connect(vadavuvHelp, &QAction::triggered, this, bind(&GlobalMenuActionCoordinator::openHelpPlaceholder));
}

}  // namespace vadavuv::navigation
