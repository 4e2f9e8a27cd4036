/*
 * Checks the licence list, its export to a text file and the page that shows it. The export tests
 * hand in a lambda in place of a folder dialog and then read the file back from a temporary
 * folder. The page tests build real widgets, find their parts by object name and click them, so a
 * QApplication must be running. A fixed two-entry list serves the export tests, while the page
 * tests use the program's own registry.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <stdexcept>

#include "app_settings/licenses/license_registry.h"
#include "app_settings/screens/licenses_page.h"

namespace vadavuv::licenses {
namespace {

// Returns an empty string when the file cannot be opened, so a missing file shows up as a text
// mismatch in the caller.
QString readUtf8(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// One entry has a single package and two paragraphs, the other two packages and a single
// paragraph, so both ways of joining show in the exported text.
const std::vector<LicenseEntry> kTwoEntries = {
    {{"Alpha"}, {"MIT License", "Copyright A."}},
    {{"Inter", "JetBrains Mono"}, {"OFL-1.1"}},
};

TEST(LicensesExport, WritesEveryEntryInRegistryOrder) {
  QTemporaryDir dir;
  const auto written = exportLicensesToFile([&] { return std::optional<QString>(dir.path()); }, kTwoEntries);
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, dir.filePath("licenses.txt"));

  // The rules are built from code points, 40 of U+2500 under the package line and 80 of U+2550
  // after the entry. The double rule and its blank line also follow the last entry.
  const QString single(40, QChar(0x2500));
  const QString dbl(80, QChar(0x2550));
  const QString expected = "Package: Alpha\n" + single + "\nMIT License\nCopyright A.\n\n" + dbl + "\n\n" +
                           "Package: Inter, JetBrains Mono\n" + single + "\nOFL-1.1\n\n" + dbl + "\n\n";
  EXPECT_EQ(readUtf8(*written), expected);
}

TEST(LicensesExport, CancelledPickerWritesNothing) {
  QTemporaryDir dir;
  // An empty optional stands for a cancelled choice, and the export answers with a result that
  // tests false.
  EXPECT_FALSE(exportLicensesToFile([] { return std::optional<QString>(); }, kTwoEntries));
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(LicensesExport, SecondExportReplacesTheFile) {
  QTemporaryDir dir;
  auto picker = [&] { return std::optional<QString>(dir.path()); };
  ASSERT_TRUE(exportLicensesToFile(picker, kTwoEntries));
  ASSERT_TRUE(exportLicensesToFile(picker, {{{"Only"}, {"Text"}}}));
  EXPECT_TRUE(readUtf8(dir.filePath("licenses.txt")).startsWith("Package: Only\n"));
  EXPECT_FALSE(readUtf8(dir.filePath("licenses.txt")).contains("Alpha"));
  // The folder must list exactly one file, so a numbered copy beside the first would fail here.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"licenses.txt"});
}

TEST(LicensesExport, UnwritableFolderRaisesAndLeavesNothing) {
  QTemporaryDir dir;
  // Several levels are missing, so the export must throw and not create the path itself.
  const QString missing = dir.filePath("no/such/folder");
  EXPECT_THROW(exportLicensesToFile([&] { return std::optional<QString>(missing); }, kTwoEntries), std::runtime_error);
  EXPECT_FALSE(QFile::exists(missing + "/licenses.txt"));
}

TEST(LicenseRegistry, NamesTheLibrariesOfThisBuild) {
  QStringList packages;
  for (const LicenseEntry& entry : licenseEntries()) {
    EXPECT_FALSE(entry.paragraphs.isEmpty()) << entry.packages.join(", ").toStdString();
    packages << entry.packages;
  }
  // Every library the application links (the scripts' Lua, the local HTTP API's server, the
  // allocator and the id generator among them) is named.
  for (const char* name : {"Qt", "QCustomPlot", "SQLite", "DuckDB", "nlohmann json", "libzip", "GeographicLib",
                           "Inter", "JetBrains Mono", "Lucide", "Lua", "cpp-httplib", "mimalloc", "libuuid"}) {
    // contains() compares whole names, case included: "Lua" needs an element of its own and is not
    // met by a longer name.
    EXPECT_TRUE(packages.contains(name)) << name;
  }
  // Only the tests link the test framework: the page lists what the program ships with.
  EXPECT_FALSE(packages.contains("GoogleTest"));
}

TEST(LicensesPageView, RowsFollowTheRegistryAndExpand) {
  LicensesPage page([] { return std::optional<QString>(); });
  page.resize(1000, 700);
  page.show();
  auto* registry = page.findChild<LicenseRegistryWidget*>();
  ASSERT_TRUE(registry && registry->isLoaded());
  const auto rows = registry->findChildren<QWidget*>(QStringLiteral("licenseRow"));
  ASSERT_EQ(rows.size(), static_cast<qsizetype>(licenseEntries().size()));
  ASSERT_EQ(registry->rowCount(), rows.size());
  QWidget* fonts = nullptr;
  for (QWidget* row : rows) {
    auto* title = row->findChild<QAbstractButton*>(QStringLiteral("licenseRowTitle"));
    if (title && title->text() == "Inter, JetBrains Mono") fonts = row;
  }
  ASSERT_TRUE(fonts);
  auto* title = fonts->findChild<QAbstractButton*>(QStringLiteral("licenseRowTitle"));
  auto* text = fonts->findChild<QLabel*>(QStringLiteral("licenseRowText"));
  ASSERT_TRUE(title && text);
  // isVisibleTo() asks whether the text would show if the page did, so the answer does not hang on
  // the state of the window on the desktop.
  EXPECT_FALSE(text->isVisibleTo(&page));
  QTest::mouseClick(title, Qt::LeftButton);
  EXPECT_TRUE(title->isChecked());
  EXPECT_TRUE(text->isVisibleTo(&page));
  EXPECT_TRUE(text->text().startsWith("SIL Open Font License"));
  // The text is drawn with 16 pixels of space around it.
  const QImage drawn = text->grab().toImage();
  // The corner pixel is taken as the background, and any pixel of another colour counts as text.
  const QRgb ground = drawn.pixel(0, 0);
  // The bounds start inside out, so the first text pixel sets all four. If right is still -1 after
  // the scan, nothing was drawn.
  int left = drawn.width(), top = drawn.height(), right = -1, bottom = -1;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      if (drawn.pixel(x, y) == ground) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, 0) << "no text drawn";
  // The image is measured in device pixels and the space in logical ones: at a ratio of 2, a left
  // bound of 32 gives 16.
  const qreal ratio = drawn.devicePixelRatio();
  EXPECT_GE(left / ratio, 16);
  EXPECT_GE(top / ratio, 16);
  // Counts the rows below the last text row: with a height of 100 and bottom at 83, 100 - 1 - 83 =
  // 16.
  EXPECT_GE((drawn.height() - 1 - bottom) / ratio, 16);
  QTest::mouseClick(title, Qt::LeftButton);
  EXPECT_FALSE(text->isVisibleTo(&page));
  EXPECT_TRUE(LicensesPage::introductionText().startsWith(QString(16, ' ') + "Vadavuv uses Open Source"));
  EXPECT_TRUE(LicensesPage::introductionText().endsWith("licenses:\n" + QString(14, ' ')));
}

TEST(LicensesPageView, TopBarOnlyOutsideThePhoneLayout) {
  LicensesPage page([] { return std::optional<QString>(); });
  page.resize(1000, 700);
  page.show();
  EXPECT_TRUE(page.topBar()->isVisible());
  page.resize(700, 700);
  // Runs pending events first, so that work posted by the resize is done before the bar is
  // checked.
  QCoreApplication::processEvents();
  EXPECT_FALSE(page.topBar()->isVisible());
}

TEST(LicensesPageView, ExportButtonWritesIntoThePickedFolder) {
  QTemporaryDir dir;
  LicensesPage page([&] { return std::optional<QString>(dir.path()); });
  page.exportLicensesToFile();
  EXPECT_TRUE(readUtf8(dir.filePath("licenses.txt")).startsWith("Package: Qt\n"));
}

TEST(LicenseRegistryView, FailingSourceKeepsTheProgressIndicator) {
  // The return type is spelled out because a body that only throws would be deduced as void. The
  // exception must stay inside the widget, or the test would fail before its first check.
  LicenseRegistryWidget widget([]() -> std::vector<LicenseEntry> { throw std::runtime_error("no registry"); });
  EXPECT_FALSE(widget.isLoaded());
  EXPECT_EQ(widget.rowCount(), 0);
}

}  // namespace
}  // namespace vadavuv::licenses
