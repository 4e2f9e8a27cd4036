#include "features/training/data/save_session.h"

#include "features/training/model/session_lap_model_mapper.h"

#include "data/duckdb/duckdb_service.h"
#include "features/training/data/duckdb/training_sample_columns.h"
#include "features/training/data/duckdb/training_sample_writer.h"
#include "data/table/database.h"
#include "features/devices/device_table.h"
#include "features/training/data/session_row_mapping.h"
#include "features/training/data/session_save_hooks.h"
#include "features/training/data/store_reconciliation.h"
#include "features/routes/matching/section_efforts.h"
#include "features/training/model/session_model.h"
#include "utils/thread_scheduling.h"
#include "utils/uuid.h"
#include "utils/worker_thread.h"
#include "vadavuv_logger/log_manager.h"


#include <algorithm>
#include <atomic>
#include <future>
#include <map>
#include <optional>
#include <span>
#include <system_error>

namespace vadavuv::training {

TrainingSession SessionSaveHooks::calculateEffort(const TrainingSession& session) { return session; }

namespace {


SessionSaveHooks& hooks(const TrainingServices& services) {
  static SessionSaveHooks defaults;
  return services.saveHooks ? *services.saveHooks : defaults;
}

// One devices row per manufacturer, product and type; the serial number plays no part. Called
// inside the save's transaction, which holds the writer, so no other save inserts in between.
qint64 resolveDevice(db::Database& database, const Device& device) {
  const auto rows = database.select(
      QStringLiteral("SELECT id FROM devices WHERE manufacturer = ? AND product = ? AND device_type = ? LIMIT 1"),
      {device.manufacturer, device.product, device.deviceType});
  if (!rows.empty()) {
    const db::SqlValue v = rows.front().value(u"id");
    if (auto id = std::get_if<qint64>(&v)) return *id;
  }
  const QString serial = device.serialNumber.isEmpty() ? QStringLiteral("unknown") : device.serialNumber;
  return database.insert(devices::DevicesCompanion::insert(serial, device.manufacturer, device.product, device.deviceType));
}

// Sessions without a stored device refer to this row so the device_id reference holds.
qint64 unknownDeviceId(db::Database& database) {
  Device unknown;
  unknown.serialNumber = QStringLiteral("unknown");
  unknown.manufacturer = QStringLiteral("unknown");
  unknown.product = QStringLiteral("unknown");
  unknown.deviceType = QStringLiteral("unknown");
  return resolveDevice(database, unknown);
}

// The devices row a device refers to: found or inserted when it has no id yet; a negative id
// (the rows' own "no device", -1) means the shared unknown device.
qint64 storedDeviceId(db::Database& database, const Device& device) {
  if (!device.id) return resolveDevice(database, device);
  if (*device.id < 0) return unknownDeviceId(database);
  return *device.id;
}

std::vector<training::TrainingSessionDeviceEntity> sessionDeviceRows(db::Database& database, const TrainingSession& session) {
  std::vector<training::TrainingSessionDeviceEntity> rows;
  for (const SessionDevice& e : *session.sessionDevices) {
    training::TrainingSessionDeviceEntity row;
    // Always the session being saved: a copy under a new id keeps its devices' old session id.
    row.sessionId = session.id;
    if (!e.device.id) {
      row.deviceId = resolveDevice(database, e.device);
    } else if (e.deviceId < 0 || *e.device.id < 0) {
      row.deviceId = unknownDeviceId(database);
    } else {
      row.deviceId = e.deviceId;
    }
    row.deviceRole = storageName(e.role);
    row.sourceDeviceName = e.sourceDeviceName;
    row.sourceDeviceSerial = e.sourceDeviceSerial;
    rows.push_back(std::move(row));
  }
  return rows;
}

template <class Row>
void insertOrFail(db::Database& database, const Row& row, db::InsertMode mode, const QString& what) {
  if (database.insert(row, mode) == 0) {
    throw db::DatabaseException(
        QStringLiteral("The %1 %2 was not stored: another record has its id").arg(what, row.id));
  }
}

// The session's devices, rows and session devices in one transaction, so that the device
// find-or-insert cannot race another save. The session's device gets its resolved id.
void writeRelationalRows(db::Database& database, TrainingSession& session, bool shouldOverride) {
  const auto mode = shouldOverride ? db::InsertMode::orReplace : db::InsertMode::orIgnore;
  database.transaction([&] {
    qint64 deviceId = 0;
    if (!session.device) {
      deviceId = unknownDeviceId(database);
    } else {
      deviceId = storedDeviceId(database, *session.device);
      if (!session.device->id) session.device = session.device->copyWith(deviceId);
    }
    training::TrainingSessionEntity row = fromModelSession(session);
    row.deviceId = deviceId;
    std::vector<training::TrainingSessionSessionEntity> subRows;
    std::vector<training::SessionLap> lapRows;
    for (const auto& sub : session.sessions) {
      subRows.push_back(fromModelSubSession(sub, session.id));
      for (const auto& lap : sub.laps) lapRows.push_back(fromModelLap(session.id, lap));
    }

    // Deleting the session row cascades its session devices away. A session that carries no
    // list (read without them) keeps the stored ones; an empty list means none.
    std::vector<training::TrainingSessionDeviceEntity> deviceRows;
    if (session.sessionDevices) {
      deviceRows = sessionDeviceRows(database, session);
    } else {
      for (const auto& r : database.select(QStringLiteral("SELECT * FROM training_session_devices WHERE session_id = ?"),
                                           {session.id}))
        deviceRows.push_back(training::TrainingSessionDeviceEntity::map(r));
    }

    // Capacity estimates stay: the row's replacement clears their session reference.
    database.execute(QStringLiteral("DELETE FROM training_sessions WHERE id = ?"), {session.id},
                     {QStringLiteral("training_sessions")}, db::ChangeKind::remove);
    database.execute(QStringLiteral("DELETE FROM training_session_sessions WHERE session_id = ?"), {session.id},
                     {QStringLiteral("training_session_sessions")}, db::ChangeKind::remove);
    database.execute(QStringLiteral("DELETE FROM training_session_laps WHERE session_id = ?"), {session.id},
                     {QStringLiteral("training_session_laps")}, db::ChangeKind::remove);
    // The session's own rows are gone, so an ignored row clashes with another record: the save
    // fails rather than store the session without it.
    insertOrFail(database, row, mode, QStringLiteral("session"));
    for (const auto& r : subRows) insertOrFail(database, r, mode, QStringLiteral("sub-session"));
    for (const auto& r : lapRows) insertOrFail(database, r, mode, QStringLiteral("lap"));

    database.execute(QStringLiteral("DELETE FROM training_session_devices WHERE session_id = ?"), {session.id},
                     {QStringLiteral("training_session_devices")}, db::ChangeKind::remove);
    for (const auto& r : deviceRows) database.insert(r, db::InsertMode::orIgnore);
  });
}

void matchRoutes(SessionSaveHooks& h, db::Database& database, const std::shared_ptr<duck::DuckDBService>& service,
                 const TrainingSession& session) {
  if (!service || !service->isInitialized()) {
    getLogger().debug(QStringLiteral("DuckDB not initialized, skipping route matching"));
    return;
  }
  try {
    h.matchRoutes(database, service, session);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to match session %1 to routes").arg(session.id), errorText(e));
  }
}

// A group whose analytical write failed is undone in both stores and saved again one session
// at a time, so that the session that failed is refused alone.
struct SaveGroupOneByOne {};

// Threads that prepare a group's sessions and build their sample columns, this one included.
constexpr std::size_t kColumnBuilders = 4;

struct PreparedSave {
  std::size_t index;
  TrainingSession session;
  training::TrainingSampleColumns columns;
};

// 1 and 3-7 for one session, inside its own savepoint.
void writeSessionRows(SessionSaveHooks& h, db::Database& database, const TrainingServices& services,
                      TrainingSession& session, bool shouldOverride) {
  Logger& log = getLogger();
  // 1: derived figures for the session row.
  if (auto figures = h.computeEfficiency(session)) {
    session.hrPaceFactor = figures->hrPaceFactor;
    session.hrPowerFactor = figures->hrPowerFactor;
    session.decoupling = figures->decoupling;
    session.runningEconomy = figures->runningEconomy;
  }

  // 3-5: devices, rows and session devices.
  writeRelationalRows(database, session, shouldOverride);

  // 6-7: analyses that tolerate failure; each in its own savepoint, so a failed one
  // leaves none of its writes behind.
  try {
    database.transaction([&] { h.upsertPowerBestEfforts(database, session); });
  } catch (const std::exception& e) {
    log.error(QStringLiteral("Failed to upsert power best efforts for session ") + session.id, errorText(e));
  }
  if (services.athleteSettings) {
    try {
      database.transaction([&] { h.estimateCapacity(database, session); });
    } catch (const std::exception& e) {
      log.error(QStringLiteral("Capacity estimation failed for ") + session.id, errorText(e));
    }
  }
}

// The sample times of a lap: its longest series.
std::size_t lapSampleTimes(const Lap& lap) {
  return std::max({lap.hrSamples.size(), lap.altitudeSamples.size(), lap.positionSamples.size(),
                   lap.distanceSamples.size(), lap.speedSamples.size(), lap.timeSamples.size(),
                   lap.cadenceSamples.size(), lap.powerSamples.size(), lap.paceSamples.size()});
}

std::size_t sessionSampleTimes(const TrainingSession& session) {
  std::size_t n = 0;
  for (const auto& sub : session.sessions)
    for (const Lap& lap : sub.laps) n += lapSampleTimes(lap);
  return n;
}

// From this many sample times a session saved alone has its effort series computed on a thread
// of its own while its other columns are built (a long ride's take some milliseconds each);
// below it the thread costs about what it saves.
constexpr std::size_t kEffortBesideColumnsFrom = 4096;

// The effort series (2) on a worker while this thread builds the other sample columns. Leaves
// both empty where no thread is to be had, for the caller to do them in turn; a failure of the
// effort series is raised, one of the columns kept in `columnsFailure`.
void effortBesideColumns(SessionSaveHooks& h, const TrainingSession& source, std::optional<TrainingSession>& session,
                         std::optional<training::TrainingSampleColumns>& columns, std::exception_ptr& columnsFailure) {
  std::exception_ptr effortFailure;
  try {
    WorkerThread effort(kWorkerStackBytes, [&] {
      try {
        session = h.calculateEffort(source);
      } catch (...) {
        effortFailure = std::current_exception();
      }
    });
    try {
      columns = training::buildTrainingSampleColumns(source, false);
    } catch (...) {
      columnsFailure = std::current_exception();
    }
    effort.join();
  } catch (const std::system_error&) {
    columns.reset();
    columnsFailure = nullptr;
    return;
  }
  if (effortFailure) std::rethrow_exception(effortFailure);
}

// 2 and the sample columns, each session's alone from its own samples, so a group's side by
// side; before the relational transaction, which then stays open only for the writes. A session
// that cannot be prepared gets its outcome here.
std::vector<PreparedSave> prepareSaves(SessionSaveHooks& h, const TrainingServices& services,
                                       std::span<const TrainingSession> inputs, const SaveTrainingSessionOptions& options,
                                       bool writeSamples, std::vector<std::exception_ptr>& outcomes) {
  Logger& log = getLogger();
  std::vector<std::optional<PreparedSave>> slots(inputs.size());
  std::atomic<std::size_t> next{0};
  const auto prepare = [&] {
    for (std::size_t i = next++; i < inputs.size(); i = next++) {
      std::optional<TrainingSession> session;
      std::optional<training::TrainingSampleColumns> builtBeside;
      std::exception_ptr columnsFailure;
      try {
        // 2: the effort series, stored with the samples; the stored instants are the input's
        // own when it has no offset.
        const TrainingSession& input = inputs[i];
        std::optional<TrainingSession> converted;
        if (input.startTimeUtcOffset != 0) converted = toStoredInstants(input);
        const TrainingSession& source = converted ? *converted : input;
        // A group's sessions are already prepared side by side.
        if (writeSamples && inputs.size() == 1 && sessionSampleTimes(source) >= kEffortBesideColumnsFrom)
          effortBesideColumns(h, source, session, builtBeside, columnsFailure);
        if (!session) session = h.calculateEffort(source);
        // A session with samples is stored with them or not at all: rows alone would show as a
        // session without graphs or map.
        if (!writeSamples && (options.requireDuckDbSamples || session->hasAnySamples())) {
          const QString reason = services.analyticalUnavailableReason.isEmpty()
                                     ? QStringLiteral("the analytical database is not open")
                                     : services.analyticalUnavailableReason;
          log.error(QStringLiteral("❌ The samples of session %1 cannot be stored").arg(session->id), reason);
          throw duck::DuckDBStateError(
              QStringLiteral("its samples cannot be stored: %1").arg(reason).toStdString());
        }
      } catch (...) {
        outcomes[i] = std::current_exception();
        continue;
      }
      try {
        training::TrainingSampleColumns columns;
        if (columnsFailure) std::rethrow_exception(columnsFailure);
        if (builtBeside) {
          columns = std::move(*builtBeside);
          if (!training::addEffortScoreColumn(columns, *session)) columns = training::buildTrainingSampleColumns(*session);
        } else if (writeSamples) {
          columns = training::buildTrainingSampleColumns(*session);
        }
        slots[i].emplace(PreparedSave{i, std::move(*session), std::move(columns)});
      } catch (const std::exception& e) {
        log.error(QStringLiteral("Failed to save samples to DuckDB for session ") + session->id, errorText(e));
        outcomes[i] = std::current_exception();
      } catch (...) {
        outcomes[i] = std::current_exception();
      }
    }
  };
  std::vector<WorkerThread> helpers;
  // No more builders than processors: on a small machine the extra ones only wait for one, and the
  // window waits behind each.
  const std::size_t builders = std::min(kColumnBuilders, static_cast<std::size_t>(processorsToRunOn()));
  for (std::size_t t = 1; t < std::min(inputs.size(), builders); ++t) helpers.emplace_back(kWorkerStackBytes, prepare);
  prepare();
  for (WorkerThread& t : helpers) t.join();
  std::vector<PreparedSave> prepared;
  prepared.reserve(inputs.size());
  for (auto& slot : slots) {
    if (slot) prepared.push_back(std::move(*slot));
  }
  return prepared;
}

// What a group's write left: whose rows stand, whether both stores committed, or that the
// group is to be saved again one session at a time.
struct GroupWrite {
  std::vector<bool> written;
  bool bothCommitted = false;
  bool oneByOne = false;
};

// 1 and 3-7 and 9 as one outcome per session: the relational transaction commits only after
// the samples have committed, so a failed sample write leaves the stored versions as they were.
// `single`: the caller saves one session, which has no one-by-one way left.
GroupWrite writeGroup(SessionSaveHooks& h, db::Database& database, const TrainingServices& services,
                      std::vector<PreparedSave>& prepared, const SaveTrainingSessionOptions& options, bool single,
                      bool writeSamples, std::unique_ptr<training::PendingSampleWrite> started,
                      std::vector<std::exception_ptr>& outcomes) {
  Logger& log = getLogger();
  const std::shared_ptr<duck::DuckDBService>& service = services.analytical;
  GroupWrite w;
  w.written.assign(prepared.size(), false);
  bool samplesCommitted = false;
  try {
    database.transaction([&] {
      // 9 starts first: the samples are written on the analytical worker while this thread does
      // the rest, and commit last, right before the relational commit. Nothing here may use the
      // analytical database until then.
      std::unique_ptr<training::PendingSampleWrite> samples = std::move(started);
      if (writeSamples && !samples) {
        std::vector<training::SessionSampleColumns> group;
        group.reserve(prepared.size());
        for (const PreparedSave& p : prepared) group.push_back({p.session.id, &p.columns});
        try {
          samples = std::make_unique<training::PendingSampleWrite>(*service, std::move(group));
        } catch (const std::exception& e) {
          log.error(QStringLiteral("Failed to save samples to DuckDB for session ") + prepared.front().session.id,
                    errorText(e));
          if (!single) throw SaveGroupOneByOne{};
          throw;
        }
      }

      // Each session in a savepoint of its own: one whose rows clash is refused alone.
      bool anyRefused = false;
      for (std::size_t k = 0; k < prepared.size(); ++k) {
        try {
          database.transaction(
              [&] { writeSessionRows(h, database, services, prepared[k].session, options.shouldOverride); });
          w.written[k] = true;
        } catch (...) {
          outcomes[prepared[k].index] = std::current_exception();
          anyRefused = true;
        }
      }
      if (!samples) return;
      // The samples of a refused session are in the analytical transaction, which cannot drop
      // one session's writes: the others are saved again without it.
      if (anyRefused) {
        if (!single) throw SaveGroupOneByOne{};
        return;  // the samples roll back with their only session
      }

      // 9: the samples commit, so the relational commit follows right after. They record what
      // the rows are about to become, so that start-up can tell a save cut off in between.
      std::map<QString, QString> states;
      for (const PreparedSave& p : prepared) states[p.session.id] = relationalSaveState(database, p.session.id);
      try {
        samples->commit(std::vector<std::pair<QString, QString>>(states.begin(), states.end()));
      } catch (const std::exception& e) {
        if (!single) {
          log.error(QStringLiteral("Failed to save the samples of %1 sessions to DuckDB; saving them one by one")
                        .arg(prepared.size()),
                    errorText(e));
          throw SaveGroupOneByOne{};
        }
        log.error(QStringLiteral("Failed to save samples to DuckDB for session ") + prepared.front().session.id,
                  errorText(e));
        throw;
      }
      samplesCommitted = true;
      for (const PreparedSave& p : prepared) h.samplesCommitted(p.session);
    });
    w.bothCommitted = samplesCommitted;  // the relational commit came through too
  } catch (const SaveGroupOneByOne&) {
    w.oneByOne = true;
  } catch (...) {
    // Neither store kept the group (or the samples did and start-up reconciles them): every
    // session not refused already fails with it.
    for (std::size_t k = 0; k < prepared.size(); ++k) {
      w.written[k] = false;
      if (!outcomes[prepared[k].index]) outcomes[prepared[k].index] = std::current_exception();
    }
  }
  return w;
}

std::vector<std::exception_ptr> saveSessionGroup(db::Database& database, const TrainingServices& services,
                                                 std::span<const TrainingSession> inputs,
                                                 SaveTrainingSessionOptions options) {
  SessionSaveHooks& h = hooks(services);
  std::vector<std::exception_ptr> outcomes(inputs.size());

  // 8: the analytical service is the caller's; start-up opens it. Settled before anything is
  // written, so a save that must fail fails with nothing changed.
  const std::shared_ptr<duck::DuckDBService>& service = services.analytical;
  const bool writeSamples = service && service->isInitialized();

  // The analytical transaction begins and draws the mapping ids while the sessions are
  // prepared; it takes their columns once all are. A session that cannot be prepared leaves the
  // group without it: that write rolls back and the group's own starts in its place.
  std::unique_ptr<training::PendingSampleWrite> started;
  std::promise<std::vector<training::SessionSampleColumns>> columns;  // broken before `started` ends
  if (writeSamples && !inputs.empty()) {
    QStringList ids;
    for (const TrainingSession& input : inputs) ids << input.id;
    try {
      started = std::make_unique<training::PendingSampleWrite>(*service, ids, columns.get_future());
    } catch (const std::exception&) {
      // The group's write reports it.
    }
  }
  std::vector<PreparedSave> prepared = prepareSaves(h, services, inputs, options, writeSamples, outcomes);
  if (started) {
    const bool whole = prepared.size() == inputs.size() &&
                       std::all_of(prepared.begin(), prepared.end(),
                                   [&](const PreparedSave& p) { return p.session.id == inputs[p.index].id; });
    if (whole) {
      std::vector<training::SessionSampleColumns> group;
      for (const PreparedSave& p : prepared) group.push_back({p.session.id, &p.columns});
      columns.set_value(std::move(group));
    } else {
      columns = {};
      started.reset();
    }
  }
  if (prepared.empty()) return outcomes;
  const GroupWrite w = writeGroup(h, database, services, prepared, options, inputs.size() == 1, writeSamples,
                                  std::move(started), outcomes);
  if (w.oneByOne) {
    for (const PreparedSave& p : prepared)
      outcomes[p.index] = saveSessionGroup(database, services, inputs.subspan(p.index, 1), options).front();
    return outcomes;
  }

  // Both stores hold the group now: its journal rows have done their part. Left behind (on a
  // failure here, or a crash before), the next start finds them matching and clears them.
  if (w.bothCommitted) {
    QStringList ids;
    for (const PreparedSave& p : prepared) ids << p.session.id;
    clearPendingSessionSaves(*service, ids);
  }

  // Route matching reads the stored session; its failures are only logged.
  for (std::size_t k = 0; k < prepared.size(); ++k) {
    if (!w.written[k]) continue;
    if (!service) {
      matchRoutes(h, database, nullptr, prepared[k].session);
    } else if (writeSamples) {
      matchRoutes(h, database, service, prepared[k].session);
    }
  }
  return outcomes;
}

}  // namespace

SaveTrainingSessionFunction saveTrainingSession(db::Database& database, const TrainingServices& services) {
  return [&database, services](const TrainingSession& input, SaveTrainingSessionOptions options) {
    const auto outcomes = saveSessionGroup(database, services, std::span<const TrainingSession>(&input, 1), options);
    if (outcomes.front()) std::rethrow_exception(outcomes.front());
  };
}

void TrainingSessionGroup::add(TrainingSession session, const QString& file) {
  // Each lap's times once: its longest series.
  sampleTimes += sessionSampleTimes(session);
  sessions.push_back(std::move(session));
  files.push_back(file);
}

TrainingSessionGroup::TrainingSessionGroup(std::size_t sessionsPerGroup, std::size_t samplesPerGroup) {
  if (sessionsPerGroup) maxSessions = sessionsPerGroup;
  if (samplesPerGroup) maxSampleTimes = samplesPerGroup;
}

bool TrainingSessionGroup::full() const { return sessions.size() >= maxSessions || sampleTimes >= maxSampleTimes; }

bool TrainingSessionGroup::empty() const { return sessions.empty(); }

std::vector<std::pair<QString, std::exception_ptr>> TrainingSessionGroup::save(
    const SaveTrainingSessionsFunction& saveSessions, SaveTrainingSessionOptions options) {
  std::vector<std::exception_ptr> errors;
  if (!sessions.empty()) {
    try {
      errors = saveSessions(sessions, options);
    } catch (...) {
      errors.assign(sessions.size(), std::current_exception());
    }
  }
  errors.resize(sessions.size());
  std::vector<std::pair<QString, std::exception_ptr>> out;
  for (std::size_t i = 0; i < sessions.size(); ++i) out.emplace_back(files[i], errors[i]);
  sessions.clear();
  files.clear();
  sampleTimes = 0;
  return out;
}

SaveTrainingSessionsFunction saveTrainingSessions(db::Database& database, const TrainingServices& services) {
  return [&database, services](const std::vector<TrainingSession>& sessions, SaveTrainingSessionOptions options) {
    return saveSessionGroup(database, services, sessions, options);
  };
}

std::function<void(const TrainingSession&, const QString&)> saveTrainingSessionWithId(
    db::Database& database, const TrainingServices& services, SaveTrainingSessionOptions options) {
  return [&database, services, options](const TrainingSession& session, const QString& newId) {
    TrainingSession copy = session;
    copy.id = newId;
    // Random ids: two parts starting at the same instant (a zero-length one at a trim's start)
    // still get ids of their own.
    const Uuid uuid;
    for (auto& sub : copy.sessions) {
      sub.id = uuid.v4();
      sub.sessionId = newId;
      for (auto& lap : sub.laps) {
        lap.id = uuid.v4();
        lap.sessionId = newId;
        lap.subSessionId = sub.id;
      }
    }
    if (copy.device) copy.device = copy.device->copyWith();
    saveTrainingSession(database, services)(copy, options);
  };
}

std::function<void(const QString&)> deleteTrainingSession(db::Database& database, const TrainingServices& services) {
  return [&database, services](const QString& id) {
    const bool analytical = duck::isInitialized(services.analytical.get());
    if (analytical) {
      // Named before its rows go, so that start-up removes the samples of a delete cut off below.
      try {
        services.analytical->executeWithConnection(
            [&](duck::DuckDBConnection& c) { recordPendingSessionDelete(c, id); });
      } catch (const std::exception& e) {
        getLogger().error(QStringLiteral("Failed to record the delete of session ") + id, errorText(e));
      }
    }
    database.transaction([&] {
      // The sections it had efforts on lose one: their ranks and personal best move up.
      QStringList sections;
      for (const db::Row& row : database.select(
               QStringLiteral("SELECT DISTINCT section_id FROM section_efforts WHERE session_id = ?"), {id})) {
        if (auto section = std::get_if<QString>(&row.values().front())) sections << *section;
      }
      const struct {
        const char* sql;
        const char* table;
      } statements[] = {
          {"DELETE FROM training_sessions WHERE id = ?", "training_sessions"},
          {"DELETE FROM training_session_sessions WHERE session_id = ?", "training_session_sessions"},
          {"DELETE FROM training_session_laps WHERE session_id = ?", "training_session_laps"},
          {"DELETE FROM route_session_matches WHERE session_id = ?", "route_session_matches"},
          {"DELETE FROM section_efforts WHERE session_id = ?", "section_efforts"},
          {"DELETE FROM tags WHERE session_id = ?", "tags"},
          {"DELETE FROM session_links WHERE training_session_id = ?", "session_links"},
      };
      for (const auto& s : statements) {
        database.execute(QString::fromLatin1(s.sql), {id}, {QString::fromLatin1(s.table)}, db::ChangeKind::remove);
      }
      for (const QString& section : sections) routes::rerankSectionEfforts(database, section);
    });
    // The mapping id stays for good; the samples go, and with them the delete's record (left
    // behind on failure, for the next start).
    if (analytical) {
      auto& service = services.analytical;
      try {
        service->executeInTransaction([&](duck::DuckDBConnection& c) {
          c.execute(QStringLiteral("DELETE FROM training_samples WHERE duckdb_session_id IN "
                                   "(SELECT duckdb_session_id FROM session_mapping WHERE sqlite_session_id = $1)"),
                    {duck::DuckValue{id}});
          ensurePendingSessionSavesTable(c);
          c.execute(QStringLiteral("DELETE FROM pending_session_saves WHERE sqlite_session_id = $1"),
                    {duck::DuckValue{id}});
        });
      } catch (const std::exception& e) {
        getLogger().error(QStringLiteral("Failed to delete samples of session ") + id, errorText(e));
      }
    }
  };
}

}  // namespace vadavuv::training
