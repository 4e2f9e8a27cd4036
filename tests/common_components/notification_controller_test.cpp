/*
 * Drives the notification list through showing, dismissing and clearing, counting the changed
 * signal along the way. Ids come from the clock in milliseconds, so a settable clock makes them
 * predictable and lets two notifications share one id.
 */
#include <gtest/gtest.h>

#include "common_components/notifications/notification_controller.h"

namespace vadavuv::ui::components {
namespace {

TEST(NotificationController, ShowDismissAndSharedIds) {
  NotificationController controller;
  qint64 now = 1000;
  controller.setClock([&] { return now; });
  int changes = 0;
  QObject::connect(&controller, &NotificationController::changed, [&] { ++changes; });

  controller.show("first", {});
  controller.show("second", {{"Update Now", [] {}}, {"Later", [] {}}});
  now = 2000;
  controller.show("third", {});
  ASSERT_EQ(controller.notifications().size(), 3u);
  EXPECT_EQ(controller.notifications()[0].id, "1000");
  EXPECT_EQ(controller.notifications()[0].title, "Update Available");
  EXPECT_EQ(controller.notifications()[0].type, NotificationType::update);
  EXPECT_EQ(controller.notifications()[1].actions[1].label, "Later");

  controller.dismiss("42");  // no such id
  EXPECT_EQ(controller.notifications().size(), 3u);
  // Three shows gave three signals; dismissing an unknown id emits none.
  EXPECT_EQ(changes, 3);
  // Created within the same millisecond: one dismiss removes both.
  controller.dismiss("1000");
  ASSERT_EQ(controller.notifications().size(), 1u);
  EXPECT_EQ(controller.notifications()[0].message, "third");
  controller.dismissAll();
  EXPECT_TRUE(controller.notifications().empty());
  // One signal per effective call, not per removed item: 3 shows, 1 dismiss that removed two, and
  // 1 dismissAll.
  EXPECT_EQ(changes, 5);
}

}  // namespace
}  // namespace vadavuv::ui::components
