/*
 * Reads stored training sessions along two paths that end alike. The by-id path collects rows
 * table by table with readRows, fetches the samples of the ids found and maps both with build; the
 * range and full-list reads use one joined read and buildJoinedSessions instead. Both finish with
 * attachSessionDevices, because a save writes back the device list a session carries. Rows come
 * from the database passed in and samples from services.analytical, so the ids must be known
 * before samples are read. Functions that return a std::function read nothing until it is called,
 * and the database must outlive it.
 */
#include "features/training/data/queries/session_queries.h"

#include "features/training/data/duckdb/training_sample_reader.h"
#include "data/table/database.h"
#include "features/devices/device_table.h"
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/training/data/entity/training_session_tables.h"
#include "features/training/data/queries/joined_session_read.h"
#include "features/training/data/queries/read_sessions_with_samples.h"
#include "features/training/data/queries/session_devices_read.h"
#include "features/training/model/session_entity_mapper.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::training {

bool isTrainingSessionStored(db::Database& database, const QString& sessionId) {
  return !database.select(QStringLiteral("SELECT 1 FROM training_sessions WHERE id = ? LIMIT 1"), {sessionId}).empty();
}

std::vector<QString> sessionIdsStartingBetween(db::Database& database, const DateTime& from, const DateTime& to) {
  std::vector<QString> ids;
  // Both bounds are cut to whole seconds before comparing: 5400 ms and 9900 ms become 5 and 9, so
  // a start at second 5 counts. Rows without a start time match neither bound.
  for (const auto& row : database.select(QStringLiteral("SELECT id FROM training_sessions WHERE start_time >= ? AND start_time <= ? ORDER BY start_time"),
                                         {from.milliseconds() / 1000, to.milliseconds() / 1000}))
    if (const auto* id = std::get_if<QString>(&row.values()[0])) ids.push_back(*id);
  return ids;
}

QStringList storedSportTypes(db::Database& database) {
  QStringList types;
  for (const auto& row : database.select(QStringLiteral("SELECT DISTINCT type FROM training_sessions WHERE type IS NOT NULL "
                                                        "AND type <> '' ORDER BY type"))) {
    const db::SqlValue type = row.value(u"type");
    if (const auto* text = std::get_if<QString>(&type)) types << *text;
  }
  return types;
}

namespace {

// One session's rows as stored, gathered before mapping; `device` stays empty when the session's
// device id matches no devices row.
struct LoadedRows {
  training::TrainingSessionEntity session;
  std::vector<training::TrainingSessionSessionEntity> subSessions;
  std::vector<training::SessionLap> laps;
  std::optional<Device> device;
};

std::optional<LoadedRows> readRows(db::Database& database, const QString& id) {
  const auto sessions = database.select(QStringLiteral("SELECT * FROM training_sessions WHERE id = ?"), {id});
  if (sessions.empty()) return std::nullopt;
  LoadedRows out{training::TrainingSessionEntity::map(sessions.front()), {}, {}, std::nullopt};
  const auto devices =
      database.select(QStringLiteral("SELECT * FROM devices WHERE id = ?"), {out.session.deviceId});
  if (!devices.empty()) {
    const auto d = devices::DeviceEntity::map(devices.front());
    out.device = Device{d.id, d.serialNumber, d.manufacturerId, d.manufacturer, d.product, d.deviceType};
  }
  for (const auto& row : database.select(QStringLiteral("SELECT * FROM training_session_sessions WHERE session_id = ?"), {id})) {
    out.subSessions.push_back(training::TrainingSessionSessionEntity::map(row));
  }
  // The save writes laps only from within a sub-session, so without sub-sessions there are none to
  // fetch.
  if (!out.subSessions.empty()) {
    for (const auto& row : database.select(QStringLiteral("SELECT * FROM training_session_laps WHERE session_id = ?"), {id})) {
      out.laps.push_back(training::SessionLap::map(row));
    }
  }
  return out;
}

// Maps each session's rows with the athlete's zones, which are read once for the whole batch. A
// session that cannot be mapped is logged and left out, so the result may be shorter than `rows`
// and positions need not match.
std::vector<TrainingSession> build(const TrainingServices& services, std::vector<LoadedRows>& rows,
                                   const SamplesBySession* samples) {
  const auto settings = services.loadAthleteSettings();
  const auto hrZones = zoneBounds(settings.heartRateZones);
  const auto paceZones = zoneBounds(settings.paceZones);
  const bool milePaceZones = settings.speedUnit == athlete::SpeedUnit::miles;
  std::vector<TrainingSession> out;
  for (auto& r : rows) {
    auto built = mapTrainingSessionFromEntities(r.session, r.subSessions, r.laps, r.device, hrZones, paceZones, milePaceZones, samples);
    if (built.isSuccess()) {
      out.push_back(std::move(built.value()));
    } else {
      getLogger().warning(QStringLiteral("Session ") + built.error().sessionId + QStringLiteral(" cannot be built: ") +
                          built.error().message);
    }
  }
  return out;
}

}  // namespace

std::function<std::optional<TrainingSession>()> getTrainingSessionById(db::Database& database, const TrainingServices& services, const QString& sessionId) {
  return [&database, services, sessionId]() -> std::optional<TrainingSession> {
    auto rows = readRows(database, sessionId);
    if (!rows) return std::nullopt;
    // build works on a batch, so the single session goes in as a list of one.
    std::vector<LoadedRows> list{std::move(*rows)};
    const SamplesBySession samples = training::getTrainingSamples(services.analytical.get(), QStringList{sessionId});
    // Missing samples are only logged here; the session is still built and returned.
    if (!samples.contains(sessionId) || samples.value(sessionId).isEmpty()) {
      getLogger().warning(QStringLiteral("⚠️ [getTrainingSessionById] No samples loaded for session %1. Graphs and maps "
                                         "will be missing. deviceId=%2, start=%3, end=%4")
                              .arg(sessionId)
                              .arg(list.front().session.deviceId)
                              .arg(list.front().session.startTime ? list.front().session.startTime->toString(Qt::ISODate) : QStringLiteral("null"),
                                   list.front().session.endTime ? list.front().session.endTime->toString(Qt::ISODate) : QStringLiteral("null")));
    }
    auto built = build(services, list, &samples);
    // Empty here means the rows exist but could not be mapped; build has logged the reason.
    if (built.empty()) return std::nullopt;
    attachSessionDevices(database, built);
    return std::move(built.front());
  };
}

std::function<std::vector<TrainingSession>()> getTrainingSessionsByIds(db::Database& database, const TrainingServices& services, const QStringList& ids) {
  return [&database, services, ids]() { return loadTrainingSessionsByIds(database, services, ids, training::allSampleColumns()); };
}

// Runs at once rather than returning a function. For ids a, x, b with x unknown, `found` is a, b
// and one sample read serves both. An id given twice is loaded twice, and a session whose rows
// cannot be mapped is missing from the result just like an unknown one.
std::vector<TrainingSession> loadTrainingSessionsByIds(db::Database& database, const TrainingServices& services, const QStringList& ids,
                                                       const training::SampleColumnSet& columns) {
  if (ids.isEmpty()) return {};
  std::vector<LoadedRows> list;
  QStringList found;
  for (const QString& id : ids) {
    if (auto rows = readRows(database, id)) {
      list.push_back(std::move(*rows));
      found << id;
    }
  }
  if (list.empty()) return {};
  const SamplesBySession samples = training::getTrainingSamples(services.analytical.get(), found, columns);
  auto built = build(services, list, &samples);
  attachSessionDevices(database, built);
  return built;
}


std::function<std::vector<TrainingSession>(const QDateTime&, const QDateTime&, const std::optional<QString>&)>
getTrainingSessionsForRange(db::Database& database, const TrainingServices& services) {
  return [&database, services](const QDateTime& start, const QDateTime& end, const std::optional<QString>& integration) {
    QString where = QStringLiteral("s.start_time BETWEEN ? AND ?");
    // The end reaches 24 hours further, so a date given as midnight covers its whole day: with an
    // end of 3 May 00:00, a session on 3 May at 18:00 is included. BETWEEN takes in both bounds,
    // so 4 May 00:00 exactly is included too.
    db::SqlArgs args{db::DateTime::toSql(start), db::DateTime::toSql(end.addSecs(86400))};
    if (integration) {
      where += QStringLiteral(" AND s.integration = ?");
      // Third argument for the third placeholder: the order of `args` must follow the text of
      // `where`.
      args.emplace_back(*integration);
    }
    JoinedSessions joined;
    SamplesBySession samples;
    bool withSamples = false;
    try {
      joined = readJoinedSessions(database, where, args, {});
      if (!joined.sessions.empty()) {
        samples = training::getTrainingSamples(services.analytical.get(), joined.ids());
        withSamples = true;
      }
    } catch (const std::exception& e) {
      getLogger().warning(QStringLiteral("Sample loading failed, will use fallback in mapper"),
                          QString::fromUtf8(e.what()));
      // Either read may have thrown, so the rows are read again and the sessions built without
      // samples. If this second read throws, the exception goes to the caller.
      joined = readJoinedSessions(database, where, args, {});
    }
    auto built = buildJoinedSessions(services, joined, withSamples ? &samples : nullptr);
    attachSessionDevices(database, built);
    return built;
  };
}

std::function<std::vector<TrainingSession>()> readSessions(db::Database& database, const TrainingServices& services) {
  return [&database, services]() {
    // No condition and no arguments, so every session is taken; the null pointer stands for
    // samples that were not read.
    auto built =
        buildJoinedSessions(services, readJoinedSessions(database, {}, {}, QStringLiteral("s.start_time DESC")), nullptr);
    attachSessionDevices(database, built);
    return built;
  };
}

std::function<std::optional<TrainingSession>()> getTrainingSessionByIdWithSamples(db::Database& database, const TrainingServices& services,
                                                                                  const QString& sessionId,
                                                                                  const QStringList& sampleColumns) {
  return [&database, services, sessionId, sampleColumns]() {
    // Checked when the function is called and before any read, so a bad name throws without a
    // query being run. The names do not narrow what is loaded afterwards.
    checkSampleSeriesNames(sampleColumns);
    return getTrainingSessionById(database, services, sessionId)();
  };
}

}  // namespace vadavuv::training
