/*
 * Drives a view of floating notices through its controller and checks what ends up on screen. Each
 * test puts a page widget and a shared controller into a 900 by 700 view, opens notices on the
 * controller, and then reads the column's geometry and the widgets inside it. Cards, close buttons
 * and the toast's message are looked up by object name, so renaming those objects breaks the
 * tests. The column's hiding and the toast's way back down are read only after queued events have
 * run.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>

#include "common_components/notifications/floating_notifications.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "support/toast_reading.h"

namespace vadavuv::ui::components {
namespace {

TEST(FloatingNotifications, CardsFollowTheControllerAtTheBottomRight) {
  auto controller = std::make_shared<NotificationController>();
  qint64 now = 1;
  // The clock hands out 1, 2, 3 and so on, so no two readings are equal and nothing depends on the
  // wall clock.
  controller->setClock([&] { return now++; });
  auto* content = new QLabel("content");
  FloatingNotifications view(content, controller);
  view.resize(900, 700);
  view.show();
  EXPECT_EQ(content->geometry(), view.rect());
  EXPECT_FALSE(view.column()->isVisible());

  bool later = false;
  controller->show("A new version (1.5.0) is available.",
                   {{"Update Now", [] {}}, {"Later", [&] { later = true; controller->dismissAll(); }}});
  controller->show("no actions", {});
  EXPECT_EQ(view.findChildren<NotificationCard*>("notificationCard").size(), 2);
  EXPECT_TRUE(view.column()->isVisible());
  const QRect column = view.column()->geometry();
  // QRect::right() is left + width - 1, so a margin of 16 in a 900 px view puts the last pixel
  // column at 883; the bottom edge follows the same rule and lands on 683.
  EXPECT_EQ(column.right(), 900 - 16 - 1);
  EXPECT_EQ(column.bottom(), 700 - 16 - 1);
  EXPECT_LE(column.width(), 400);

  const auto cards = view.column()->findChildren<NotificationCard*>();
  ASSERT_EQ(cards.size(), 2);
  // Cards are paired with notices by id, so the test does not rely on the order in which
  // findChildren returns them.
  NotificationCard* first = cards[0]->itemId() == controller->notifications()[0].id ? cards[0] : cards[1];
  NotificationCard* second = first == cards[0] ? cards[1] : cards[0];
  const auto buttons = first->findChildren<ui::VadavuvTextButton*>();
  ASSERT_EQ(buttons.size(), 2);
  EXPECT_EQ(buttons[0]->label(), "Update Now");
  EXPECT_EQ(buttons[1]->label(), "Later");
  EXPECT_TRUE(second->findChildren<ui::VadavuvTextButton*>().isEmpty());

  // The close button of the card without actions dismisses it.
  auto* close = second->findChild<ui::VadavuvIconButton*>("notificationClose");
  ASSERT_NE(close, nullptr);
  close->click();
  EXPECT_EQ(controller->notifications().size(), 1u);
  EXPECT_EQ(view.findChildren<NotificationCard*>("notificationCard").size(), 1);

  // An action that dismisses everything runs safely from its own card.
  buttons[1]->click();
  EXPECT_TRUE(later);
  // Counted before any events run: the cards must already be out of the view when the click
  // returns, although one of them owns the clicked button.
  EXPECT_EQ(view.findChildren<NotificationCard*>("notificationCard").size(), 0);
  QCoreApplication::processEvents();
  EXPECT_FALSE(view.column()->isVisible());
}

// A toast of the page and the lasting notices share the bottom-right corner: the toast stands
// above the open notices, whole, and goes back down once they are dismissed.
TEST(FloatingNotifications, AToastStandsAboveTheOpenNoticesInsteadOfCoveringThem) {
  auto controller = std::make_shared<NotificationController>();
  auto* page = new QWidget;
  ui::VadavuvToaster::install(page);
  FloatingNotifications view(page, controller);
  view.resize(900, 700);
  view.show();
  controller->showNotice(NotificationType::error, "Cannot reach the service",
                         "The Vadavuv service does not answer. You can sign in once it answers.");
  ASSERT_TRUE(ui::showVadavuvErrorSnackbar(page, "Sync Failed",
                                           "Polar Flow could not be synced: the service did not answer in time, "
                                           "so nothing was fetched this time around"));
  ASSERT_TRUE(test::shownToast(&view));
  // A QPointer turns null if the toast is destroyed, and it does not own the widget.
  const QPointer<QWidget> toast = test::shownToast(&view)->widget;
  ASSERT_TRUE(toast);
  const QRect column = view.column()->geometry();
  EXPECT_FALSE(toast->geometry().intersects(column)) << "the toast covers the notice";
  EXPECT_LT(toast->geometry().bottom(), column.top());
  EXPECT_TRUE(view.rect().contains(toast->geometry()));
  // Its wrapped message is not cut off.
  auto* message = toast->findChild<QLabel*>("toastMessage");
  ASSERT_NE(message, nullptr);
  // The height a word-wrapped label needs depends on its width, so it is asked for at the width
  // the label really got.
  EXPECT_GE(message->height(), message->heightForWidth(message->width()));

  controller->dismissAll();
  QCoreApplication::processEvents();
  // With no column left to avoid, the toast takes the same 16 px bottom margin the column had.
  EXPECT_EQ(toast->geometry().bottom(), 700 - 16 - 1);
}

}  // namespace
}  // namespace vadavuv::ui::components
