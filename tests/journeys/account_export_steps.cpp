#include "account_export_steps.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "support/journey_driver.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"

namespace vadavuv::test {

// File › Import Account Export…: Polar (or `provider`), all dates (or the form's own range when
// `allDates` is off), the archive (a zip, or a folder when the path is one) in the file picker,
// Start Import, and Close once it has ended; `report` is what the form said.
::testing::AssertionResult importAccountExport(JourneyDriver& app, const QString& archive, QString& report,
                                               bool allDates, const QString& provider) {
  const char* select = QFileInfo(archive).isDir() ? "historicalImportSelectFolder" : "historicalImportSelect";
  return app.withModals(
      [&] { EXPECT_TRUE(app.goByMenu({"File", "Import Account Export…"})); },
      {[&](QWidget* picker) { ASSERT_TRUE(app.click(provider, picker)); },
       [&](QWidget* dialog) {
         auto* allDatesBox = app.find<ui::VadavuvCheckbox>("historicalImportAllDates", dialog);
         ASSERT_TRUE(allDatesBox) << "the form offers no \"Import all available dates\"";
         if (allDatesBox->value() != allDates) {
           ASSERT_TRUE(app.click(allDatesBox));
         }
         ASSERT_EQ(allDatesBox->value(), allDates);
         ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(select, dialog)); },
                                   [&](QWidget* files) { ASSERT_TRUE(app.chooseFile(files, archive)); }));
         ASSERT_TRUE(app.click("Start Import", dialog));
         QWidget* close = app.find("historicalImportClose", dialog);
         ASSERT_TRUE(close);
         ASSERT_TRUE(app.waitFor([&] { return close->isEnabled() && visibleTextOf(close) == "Close"; }))
             << "the import did not end";
         if (QWidget* shown = app.find("historicalImportReport", dialog)) report = visibleTextOf(shown);
         ASSERT_TRUE(app.click(close));
       }});
}

// The export: one session three days ago, inside the sessions explorer's default four weeks,
// and the nights and days of 2024.
bench::GeneratedExports writeSmallExport(JourneyDriver& app) {
  const std::int64_t threeDaysAgo =
      QDateTime(QDate::currentDate().addDays(-3), QTime(7, 0), Qt::UTC).toMSecsSinceEpoch();
  return bench::generateExports(QDir(app.home()).filePath(QStringLiteral("exports")), 1, 1, 2024, threeDaysAgo);
}

}  // namespace vadavuv::test
