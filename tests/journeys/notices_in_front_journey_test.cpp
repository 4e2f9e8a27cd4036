// Notices promised while a dialog or a sheet is open show in front of it, where the user is
// looking: the Intervals.icu connection form's "Validation Error" over the form, and "Template
// deleted successfully" over the phone's templates sheet. The templates file loses the template.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

#include "features/planning/screens/planning_mobile_layout.h"
#include "features/planning/screens/planning_page.h"
#include "journeys/planning_steps.h"
#include "support/journey_driver.h"
#include "support/toast_reading.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

namespace vadavuv::test {
namespace {

// Keeps every toast shown: one that shows under a dialog is there all the same, only unseen.
class FrontToastWatch : public QObject {
 public:
  FrontToastWatch() { qApp->installEventFilter(this); }
  ~FrontToastWatch() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* toast = qobject_cast<ui::VadavuvToast*>(watched)) shown.push_back(toast);
    return false;
  }
  // Empty when the toast titled `title` is on screen in front of everything: in the window that
  // takes the user's input (no modal dialog over it), the topmost widget at its centre.
  std::string seen(const QString& title) const {
    for (const auto& toast : shown) {
      if (!toast || toastTitle(toast) != title || !JourneyDriver::isShown(toast)) continue;
      QWidget* window = toast->window();
      if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window)
        return "shown in a window under the open dialog";
      QWidget* top = window->childAt(toast->mapTo(window, toast->rect().center()));
      if (top != toast && !toast->isAncestorOf(top))
        return std::string("covered by ") + (top ? top->metaObject()->className() : "nothing");
      return {};
    }
    return "never shown";
  }
  std::vector<QPointer<ui::VadavuvToast>> shown;
};

class NoticesInFrontJourney : public ::testing::TestWithParam<QSize> {
 protected:
  JourneyDriver app{GetParam()};
  FrontToastWatch toasts;
};

TEST_P(NoticesInFrontJourney, TheConnectionFormsErrorShowsOverTheForm) {
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(app.isPhone() ? app.goByTabBar("Integrations") : app.goBySidebar({"Integrations"}));
  ASSERT_TRUE(app.click("integrationRow_intervals"));
  app.settle();
  std::string seen = "the form never opened";
  bool pressed = false;
  ASSERT_TRUE(app.withModal([&] { pressed = app.click("connectButton"); },
                            [&](QWidget* dialog) {
                              // Connect with both fields empty: refused before anything is sent.
                              if (app.click("Connect", dialog)) {
                                app.settle();
                                seen = toasts.seen("Validation Error");
                              }
                              app.click("Cancel", dialog);
                            }));
  ASSERT_TRUE(pressed);
  EXPECT_EQ(seen, "");
}

TEST_P(NoticesInFrontJourney, TheTemplatesSheetShowsTheDeletionOverItself) {
  if (!app.isPhone()) GTEST_SKIP() << "the desktop lists templates in its sidebar, with no sheet over it";
  ASSERT_TRUE(app.start());
  storeTemplate(app, "tpl-tempo", "Tempo Run", planning::WorkoutType::run);
  storeTemplate(app, "tpl-long", "Long Ride", planning::WorkoutType::bike);
  ASSERT_TRUE(goToPlanning(app));
  ASSERT_TRUE(app.click("Templates"));
  QPointer<planning::PlanningTemplatesSheet> sheet = app.first<planning::PlanningTemplatesSheet>();
  ASSERT_TRUE(sheet);
  QWidget* title = app.waitForWidget("Tempo Run", sheet);
  ASSERT_TRUE(title);
  // The card's own delete button, beside its title.
  QWidget* card = title;
  QWidget* remove = nullptr;
  while (card && card != sheet && !remove) {
    card = card->parentWidget();
    for (QWidget* w : app.findAll("Delete", card)) remove = w;
  }
  ASSERT_TRUE(remove);
  ASSERT_TRUE(app.withModal([&] { app.click(remove); }, [&](QWidget* dialog) { app.click("Delete", dialog); }));
  app.settle();
  ASSERT_TRUE(sheet && sheet->isVisible()) << "the sheet stays open after the deletion";
  EXPECT_EQ(toasts.seen("Success"), "");
  QStringList stored;
  for (const auto& t : templatesFile(app)) stored << t.id;
  EXPECT_EQ(stored, QStringList{"tpl-long"});
}

INSTANTIATE_TEST_SUITE_P(Forms, NoticesInFrontJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
