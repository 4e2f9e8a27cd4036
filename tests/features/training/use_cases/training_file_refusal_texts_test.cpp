// A refused training file's reason as the user reads it: the reader's own English (what the log
// keeps) with English chosen, the Finnish form with Finnish chosen, its arguments (numbers, a
// file's text) kept. Each reason is made by the real reader from a file that earns it.
#include <gtest/gtest.h>

#include "features/training/fit_parser/fit_fixture.h"
#include "features/training/screens/use_cases/manual_import_training_session/manual_import_training_session.h"
#include "features/training/tcx/tcx_fixture.h"
#include "features/training/use_cases/manual_import_training_session/import_notices.h"
#include "features/training/use_cases/manual_import_training_session/training_file_reader.h"
#include "l10n/app_localizations.h"
#include "l10n/made_texts.h"

#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

namespace vadavuv::training {
namespace {

using namespace testing;

const std::int64_t kRefusalStart = utcMs("2024-03-10T10:00:00Z");

std::vector<std::uint8_t> refusalRunFit() {
  FitFixture f;
  f.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::timeCreated, i(kRefusalStart)}, {fid::serialNumber, i(9)}})
      .session({{ses::startTime, i(kRefusalStart)}, {ses::totalElapsedTime, r(60)}, {ses::sport, i(1)}})
      .lap({{lapf::startTime, i(kRefusalStart)}, {lapf::totalElapsedTime, r(60)}})
      .record({{rec::timestamp, i(kRefusalStart + 1000)}, {rec::heartRate, i(140)}});
  return f.bytes();
}

QByteArray bytesOf(const std::vector<std::uint8_t>& v) {
  return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

struct RefusalCase {
  const char* name;
  QByteArray content;
  // The English reason as a pattern; its groups are the arguments the Finnish form carries as %1…
  const char* english;
  const char* finnish;
};

std::vector<RefusalCase> refusalCases() {
  QByteArray badCrc = bytesOf(refusalRunFit());
  badCrc[badCrc.size() - 1] = char(badCrc[badCrc.size() - 1] ^ 0x5A);
  const QByteArray whole = bytesOf(refusalRunFit());
  QByteArray smallHeader = whole;
  smallHeader[0] = 8;
  FitFixture workout;
  workout.fileId({{fid::type, i(5)}, {fid::manufacturer, i(1)}, {fid::timeCreated, i(kRefusalStart)}});
  FitFixture timeless;
  timeless.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::timeCreated, i(kRefusalStart)}})
      .session({{ses::sport, i(1)}});
  return {
      {"empty.fit", QByteArray(), "^FIT file is empty$", "FIT-tiedosto on tyhjä"},
      {"crc.fit", badCrc, "^FIT file CRC mismatch: calculated (0x[0-9A-F]{4}), stored (0x[0-9A-F]{4})$",
       "FIT-tiedoston CRC ei täsmää: laskettu %1, tallennettu %2"},
      {"cut.fit", whole.left(30),
       "^FIT file is truncated: the header announces ([0-9]+) bytes of records, ([0-9]+) bytes follow the header "
       "\\(records and a 2-byte CRC are needed\\)$",
       "FIT-tiedosto on katkennut: otsake ilmoittaa %1 tavua tietueita, otsakkeen jälkeen on %2 tavua (tarvitaan "
       "tietueet ja 2 tavun CRC)"},
      {"header.fit", smallHeader, "^FIT header size (8) is below 12$", "FIT-otsakkeen koko %1 on alle 12"},
      {"plan.fit", bytesOf(workout.bytes()), "^no activity in file$", "tiedostossa ei ole harjoitusta"},
      {"timeless.fit", bytesOf(timeless.bytes()), "^session message without start time or elapsed time$",
       "harjoitusviestistä puuttuu alkuaika tai kulunut aika"},
      {"latin1.tcx", QByteArray("<TrainingCenterDatabase>\xe4\xff</TrainingCenterDatabase>"), "^the file is not UTF-8 text$",
       "tiedosto ei ole UTF-8-tekstiä"},
      {"dtd.tcx",
       QByteArray("<?xml version=\"1.0\"?><!DOCTYPE TrainingCenterDatabase [<!ENTITY a \"b\">]>"
                  "<TrainingCenterDatabase/>"),
       "^XML with a document type definition is not read$", "XML-tiedostoa, jossa on dokumenttityypin määrittely, ei lueta"},
      {"two.tcx", QByteArray("<TrainingCenterDatabase/><TrainingCenterDatabase/>"), "^Malformed XML at line (1): (.+)$",
       "Virheellinen XML rivillä %1: %2"},
      {"time.tcx",
       tcxDocument(tcxLap("2024-03-10T10:00:00Z", "<TotalTimeSeconds>60</TotalTimeSeconds>",
                          tcxTrackpoint("yesterday", "")))
           .toUtf8(),
       "^Invalid time: \"(yesterday)\"$", "Virheellinen aika: ”%1”"},
      {"number.tcx",
       tcxDocument(tcxLap("2024-03-10T10:00:00Z", "<TotalTimeSeconds>a minute</TotalTimeSeconds>",
                          tcxTrackpoint("2024-03-10T10:00:01Z", "")))
           .toUtf8(),
       "^Invalid number: \"(a minute)\"$", "Virheellinen luku: ”%1”"},
      {"nolap.tcx", tcxDocument(QString()).toUtf8(), "^no lap with a track in file$",
       "tiedostossa ei ole kierrosta, jolla on reitti"},
  };
}

QString filled(QString form, const QRegularExpressionMatch& match) {
  for (int n = match.lastCapturedIndex(); n >= 1; --n) form.replace(QStringLiteral("%") + QString::number(n), match.captured(n));
  return form;
}

class TrainingFileRefusalTexts : public ::testing::Test {
 protected:
  void TearDown() override { l10n::AppLocalizations::clearCurrent(); }
  QString write(const char* name, const QByteArray& content) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return path;
  }
  QTemporaryDir dir;
};

TEST_F(TrainingFileRefusalTexts, EachReasonReadsEnglishUnchangedAndFinnishWithItsArgumentsKept) {
  for (const RefusalCase& c : refusalCases()) {
    SCOPED_TRACE(c.name);
    const ParsedTrainingFile parsed = readTrainingFile(write(c.name, c.content));
    ASSERT_FALSE(parsed.session.has_value());
    const QRegularExpression english(QString::fromUtf8(c.english));
    const QRegularExpressionMatch match = english.match(parsed.error);
    ASSERT_TRUE(match.hasMatch()) << parsed.error.toStdString();
    l10n::AppLocalizations::setCurrentLocale(QStringLiteral("en"));
    EXPECT_EQ(l10n::shownTrainingFileText(parsed.error), parsed.error);
    l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
    EXPECT_EQ(l10n::shownTrainingFileText(parsed.error), filled(QString::fromUtf8(c.finnish), match));
    l10n::AppLocalizations::clearCurrent();
  }
}

// A text no form makes, and one a form makes only in part, are shown as they are.
TEST_F(TrainingFileRefusalTexts, ATextOfNoFormIsShownAsItIs) {
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  for (const char* text : {"disk full", "no activity in file, twice", "FIT file is empty!", ""})
    EXPECT_EQ(l10n::shownTrainingFileText(QString::fromUtf8(text)), QString::fromUtf8(text));
  // A failed save wraps the store's own words, which stay as they are.
  EXPECT_EQ(l10n::shownTrainingFileText(QStringLiteral("could not be saved: disk full")),
            QStringLiteral("ei voitu tallentaa: disk full"));
}

class RefusalRecordingNotices : public ImportNotices {
 public:
  void showInfo(const QString&, const QString&) override {}
  void showSuccess(const QString&, const QString&, const QString&, std::function<void()>) override {}
  void showError(const QString& title, const QString& message) override { errors.push_back(title + " | " + message); }
  QStringList errors;
};

// The import's notice in Finnish shows the Finnish reason; the file's result keeps the English
// one the log writes.
TEST_F(TrainingFileRefusalTexts, TheImportNoticeShowsTheReasonInFinnishAndTheResultKeepsTheEnglish) {
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  const QString path = write("empty.fit", QByteArray());
  auto notices = std::make_shared<RefusalRecordingNotices>();
  ManualImportTrainingSession useCase([path] { return QStringList{path}; },
                                      [](const TrainingSession&, SaveTrainingSessionOptions) {}, notices, {});
  std::vector<ImportedFileResult> results;
  QObject::connect(&useCase, &ManualImportTrainingSession::fileHandled,
                   [&](const ImportedFileResult& r) { results.push_back(r); });
  QEventLoop loop;
  QObject::connect(&useCase, &ManualImportTrainingSession::finished, &loop, &QEventLoop::quit);
  useCase.run();
  if (useCase.isRunning()) loop.exec();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].error, QStringLiteral("FIT file is empty"));
  ASSERT_EQ(notices->errors.size(), 1);
  EXPECT_EQ(notices->errors[0], QStringLiteral("Virhe | empty.fit: FIT-tiedosto on tyhjä"));
}

}  // namespace
}  // namespace vadavuv::training
