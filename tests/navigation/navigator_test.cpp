#include "navigation/vadavuv_navigator.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "dependency_injection/service_registry.h"
#include "navigation/mobile_navigation_helper.h"
#include "navigation/navigation_test_support.h"
#include "navigation/page_navigator.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"

namespace vadavuv::navigation {
namespace {

class RecordingOpener : public DetailViewOpener {
 public:
  void openInDetailView(QWidget* content, const QString& title) override {
    titles.push_back(title);
    delete content;
  }
  std::vector<QString> titles;
};

struct Registered {
  Registered() { ServiceRegistry::instance().put<DetailViewOpener>(opener); }
  ~Registered() { ServiceRegistry::instance().remove<DetailViewOpener>(); }
  std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
};

TEST(VadavuvNavigator, PushesAPageBelow850AndOpensADetailWindowFrom850) {
  Registered registered;
  PageNavigator navigator(new QWidget);
  navigator.resize(849, 820);
  navigator.show();
  VadavuvNavigator::to(new QLabel("ride"), "Morning ride");
  ASSERT_EQ(navigator.depth(), 1);
  auto* page = qobject_cast<MaterialPageWithActions*>(navigator.topPage());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->title(), "Morning ride");
  EXPECT_TRUE(registered.opener->titles.empty());

  navigator.resize(850, 820);
  VadavuvNavigator::to(new QLabel("ride"), "Evening ride");
  EXPECT_EQ(navigator.depth(), 1);
  EXPECT_EQ(registered.opener->titles, std::vector<QString>{"Evening ride"});

  // The back button goes back to the home screen.
  page->backButton()->click();
  EXPECT_EQ(navigator.depth(), 0);
}

TEST(VadavuvNavigator, WithoutAWindowManagerWideWindowsPushAPage) {
  PageNavigator navigator(new QWidget);
  navigator.resize(1200, 820);
  VadavuvNavigator::to(new QLabel("night"), "Night");
  EXPECT_EQ(navigator.depth(), 1);
}

TEST(MaterialPageWithActions, TheFirstRuleThatGivesActionsWins) {
  auto* widgetAction = new QLabel("w");
  MaterialPageWithActions withBuilder("A", new QWidget, {new QLabel("a")}, {},
                                      [widgetAction](QWidget*) { return widgetAction; });
  EXPECT_EQ(withBuilder.actions(), std::vector<QWidget*>{widgetAction});

  auto* listed = new QLabel("l");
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
