/*
 * Checks the width at which the tags page turns wide, and how its controller moves between closed,
 * adding and editing. The widths are tried on a real page in a window, the state changes on a
 * controller with no page attached.
 */
#include <gtest/gtest.h>

#include "features/settings_pages/settings_tags_page.h"
#include "support/event_driving.h"

namespace vadavuv::settings {
namespace {

TEST(SettingsTagsPage, WideFromExactly1500AndTheControllerOpensThePanel) {
  const struct {
    int width;
    bool wide;
  } cases[] = {{1499, false}, {1500, true}, {500, false}, {1600, true}};
  for (const auto& c : cases) {
    QWidget window;
    window.resize(c.width, 900);
    auto controller = std::make_shared<SettingsTagsPageController>();
    // The window is the parent and deletes the page at the end of each round.
    auto* page = new SettingsTagsPage(nullptr, controller, {}, &window);
    page->resize(c.width, 900);
    window.show();
    vadavuv::test::processPendingEvents();
    EXPECT_EQ(page->isWideLayout(), c.wide) << c.width;
    EXPECT_EQ(window.findChild<QWidget*>("tagFormPanel") != nullptr, c.wide) << c.width;
  }
  SettingsTagsPageController controller;
  EXPECT_FALSE(controller.panelShown());
  controller.startAdding();
  EXPECT_TRUE(controller.panelShown());
  EXPECT_FALSE(controller.editingTag()) << "a new tag's form edits a stored one";
  tags::AbstractTag tag;
  tag.id = QStringLiteral("custom_Intervals");
  // Goes straight from adding to editing, without a cancel between. The panel is shown in both
  // states, so editingTag() is what tells them apart.
  controller.startEditing(tag);
  ASSERT_TRUE(controller.editingTag());
  EXPECT_EQ(controller.editingTag()->id, "custom_Intervals");
  controller.cancelEditing();
  EXPECT_FALSE(controller.panelShown());
}

}  // namespace
}  // namespace vadavuv::settings
