#include "account_export_steps.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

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
namespace {

// Copies every file below `from` to the same place below `to`.
bool copyExportFiles(const QString& from, const QString& to) {
  const QDir source(from);
  QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString target = QDir(to).filePath(source.relativeFilePath(file));
    if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target)) return false;
  }
  return true;
}

}  // namespace

// Making the export is most of such a journey's time in a Debug build, and it comes out the same
// for the same arguments, so the first journey of a run makes it in a folder beside the test
// program and the others copy it. The folder is named by the program's build, the zone (the
// export's days are local days) and the arguments: a rebuilt generator, another zone or another
// day makes it anew.
bench::GeneratedExports writeExport(JourneyDriver& app, int firstYear, std::int64_t firstActivityMs, int years) {
  const QString folder = QDir(app.home()).filePath(QStringLiteral("exports"));
  const QFileInfo program(QCoreApplication::applicationFilePath());
  const QDir cache(program.dir().filePath(QStringLiteral("journey_exports")));
  const QString build = QStringLiteral("%1-%2-").arg(program.lastModified().toMSecsSinceEpoch()).arg(program.size());
  const QString zone = QString::fromLatin1(QTimeZone::systemTimeZoneId()).replace(QLatin1Char('/'), QLatin1Char('_'));
  const QString made =
      cache.filePath(build + QStringLiteral("%1-%2-%3-%4").arg(zone).arg(firstYear).arg(years).arg(firstActivityMs));
  if (!QFileInfo::exists(made)) {
    if (!QDir().mkpath(cache.path())) return bench::generateExports(folder, 1, years, firstYear, firstActivityMs);
    // What earlier builds of the program made is of no use any more.
    for (const QString& old : cache.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
      if (!old.startsWith(build)) QDir(cache.filePath(old)).removeRecursively();
    const QString staging = made + QStringLiteral(".part-%1").arg(QCoreApplication::applicationPid());
    QDir(staging).removeRecursively();
    const auto generated =
        bench::generateExports(QDir(staging).filePath(QStringLiteral("exports")), 1, years, firstYear, firstActivityMs);
    QFile count(QDir(staging).filePath(QStringLiteral("sample_count")));
    if (count.open(QIODevice::WriteOnly)) count.write(QByteArray::number(generated.sampleCount));
    count.close();
    // A journey beside this one may have made it meanwhile: the same bytes, so this copy goes.
    if (!QDir().rename(staging, made)) QDir(staging).removeRecursively();
  }
  bench::GeneratedExports out = bench::exportsIn(folder);
  EXPECT_TRUE(copyExportFiles(QDir(made).filePath(QStringLiteral("exports")), folder))
      << "the export was not copied from " << made.toStdString();
  QFile count(QDir(made).filePath(QStringLiteral("sample_count")));
  if (count.open(QIODevice::ReadOnly)) out.sampleCount = count.readAll().toLongLong();
  return out;
}

bench::GeneratedExports writeSmallExport(JourneyDriver& app) {
  return writeExport(app, 2024, QDateTime(QDate::currentDate().addDays(-3), QTime(7, 0), Qt::UTC).toMSecsSinceEpoch());
}

}  // namespace vadavuv::test
