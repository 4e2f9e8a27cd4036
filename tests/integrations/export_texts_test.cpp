// What the archive layer refuses, as a user reads it: the very text the log keeps with English
// chosen, and Finnish through and through, names aside, with Finnish chosen.
#include "integrations/history_archives/export_texts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

#include "export_fixture.h"
#include "integrations/history_archives/export_archive.h"
#include "integrations/history_archives/export_import_run.h"
#include "l10n/app_localizations.h"

namespace vadavuv::integrations::history {
namespace {

using testing::ZipEntry;

// English words of the archive texts; none is left in a Finnish reading.
const QStringList kEnglishWords = {
    "refused", "entry",  "nothing", "imported", "name",     "holds",  "character", "absolute", "path",
    "starts",  "drive",  "letter",  "climbs",   "encrypted", "link",  "readable",  "archive",  "unpacks",
    "times",   "size",   "packed",  "tighter",  "file",     "larger", "bytes",     "memory",   "directory",
    "export",  "stopped", "enough", "free",     "disk",     "space",  "needs",     "cannot",   "read",
};

QStringList englishLeftIn(const QString& text, const QStringList& names) {
  QString rest = text;
  for (const QString& name : names) rest.remove(name);
  QStringList found;
  static const QRegularExpression word(QStringLiteral("[A-Za-z]+"));
  for (auto it = word.globalMatch(rest); it.hasNext();) {
    const QString w = it.next().captured().toLower();
    if (kEnglishWords.contains(w)) found << w;
  }
  return found;
}

class ExportTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    limits.scratchParent = dir.filePath(QStringLiteral("scratch"));
    QDir().mkpath(limits.scratchParent);
  }
  void TearDown() override { l10n::AppLocalizations::clearCurrent(); }

  // The archive unpacked as an import unpacks it: the refusals of its entries, and the message
  // of the error that stopped it (empty when none did).
  QString unpack(const std::vector<ZipEntry>& entries, std::vector<Refusal>* refusals = nullptr) {
    const QString zip = dir.filePath(QStringLiteral("export.zip"));
    testing::writeZip(zip, entries);
    scratch = std::make_unique<ScratchFolder>(QStringLiteral("test_"), limits.scratchParent);
    ExtractOptions options;
    options.limits = &limits;
    options.refusals = refusals;
    try {
      extractZip(zip, scratch->newArchiveFolder(), options);
    } catch (const ExportImportError& e) {
      return e.message();
    }
    return {};
  }

  QTemporaryDir dir;
  ExportImportLimits limits;
  std::unique_ptr<ScratchFolder> scratch;
};

// Each way one entry refuses the whole archive, as the real extraction words it.
TEST_F(ExportTextsTest, AnArchiveRefusedForAnEntryReadsFinnishWithItsNamesKept) {
  struct Case {
    ZipEntry hostile;
    const char* finnishReason;
  };
  const Case cases[] = {
      {{"../escape.fit", "x"}, "on nimetty virheellisesti (nimi nousee ylemmäs osalla ”..”)"},
      {{"/abs.fit", "x"}, "on nimetty virheellisesti (nimi on absoluuttinen polku)"},
      {{"C:/drive.fit", "x"}, "on nimetty virheellisesti (nimi alkaa asematunnuksella)"},
      {{"sub\\..\\..\\win.fit", "x"}, "on nimetty virheellisesti (nimi nousee ylemmäs osalla ”..”)"},
      {{"link.fit", "/etc/passwd", true}, "on linkki"},
      {{"secret.fit", "hidden", false, true}, "on salattu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hostile.name.toStdString());
    const QString message = unpack({{"good/a.fit", "fit"}, c.hostile});
    ASSERT_FALSE(message.isEmpty()) << "the archive was unpacked";
    l10n::AppLocalizations::setCurrentLocale(QStringLiteral("en"));
    EXPECT_EQ(shownExportText(message), message);
    l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
    const QString shown = shownExportText(message);
    EXPECT_EQ(shown, QStringLiteral("export.zip hylättiin: sen merkintä ”%1” %2, joten siitä ei tuotu mitään")
                         .arg(c.hostile.name, QString::fromUtf8(c.finnishReason)));
    l10n::AppLocalizations::clearCurrent();
  }
}

// Entries refused one by one, the archive refused whole for its ratio, a file that is no zip:
// the refusal lines of the report and the error read Finnish; the log's text stays English.
TEST_F(ExportTextsTest, RefusedEntriesAndStoppedImportsReadFinnishInTheReport) {
  limits.ratioCheckAbove = 64 * 1024;
  limits.maxEntryBytes = 512 * 1024;
  QByteArray noise(600 * 1024, '\0');
  std::uint32_t x = 12345;
  for (char& b : noise) b = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  std::vector<Refusal> refusals;
  EXPECT_TRUE(unpack({{"zeros.fit", QByteArray(256 * 1024, '\0')}, {"big.fit", noise}, {"ok.fit", "fit"}}, &refusals)
                  .isEmpty());
  ASSERT_EQ(refusals.size(), 2u);
  EXPECT_TRUE(refusals[0].reason.startsWith(QStringLiteral("the entry is packed tighter than")));

  limits = ExportImportLimits{};
  limits.scratchParent = dir.filePath(QStringLiteral("scratch"));
  limits.totalRatioCheckAbove = 1024 * 1024;
  std::vector<ZipEntry> tight;
  for (int i = 0; i < 64; ++i) tight.push_back({QStringLiteral("z%1.fit").arg(i), QByteArray(512 * 1024, '\0')});
  const QString ratio = unpack(tight);
  ASSERT_FALSE(ratio.isEmpty());

  const QString notZip = dir.filePath(QStringLiteral("notes.zip"));
  testing::writeFile(notZip, "plain text, no archive");
  QString notReadable;
  try {
    scratch = std::make_unique<ScratchFolder>(QStringLiteral("test_"), limits.scratchParent);
    extractZip(notZip, scratch->newArchiveFolder(), {});
  } catch (const ExportImportError& e) {
    notReadable = e.message();
  }
  ASSERT_FALSE(notReadable.isEmpty());

  ExportImportReport report;
  report.archiveRefusals = refusals;
  report.kind(QStringLiteral("trainingSession")).refused.push_back({QStringLiteral("run.fit"), outOfMemoryReason()});
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  const QStringList names = {QStringLiteral("export.zip"), QStringLiteral("zeros.fit"), QStringLiteral("big.fit"),
                             QStringLiteral("notes.zip"),  QStringLiteral("run.fit")};
  const QString summary = report.summaryText();
  EXPECT_TRUE(englishLeftIn(summary, names).isEmpty()) << summary.toStdString();
  EXPECT_TRUE(summary.contains(QStringLiteral("merkintä on pakattu tiiviimmin kuin 200:1"))) << summary.toStdString();
  EXPECT_TRUE(summary.contains(QStringLiteral("merkintä purkautuu suuremmaksi kuin 524288 tavua"))) << summary.toStdString();
  for (const QString& message : {ratio, notReadable}) {
    const QString shown = shownExportText(message);
    EXPECT_NE(shown, message);
    // The library's own reason in brackets is its text, not ours.
    const QString ours = QString(shown).remove(QRegularExpression(QStringLiteral("\\(([A-Za-z ]+)\\)$")));
    EXPECT_TRUE(englishLeftIn(ours, names).isEmpty()) << shown.toStdString();
  }
  // What was made stays as made: the report's reasons and the codes' matches read English.
  EXPECT_TRUE(refusals[0].reason.startsWith(QStringLiteral("the entry is packed tighter than")));
  EXPECT_EQ(report.refusedForMemory(), 1);
}

// A text not made by the archive layer is shown as it is, in either language.
TEST(ExportTexts, OtherTextsAreShownUnchanged) {
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  for (const QString& text : {QStringLiteral("Unexpected token at line 3"), QString(), QStringLiteral("the entry")})
    EXPECT_EQ(shownExportText(text), text);
  l10n::AppLocalizations::clearCurrent();
}

}  // namespace
}  // namespace vadavuv::integrations::history
