// The app comes back as the user left it: after quitting and starting again on the same home,
// the dashboard last shown, the light theme and the window's size and place return.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPalette>
#include <QRect>

#include "features/home/controllers/home_page_controller.h"
#include "journeys/dashboard_widget_steps.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::test {
namespace {

class ShellRestoreJourney : public ::testing::TestWithParam<QSize> {};

QString shownDashboard(JourneyDriver& app) {
  auto home = app.objects().homeController();
  return home && home->selectedDashboard() && !home->dashboards().isLoading() ? home->selectedDashboardName() : QString();
}

// Home's own choice of dashboard: the selector on the desktop, the row of pills on a phone.
void pickDashboard(JourneyDriver& app, const QString& name) {
  if (app.isPhone()) {
    QWidget* pill = nullptr;
    for (QWidget* w : app.findAll(name))
      if (w->objectName() == QLatin1String("dashboardPill")) pill = w;
    ASSERT_TRUE(pill) << "no pill names " << name.toStdString();
    ASSERT_TRUE(app.click(pill));
  } else {
    chooseInDropdown(app, app.find("dashboardSelector"), name);
  }
  ASSERT_TRUE(app.waitFor([&] { return shownDashboard(app) == name; })) << "Home shows " << shownDashboard(app).toStdString();
}

TEST_P(ShellRestoreJourney, TheLastDashboardTheLightThemeAndTheWindowsPlaceReturnAfterARestart) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(ui::ThemeController::instance().isDarkMode()) << "a new home starts dark";

  // A second dashboard (Home › new dashboard › Pre-made › Sleep Dashboard), then back and forth.
  addPremadeDashboard(app, 2);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(app.waitFor([&] { return shownDashboard(app) == "Sleep Dashboard"; }));
  pickDashboard(app, QStringLiteral("default"));
  if (HasFatalFailure()) return;
  pickDashboard(app, QStringLiteral("Sleep Dashboard"));
  if (HasFatalFailure()) return;

  // The light theme: the top bar's button on the desktop, the palette on a phone.
  if (app.isPhone()) {
    ASSERT_TRUE(app.goByPalette("light theme", "Switch to light theme"));
  } else {
    ASSERT_TRUE(app.click("topBarThemeButton"));
  }
  app.settle();
  ASSERT_FALSE(ui::ThemeController::instance().isDarkMode());

  // The window moved and made smaller, as the window system does it for the user.
  const QRect placed(60, 40, app.size().width() - 40, app.size().height() - 60);
  app.window()->setGeometry(placed);
  app.settle();
  ASSERT_EQ(app.window()->geometry(), placed);

  ASSERT_TRUE(app.restart());
  EXPECT_TRUE(app.waitFor([&] { return !shownDashboard(app).isEmpty(); }));
  EXPECT_EQ(shownDashboard(app), "Sleep Dashboard");
  EXPECT_FALSE(ui::ThemeController::instance().isDarkMode()) << "the app came back dark";
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), ui::ThemeController::instance().lightTheme().pageBackground);
  EXPECT_EQ(app.window()->geometry(), placed);
  if (app.isPhone()) {
    QWidget* active = nullptr;
    for (QWidget* w : app.findAll("Sleep Dashboard"))
      if (w->objectName() == QLatin1String("dashboardPill")) active = w;
    EXPECT_TRUE(active) << "no pill shows the dashboard";
  } else {
    auto* select = app.find<QComboBox>("dropdownSelect", app.find("dashboardSelector"));
    ASSERT_TRUE(select);
    EXPECT_EQ(select->currentText(), "Sleep Dashboard");
  }

  // The dark choice comes back as well.
  if (app.isPhone()) {
    ASSERT_TRUE(app.goByPalette("dark theme", "Switch to dark theme"));
  } else {
    ASSERT_TRUE(app.click("topBarThemeButton"));
  }
  ASSERT_TRUE(app.restart());
  EXPECT_TRUE(ui::ThemeController::instance().isDarkMode());
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShellRestoreJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
