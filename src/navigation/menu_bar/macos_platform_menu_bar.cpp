/*
 * Builds the menu bar above the main window's content and connects its items to three kinds of
 * target: the coordinator, the focused text field, or the window itself. The constructor lays out
 * the bar and the content, then buildMenus creates the menus once, asking offers_ which platform
 * items to include. Translated texts pass through labelled, which records the action with its text
 * id, and changeEvent walks that record to relabel them when the language changes. Menus are never
 * rebuilt, so an item added without labelled keeps its first text.
 */
#include "navigation/menu_bar/macos_platform_menu_bar.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include "l10n/texts/shell_texts.h"
#include "navigation/menu_bar/global_menu_action_coordinator.h"

using vadavuv::l10n::ShellText;

namespace vadavuv::navigation {
namespace {

// Runs a standard editing slot ("undo", "copy", …) on the focused text field, if it has one.
void editFocused(const char* slot) {
  QWidget* focus = QApplication::focusWidget();
  if (!focus) return;
  // The slot is looked up by its bare name at run time, so a QLineEdit answers to "copy" while a
  // focused button, which has no such slot, is left as it is. Names here carry no parentheses.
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
    // Covers the about, services, hide and bring-to-front items. A new enumerator also lands here
    // and stays out of the menus until it is listed above.
    default:
      return false;
  }
#endif
}

MacOSPlatformMenuBar* MacOSPlatformMenuBar::above(const QWidget* widget) {
  // The search starts at the parent, so a menu bar passed in doesn't find itself. A null widget
  // skips the loop and gives null.
  for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
    if (auto* bar = qobject_cast<MacOSPlatformMenuBar*>(w)) return bar;
  }
  return nullptr;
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
  // The layout places the bar along the top and reserves its height, so the content starts below
  // it.
  layout->setMenuBar(menuBar_);
  // Adding the content to the layout makes this widget its parent, so Qt destroys it together with
  // the bar. The content may be null, which leaves just the menus.
  if (child_) layout->addWidget(child_);
  // Comes last because it uses the menu bar, the offers and the coordinator.
  buildMenus();
}

QAction* MacOSPlatformMenuBar::labelled(QAction* action, ShellText text) {
  action->setText(l10n::uiText(text));
  labels_.emplace_back(action, text);
  return action;
}

QMenu* MacOSPlatformMenuBar::addMenu(ShellText text) {
  QMenu* menu = menuBar_->addMenu(QString());
  // A menu's title is the text of its menuAction, so recording that action lets the title be
  // relabelled like any item.
  labelled(menu->menuAction(), text);
  return menu;
}

void MacOSPlatformMenuBar::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    for (const auto& [action, text] : labels_) {
      // The record holds QPointers, so an action deleted in the meantime reads as null and is
      // skipped.
      if (action) action->setText(l10n::uiText(text));
    }
  }
  QWidget::changeEvent(event);
}

void MacOSPlatformMenuBar::buildMenus() {
  std::weak_ptr<GlobalMenuActionCoordinator> weak = coordinator_;
  // Turns a coordinator method into a menu handler. The handler holds the coordinator weakly and
  // locks it only for the call, so a connection neither keeps it alive nor calls it once it is
  // gone.
  auto bind = [weak](void (GlobalMenuActionCoordinator::*operation)()) {
    return [weak, operation] {
      if (auto coordinator = weak.lock()) ((*coordinator).*operation)();
    };
  };
  // An empty offers_ counts as offering nothing, which leaves out the platform items but keeps the
  // menus themselves.
  auto offered = [this](ProvidedMenuItem item) { return offers_ && offers_(item); };

  // The application's name is the same in every language, so this title is not recorded for
  // relabelling.
  QMenu* app = menuBar_->addMenu(QStringLiteral("Vadavuv"));
  app->setObjectName(QStringLiteral("applicationMenu"));
  if (offered(ProvidedMenuItem::about)) {
    QAction* about = labelled(app->addAction(QString()), ShellText::menuAbout);
    about->setMenuRole(QAction::AboutRole);
  }
  if (offered(ProvidedMenuItem::services)) labelled(app->addMenu(QString())->menuAction(), ShellText::menuServices);
  // The hide group is always there, with whichever items are offered.
  app->addSection(QString());
  if (offered(ProvidedMenuItem::hide)) labelled(app->addAction(QString(), this, [this] { window()->hide(); }), ShellText::menuHide);
  if (offered(ProvidedMenuItem::hideOthers)) labelled(app->addAction(QString()), ShellText::menuHideOthers);
  if (offered(ProvidedMenuItem::showAll)) labelled(app->addAction(QString()), ShellText::menuShowAll);
  if (offered(ProvidedMenuItem::quit)) {
    app->addSeparator();
    // Closing the windows, rather than quitting outright, lets a window's close handler run and
    // refuse.
    QAction* quit = labelled(app->addAction(QString(), qApp, &QApplication::closeAllWindows), ShellText::menuQuit);
    // A platform without a key for quitting (one whose keyboard scheme is Windows') still quits
    // on Ctrl+Q.
    const QList<QKeySequence> quitKeys = QKeySequence::keyBindings(QKeySequence::Quit);
    quit->setShortcuts(quitKeys.isEmpty() ? QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Q)} : quitKeys);
    quit->setMenuRole(QAction::QuitRole);
  }

  QMenu* file = addMenu(ShellText::menuFile);
  QAction* import = labelled(file->addAction(QString()), ShellText::menuImportTrainingFile);
  import->setObjectName(QStringLiteral("menuImportTrainingFile"));
  import->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
  connect(import, &QAction::triggered, this, bind(&GlobalMenuActionCoordinator::importTrainingFile));
  QAction* accountExport = labelled(file->addAction(QString()), ShellText::menuImportAccountExport);
  accountExport->setObjectName(QStringLiteral("menuImportAccountExport"));
  connect(accountExport, &QAction::triggered, this, bind(&GlobalMenuActionCoordinator::importAccountExport));
  QAction* settings = labelled(file->addAction(QString()), ShellText::menuOpenSettings);
  settings->setObjectName(QStringLiteral("menuOpenSettings"));
  settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
  // By default Qt on macOS guesses a role from an item's text and may move one that reads like
  // settings into the application menu; NoRole keeps it under File.
  settings->setMenuRole(QAction::NoRole);
  connect(settings, &QAction::triggered, this, bind(&GlobalMenuActionCoordinator::openSettings));

  QMenu* edit = addMenu(ShellText::menuEdit);
  struct EditItem {
    ShellText label;
    QKeySequence keys;
    const char* slot;
  };
  const EditItem editItems[] = {
      {ShellText::menuUndo, QKeySequence(Qt::CTRL | Qt::Key_Z), "undo"},
      {ShellText::menuRedo, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), "redo"},
      {ShellText::menuCut, QKeySequence(Qt::CTRL | Qt::Key_X), "cut"},
      {ShellText::menuCopy, QKeySequence(Qt::CTRL | Qt::Key_C), "copy"},
      {ShellText::menuPaste, QKeySequence(Qt::CTRL | Qt::Key_V), "paste"},
      {ShellText::menuSelectAll, QKeySequence(Qt::CTRL | Qt::Key_A), "selectAll"},
  };
  for (const EditItem& item : editItems) {
    QAction* action = labelled(edit->addAction(QString()), item.label);
    action->setShortcut(item.keys);
    // Only the pointer is copied into the handler. The table goes away when this function returns,
    // but string literals last for the whole run, so the table must hold literals.
    const char* slot = item.slot;
    connect(action, &QAction::triggered, this, [slot] { editFocused(slot); });
  }

  // Ctrl+Shift+P and Ctrl+R are the navigation's hot keys; the items show them and act when
  // chosen, without a second binding of the same keys.
  QMenu* view = addMenu(ShellText::menuView);
  QAction* palette = labelled(view->addAction(QString()), ShellText::menuOpenCommandPalette);
  palette->setObjectName(QStringLiteral("menuOpenCommandPalette"));
  palette->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
  // The default context would make the key active across the window. With this one it answers only
  // while the action's own menu has the focus, which in practice leaves it as a label.
  palette->setShortcutContext(Qt::WidgetShortcut);
  connect(palette, &QAction::triggered, this, bind(&GlobalMenuActionCoordinator::openCommandPalette));
  QAction* refresh = labelled(view->addAction(QString()), ShellText::menuRefreshDashboard);
  refresh->setObjectName(QStringLiteral("menuRefreshDashboard"));
  refresh->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  refresh->setShortcutContext(Qt::WidgetShortcut);
  connect(refresh, &QAction::triggered, this, bind(&GlobalMenuActionCoordinator::refreshDashboard));

  QMenu* windowMenu = addMenu(ShellText::menuWindow);
  if (offered(ProvidedMenuItem::minimizeWindow)) {
    labelled(windowMenu->addAction(QString(), this, [this] { window()->showMinimized(); }), ShellText::menuMinimize);
  }
  if (offered(ProvidedMenuItem::zoomWindow)) {
    labelled(windowMenu->addAction(QString(), this,
                                   [this] {
                                     QWidget* top = window();
                                     // The window is looked up and its state read when the item is
                                     // chosen, so the one item works both ways: a maximised window
                                     // goes back to normal size, any other is maximised.
                                     top->isMaximized() ? top->showNormal() : top->showMaximized();
                                   }),
             ShellText::menuZoom);
  }
  if (offered(ProvidedMenuItem::toggleFullScreen)) {
    QAction* full = labelled(windowMenu->addAction(QString(), this,
                                                   [this] {
                                                     QWidget* top = window();
                                                     // showNormal clears the maximised state too, so a
                                                     // window that was maximised before going full screen
                                                     // comes back at its normal size.
                                                     top->isFullScreen() ? top->showNormal() : top->showFullScreen();
                                                   }),
                             ShellText::menuToggleFullScreen);
    full->setShortcut(QKeySequence::FullScreen);
  }
  if (offered(ProvidedMenuItem::bringAllToFront)) {
    labelled(windowMenu->addAction(QString(), this,
                                   [] {
                                     for (QWidget* top : QApplication::topLevelWidgets()) {
                                       // Hidden windows are skipped, as raising only changes the
                                       // stacking order and would not show them.
                                       if (top->isVisible()) top->raise();
                                     }
                                   }),
             ShellText::menuBringAllToFront);
  }

  QMenu* help = addMenu(ShellText::menuHelp);
  QAction* vadavuvHelp = labelled(help->addAction(QString()), ShellText::menuVadavuvHelp);
  vadavuvHelp->setObjectName(QStringLiteral("menuVadavuvHelp"));
  // Like the coordinator's other items, this does nothing when no widget is there to show the
  // notice over.
  connect(vadavuvHelp, &QAction::triggered, this, bind(&GlobalMenuActionCoordinator::openHelpPlaceholder));
}

}  // namespace vadavuv::navigation

#include "moc_macos_platform_menu_bar.cpp"
