/*
 * Checks where a detail screen ends up: as a page on the navigator's stack, or handed to the
 * detail view opener once the navigator is at least 850 px wide. Further tests pin how a widget
 * finds the navigator of its own window, how a dialog host holds on to the navigator it was given,
 * and which source of action widgets a page prefers. The depth of the navigator's stack tells the
 * two routes apart, since a screen given to the opener leaves it at 0.
 */
#include "navigation/vadavuv_navigator.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "navigation/dialog_host.h"
#include "navigation/mobile_navigation_helper.h"
#include "navigation/navigation_test_support.h"
#include "navigation/page_navigator.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"

namespace vadavuv::navigation {
namespace {

// Takes ownership of the content as a real detail window would, so it deletes the widget and keeps
// just the title for the checks.
class RecordingOpener : public DetailViewOpener {
 public:
  void openInDetailView(QWidget* content, const QString& title) override {
    titles.push_back(title);
    delete content;
  }
  std::vector<QString> titles;
};

TEST(VadavuvNavigator, PushesAPageBelow850AndOpensADetailWindowFrom850) {
  auto opener = std::make_shared<RecordingOpener>();
  PageNavigator navigator(new QWidget);
  navigator.setDetailViewOpener(opener);
  // One pixel under the limit, so the page route is taken although an opener is set.
  navigator.resize(849, 820);
  navigator.show();
  VadavuvNavigator::to(&navigator, new QLabel("ride"), "Morning ride");
  ASSERT_EQ(navigator.depth(), 1);
  auto* page = qobject_cast<MaterialPageWithActions*>(navigator.topPage());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->title(), "Morning ride");
  EXPECT_TRUE(opener->titles.empty());

  // The back button goes back to the home screen.
  page->backButton()->click();
  EXPECT_EQ(navigator.depth(), 0);

  // Widened, a detail screen pushed while narrow becomes a detail window; new ones open as one.
  VadavuvNavigator::to(&navigator, new QLabel("ride"), "Morning ride");
  ASSERT_EQ(navigator.depth(), 1);
  // The navigator is already shown, so Qt delivers the resize within this call and the next line
  // can check the outcome. On a hidden widget the event would wait until it is shown.
  navigator.resize(850, 820);
  EXPECT_EQ(navigator.depth(), 0);
  EXPECT_EQ(opener->titles, std::vector<QString>{"Morning ride"});
  VadavuvNavigator::to(&navigator, new QLabel("ride"), "Evening ride");
  EXPECT_EQ(navigator.depth(), 0);
  EXPECT_EQ(opener->titles, (std::vector<QString>{"Morning ride", "Evening ride"}));
}

TEST(VadavuvNavigator, WithoutAWindowManagerWideWindowsPushAPage) {
  // No opener is set here, so even at 1200 px the page stack is what remains.
  PageNavigator navigator(new QWidget);
  navigator.resize(1200, 820);
  VadavuvNavigator::to(&navigator, new QLabel("night"), "Night");
  EXPECT_EQ(navigator.depth(), 1);
}

// Each window's flows find that window's navigator, whichever was made last: a sheet over the
// window sits beside the navigator, not under it.
TEST(PageNavigator, AWidgetFindsTheNavigatorOfItsOwnWindow) {
  QWidget first;
  auto* firstNavigator = new PageNavigator(new QWidget, &first);
  auto* sheet = new QLabel("sheet", &first);
  QWidget second;
  auto* secondNavigator = new PageNavigator(new QWidget, &second);
  auto* inside = new QLabel("row");
  secondNavigator->push(inside);
  // The sheet's parent is the window and not the navigator, so a search through the sheet's
  // parents alone would miss it.
  EXPECT_EQ(PageNavigator::ofWindow(sheet), firstNavigator);
  EXPECT_EQ(PageNavigator::ofWindow(inside), secondNavigator);
  EXPECT_EQ(PageNavigator::ofWindow(firstNavigator), firstNavigator);
  EXPECT_EQ(PageNavigator::ofWindow(nullptr), nullptr);
  QWidget alone;
  EXPECT_EQ(PageNavigator::ofWindow(&alone), nullptr);

  // The host stays on the navigator it was given; another window's navigator does not take over.
  PageNavigatorDialogHost host(firstNavigator);
  QWidget third;
  new PageNavigator(new QWidget, &third);
  EXPECT_EQ(host.pageNavigator(), firstNavigator);
  EXPECT_EQ(host.dialogParent(), firstNavigator);
  VadavuvNavigator::to(host.pageNavigator(), new QLabel("ride"), "Morning ride");
  EXPECT_EQ(firstNavigator->depth(), 1);
  EXPECT_EQ(secondNavigator->depth(), 1);
  // Deleted while its window still lives; the host must then answer null instead of a dangling
  // pointer.
  delete firstNavigator;
  EXPECT_EQ(host.pageNavigator(), nullptr) << "a host outlived its window";
}

TEST(MaterialPageWithActions, TheFirstRuleThatGivesActionsWins) {
  auto* widgetAction = new QLabel("w");
  // A list and a single-widget builder are both given, and the builder wins.
  MaterialPageWithActions withBuilder("A", new QWidget, {new QLabel("a")}, {},
                                      [widgetAction](QWidget*) { return widgetAction; });
  EXPECT_EQ(withBuilder.actions(), std::vector<QWidget*>{widgetAction});

  auto* listed = new QLabel("l");
  // An empty optional means that the builder declines, so the listed actions are used.
  MaterialPageWithActions fallback("B", new QWidget, {listed},
                                   [](QWidget*) { return std::optional<std::vector<QWidget*>>(); });
  EXPECT_EQ(fallback.actions(), std::vector<QWidget*>{listed});

  auto* built = new QLabel("b");
  MaterialPageWithActions fromBuilder("C", new QWidget, {new QLabel("x")},
                                      [built](QWidget*) { return std::optional<std::vector<QWidget*>>({built}); });
  EXPECT_EQ(fromBuilder.actions(), std::vector<QWidget*>{built});
}

}  // namespace
}  // namespace vadavuv::navigation
