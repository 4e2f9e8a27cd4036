/*
 * Checks that every session screen shows the same clock time and day for a ride that starts
 * shortly before midnight UTC, where a wrong offset also changes the date. The ride is written as
 * a FIT file, imported through the manual import, and handed on by the import's view callback. One
 * helper then collects the texts from the details page, the full-screen graph, the comparison
 * label, the trim view and the graph axis. The tests compare these for a session without a stored
 * offset, which follows the machine's zone, and for one whose offset was set in the database. The
 * first expects the process to run in Helsinki time.
 */
#include <gtest/gtest.h>

#include "features/training/screens/comparison/session_comparison_view.h"
#include "features/training/screens/components/graph/session_chart_rows.h"
#include "features/training/screens/components/graph/session_sample_graph_section.h"
#include "features/training/screens/components/quick_trim_view/quick_trim_view.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/save_session.h"
#include "features/training/screens/details_view/session_tag_store.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "features/training/fit_parser/fit_fixture.h"
#include "features/training/screens/use_cases/manual_import_training_session/manual_import_training_session.h"
#include "support/training_storage_fixture.h"
#include "utils/uuid.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

namespace vadavuv::training {
namespace {

using namespace testing;

// 02:33 on 15 July 2024 in Helsinki is 23:33 UTC on the 14th.
const std::int64_t kRideStart = utcMs("2024-07-14T23:33:00Z");

// The file carries no time zone. Its records come 1, 2 and 3 seconds after the start, so screens
// that begin at the first sample read one second later than those that show the session's start.
std::vector<std::uint8_t> lateRideFit() {
  FitFixture f;
  f.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::timeCreated, i(kRideStart)}, {fid::serialNumber, i(9)}})
      .session({{ses::startTime, i(kRideStart)}, {ses::totalElapsedTime, r(120)}, {ses::sport, i(2)},
                {ses::totalDistance, r(330)}})
      .lap({{lapf::startTime, i(kRideStart)}, {lapf::totalElapsedTime, r(120)}, {lapf::totalDistance, r(330)}});
  for (int k = 0; k < 3; ++k)
    f.record({{rec::timestamp, i(kRideStart + (k + 1) * 1000)}, {rec::heartRate, i(150 + k)}, {rec::speed, r(2.5)},
              {rec::distance, r(10.0 * (k + 1))}});
  return f.bytes();
}

// Stands in for the import's messages: it keeps the callback of each success notice so that a test
// can follow it later, and collects error texts for the failure output.
class RecordedNotices : public ImportNotices {
 public:
  void showInfo(const QString&, const QString&) override {}
  void showSuccess(const QString&, const QString&, const QString&, std::function<void()> view) override {
    views.push_back(std::move(view));
  }
  void showError(const QString&, const QString& m) override { errors << m; }
  std::vector<std::function<void()>> views;
  QStringList errors;
};

// What each session screen shows of a session's clock and day.
struct ShownClock {
  QStringList pageLabels;
  QString fullScreenHeader;
  QString compareRow;
  QString trimStart;
  QString graphAxis;
};

class SessionClockScreensTest : public fixtures::TrainingStorageTest {
 protected:
  // The ride imported from its file, as "View Session" hands it to the details page.
  TrainingSession importedAndViewed() {
    const QString path = dir.filePath(QStringLiteral("late.fit"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    const auto bytes = lateRideFit();
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    // Closing writes the buffered bytes out, so the import reads a complete file.
    file.close();
    auto notices = std::make_shared<RecordedNotices>();
    std::vector<TrainingSession> opened;
    ManualImportTrainingSession useCase([path] { return QStringList{path}; }, saveTrainingSession(*db_, services()),
                                        notices, [&](const TrainingSession& s) { opened.push_back(s); });
    QEventLoop loop;
    // Connected before the run starts, so that the end of a quick import is not missed.
    QObject::connect(&useCase, &ManualImportTrainingSession::finished, &loop, &QEventLoop::quit);
    // Bounds the wait at 20 seconds, so an import that never finishes fails the checks below and
    // does not hang the test.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    useCase.run();
    // An import that is already done has sent its signal, and a loop entered after that would sit
    // until the timer fires.
    if (useCase.isRunning()) loop.exec();
    EXPECT_TRUE(notices->errors.isEmpty()) << notices->errors.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(notices->views.size(), 1u);
    // Following the notice is what fills the list of opened sessions, through the callback given
    // to the import above.
    if (!notices->views.empty() && notices->views.front()) notices->views.front()();
    EXPECT_EQ(opened.size(), 1u);
    return opened.empty() ? TrainingSession{} : opened.front();
  }

  // Collects the texts from live widgets and label functions. A part that is not found leaves its
  // text empty, which then fails the comparison in the test.
  ShownClock shown(const TrainingSession& session) {
    ShownClock out;
    TrainingSessionDetailsServices pageServices{settings_, {}, std::make_shared<DatabaseSessionTagStore>(*db_),
                                                std::make_shared<Uuid>()};
    auto page = std::make_unique<TrainingSessionDetails>(session, pageServices);
    page->resize(1200, 900);
    page->show();
    // Delivers the events posted by showing the page before its labels are read.
    QCoreApplication::processEvents();
    for (auto* label : page->findChildren<QLabel*>()) out.pageLabels << label->text();
    if (auto* graph = page->findChild<SessionSampleGraphSection*>()) {
      // The full-screen graph opens as a dialog under the page's window, so it is looked up there,
      // and its header is recognised by the word between date and time.
      graph->showGraphFullScreen();
      if (auto* dialog = page->window()->findChild<QDialog*>()) {
        for (auto* label : dialog->findChildren<QLabel*>())
          if (label->text().contains(QStringLiteral(" at "))) out.fullScreenHeader = label->text();
        dialog->close();
      }
    }
    out.compareRow = comparisonSessionLabel(session);
    QuickTrimView trim(session, {});
    out.trimStart = trim.findChild<QLabel*>(QStringLiteral("trimStartTime"))->text();
    // The first row serves as both the moment and the origin of the axis, so the elapsed part
    // reads 0:00 and the clock in brackets is that of the first sample.
    const auto rows = prepareChartData(session);
    if (!rows.empty())
      out.graphAxis = timeAxisLabel(rows.front().msecs(), rows.front().msecs(), session.startTimeUtcOffset, false);
    return out;
  }

  QTemporaryDir dir;
};

TEST_F(SessionClockScreensTest, AFileWithoutAZoneShowsTheMachinesClockOnEveryScreenRightAfterImport) {
  const TrainingSession viewed = importedAndViewed();
  ASSERT_FALSE(viewed.id.isEmpty());
  // Helsinki is three hours ahead of UTC in July, so 23:33 on the 14th becomes 02:33 on the 15th.
  // The trim view and the axis show 02:33:01, the time of the first record.
  const ShownClock clock = shown(viewed);
  EXPECT_TRUE(clock.pageLabels.contains(QStringLiteral("2024-07-15"))) << clock.pageLabels.join('|').toStdString();
  // The UTC date must not appear in any label, which would show that one of them skipped the
  // conversion.
  EXPECT_FALSE(clock.pageLabels.contains(QStringLiteral("2024-07-14")));
  EXPECT_EQ(clock.fullScreenHeader, QStringLiteral("2024-07-15 at 02:33"));
  EXPECT_TRUE(clock.compareRow.endsWith(QStringLiteral("15.07.2024 02:33"))) << clock.compareRow.toStdString();
  EXPECT_EQ(clock.trimStart, QStringLiteral("02:33:01"));
  EXPECT_EQ(clock.graphAxis, QStringLiteral("0:00 (02:33:01)"));

  // Loaded back from storage it reads the same.
  const auto stored = getTrainingSessionByIdWithSamples(*db_, services(), viewed.id, {QStringLiteral("hrSamples")})();
  ASSERT_TRUE(stored);
  // The session just imported and the one loaded from storage are separate objects, so the clock
  // is read again from the loaded one.
  const ShownClock again = shown(*stored);
  EXPECT_EQ(again.fullScreenHeader, clock.fullScreenHeader);
  EXPECT_EQ(again.compareRow, clock.compareRow);
  EXPECT_EQ(again.trimStart, clock.trimStart);
}

TEST_F(SessionClockScreensTest, AStoredOffsetShowsTheSessionsOwnClockOnEveryScreen) {
  const TrainingSession viewed = importedAndViewed();
  ASSERT_FALSE(viewed.id.isEmpty());
  // The same ride as a sync stores it from New York (UTC-4 in July): 19:33 on the 14th there.
  db_->execute(QStringLiteral("UPDATE training_sessions SET start_time_utc_offset = ? WHERE id = ?"),
               {-4 * 3600, viewed.id});
  // The update changes only the database; the session in memory still has its old offset, so it
  // has to be loaded again.
  const auto stored = getTrainingSessionByIdWithSamples(*db_, services(), viewed.id, {QStringLiteral("hrSamples")})();
  ASSERT_TRUE(stored);
  // The offset is in seconds, -14,400 for UTC-4. It takes 23:33 UTC to 19:33 on the same day, and
  // the stored value must win over the machine's zone on each screen.
  const ShownClock clock = shown(*stored);
  EXPECT_TRUE(clock.pageLabels.contains(QStringLiteral("2024-07-14"))) << clock.pageLabels.join('|').toStdString();
  EXPECT_EQ(clock.fullScreenHeader, QStringLiteral("2024-07-14 at 19:33"));
  EXPECT_TRUE(clock.compareRow.endsWith(QStringLiteral("14.07.2024 19:33"))) << clock.compareRow.toStdString();
  EXPECT_EQ(clock.trimStart, QStringLiteral("19:33:01"));
  EXPECT_EQ(clock.graphAxis, QStringLiteral("0:00 (19:33:01)"));
}

}  // namespace
}  // namespace vadavuv::training
