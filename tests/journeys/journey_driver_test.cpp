// The driver itself: the real start-up on a temporary home in both forms, and the presses it
// refuses because a user could not make them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/duckdb/duckdb_service.h"
#include "data/database/database_opener.h"
#include "data/vadavuv_database.h"
#include "features/home/controllers/home_data_refresh.h"
#include "features/home/controllers/home_page_controller.h"
#include "navigation/main_navigation.h"
#include "support/journey_driver.h"
#include "vadavuv_app/app_content.h"
#include "vadavuv_app/vadavuv_app.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"

namespace vadavuv::test {
namespace {

class DriverStartsTheApp : public ::testing::TestWithParam<QSize> {};

TEST_P(DriverStartsTheApp, OnATemporaryHomeWithBothStoresOpen) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  EXPECT_EQ(app.window()->size(), GetParam());
  EXPECT_EQ(app.isPhone(), GetParam().width() < 850);
  ASSERT_TRUE(app.database());
  ASSERT_TRUE(app.analytical());
  EXPECT_TRUE(QFileInfo(app.appFolder()).absoluteFilePath().startsWith(QFileInfo(app.home()).absoluteFilePath()))
      << app.appFolder().toStdString();
  // Both stores are files in the home, not in memory.
  // The relational store opens on its first use, in the home.
  ASSERT_FALSE(app.database()->select("SELECT 1 AS one").empty());
  const QString relational = db::defaultDatabasePath(app.appFolder());
  EXPECT_TRUE(QFileInfo(relational).isFile())
      << relational.toStdString() << " in " << QDir(app.appFolder()).entryList().join(", ").toStdString();
  const QString analytical = app.analytical()->getDatabasePath();
  EXPECT_TRUE(QFileInfo(analytical).isFile()) << analytical.toStdString();
  EXPECT_TRUE(analytical.startsWith(app.home())) << analytical.toStdString();
  auto* shell = app.window()->findChild<navigation::BaseNavigation*>();
  ASSERT_TRUE(shell);
  EXPECT_TRUE(JourneyDriver::isShown(shell));
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, DriverStartsTheApp,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

// After quiet() Home's fetch for a change of stored data has run: its pause is a timer of Home's
// controller, which no window holds, and a journey that keeps a tile must not meet it later.
TEST(JourneyDriverQuiet, RunsHomesFetchForAChangeOfStoredData) {
  JourneyDriver app(JourneyDriver::desktop());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(app.goBySidebar({"Home"}));
  app.quiet();
  auto home = app.objects().homeController();
  ASSERT_TRUE(home);
  const int before = home->dataRefresh().reloads.value();
  app.database()->notifyChanged(QStringLiteral("training_sessions"), db::ChangeKind::insert);
  app.quiet();
  EXPECT_GT(home->dataRefresh().reloads.value(), before) << "the fetch comes after quiet()";
  EXPECT_FALSE(home->dataRefresh().timer()->isActive());
}

// Buttons a user could not press are refused, each with its reason; the one in reach is pressed.
TEST(JourneyDriverPresses, RefusesHiddenDisabledAndCoveredWidgets) {
  JourneyDriver app(JourneyDriver::desktop());
  ASSERT_TRUE(app.start());
  auto* page = new QWidget(app.root()->content());
  page->setGeometry(100, 100, 400, 300);
  auto* layout = new QVBoxLayout(page);
  int pressed = 0;
  auto button = [&](const QString& text) {
    auto* b = new QPushButton(text, page);
    QObject::connect(b, &QPushButton::clicked, [&pressed] { ++pressed; });
    layout->addWidget(b);
    return b;
  };
  QPushButton* open = button("Open");
  QPushButton* disabled = button("Disabled");
  disabled->setEnabled(false);
  QPushButton* hidden = button("Hidden");
  QPushButton* covered = button("Covered");
  page->show();
  page->raise();
  hidden->hide();
  app.settle();
  auto* cover = new QWidget(page);
  cover->setGeometry(covered->geometry());
  cover->show();
  cover->raise();
  app.settle();

  struct Case {
    QPushButton* target;
    const char* reason;
  };
  const Case refused[] = {{disabled, "is disabled"}, {hidden, "is not shown"}, {covered, "is covered by"}};
  for (const Case& c : refused) {
    const ::testing::AssertionResult result = app.click(c.target);
    EXPECT_FALSE(result) << c.target->text().toStdString();
    EXPECT_NE(std::string(result.message()).find(c.reason), std::string::npos) << result.message();
  }
  EXPECT_EQ(pressed, 0);
  EXPECT_FALSE(app.click("No such thing"));
  ASSERT_TRUE(app.click("Open"));
  EXPECT_EQ(pressed, 1);

  // Under an open dialog the page is out of reach; inside it the dialog's own buttons are not.
  QObject::connect(open, &QPushButton::clicked, [&] {
    ui::VadavuvDialog::confirm(open, "Go on?", "Go on", "Question");
  });
  std::optional<bool> underDialog;
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(open)); },
                            [&](QWidget* dialog) {
                              underDialog = static_cast<bool>(app.click(open));
                              EXPECT_TRUE(app.click("Cancel", dialog));
                            }));
  ASSERT_TRUE(underDialog.has_value());
  EXPECT_FALSE(*underDialog);
  EXPECT_EQ(pressed, 2);
}

// A dialog the steps leave open is closed, so the test fails instead of hanging.
TEST(JourneyDriverPresses, ADialogLeftOpenFailsTheStepAndCloses) {
  JourneyDriver app(JourneyDriver::desktop());
  ASSERT_TRUE(app.start());
  auto* opener = new QPushButton("Ask", app.root()->content());
  opener->setGeometry(200, 200, 120, 40);
  opener->show();
  opener->raise();
  QObject::connect(opener, &QPushButton::clicked,
                   [opener] { ui::VadavuvDialog::confirm(opener, "Go on?", "Go on", "Question"); });
  app.settle();
  const ::testing::AssertionResult result = app.withModal([&] { (void)app.click(opener); }, [](QWidget*) {});
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("left"), std::string::npos) << result.message();
  EXPECT_FALSE(QApplication::activeModalWidget());
}

}  // namespace
}  // namespace vadavuv::test
