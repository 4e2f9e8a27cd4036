/*
 * Checks how one list of menu items is turned into a desktop QMenu, an action sheet or a bottom
 * sheet, and which callbacks a choice runs. Showing a menu blocks until it closes, so each test
 * that opens one installs a hook beforehand; the hook receives the open widget, inspects it, taps
 * an entry and thereby lets the call return. Callbacks append to a shared log, which is compared
 * at the end to prove both what ran and what did not. The window's width selects the family: 600
 * px and above is desktop, and narrower widths give the mobile forms.
 */
#include "vadavuv_ui_library/context_menu/menu_sheet_rows.h"
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QMenu>

#include "l10n/app_localizations.h"

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

namespace vadavuv::ui {
namespace {

// Builds an entry without sub-items. Tests that need a submenu set subItems on the result, and the
// entry then still carries its own onTap.
VadavuvMenuItem leaf(const QString& label, std::function<void()> onTap, bool enabled = true) {
  VadavuvMenuItem item;
  item.icon = LucideIcon::copy;
  item.label = label;
  item.onTap = std::move(onTap);
  item.enabled = enabled;
  return item;
}

// Returns the first action whose text matches exactly, or null. It searches one level only, so
// entries of a submenu are looked up through that submenu's own QMenu.
QAction* actionNamed(QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions()) {
    if (a->text() == text) return a;
  }
  return nullptr;
}

// Holds the window the menus open over and the log their callbacks write to. The window starts at
// 1000 px, a desktop width; tests for the mobile forms shrink it before opening a menu.
class ContextMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(1000, 700);
    window.show();
  }
  // The hook is set through a free function and outlives a test, while the hooks installed here
  // capture the test's locals by reference. Clearing it keeps the next menu from calling into a
  // finished test.
  void TearDown() override { setContextMenuOpenHookForTesting(nullptr); }

  // One entry for each case a presentation has to tell apart: a disabled header, a plain leaf, a
  // submenu with one enabled and one disabled child, a leaf with an empty sub-item list, and a
  // disabled submenu. Each callback logs its own name, so a wrong call can be identified.
  std::vector<VadavuvMenuItem> nested() {
    VadavuvMenuItem tags = leaf("Tags", [this] { log << "tags-own"; });
    tags.subItems = std::vector<VadavuvMenuItem>{leaf("Red", [this] { log << "red"; }),
                                                 leaf("Blue", [this] { log << "blue"; }, false)};
    VadavuvMenuItem header = leaf("2024-05-15", [this] { log << "header"; }, false);
    VadavuvMenuItem emptySub = leaf("Plain", [this] { log << "plain"; });
    emptySub.subItems = std::vector<VadavuvMenuItem>{};
    VadavuvMenuItem off = leaf("Off", [this] { log << "off-own"; }, false);
    off.subItems = std::vector<VadavuvMenuItem>{leaf("Hidden", [this] { log << "hidden"; })};
    return {header, leaf("Copy", [this] { log << "copy"; }), tags, emptySub, off};
  }

  QWidget window;
  QStringList log;
};

TEST_F(ContextMenuTest, MissingPositionFails) {
  // No hook is needed, because both calls are expected to fail instead of opening a menu. The
  // width picks the message: 1000 px takes the desktop branch, and 400 px with the anchored
  // presentation takes the mobile one.
  auto desktop = showVadavuvContextMenu(&window, nested(), std::nullopt);
  ASSERT_TRUE(desktop.isFailure());
  EXPECT_EQ(desktop.error(), "position is required for desktop context menu");
  window.resize(400, 700);
  auto anchored = showVadavuvContextMenu(&window, nested(), std::nullopt, false,
                                         VadavuvMobileMenuPresentation::anchored);
  ASSERT_TRUE(anchored.isFailure());
  EXPECT_EQ(anchored.error(), "position is required for anchored mobile context menu");
}

TEST_F(ContextMenuTest, ConvertsNestedEntriesAndRunsLeafCallbacks) {
  auto items = nested();
  // Without a parent widget, the unique_ptr is the menu's sole owner.
  std::unique_ptr<QMenu> menu(convertMenuItemsToContextMenu(items, nullptr));
  ASSERT_EQ(menu->actions().size(), 5);
  QAction* header = actionNamed(menu.get(), "2024-05-15");
  EXPECT_FALSE(header->isEnabled());
  // Triggering a disabled QAction does nothing, so "header" must be absent from the log checked at
  // the end.
  header->trigger();
  actionNamed(menu.get(), "Copy")->trigger();
  QAction* tags = actionNamed(menu.get(), "Tags");
  ASSERT_NE(tags->menu(), nullptr);
  tags->trigger();  // a submenu entry never runs its own onTap
  actionNamed(tags->menu(), "Red")->trigger();
  EXPECT_FALSE(actionNamed(tags->menu(), "Blue")->isEnabled());
  QAction* plain = actionNamed(menu.get(), "Plain");
  EXPECT_EQ(plain->menu(), nullptr);  // empty sub-items: a plain action
  plain->trigger();
  EXPECT_FALSE(actionNamed(menu.get(), "Off")->isEnabled());
  EXPECT_EQ(log, (QStringList{"copy", "red", "plain"}));
}

// The desktop menu is drawn on the kit's popover surface with its border, in both themes, not
// on the page colour it opens over; its submenus alike.
TEST_F(ContextMenuTest, TheMenuHasItsOwnSurfaceAndBorder) {
  // The theme belongs to a shared instance, so the mode found here is put back after the loop for
  // the tests that follow.
  const bool wasDark = ThemeController::instance().isDarkMode();
  for (const bool dark : {false, true}) {
    ThemeController::instance().setDarkMode(dark);
    const ComponentKitTheme& kit = currentComponentKit();
    auto items = nested();
    // The menu has both a parent and a unique_ptr. That works because it is deleted first, and a
    // deleted QObject removes itself from its parent's children.
    std::unique_ptr<QMenu> menu(convertMenuItemsToContextMenu(items, &window));
    QAction* tags = actionNamed(menu.get(), "Tags");
    ASSERT_TRUE(tags && tags->menu());
    for (QMenu* shown : {menu.get(), tags->menu()}) {
      // The menus are not opened here, so styling and sizing, which showing would bring about, are
      // done by hand before the picture is taken.
      shown->ensurePolished();
      shown->resize(shown->sizeHint());
      const QImage image = shown->grab().toImage();
      ASSERT_FALSE(image.isNull());
      // The grabbed image is in device pixels while the widget's size is in logical ones. At a
      // ratio of 2, the logical point (0, 50) is read at pixel (0, 100).
      const double ratio = image.devicePixelRatio();
      const auto at = [&](int x, int y) { return image.pixelColor(int(x * ratio), int(y * ratio)); };
      // Inside the padding, clear of the rows: the fill.
      EXPECT_EQ(at(shown->width() / 2, 2).rgb(), kit.colors.popover.rgb()) << (dark ? "dark" : "light");
      // On the left edge, halfway down: the border.
      EXPECT_EQ(at(0, shown->height() / 2).rgb(), kit.colors.border.rgb()) << (dark ? "dark" : "light");
      EXPECT_TRUE(shown->testAttribute(Qt::WA_TranslucentBackground)) << "the rounded corners show the window's colour";
    }
  }
  ThemeController::instance().setDarkMode(wasDark);
}

TEST_F(ContextMenuTest, DesktopMenuOpensAtPositionAndReturnsAfterChoice) {
  QPoint shownAt;
  setContextMenuOpenHookForTesting([&](QWidget* w) {
    auto* menu = qobject_cast<QMenu*>(w);
    ASSERT_NE(menu, nullptr);
    // Subtracting the window's origin turns the menu's screen position into window coordinates, so
    // the result can be compared with the requested (40, 50) wherever the window was placed.
    shownAt = menu->pos() - window.mapToGlobal(QPoint(0, 0));
    menu->setActiveAction(actionNamed(menu, "Copy"));
    actionNamed(menu, "Copy")->trigger();
    // Closing the menu ends its loop and lets showVadavuvContextMenu return; triggering the action
    // from code runs the callback, but is not relied on to close the menu.
    menu->close();
  });
  window.resize(600, 700);  // exactly 600 is desktop
  auto result = showVadavuvContextMenu(&window, nested(), QRect(40, 50, 0, 0), true);
  EXPECT_TRUE(result.isSuccess());
  EXPECT_EQ(log, QStringList{"copy"});
  EXPECT_EQ(shownAt, QPoint(40, 50));
}

TEST_F(ContextMenuTest, ActionSheetFlattensOneLevel) {
  QStringList rows;
  window.resize(400, 700);
  setContextMenuOpenHookForTesting([&](QWidget* w) {
    MenuSheetRow* red = nullptr;
    // Records the rows in order and taps only after the loop, so the list is complete before the
    // tap can change the sheet.
    for (auto* row : w->findChildren<MenuSheetRow*>()) {
      rows << row->label();
      if (row->label() == "Red") red = row;
    }
    ASSERT_NE(red, nullptr);
    red->tap();
  });
  auto result = showVadavuvContextMenu(&window, nested(), std::nullopt, false,
                                       VadavuvMobileMenuPresentation::actionSheet);
  EXPECT_TRUE(result.isSuccess());
  // Tags is replaced by its children, and disabled entries are left out. Five entries therefore
  // become three rows: the header, Blue and the whole Off submenu are missing.
  EXPECT_EQ(rows, (QStringList{"Copy", "Red", "Plain"}));
  EXPECT_EQ(log, QStringList{"red"});
}

// The action sheet has its own cancel button, in the user's language, which closes the sheet
// and runs nothing; an empty list gives a sheet with only that button.
TEST_F(ContextMenuTest, ActionSheetHasACancelButtonInTheUsersLanguage) {
  window.resize(400, 700);
  const std::vector<std::pair<QString, QString>> languages{{"en", "Cancel"}, {"fi", "Peruuta"}};
  for (const auto& [code, cancel] : languages) {
    for (const bool empty : {false, true}) {
      l10n::AppLocalizations::setCurrentLocale(code);
      QStringList buttons;
      // -1 and true are values that a successful run replaces. If the hook did not run, the checks
      // fail instead of passing by accident for the empty list, which expects 0 rows.
      int rows = -1;
      bool stillOpen = true;
      setContextMenuOpenHookForTesting([&](QWidget* w) {
        rows = static_cast<int>(w->findChildren<MenuSheetRow*>().size());
        QAbstractButton* found = nullptr;
        for (auto* button : w->findChildren<QAbstractButton*>()) {
          if (button->objectName() == "menuSheetCancel") found = button;
          if (!button->text().isEmpty()) buttons << button->text();
        }
        // With no cancel button the sheet is closed here, so the blocking call returns and the
        // test fails on its expectations rather than hanging.
        if (!found) {
          w->close();
          return;
        }
        found->click();
        stillOpen = w->isVisible();
      });
      const auto items = empty ? std::vector<VadavuvMenuItem>{} : nested();
      EXPECT_TRUE(showVadavuvContextMenu(&window, items, std::nullopt, false, VadavuvMobileMenuPresentation::actionSheet)
                      .isSuccess());
      const std::string where = code.toStdString() + (empty ? ", empty" : "");
      EXPECT_EQ(buttons, QStringList{cancel}) << where;
      // The three rows are Copy, Red and Plain, the same flattening as in the test above.
      EXPECT_EQ(rows, empty ? 0 : 3) << where;
      EXPECT_FALSE(stillOpen) << where;
    }
  }
  // The locale is shared by the whole process, so it goes back to English for later tests.
  l10n::AppLocalizations::setCurrentLocale("en");
  EXPECT_TRUE(log.isEmpty());
}

TEST_F(ContextMenuTest, BottomSheetExpandsSubmenusInPlace) {
  window.resize(400, 700);
  bool collapsedAtFirst = false;
  setContextMenuOpenHookForTesting([&](QWidget* w) {
    auto sections = w->findChildren<ExpandableMenuSection*>();
    ASSERT_EQ(sections.size(), 2);  // the disabled submenu is expandable too
    // Noted before the toggle below changes it, and checked only after the menu has closed.
    collapsedAtFirst = !sections[0]->isExpanded();
    // Rows enter one after another: the last row has not started fading in yet.
    auto* lastEffect = qobject_cast<QGraphicsOpacityEffect*>(sections[1]->graphicsEffect());
    ASSERT_NE(lastEffect, nullptr);
    EXPECT_LT(lastEffect->opacity(), 1.0);
    // Unlike the action sheet, this form keeps Tags as a section. It is opened first, and then its
    // Red row is tapped; the log must hold "red" alone, without the section's own callback.
    sections[0]->toggleExpansion();
    for (auto* row : w->findChildren<MenuSheetRow*>()) {
      if (row->label() == "Red") row->tap();
    }
  });
  // With no presentation named, a narrow window gets the bottom sheet, which needs no position.
  EXPECT_TRUE(showVadavuvContextMenu(&window, nested(), std::nullopt).isSuccess());
  EXPECT_TRUE(collapsedAtFirst);
  EXPECT_EQ(log, QStringList{"red"});
}

TEST_F(ContextMenuTest, EmptyMenuClosesOnNextTap) {
  // An empty list still opens a menu and still counts as success; the hook closes it, since there
  // is no entry to choose.
  setContextMenuOpenHookForTesting([&](QWidget* w) { w->close(); });
  EXPECT_TRUE(showVadavuvContextMenu(&window, {}, QRect(0, 0, 0, 0)).isSuccess());
}

}  // namespace
}  // namespace vadavuv::ui
