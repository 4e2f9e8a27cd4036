// Settings › Licenses: the page lists the libraries of the build under its introduction. On the
// desktop its bar's export button asks for a folder and writes "licenses.txt" there, one block a
// library (its "Package: " line, a single rule, its text, a double rule); a second export replaces
// the file and a cancelled picker writes nothing. A phone shows the list alone, without the bar.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include "app_settings/licenses/license_registry.h"
#include "app_settings/screens/licenses_page.h"
#include "l10n/texts/settings_texts.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

using l10n::SettingsText;
using l10n::uiText;

QString fileText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class LicensesExportJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(LicensesExportJourney, TheExportWritesOneBlockALibraryAndASecondReplacesIt) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  if (app.isPhone()) {
    ASSERT_TRUE(app.goByTabBar("Settings"));
  } else {
    ASSERT_TRUE(app.goBySidebar({"Settings", "General"}));
  }
  ASSERT_TRUE(app.click(app.waitForWidget(uiText(SettingsText::settingsLicenses))));
  auto* page = app.waitForFirst<licenses::LicensesPage>();
  ASSERT_TRUE(page) << "no licences page opened";
  app.settle();
  const auto& entries = licenses::licenseEntries();
  ASSERT_FALSE(entries.empty());
  for (const auto& entry : entries) EXPECT_TRUE(app.find(entry.packages.join(", "), page)) << entry.packages.join(", ").toStdString();
  if (app.isPhone()) {
    EXPECT_FALSE(JourneyDriver::isShown(page->exportButton())) << "a phone shows the page's bar";
    return;
  }

  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString target = QDir(folder.path()).filePath("licenses.txt");
  // A cancelled picker writes nothing.
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(page->exportButton())); },
                            [&](QWidget* picker) { ASSERT_TRUE(app.press(Qt::Key_Escape)); (void)picker; }));
  app.settle();
  EXPECT_FALSE(QFile::exists(target));

  // The text as the export's published form builds it, entry by entry.
  QString expected;
  for (const auto& entry : entries) {
    expected += "Package: " + entry.packages.join(", ") + "\n" + QString(40, QChar(0x2500)) + "\n" +
                entry.paragraphs.join("\n") + "\n" + "\n" + QString(80, QChar(0x2550)) + "\n" + "\n";
  }
  {
    QFile stale(target);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("an older export that is longer than nothing and must not stay at the end");
  }
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(page->exportButton())); },
                              [&](QWidget* picker) { ASSERT_TRUE(app.chooseFile(picker, folder.path())); }));
    ASSERT_TRUE(app.waitFor([&] { return fileText(target) == expected; }))
        << "round " << round << ":\n" << fileText(target).left(400).toStdString();
  }
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"licenses.txt"});
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, LicensesExportJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
