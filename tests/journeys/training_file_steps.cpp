/*
 * Writes small made-up FIT files and takes them through the app's import as a user would, for the
 * journey tests. Most of the writers fill a FitFixture and hand it to writeFitFile, whose returned
 * path goes to importTrainingFile. That function works the file picker and returns once no import
 * run is active, so the helpers that read the stored session or open it from the notice can follow
 * it directly. The app must be started first, and the notice must still be showing when
 * viewImportedSession looks for its button.
 */
#include "journeys/training_file_steps.h"

#include <algorithm>
#include <optional>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "features/training/fit_parser/fit_fixture.h"
#include "features/training/fit_parser/pool_swim_file.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "features/training/screens/use_cases/manual_import_training_session/manual_import_training_session.h"
#include "data/table/sql_value.h"
#include "data/vadavuv_database.h"
#include "support/journey_driver.h"

namespace vadavuv::test {

// Returns an empty path when the file can't be opened, for example because the folder doesn't
// exist. A file already there by that name is overwritten. The QFile goes out of scope on return,
// which flushes it before the caller can import the path.
QString writeFitFile(const training::testing::FitFixture& fit, const QString& folder, const QString& name) {
  const auto bytes = fit.bytes();
  const QString path = QDir(folder).filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  return path;
}

// The start is fixed, so repeated calls describe the same run rather than a new session.
QString writeMorningRunFit(const QString& folder) {
  return writeRunFit(folder, training::testing::utcMs("2024-03-10T08:00:00Z"), QStringLiteral("morning_run.fit"));
}

// 5040 m over the fixed 1800 s is a steady 2.8 m/s.
QString writeRunFit(const QString& folder, std::int64_t start, const QString& name) {
  return writeSportFit(folder, start, name, 1, 5040);
}

namespace {

// Metres up and metres down. They may differ, and the run then ends at 100 + climb - drop.
struct Hill {
  int climb = 0, drop = 0;
};

// 30 minutes of `sport` over `metres` at a steady speed, a record every ten seconds; over a hill
// from 100 m up in the first 20 minutes and down in the last ten, its totals on lap and session
// (lap fields 21 and 22, session fields 22 and 23: total ascent and descent).
training::testing::FitFixture steadyFit(std::int64_t start, int sport, double metres, std::optional<Hill> hill) {
  using namespace training::testing;
  FitFixture fit;
  // Times are in milliseconds, so the file is stamped as created when the 1800 s activity ends.
  fit.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::product, i(3113)},
              {fid::timeCreated, i(start + 1800 * 1000)}});
  const double speed = metres / 1800;
  // The bound is inclusive: 181 records, the last at 1800 s and at exactly `metres`, so the
  // records agree with the lap and session totals.
  for (int k = 0; k <= 180; ++k) {
    FitFields record{{rec::timestamp, i(start + k * 10'000)}, {rec::heartRate, i(120 + k % 30)},
                     {rec::distance, r(k * 10 * speed)}, {rec::speed, r(speed)}};
    if (hill) {
      // With climb 60 and drop 30: k = 60 gives 130 m, k = 120 the top at 160 m, k = 150 gives 145
      // m and k = 180 ends at 130 m. The divisors are doubles, so small climbs aren't cut to whole
      // metres.
      record.push_back({rec::altitude, r(k <= 120 ? 100.0 + hill->climb * k / 120.0
                                                  : 100.0 + hill->climb - hill->drop * (k - 120) / 60.0)});
    }
    fit.record(std::move(record));
  }
  FitFields lap{{lapf::startTime, i(start)}, {lapf::totalElapsedTime, r(1800)}, {lapf::totalDistance, r(metres)}};
  FitFields session{{ses::startTime, i(start)}, {ses::totalElapsedTime, r(1800)}, {ses::sport, i(sport)},
                    {ses::sportProfileName, s(sport == 2 ? "Ride" : "Run")}, {ses::totalDistance, r(metres)},
                    {ses::avgHeartRate, i(135)}};
  // The totals must be added before lap and session are moved into the fixture below. Without a
  // hill the file carries neither altitude nor ascent and descent.
  if (hill) {
    lap.insert(lap.end(), {{21, i(hill->climb)}, {22, i(hill->drop)}});
    session.insert(session.end(), {{ses::totalAscent, i(hill->climb)}, {23, i(hill->drop)}});
  }
  fit.lap(std::move(lap));
  fit.session(std::move(session));
  return fit;
}

}  // namespace

QString writeSportFit(const QString& folder, std::int64_t start, const QString& name, int sport, double metres) {
  return writeFitFile(steadyFit(start, sport, metres, std::nullopt), folder, name);
}

QString writeHillyRunFit(const QString& folder, std::int64_t start, const QString& name, double metres, int climb,
                         int drop) {
  return writeFitFile(steadyFit(start, 1, metres, Hill{climb, drop}), folder, name);
}

// Like the steady run, but with positions. `startIso` is parsed by utcMs.
QString writeTrackRunFit(const QString& folder, const QString& fileName, const char* startIso) {
  using namespace training::testing;
  const std::int64_t start = utcMs(startIso);
  FitFixture fit;
  fit.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::product, i(3113)},
              {fid::timeCreated, i(start + 1800 * 1000)}});
  for (int k = 0; k <= 180; ++k) {
    // Latitude grows by 0.00025 degrees a record, about 28 m, which matches the 28 m added to the
    // distance. Longitude drifts east for 20 records and then jumps back, so the line isn't
    // straight.
    fit.record({{rec::timestamp, i(start + k * 10'000)}, {rec::positionLat, r(60.1699 + k * 0.00025)},
                {rec::positionLong, r(24.9384 + (k % 20) * 0.0001)}, {rec::heartRate, i(130 + k % 20)},
                {rec::distance, r(k * 28.0)}, {rec::speed, r(2.8)}});
  }
  fit.lap({{lapf::startTime, i(start)}, {lapf::totalElapsedTime, r(1800)}, {lapf::totalDistance, r(5040)}});
  fit.session({{ses::startTime, i(start)}, {ses::totalElapsedTime, r(1800)}, {ses::sport, i(1)},
               {ses::sportProfileName, s("Run")}, {ses::totalDistance, r(5040)}, {ses::avgHeartRate, i(140)}});
  return writeFitFile(fit, folder, fileName);
}

QString writeTrackSportFit(const QString& folder, const QString& fileName, std::int64_t start, int sport,
                           double metres) {
  using namespace training::testing;
  FitFixture fit;
  fit.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::product, i(3113)},
              {fid::timeCreated, i(start + 1800 * 1000)}});
  const double speed = metres / 1800;
  for (int k = 0; k <= 180; ++k) {
    // The positions don't depend on `metres`: each step north is about 56 m whatever distance is
    // asked for. Only the distance and speed fields follow `metres`.
    fit.record({{rec::timestamp, i(start + k * 10'000)}, {rec::positionLat, r(60.1699 + k * 0.0005)},
                {rec::positionLong, r(24.9384 + (k % 20) * 0.0002)}, {rec::heartRate, i(125 + k % 20)},
                {rec::distance, r(k * 10 * speed)}, {rec::speed, r(speed)}});
  }
  fit.lap({{lapf::startTime, i(start)}, {lapf::totalElapsedTime, r(1800)}, {lapf::totalDistance, r(metres)}});
  fit.session({{ses::startTime, i(start)}, {ses::totalElapsedTime, r(1800)}, {ses::sport, i(sport)},
               {ses::totalDistance, r(metres)}, {ses::avgHeartRate, i(135)}});
  return writeFitFile(fit, folder, fileName);
}

::testing::AssertionResult importTrainingFiles(JourneyDriver& app, const QStringList& paths) {
  QStringList quoted;
  for (const QString& path : paths) quoted << QLatin1Char('"') + path + QLatin1Char('"');
  // One path is passed bare; several are each quoted and separated by spaces, as in "a.fit"
  // "b.fit".
  return importTrainingFile(app, paths.size() == 1 ? paths.front() : quoted.join(QLatin1Char(' ')));
}

::testing::AssertionResult importTrainingFile(JourneyDriver& app, const QString& path) {
  // Stays empty if the picker's handler never runs, which tells "no picker opened" apart from "the
  // picker opened but choosing failed".
  std::optional<::testing::AssertionResult> chosen;
  ::testing::AssertionResult opened = app.withModal(
      [&] {
        // On a phone the empty Home page's button, while Home shows it; it goes once the
        // dashboard has a session to show, and then the File menu is the road, as on a desktop.
        if (app.isPhone() && app.find(QStringLiteral("Import Training File…")) &&
            app.click("Import Training File…"))
          return;
        EXPECT_TRUE(app.goByMenu({"File", "Import Training File…"}));
      },
      [&](QWidget* picker) { chosen = app.chooseFile(picker, path); });
  if (!chosen) return opened ? ::testing::AssertionFailure() << "no file picker opened" : opened;
  // A failed choice is reported ahead of `opened`, since it names the more exact cause.
  if (!*chosen) return *chosen;
  if (!opened) return opened;
  // The file is read and saved after the picker closes: wait for the run to end, as the user
  // waits for its notice, so that what follows finds the store as the import left it.
  const bool ended = app.waitFor([&app] {
    // A run belongs to the window it was started in.
    auto runs = QCoreApplication::instance()->findChildren<training::ManualImportTrainingSession*>(
        QString(), Qt::FindDirectChildrenOnly);
    // The runs are looked up afresh on each poll, so one deleted in the meantime is never touched.
    // An empty list counts as ended.
    if (app.window()) runs += app.window()->findChildren<training::ManualImportTrainingSession*>();
    return std::none_of(runs.begin(), runs.end(), [](const auto* run) { return run->isRunning(); });
  });
  if (!ended) return ::testing::AssertionFailure() << "the import of " << path.toStdString() << " did not end";
  // Success means the run ended, not that a session was stored: a refused file gets here too.
  // Callers check the store or the notice.
  return opened;
}

// Gives the id only when exactly one session is stored. It is empty when none appears before the
// wait runs out, and also when there are several.
QString storedSessionId(JourneyDriver& app) {
  QString id;
  app.waitFor([&] {
    const auto rows = app.database()->select(QStringLiteral("SELECT id FROM training_sessions"));
    // More than one stored will not become one: answer at once rather than wait out the timeout.
    if (rows.size() > 1) return true;
    if (rows.empty()) return false;
    id = db::sqlValueToString(rows[0].value(u"id"));
    return true;
  });
  return id;
}

// Returns null if the button, the click or the page fails, without recording a test failure
// itself.
training::TrainingSessionDetails* viewImportedSession(JourneyDriver& app) {
  QWidget* viewSession = app.waitForWidget("View Session");
  if (!viewSession || !app.click(viewSession)) return nullptr;
  training::TrainingSessionDetails* details = nullptr;
  // The page may exist before it is visible, so both are waited for.
  if (!app.waitFor([&] {
        details = app.first<training::TrainingSessionDetails>();
        return details && JourneyDriver::isShown(details);
      }))
    return nullptr;
  app.settle();
  return details;
}

// Timers are fired on every poll, so one started between polls is reached too. The notice is
// recognised by its "View Session" button alone.
bool importNoticeGone(JourneyDriver& app) {
  return app.waitFor([&] {
    app.fireTimers();
    QWidget* notice = app.find("View Session");
    return !notice || !JourneyDriver::isShown(notice);
  });
}

training::TrainingSessionDetails* importPoolSwim(JourneyDriver& app) {
  const auto bytes = training::testing::poolSwimFitBytes();
  const QString path = QDir(app.home()).filePath(QStringLiteral("pool_swim.fit"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
    ADD_FAILURE() << "the pool swim could not be written to " << path.toStdString();
    return nullptr;
  }
  // The file object is still in scope during the import, so it is closed here to get the buffered
  // bytes to disk first.
  file.close();
  if (!importTrainingFile(app, path)) {
    ADD_FAILURE() << "the pool swim was not imported";
    return nullptr;
  }
  return viewImportedSession(app);
}

}  // namespace vadavuv::test
