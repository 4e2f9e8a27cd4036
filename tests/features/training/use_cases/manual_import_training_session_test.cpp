/*
 * Builds small FIT and TCX files in a temporary directory, runs them through
 * ManualImportTrainingSession and checks the outcomes, the saved sessions and the notices shown.
 * The fixture's import() wires the use case to a recording saver and recording notices, starts it
 * and spins a local event loop until it finishes, so a test can read plain results afterwards.
 * Both recorders are fixture members that keep growing, so a test that imports twice clears them
 * before it looks at fixed indexes again. In a run with files, notices[0] is the "Importing"
 * notice and notices[1] is the summary.
 */
#include <gtest/gtest.h>

#include "features/training/fit_parser/fit_fixture.h"
#include "features/training/tcx/tcx_fixture.h"
#include "features/training/screens/use_cases/manual_import_training_session/manual_import_training_session.h"

#include <QEventLoop>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <stdexcept>

namespace vadavuv::training {
namespace {

using namespace testing;

// One recorded notice. The action is empty for info and error, and for success it holds whatever
// the use case passed, which may be empty too.
struct Notice {
  QString kind, title, message;
  std::function<void()> action;
};

class RecordingNotices : public ImportNotices {
 public:
  void showInfo(const QString& t, const QString& m) override { notices.push_back({"info", t, m, {}}); }
  void showSuccess(const QString& t, const QString& m, const QString& label, std::function<void()> view) override {
    // Checked inside the recorder, so the label is verified in every test that reaches a success
    // notice, also when no action comes with it.
    EXPECT_EQ(label, "View Session");
    notices.push_back({"success", t, m, std::move(view)});
  }
  void showError(const QString& t, const QString& m) override { notices.push_back({"error", t, m, {}}); }
  // Updates and the end marker share one list, so a test can check that the end comes after the
  // last update.
  void updateProgress(const QString& t, const QString& m) override { progress.push_back(t + ": " + m); }
  void endProgress() override { progress.push_back("end"); }
  std::vector<Notice> notices;
  QStringList progress;
};

// Stands in for the store. It takes no lock although save() runs on another thread: the tests read
// its fields only after import() has returned.
class RecordingSaver {
 public:
  void save(const TrainingSession& session, const SaveTrainingSessionOptions& options) {
    // Recorded before the possible throw, so the thread of a failing save is noted as well.
    threads.insert(QThread::currentThread());
    // Throwing before the emplace_back keeps a failed session out of saved, so its size counts
    // successful saves only.
    if (session.id == failId) throw std::runtime_error("disk full");
    saved.emplace_back(session, options.shouldOverride);
  }
  QString failId;
  std::vector<std::pair<TrainingSession, bool>> saved;
  QSet<QThread*> threads;
};

// Start of the ride in milliseconds. Written as a decimal string it is also the session id the
// tests expect for rideFit(1), so changing it moves the id with it.
const std::int64_t kImportStart = utcMs("2024-03-10T10:00:00Z");

// One short ride: 3 samples at 1 s, 2.5..3.0 m/s, over 120 s.
std::vector<std::uint8_t> rideFit(int manufacturer) {
  // These figures have to stay in step with rideTcx(), because the last test compares the sessions
  // stored from both. The manufacturer is the only thing that varies, and it affects the id: with
  // 1 the id is the start time, with 263 it is a different one.
  FitFixture f;
  f.fileId({{fid::type, i(4)}, {fid::manufacturer, i(manufacturer)}, {fid::timeCreated, i(kImportStart)},
            {fid::serialNumber, i(9)}})
      .session({{ses::startTime, i(kImportStart)}, {ses::totalElapsedTime, r(120)}, {ses::sport, i(2)},
                {ses::totalDistance, r(330)}, {ses::totalCalories, i(22)}, {ses::avgHeartRate, i(152)},
                {ses::maxHeartRate, i(170)}, {ses::maxSpeed, r(3.0)}})
      .lap({{lapf::startTime, i(kImportStart)}, {lapf::totalElapsedTime, r(120)}, {lapf::totalDistance, r(330)},
            {lapf::maxSpeed, r(3.0)}, {lapf::totalCalories, i(22)}, {lapf::avgHeartRate, i(152)},
            {lapf::maxHeartRate, i(170)}});
  // The samples come at 1, 2 and 3 s with heart rates 150, 151, 152 and distances 10, 20, 30. The
  // altitudes 12.4, 13.4 and 14.4 are multiples of 0.2 m, so FIT stores them without rounding;
  // 12.5 would no longer match the TCX value.
  const double speeds[] = {2.5, 2.75, 3.0};
  for (int k = 0; k < 3; ++k)
    f.record({{rec::timestamp, i(kImportStart + (k + 1) * 1000)}, {rec::heartRate, i(150 + k)}, {rec::speed, r(speeds[k])},
              {rec::distance, r(10.0 * (k + 1))}, {rec::altitude, r(12.4 + k)}});
  return f.bytes();
}

QString rideTcx() {
  QString points;
  const char* speeds[] = {"2.5", "2.75", "3.0"};
  // Each arg() fills the lowest numbered marker left, so the calls must follow the order altitude,
  // distance, heart rate, speed. The time has room for one digit only, which limits this pattern
  // to nine points.
  for (int k = 0; k < 3; ++k)
    points += tcxTrackpoint(QStringLiteral("2024-03-10T10:00:0%1Z").arg(k + 1),
                            QStringLiteral("<AltitudeMeters>%1</AltitudeMeters><DistanceMeters>%2</DistanceMeters>"
                                           "<HeartRateBpm><Value>%3</Value></HeartRateBpm><Extensions><ns3:TPX>"
                                           "<ns3:Speed>%4</ns3:Speed></ns3:TPX></Extensions>")
                                .arg(12.4 + k)
                                .arg(10.0 * (k + 1))
                                .arg(150 + k)
                                .arg(QString::fromLatin1(speeds[k])));
  // A point without values, 120 s after the start, the elapsed time that rideFit() declares. Being
  // empty, it adds no speed sample, and the comparison below still finds three.
  points += tcxTrackpoint("2024-03-10T10:02:00Z", "");
  return tcxDocument(tcxLap("2024-03-10T10:00:00Z",
                            "<TotalTimeSeconds>120</TotalTimeSeconds><DistanceMeters>330</DistanceMeters>"
                            "<MaximumSpeed>3.0</MaximumSpeed><Calories>22</Calories>"
                            "<AverageHeartRateBpm><Value>152</Value></AverageHeartRateBpm>"
                            "<MaximumHeartRateBpm><Value>170</Value></MaximumHeartRateBpm>",
                            points),
                     "Biking");
}

class ManualImportTest : public ::testing::Test {
 protected:
  QString write(const QString& name, const QByteArray& content) {
    const QString path = dir.filePath(name);
    // WriteOnly truncates, so a test may write the same name again. The file is closed when f goes
    // out of scope, which puts the whole content on disk before the importer opens it.
    QFile f(path);
    // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns
    // a value.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return path;
  }
  QString writeFit(const QString& name, const std::vector<std::uint8_t>& bytes) {
    return write(name, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  }
  // Runs one import to its end and returns the results in the order they were reported. The use
  // case lives only for this call, so a success action that a test invokes later must work without
  // it.
  std::vector<ImportedFileResult> import(const QStringList& paths) {
    SaveTrainingSessionFunction save = saveFunction ? saveFunction
                                                    : [this](const TrainingSession& s, SaveTrainingSessionOptions o) {
                                                        saver->save(s, o);
                                                      };
    ManualImportTrainingSession::SessionOpener opener;
    // The lambda refers to the fixture, not to the local use case, so opening a session still
    // works after import() has returned. Without withOpener the opener stays an empty function.
    if (withOpener) opener = [this](const TrainingSession& s) { opened.push_back(s); };
    ManualImportTrainingSession useCase([paths] { return paths; }, save, notices, opener);
    useCase.setStoredCheck(storedCheck);
    std::vector<ImportedFileResult> results;
    QObject::connect(&useCase, &ManualImportTrainingSession::fileHandled,
                     [&](const ImportedFileResult& r) { results.push_back(r); });
    QEventLoop loop;
    QObject::connect(&useCase, &ManualImportTrainingSession::finished, &loop, &QEventLoop::quit);
    // Upper limit of 20 s. If finished never arrives, the test fails on its result counts instead
    // of hanging.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    useCase.run();
    // The files are parsed on a worker: run() comes back before any file is handled.
    handledBeforeLoop = results.size();
    // A quit() that comes before exec() has no effect, so a run that is already over must not
    // enter the loop: it would sit there until the timer fires.
    if (useCase.isRunning()) loop.exec();
    return results;
  }

  QTemporaryDir dir;
  std::shared_ptr<RecordingSaver> saver = std::make_shared<RecordingSaver>();
  SaveTrainingSessionFunction saveFunction;
  // Empty unless a test sets it, and then no session counts as stored. Files of one ride that
  // share an id are all saved in that case, which the last test relies on for its three saves.
  ManualImportTrainingSession::StoredCheck storedCheck;
  std::size_t handledBeforeLoop = 0;
  std::shared_ptr<RecordingNotices> notices = std::make_shared<RecordingNotices>();
  std::vector<TrainingSession> opened;
  bool withOpener = true;
};

TEST_F(ManualImportTest, BadFilesGetAnErrorAndTheOthersGoOn) {
  auto corrupt = rideFit(1);
  // XOR with 0xFF changes the byte whatever its value was. The name and length stay normal, so the
  // refusal has to come from the content.
  corrupt[20] ^= 0xFF;
  FitFixture workout;
  // A readable FIT file with nothing but a file id, so it is refused for having no activity rather
  // than for being damaged.
  workout.fileId({{fid::type, i(5)}, {fid::manufacturer, i(1)}, {fid::timeCreated, i(kImportStart)}});
  const QStringList paths = {writeFit("ride.FIT", rideFit(1)), writeFit("broken.fit", corrupt),
                             writeFit("plan.fit", workout.bytes()), write("notes.txt", "hello"),
                             write("ride.tcx", rideTcx().toUtf8())};
  const auto results = import(paths);
  ASSERT_EQ(results.size(), 5u);
  EXPECT_EQ(handledBeforeLoop, 0u);
  using O = ImportedFileResult::Outcome;
  EXPECT_EQ(results[0].outcome, O::imported);
  EXPECT_EQ(results[1].outcome, O::failed);
  EXPECT_EQ(results[2].outcome, O::failed);
  EXPECT_EQ(results[2].error, "no activity in file");
  EXPECT_EQ(results[3].outcome, O::skipped);
  EXPECT_EQ(results[4].outcome, O::imported);

  ASSERT_EQ(saver->saved.size(), 2u);
  EXPECT_TRUE(saver->saved[0].second);   // FIT overrides: the same file keeps its id
  EXPECT_FALSE(saver->saved[1].second);  // TCX does not

  // One notice for the run: the count imported and each refused file with its reason.
  std::vector<QString> kinds;
  for (const auto& n : notices->notices) kinds.push_back(n.kind);
  // Five files, yet only two notices. notes.txt is skipped and appears in neither count, which
  // leaves 2 imported and 2 refused.
  EXPECT_EQ(kinds, (std::vector<QString>{"info", "error"}));
  EXPECT_EQ(notices->notices[0].title, "Importing");
  // Some files went in: the title says so rather than a bare "Error".
  EXPECT_EQ(notices->notices[1].title, "Some files not imported");
  const QStringList lines = notices->notices[1].message.split(QLatin1Char('\n'));
  // One heading plus one line for each refused file. The size is asserted first because the next
  // checks index into the list.
  ASSERT_EQ(lines.size(), 3) << notices->notices[1].message.toStdString();
  EXPECT_EQ(lines[0], "Imported 2 sessions, refused 2 files:");
  EXPECT_TRUE(lines[1].startsWith("broken.fit: ")) << lines[1].toStdString();
  EXPECT_EQ(lines[2], "plan.fit: no activity in file");

  // A run of good files ends with one success whose action opens the last of them.
  notices->notices.clear();
  // Without this the two sessions of the first run would still be at indexes 0 and 1.
  saver->saved.clear();
  import({writeFit("ride.FIT", rideFit(1)), write("ride.tcx", rideTcx().toUtf8())});
  ASSERT_EQ(notices->notices.size(), 2u);
  EXPECT_EQ(notices->notices[1].kind, "success");
  EXPECT_EQ(notices->notices[1].message, "Imported 2 sessions");
  notices->notices[1].action();
  ASSERT_EQ(opened.size(), 1u);
  ASSERT_EQ(saver->saved.size(), 2u);
  EXPECT_EQ(opened[0].id, saver->saved[1].first.id);
}

// The run's notice is titled by how it went; sessions stored before are counted apart and left
// alone, so a second import of the same files stores nothing and says so.
TEST_F(ManualImportTest, ARunIsTitledByItsOutcomeAndStoredSessionsAreNotImportedAgain) {
  QSet<QString> stored;
  // Captures the set by reference, so each case below can swap its content without installing a
  // new check. That is fine because the set changes only between runs.
  storedCheck = [&stored](const QString& id) { return stored.contains(id); };
  auto corrupt = rideFit(1);
  corrupt[20] ^= 0xFF;
  const QString garmin = writeFit("garmin.fit", rideFit(1));
  const QString other = writeFit("other.fit", rideFit(263));
  const QString broken = writeFit("broken.fit", corrupt);
  FitFixture course;
  course.fileId({{fid::type, i(6)}, {fid::manufacturer, i(1)}, {fid::timeCreated, i(kImportStart)}});
  // One run and its expected summary. storedBefore holds the ids the store already knows, kind,
  // title and firstLine describe notices[1], and saves is the number of sessions that reach the
  // saver. A path given twice counts twice: garmin, garmin gives "2 already stored". A refused
  // file turns the summary into an error even when nothing else went wrong.
  struct Case {
    const char* name;
    QStringList paths;
    QStringList storedBefore;
    QString kind, title, firstLine;
    int saves;
  };
  const QString garminId = QString::number(kImportStart);
  const std::vector<Case> cases = {
      {"all refused", {broken, writeFit("broken2.fit", corrupt)}, {}, "error", "Import failed", "Imported 0 sessions, refused 2 files:", 0},
      {"one new, one stored", {garmin, other}, {garminId}, "success", "Imported", "Imported 1 session, 1 already stored", 1},
      {"all stored", {garmin, garmin}, {garminId}, "info", "Already stored", "No new sessions: 2 already stored", 0},
      {"stored and refused", {garmin, broken}, {garminId}, "error", "Some files not imported",
       "No new sessions: 1 already stored, refused 1 file:", 0},
      {"only files without an activity", {writeFit("course.fit", course.bytes()), write("notes.txt", "hello")}, {}, "info",
       "Nothing imported", "None of the 2 files holds an activity", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notices->notices.clear();
    saver->saved.clear();
    stored = QSet<QString>(c.storedBefore.begin(), c.storedBefore.end());
    const auto results = import(c.paths);
    ASSERT_EQ(results.size(), static_cast<std::size_t>(c.paths.size()));
    EXPECT_EQ(static_cast<int>(saver->saved.size()), c.saves);
    ASSERT_EQ(notices->notices.size(), 2u);
    EXPECT_EQ(notices->notices[1].kind, c.kind);
    EXPECT_EQ(notices->notices[1].title, c.title);
    // Only the first line is compared, since refused files add further lines with their reasons.
    EXPECT_EQ(notices->notices[1].message.split(QLatin1Char('\n')).front(), c.firstLine);
  }
  // One stored file alone: its own notice says it is there already.
  notices->notices.clear();
  saver->saved.clear();
  stored = {garminId};
  const auto results = import({garmin});
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].outcome, ImportedFileResult::Outcome::alreadyStored);
  EXPECT_TRUE(saver->saved.empty());
  ASSERT_EQ(notices->notices.size(), 2u);
  EXPECT_EQ(notices->notices[1].kind, "info");
  EXPECT_EQ(notices->notices[1].title, "Already stored");
  // A single file gets a sentence of its own instead of the count "No new sessions: 1 already
  // stored".
  EXPECT_EQ(notices->notices[1].message, "This session is already stored");
}

// The window's thread only takes the results: the saves (tens of milliseconds each, minutes for a
// folder of years) run elsewhere, and the run's notice counts the files as they are handled.
TEST_F(ManualImportTest, SavesRunOffTheWindowsThreadAndTheRunsNoticeCountsEveryFile) {
  const QString garminId = QString::number(kImportStart);
  storedCheck = [garminId](const QString& id) {
    // This lambda runs wherever the use case calls it, so the thread check belongs here and not
    // after the run.
    EXPECT_NE(QThread::currentThread(), qApp->thread()) << "the store was asked on the window's thread";
    return id == garminId;
  };
  auto corrupt = rideFit(1);
  corrupt[20] ^= 0xFF;
  const QString garmin = writeFit("garmin.fit", rideFit(1));
  const QString other = writeFit("other.fit", rideFit(263));
  const QString broken = writeFit("broken.fit", corrupt);
  const QString tcx = write("ride.tcx", rideTcx().toUtf8());
  // The order gives the counts below: garmin is stored, broken is refused, and other is imported,
  // which raises the files done to 3 without adding a count of its own.
  const auto results = import({garmin, broken, other, tcx});
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[0].outcome, ImportedFileResult::Outcome::alreadyStored);
  EXPECT_EQ(results[1].outcome, ImportedFileResult::Outcome::failed);
  EXPECT_EQ(results[2].outcome, ImportedFileResult::Outcome::imported);
  // The same ride as the Garmin file, so the same id.
  EXPECT_EQ(results[3].outcome, ImportedFileResult::Outcome::alreadyStored);
  // Also gives the thread check its meaning: with no save at all the set would be empty and the
  // check would pass.
  ASSERT_EQ(saver->saved.size(), 1u);
  EXPECT_FALSE(saver->threads.contains(qApp->thread())) << "a save ran on the window's thread";
  // The files in the order picked, each counted once; the last one's count is the summary's.
  EXPECT_EQ(notices->progress, (QStringList{"Importing: Importing 4 sessions\n1 of 4 files done, 1 already stored",
                                            "Importing: Importing 4 sessions\n2 of 4 files done, 1 already stored, 1 refused",
                                            "Importing: Importing 4 sessions\n3 of 4 files done, 1 already stored, 1 refused",
                                            "end"}));
  ASSERT_EQ(notices->notices.size(), 2u);
  EXPECT_EQ(notices->notices[0].title, "Importing");
  EXPECT_EQ(notices->notices[1].title, "Some files not imported");
}

TEST_F(ManualImportTest, AFailedSaveIsReportedAndTheNextFileIsSaved) {
  // Only the first file matches. The second has another manufacturer and so another id, which lets
  // its save go through.
  saver->failId = QString::number(kImportStart);  // the Garmin file's id
  const auto results = import({writeFit("a.fit", rideFit(1)), writeFit("b.fit", rideFit(263))});
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].outcome, ImportedFileResult::Outcome::failed);
  // The text of the exception thrown by the saver has to reach the file's result.
  EXPECT_TRUE(results[0].error.contains("disk full"));
  EXPECT_EQ(results[1].outcome, ImportedFileResult::Outcome::imported);
  EXPECT_EQ(saver->saved.size(), 1u);
}

TEST_F(ManualImportTest, WithoutASessionOpenerTheSuccessNoticeOffersNoAction) {
  withOpener = false;
  const auto results = import({writeFit("ride.fit", rideFit(1))});
  ASSERT_EQ(results.size(), 1u);
  ASSERT_EQ(notices->notices.size(), 2u);
  EXPECT_EQ(notices->notices[1].kind, "success");
  // An empty function converts to false, which is how the notice tells that there is nothing to
  // open.
  EXPECT_FALSE(notices->notices[1].action);
}

TEST_F(ManualImportTest, CancelledPickerShowsNothing) {
  EXPECT_TRUE(import({}).empty());
  // Not even the "Importing" notice may appear when no file was picked.
  EXPECT_TRUE(notices->notices.empty());
}

TEST_F(ManualImportTest, GarminFitOtherFitAndTcxOfOneRideStoreTheSameFigures) {
  import({writeFit("garmin.fit", rideFit(1)), writeFit("other.fit", rideFit(263)), write("ride.tcx", rideTcx().toUtf8())});
  ASSERT_EQ(saver->saved.size(), 3u);
  // Index 0 is the reference, 1 is the FIT file of the other manufacturer and 2 is the TCX file.
  const TrainingSession& g = saver->saved[0].first;
  for (std::size_t k = 1; k < 3; ++k) {
    const TrainingSession& o = saver->saved[k].first;
    SCOPED_TRACE(o.integration.toStdString() + " " + std::to_string(k));
    EXPECT_EQ(o.startTime, g.startTime);
    EXPECT_EQ(o.endTime, g.endTime);
    EXPECT_EQ(o.duration, g.duration);
    EXPECT_EQ(o.date, g.date);
    EXPECT_DOUBLE_EQ(o.totalDistance, g.totalDistance);
    EXPECT_EQ(o.caloriesTotal, g.caloriesTotal);
    EXPECT_EQ(o.hrAverage, g.hrAverage);
    EXPECT_EQ(o.hrMax, g.hrMax);
    EXPECT_NEAR(o.speedMax, g.speedMax, 1e-9);
    EXPECT_NEAR(o.sessions[0].speedMax, g.sessions[0].speedMax, 1e-9);
    EXPECT_NEAR(o.paceMax, g.paceMax, 1e-9);
    const Lap& lo = o.sessions[0].laps.at(0);
    const Lap& lg = g.sessions[0].laps.at(0);
    // Lap ids carry their session's id; the part after it comes from the lap's start.
    EXPECT_EQ(lo.id.mid(o.id.size() + 1), lg.id.mid(g.id.size() + 1));
    EXPECT_NEAR(lo.speedMax, lg.speedMax, 1e-9);
    EXPECT_NEAR(lo.paceMax, lg.paceMax, 1e-9);
    EXPECT_NEAR(lo.altitudeAverage, lg.altitudeAverage, 1e-6);
    EXPECT_EQ(lo.hrSamples, lg.hrSamples);
    EXPECT_EQ(lo.distanceSamples, lg.distanceSamples);
    ASSERT_EQ(lo.altitudeSamples.size(), lg.altitudeSamples.size());
    // Samples are matched by time rather than by position, so both files must have them at the
    // same moments.
    for (const auto& e : lg.altitudeSamples)  // FIT holds altitude in 0.2 m steps
      EXPECT_NEAR(*lo.altitudeSamples.valueAt(lg.altitudeSamples.timeOf(e)), e.value, 1e-6);
    ASSERT_EQ(lo.speedSamples.size(), 3u);
    for (const auto& e : lg.speedSamples) {
      EXPECT_NEAR(*lo.speedSamples.valueAt(lg.speedSamples.timeOf(e)), e.value, 1e-6);
      // Pace is 60 divided by the speed: a speed of 10.8 gives about 5.556.
      EXPECT_NEAR(*lo.paceSamples.valueAt(lg.speedSamples.timeOf(e)), 60.0 / e.value, 1e-5);
    }
  }
  // The comparisons above only show that the files agree. This pins the actual value: 3.0 m/s
  // times 3.6 is 10.8.
  EXPECT_NEAR(g.speedMax, 10.8, 1e-9);  // km/h
}

}  // namespace
}  // namespace vadavuv::training
