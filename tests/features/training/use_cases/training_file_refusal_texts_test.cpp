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
#include "vadavuv_fit_codec/src/utils/crc.h"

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

// The writer's file cut or damaged in its records: its header with the records' length made to
// fit the given records, and a right CRC after them, so the decoder meets the damage itself.
QByteArray withRecords(const QByteArray& records) {
  const QByteArray whole = bytesOf(refusalRunFit());
  QByteArray out = whole.left(quint8(whole[0]));
  const auto length = static_cast<quint32>(records.size());
  for (int b = 0; b < 4; ++b) out[4 + b] = char((length >> (8 * b)) & 0xFF);
  out += records;
  const std::uint16_t crc =
      fit::crc16(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(out.constData()), std::size_t(out.size())));
  out += char(crc & 0xFF);
  out += char(crc >> 8);
  return out;
}

// The writer's records: a definition (file_id's) comes first, its data record right after it. A
// definition is its header byte, a reserved byte, the architecture, the global number (2), the
// field count and three bytes a field (number, size, base type).
QByteArray writtenRecords() {
  const QByteArray whole = bytesOf(refusalRunFit());
  const int header = quint8(whole[0]);
  return whole.mid(header, whole.size() - header - 2);
}
int firstDefinitionFields() { return int(quint8(writtenRecords()[5])); }
int firstDefinitionLength() { return 1 + 5 + 3 * firstDefinitionFields(); }
int firstDataLength() {
  int size = 0;
  for (int f = 0; f < firstDefinitionFields(); ++f) size += quint8(writtenRecords()[6 + 3 * f + 1]);
  return size;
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
  const QByteArray records = writtenRecords();
  const int definition = firstDefinitionLength();
  QByteArray badType = records;
  badType[6 + 2] = char(0x55);
  // The first definition said to carry developer fields: its count cut off, then one whose
  // definition is cut, then one no description defines (its byte added to the data record).
  QByteArray developer = records.left(definition);
  developer[0] = char(developer[0] | 0x20);
  QByteArray undescribed = developer + QByteArray("\x01\x00\x01\x00", 4) + records.mid(definition, 1 + firstDataLength()) +
                           QByteArray(1, char(0x2A)) + records.mid(definition + 1 + firstDataLength());
  // A field whose size is no whole number of its values, and one of no bytes.
  QByteArray oddSize = records, noSize = records;
  int wide = -1;
  for (int f = 0; f < firstDefinitionFields() && wide < 0; ++f)
    if (quint8(records[6 + 3 * f + 1]) > 1) wide = f;
  oddSize[6 + 3 * wide + 1] = char(quint8(records[6 + 3 * wide + 1]) - 1);
  noSize[6 + 3 * wide + 1] = char(0);
  return {
      {"fixed.fit", withRecords(records.left(3)),
       "^Definition message is truncated: the fixed part needs (5) bytes, only (2) left$",
       "Määrittelytietue on katkennut (kiinteä osa): tarvitaan %1 tavua, jäljellä on vain %2"},
      {"fields.fit", withRecords(records.left(8)),
       "^Definition message is truncated: the field definitions needs ([0-9]+) bytes, only (7) left$",
       "Määrittelytietue on katkennut (kenttien määrittelyt): tarvitaan %1 tavua, jäljellä on vain %2"},
      {"count.fit", withRecords(developer),
       "^Definition message is truncated: the developer field count needs ([0-9]+) bytes, only ([0-9]+) left$",
       "Määrittelytietue on katkennut (kehittäjäkenttien lukumäärä): tarvitaan %1 tavua, jäljellä on vain %2"},
      {"developer.fit", withRecords(developer + QByteArray("\x01\x00", 2)),
       "^Definition message is truncated: the developer field definitions needs ([0-9]+) bytes, only ([0-9]+) left$",
       "Määrittelytietue on katkennut (kehittäjäkenttien määrittelyt): tarvitaan %1 tavua, jäljellä on vain %2"},
      {"type.fit", withRecords(badType), "^Not a valid base type: value: (85)$", "Virheellinen perustyyppi: arvo %1"},
      {"undescribed.fit", withRecords(undescribed), "^Developer Field id: (0):(0) is not defined for message (file_id):(0)$",
       "Kehittäjäkenttää %1:%2 ei ole määritelty viestille %3:%4"},
      {"odd.fit", withRecords(oddSize), "^Size is not a multiple of type: size: ([0-9]+), type: (BaseType\\.[A-Z0-9]+)$",
       "Koko ei ole tyypin koon monikerta: koko %1, tyyppi %2"},
      {"nothing.fit", withRecords(noSize), "^Field ([a-z_]+) is empty$", "Kenttä %1 on tyhjä"},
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
