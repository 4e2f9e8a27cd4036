/*
 * Finds menu items by menu title and label, triggers them, and checks that each one reaches its
 * receiver through the coordinator: the import callback, the navigation controller, the palette
 * launcher or a toast on the host widget. MenuFixture wires these together and records what
 * arrives. The Edit items are different: they are checked on the text field that has the focus.
 * Menu titles, their order and the shortcuts are compared with fixed lists.
 */
#include "navigation/menu_bar/macos_platform_menu_bar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include "navigation/main_navigation_controller.h"
#include "navigation/menu_bar/global_menu_action_coordinator.h"
#include "navigation/navigation_test_support.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "support/toast_reading.h"

namespace vadavuv::navigation {
namespace {

class RecordingPalette : public CommandPaletteLauncher {
 public:
  void showCommandDialog(QWidget* context) override { contexts.push_back(context); }
  std::vector<QWidget*> contexts;
};

struct MenuFixture {
  MenuFixture() {
    host.resize(1000, 820);
    ui::VadavuvToaster::install(&host);
    controller = std::make_shared<MainNavigationController>();
    palette = std::make_shared<RecordingPalette>();
    // Both callbacks capture this, so the fixture has to stay where it was built; a moved or
    // copied one would still count imports in the first object.
    coordinator = std::make_shared<GlobalMenuActionCoordinator>([this] { ++imports; }, [this] { return &host; });
    coordinator->setNavigationController(controller);
    coordinator->setCommandPalette(palette);
  }
  // Matches both texts exactly and returns null when no item fits. bar must be set before the
  // first call, since it is dereferenced without a check.
  QAction* action(const QString& menu, const QString& label) const {
    for (QAction* top : bar->findChild<QMenuBar*>()->actions()) {
      if (top->text() != menu || !top->menu()) continue;
      for (QAction* item : top->menu()->actions()) {
        if (item->text() == label) return item;
      }
    }
    return nullptr;
  }

  QWidget host;
  std::shared_ptr<MainNavigationController> controller;
  std::shared_ptr<RecordingPalette> palette;
  std::shared_ptr<GlobalMenuActionCoordinator> coordinator;
  // Not owned: it points to the menu bar on the test's own stack, which each test assigns after
  // building it.
  MacOSPlatformMenuBar* bar = nullptr;
  int imports = 0;
};

TEST(MacOSPlatformMenuBar, SixMenusWithTheirItemsAndCtrlShortcuts) {
  MenuFixture f;
  MacOSPlatformMenuBar bar(new QWidget, f.coordinator);
  f.bar = &bar;
  QStringList menus;
  for (QAction* top : bar.findChild<QMenuBar*>()->actions()) menus << top->text();
  EXPECT_EQ(menus, (QStringList{"Vadavuv", "File", "Edit", "View", "Window", "Help"}));

  struct Item {
    const char* menu;
    const char* label;
    QKeySequence keys;
  };
  const Item items[] = {
      {"File", "Import Training File…", QKeySequence(Qt::CTRL | Qt::Key_I)},
      {"File", "Open Settings", QKeySequence(Qt::CTRL | Qt::Key_Comma)},
      {"Edit", "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
      {"Edit", "Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
      {"Edit", "Cut", QKeySequence(Qt::CTRL | Qt::Key_X)},
      {"Edit", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
      {"Edit", "Paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
      {"Edit", "Select All", QKeySequence(Qt::CTRL | Qt::Key_A)},
      {"View", "Open Command Palette", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
      {"View", "Refresh Dashboard", QKeySequence(Qt::CTRL | Qt::Key_R)},
      {"Help", "Vadavuv Help", QKeySequence()},
  };
  for (const Item& item : items) {
    QAction* a = f.action(item.menu, QString::fromUtf8(item.label));
    ASSERT_TRUE(a) << item.label;
    // The empty sequence listed for Vadavuv Help means that the item must have no shortcut at all.
    EXPECT_EQ(a->shortcut(), item.keys) << item.label;
  }
  // The palette and refresh keys belong to the navigation's hot keys; the items do not bind
  // them a second time in the window.
  EXPECT_EQ(f.action("View", "Open Command Palette")->shortcutContext(), Qt::WidgetShortcut);
}

TEST(MacOSPlatformMenuBar, AProviderOfferingNothingStillGetsTheApplicationMenu) {
  MenuFixture f;
  // The last argument is asked which platform items exist. Refusing every one must still leave the
  // first menu in place, with nothing in it but separators.
  MacOSPlatformMenuBar bar(new QWidget, f.coordinator, [](ProvidedMenuItem) { return false; });
  QAction* app = bar.findChild<QMenuBar*>()->actions().front();
  EXPECT_EQ(app->text(), "Vadavuv");
  ASSERT_TRUE(app->menu());
  for (QAction* item : app->menu()->actions()) EXPECT_TRUE(item->isSeparator());
  // These two ask the real platform function, not the lambda above: there is no services item
  // here, but there is a quit item.
  EXPECT_FALSE(platformOffersMenuItem(ProvidedMenuItem::services));
  EXPECT_TRUE(platformOffersMenuItem(ProvidedMenuItem::quit));
}

TEST(MacOSPlatformMenuBar, ItemsRunTheCoordinatorOperations) {
  MenuFixture f;
  MacOSPlatformMenuBar bar(new QWidget, f.coordinator);
  f.bar = &bar;

  f.action("File", "Import Training File…")->trigger();
  EXPECT_EQ(f.imports, 0);  // returns at once; the import starts on the next turn
  // The import waits in the event loop, so the count goes from 0 to 1 only once the loop has been
  // run.
  QCoreApplication::processEvents();
  EXPECT_EQ(f.imports, 1);

  // Starting from page 3 makes sure that it is the menu item that brings the selection to 6, the
  // settings page on the desktop.
  f.controller->handleScreenChanged(3);
  f.action("File", "Open Settings")->trigger();
  EXPECT_EQ(f.controller->selectedIndex(), 6);
  // On the phone tab bar 6 is no tab: nothing changes.
  f.controller->handleScreenChanged(0);
  f.controller->setMobileLayout(true);
  f.action("File", "Open Settings")->trigger();
  EXPECT_EQ(f.controller->selectedIndex(), 0);

  f.action("View", "Open Command Palette")->trigger();
  EXPECT_EQ(f.palette->contexts, std::vector<QWidget*>{&f.host});

  f.action("Help", "Vadavuv Help")->trigger();
  const auto toast = test::shownToast(&f.host);
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->title, "Vadavuv Help");
  EXPECT_EQ(toast->message, "Help menu integration is coming soon. Use Command Palette for now.");
  EXPECT_EQ(toast->border, ui::snackbarBorderColor(ui::SnackbarType::info));
}

TEST(GlobalMenuActionCoordinator, OperationsWithoutTheirServicesDoNothing) {
  // The import callback is empty, the context is null, and neither a controller nor a palette is
  // set, so each operation meets a missing service.
  GlobalMenuActionCoordinator coordinator({}, [] { return nullptr; });
  EXPECT_NO_THROW(coordinator.openSettings());
  EXPECT_NO_THROW(coordinator.refreshDashboard());
  EXPECT_NO_THROW(coordinator.openCommandPalette());
  EXPECT_NO_THROW(coordinator.openHelpPlaceholder());
  EXPECT_NO_THROW(coordinator.importTrainingFile());
}

TEST(MacOSPlatformMenuBar, EditItemsActOnTheFocusedTextField) {
  MenuFixture f;
  auto* field = new QLineEdit;
  MacOSPlatformMenuBar bar(field, f.coordinator);
  f.bar = &bar;
  // The field is inside the bar's window, which has to be shown and active before setFocus can
  // give the field the keyboard focus.
  bar.show();
  bar.activateWindow();
  QApplication::setActiveWindow(&bar);
  field->setText("ride");
  field->setFocus();
  if (QApplication::focusWidget() != field) GTEST_SKIP() << "no keyboard focus on this platform";
  f.action("Edit", "Select All")->trigger();
  EXPECT_EQ(field->selectedText(), "ride");
  f.action("Edit", "Cut")->trigger();
  EXPECT_EQ(field->text(), "");
  // QLineEdit clears its undo history on setText, so the only step left to undo is the Cut, and
  // the text goes back to "ride".
  f.action("Edit", "Undo")->trigger();
  EXPECT_EQ(field->text(), "ride");
}

}  // namespace
}  // namespace vadavuv::navigation
