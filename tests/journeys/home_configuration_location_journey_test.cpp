// Home › Edit › More › "Configuration location": the dialog names the file the dashboard shown is
// stored in (the one the store reads at the next start), and "Copy path" puts that path on the
// clipboard. The top bar's More menu is the desktop's; a phone's top bar has none.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include "features/home/controllers/home_page_controller.h"
#include "support/journey_driver.h"

#include <nlohmann/json.hpp>

namespace vadavuv::test {
namespace {

TEST(HomeConfigurationLocationJourney, TheDialogNamesTheShownDashboardsStoredFile) {
  JourneyDriver app(JourneyDriver::desktop());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(app.goBySidebar({"Home"}));
  app.settle();
  auto controller = app.objects().homeController();
  ASSERT_TRUE(controller);
  ASSERT_TRUE(app.waitFor([&] { return controller->selectedDashboard().has_value(); }));
  const QString id = controller->selectedDashboard()->id;
  // Edit and Save store the dashboard; Edit again shows the More menu.
  ASSERT_TRUE(app.click("editDashboardButton"));
  app.settle();
  ASSERT_TRUE(app.click("editDashboardButton"));
  app.settle();
  ASSERT_TRUE(app.click("editDashboardButton"));
  app.settle();

  QString shownPath;
  ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.click("moreDashboardButton")); },
                             {[&](QWidget* menu) { ASSERT_TRUE(app.click("Configuration location", menu)); },
                              [&](QWidget* dialog) {
                                EXPECT_TRUE(app.find("Configuration Location", dialog));
                                auto* path = app.find<QLabel>("configPath", dialog);
                                ASSERT_TRUE(path);
                                shownPath = path->text();
                                ASSERT_TRUE(app.click("copyPathButton", dialog));
                                ASSERT_TRUE(app.click("Close", dialog));
                              }}));
  ASSERT_TRUE(QFileInfo(shownPath).isFile()) << "the dialog names " << shownPath.toStdString() << ", which is no file";
  QFile file(shownPath);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const auto stored = nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
  ASSERT_TRUE(stored.is_object()) << shownPath.toStdString();
  EXPECT_EQ(stored.value("id", std::string()), id.toStdString()) << "the file is not the shown dashboard's";
  EXPECT_EQ(QApplication::clipboard()->text(), shownPath);
}

}  // namespace
}  // namespace vadavuv::test
