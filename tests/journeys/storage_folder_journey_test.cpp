// The storage folder goes away while the app runs (moved, deleted, its drive unmounted): the app
// names it and asks whether to wait for it or to quit; put back, the question goes and nothing
// was made in its place meanwhile.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "data/vadavuv_database.h"
#include "app_settings/screens/storage_folder_watch.h"
#include "support/journey_driver.h"
#include "vadavuv_app/vadavuv_app.h"

namespace vadavuv::test {
namespace {

class StorageFolderJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(StorageFolderJourney, AFolderThatGoesAwayIsNamedAndWaitedFor) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const QString folder = app.appFolder();
  const QString away = folder + "-away";
  ASSERT_TRUE(QDir().rename(folder, away));

  bool askedAboutIt = false;
  // The watch looks on its timer; here it is fired rather than waited for.
  ASSERT_TRUE(app.withModal([&] { app.fireTimers(app.root()); },
                            [&](QWidget* question) {
                              for (QWidget* w : question->findChildren<QWidget*>()) {
                                askedAboutIt = askedAboutIt || visibleTextOf(w).contains(QDir::toNativeSeparators(folder));
                              }
                              EXPECT_TRUE(app.find(settings::StorageFolderWatch::kTitle, question));
                              // Nothing made a folder in its place while the question was up.
                              EXPECT_FALSE(QFileInfo::exists(folder));
                              ASSERT_TRUE(QDir().rename(away, folder));
                              ASSERT_TRUE(app.click(settings::StorageFolderWatch::kWait, question));
                            }));
  EXPECT_TRUE(askedAboutIt) << "the question does not name " << folder.toStdString();
  EXPECT_TRUE(app.logged("The storage folder is back: " + folder));
  EXPECT_TRUE(QFileInfo(app.database()->filePath()).isFile());
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, StorageFolderJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
