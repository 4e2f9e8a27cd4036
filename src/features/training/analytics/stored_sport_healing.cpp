/*
 * Corrects the sport stored for sessions from FIT files and scores again those whose load or best
 * efforts depended on the old one. healStoredSessionSports reads the relational rows into memory,
 * plans all changes there, records the sessions to score again, then updates the rows and marks
 * the step done. rescoreRecordedSessions later takes that list in batches and removes each batch
 * once its scores are written. The two share the session_sport_rescoring table in the analytical
 * store, which lets the slow part be stopped and resumed at another start.
 */
#include "features/training/analytics/stored_sport_healing.h"

#include "data/duckdb/duckdb_service.h"
#include "data/table/database.h"
#include "data/table/sqlite_connection.h"
#include "features/training/data/duckdb/training_sample_columns.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/fit/fit_parser/fit_sport.h"
#include "features/training/load/training_load_service.h"
#include "features/training/model/session_lap_model_mapper.h"
#include "features/training/model/session_model.h"
#include "features/training/model/sport_key.h"
#include "features/training/power_curve/power_curve_point.h"
#include "features/training/power_curve/power_curve_service.h"
#include "vadavuv_logger/log_manager.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace vadavuv::training {

namespace {

// The key of this step's row in training_store_checks; another text would count as a step that has
// not run yet.
constexpr const char* kHealedCheck = "session sports from the sport field";
// Sessions held in memory and committed together: 300 waiting sessions go through as 128, 128 and
// 44.
constexpr std::size_t kRescoreBatch = 128;

struct StoredLap {
  QString id;
  QString subSessionId;
  QString type;
};

struct StoredSub {
  QString id;
  QString type;
  std::vector<StoredLap> laps;
};

// A session as the relational tables hold it; bestEffortSports is the set of distinct sport keys
// among its best-effort rows.
struct StoredSession {
  QString type;
  std::vector<StoredSub> subs;
  std::set<QString> bestEffortSports;
};

// What the relational rows become, and which sessions are scored again.
struct HealingPlan {
  QJsonArray sessionTypes, subTypes, lapTypes, bestEffortSports;  // [id, new text] pairs
  std::map<QString, bool> rescore;                                // session id -> its best efforts too
  // Goes up by one per session, however many of its rows change.
  int retyped = 0;
};

// Called from both public functions, because either may be the first to need the table.
// healStoredSessionAnalyses creates it with the same columns, so a change to them has to be made
// in both places.
void ensureRescoringTable(duck::DuckDBConnection& c) {
  c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS session_sport_rescoring (sqlite_session_id VARCHAR PRIMARY KEY, "
                           "best_efforts INTEGER NOT NULL)"));
}

// The view carries its own length, so the size is passed on rather than relying on a terminating
// zero; the QString owns its characters and outlives the row.
QString text(const db::RowCursor& row, int column) {
  const std::string_view v = row.text(column);
  return QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size()));
}

// Every session with its sub-sessions, laps and best-effort sports, in four reads.
std::map<QString, StoredSession> readStoredSessions(db::Database& database) {
  std::map<QString, StoredSession> sessions;
  database.forEachRow(QStringLiteral("SELECT id, type FROM training_sessions"), {},
                      [&](const db::RowCursor& r) { sessions[text(r, 0)].type = text(r, 1); });
  // Finds a sub-session by id while the laps are read. The session pointer stays good because
  // std::map does not move its entries; the sub-session is kept as an index, since its vector may
  // reallocate as it grows.
  QHash<QString, std::pair<StoredSession*, std::size_t>> subs;
  database.forEachRow(QStringLiteral("SELECT id, session_id, type FROM training_session_sessions"), {},
                      [&](const db::RowCursor& r) {
                        auto it = sessions.find(text(r, 1));
                        // A sub-session whose session row is missing is left out, and its laps
                        // then find no parent below and are left out too.
                        if (it == sessions.end()) return;
                        it->second.subs.push_back({text(r, 0), text(r, 2), {}});
                        subs.insert(text(r, 0), {&it->second, it->second.subs.size() - 1});
                      });
  database.forEachRow(QStringLiteral("SELECT id, sub_session_id, type FROM training_session_laps"), {},
                      [&](const db::RowCursor& r) {
                        const auto it = subs.constFind(text(r, 1));
                        if (it == subs.constEnd()) return;
                        it->first->subs[it->second].laps.push_back({text(r, 0), text(r, 1), text(r, 2)});
                      });
  database.forEachRow(QStringLiteral("SELECT DISTINCT session_id, sport_type FROM power_best_efforts"), {},
                      [&](const db::RowCursor& r) {
                        auto it = sessions.find(text(r, 0));
                        if (it != sessions.end()) it->second.bestEffortSports.insert(text(r, 1));
                      });
  return sessions;
}

// The profile name a FIT sub-session id carries ("<session id>_road_<start>"), which was the
// sport the load was scored by; none for ids of another shape.
std::optional<QString> profileTextOf(const QString& sessionId, const QString& subId) {
  QString rest = subId;
  const QString prefix = sessionId + QLatin1Char('_');
  if (rest.startsWith(prefix)) rest = rest.mid(prefix.size());
  // Cutting at the last underscore keeps underscores within the name: for session "s1", the id
  // "s1_trail_run_1700" leaves "trail_run_1700" and gives "trail_run". An id such as "s1_2" leaves
  // "2", which has no underscore, so there is no name.
  const qsizetype cut = rest.lastIndexOf(QLatin1Char('_'));
  if (cut <= 0) return std::nullopt;
  for (const QChar c : rest.mid(cut + 1))
    if (!c.isDigit()) return std::nullopt;
  return rest.left(cut).toLower();
}

// The sport classes the load calculation is compared by. Two different sport texts in the same
// class do not call for a new load score.
enum class LoadSport { cycling, running, other };

LoadSport loadSportOf(const QString& type) {
  if (TrainingLoadCalculator::isCyclingSport(type)) return LoadSport::cycling;
  if (TrainingLoadCalculator::isRunningSport(type)) return LoadSport::running;
  return LoadSport::other;
}

bool isTransition(const QString& type) { return type == QLatin1String("transition"); }

// The best-effort keys a session's stored types call for, transitions left out.
std::set<QString> bestEffortSportsOf(const QString& sessionType, const std::vector<QString>& subTypes) {
  std::set<QString> out;
  for (const QString& t : subTypes) {
    // A sub-session without a type counts under its session's type. The set folds repeats
    // together, so cycling, transition, cycling asks for a single key, and a session of
    // transitions alone asks for none.
    const QString& type = t.isEmpty() ? sessionType : t;
    if (!isTransition(type)) out.insert(normalizePowerCurveSportType(type));
  }
  return out;
}

void pair(QJsonArray& into, const QString& id, const QString& value) { into.append(QJsonArray{id, value}); }

// One session of a FIT file: its sub-sessions' sports from the sport numbers their laps hold.
void planFitSession(const QString& id, StoredSession& s, HealingPlan& plan) {
  // Two separate findings: changed means that some stored type text is rewritten, rescore that the
  // load was worked out under another sport class. Either can be true without the other.
  bool changed = false, rescore = false;
  std::vector<QString> newSubTypes;
  for (StoredSub& sub : s.subs) {
    std::map<std::int64_t, int> counts;
    for (const StoredLap& lap : sub.laps)
      if (const auto n = fitparser::storedFitSportNumber(lap.type)) ++counts[*n];
    QString subType = sub.type;
    if (!counts.empty()) {
      // The sport number held by most laps wins. The map runs in ascending order and only a higher
      // count replaces the leader, so laps numbered 2, 1, 2 give 2, while one lap each of 1 and 2
      // gives 1. Without any numbered lap the sub-session keeps its type.
      auto most = counts.begin();
      for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it->second > most->second) most = it;
      subType = sportKey(fitparser::fitSportName(most->first));
    }
    if (subType != sub.type) {
      pair(plan.subTypes, sub.id, subType);
      changed = true;
    }
    for (const StoredLap& lap : sub.laps) {
      const auto n = fitparser::storedFitSportNumber(lap.type);
      const bool bare = lap.type.isEmpty() || lap.type == QLatin1String("unknown");
      // A lap's own number comes first, even where it differs from the sub-session's choice. An
      // empty or "unknown" lap takes the sub-session's new type, and any other text is left as it
      // is.
      const QString lapType = n ? sportKey(fitparser::fitSportName(*n)) : bare ? subType : lap.type;
      if (lapType != lap.type) {
        pair(plan.lapTypes, lap.id, lapType);
        changed = true;
      }
    }
    // The load was scored by the profile name; again where the sport says otherwise.
    const std::optional<QString> scoredBy = profileTextOf(id, sub.id);
    // Has to run before sub.type is overwritten below, because the old type stands in when the id
    // carries no profile name.
    if (loadSportOf(scoredBy.value_or(sub.type)) != loadSportOf(subType)) rescore = true;
    newSubTypes.push_back(subType);
    // The new type is kept in memory as well, since planHealing derives the best-effort key from
    // it right after this call.
    sub.type = subType;
  }
  // Only a session with a single sub-session takes over its sport; one with several legs keeps its
  // own type. The size test also makes front() valid.
  if (s.subs.size() == 1 && newSubTypes.front() != s.type) {
    pair(plan.sessionTypes, id, newSubTypes.front());
    s.type = newSubTypes.front();
    changed = true;
  }
  // A multisport session's legs may have shared one best-effort key: worked out again.
  const bool againFromSamples = changed && s.subs.size() > 1 && !s.bestEffortSports.empty();
  // The stored flag says whether best efforts are worked out again along with the load. A session
  // with one sub-session gets false here, as its best-effort rows can simply be moved to another
  // key.
  if (rescore || againFromSamples) plan.rescore[id] = againFromSamples;
  if (changed) ++plan.retyped;
}

// True as soon as one lap holds a FIT sport number, or is "unknown" inside a sub-session whose id
// carries a profile name. The second test keeps "unknown" laps from other sources out.
bool isFitShaped(const QString& id, const StoredSession& s) {
  for (const StoredSub& sub : s.subs)
    for (const StoredLap& lap : sub.laps) {
      if (fitparser::storedFitSportNumber(lap.type)) return true;
      if (lap.type == QLatin1String("unknown") && profileTextOf(id, sub.id)) return true;
    }
  return false;
}

HealingPlan planHealing(std::map<QString, StoredSession>& sessions) {
  HealingPlan plan;
  // The sessions are taken by non-const reference because planFitSession updates their types, and
  // the best-effort check below must see the new ones.
  for (auto& [id, s] : sessions) {
    if (isFitShaped(id, s)) planFitSession(id, s, plan);
    // One sport: its best efforts take the key its type names now (a "Road" ride's went to
    // "other", and so did a TCX "Biking" ride's).
    if (s.subs.size() != 1 || s.bestEffortSports.size() != 1) continue;
    // At this point there is one sub-session and one stored key, so all the best-effort rows can
    // move together. If the only sub-session is a transition, the wanted set is empty and the rows
    // stay where they are.
    const std::set<QString> wanted = bestEffortSportsOf(s.type, {s.subs.front().type});
    if (wanted.size() == 1 && *wanted.begin() != *s.bestEffortSports.begin()) pair(plan.bestEffortSports, id, *wanted.begin());
  }
  return plan;
}

QString json(const QJsonArray& pairs) { return QString::fromUtf8(QJsonDocument(pairs).toJson(QJsonDocument::Compact)); }

void writeRelationalRows(db::Database& database, const HealingPlan& plan) {
  // Updates a table with one statement for all its pairs: json_each turns the bound array into
  // rows, where element 0 is the key and element 1 the new text. [["s1","cycling"]] sets the
  // column to "cycling" in the rows whose key is "s1". Table and column names are put into the SQL
  // text, so they must remain literals from the calls below.
  const auto update = [&](const char* table, const char* key, const char* column, const QJsonArray& pairs) {
    // Without this, an empty list would still run an update and report a change for a table that
    // has none.
    if (pairs.isEmpty()) return;
    database.execute(QStringLiteral("UPDATE %1 AS t SET %3 = m.value ->> 1 FROM json_each(?) AS m "
                                    "WHERE t.%2 = m.value ->> 0")
                         .arg(QLatin1String(table), QLatin1String(key), QLatin1String(column)),
                     {json(pairs)}, {QString::fromLatin1(table)}, db::ChangeKind::update);
  };
  // One transaction, so that a session, its sub-sessions, laps and best efforts do not end up with
  // a mix of old and new sports.
  database.transaction([&] {
    update("training_sessions", "id", "type", plan.sessionTypes);
    update("training_session_sessions", "id", "type", plan.subTypes);
    update("training_session_laps", "id", "type", plan.lapTypes);
    update("power_best_efforts", "session_id", "sport_type", plan.bestEffortSports);
  });
}

// The batch's load series as a save now scores them, written over the stored ones: staged as
// columns, then one update, so that no value object is made per sample.
void writeEffortScores(duck::DuckDBConnection& c, const std::vector<std::pair<std::int64_t, TrainingSession>>& scored) {
  // The three vectors run in parallel, one entry per scored sample, and are handed over as
  // columns; anything pushed to one must be pushed to all.
  std::vector<std::int32_t> ids;
  std::vector<std::int64_t> times;
  std::vector<float> efforts;
  QStringList idTexts;
  for (const auto& [duckId, session] : scored) {
    // Listed before the effort column is looked at, so a session that no longer gets any score
    // still has its old ones cleared.
    idTexts << QString::number(duckId);
    const TrainingSampleColumns columns = buildTrainingSampleColumns(session);
    const TrainingSampleColumn& effort = columns.columns[static_cast<int>(StoredSampleColumn::effortScore)];
    if (effort.isEmpty()) continue;
    for (std::size_t i = 0; i < columns.rowCount(); ++i) {
      if (!effort.valid[i]) continue;
      float value = 0;
      // The values are packed bytes, with row i starting at i times the size of a float; copying
      // them out avoids reading a float through a pointer of another type.
      std::memcpy(&value, effort.values.data() + i * sizeof(float), sizeof(float));
      ids.push_back(static_cast<std::int32_t>(duckId));
      times.push_back(columns.timestamps[i]);
      efforts.push_back(value);
    }
  }
  // The range below starts from scored.front(), which needs at least one entry.
  if (idTexts.isEmpty()) return;
  // The batch's sessions named by their range as well as one by one: a range is what the scan
  // skips row groups by, so each statement reads the batch's rows, not the whole table.
  std::int64_t low = scored.front().first;
  std::int64_t high = low;
  for (const auto& [duckId, session] : scored) {
    // The batch is not ordered by this id, so the range is searched for: ids 7, 3 and 12 give
    // BETWEEN 3 AND 12 together with IN (7,3,12).
    low = std::min(low, duckId);
    high = std::max(high, duckId);
  }
  const QString idList = idTexts.join(QLatin1Char(','));
  // The column name is a parameter because the joined update must qualify it, as the staged table
  // has a column of the same name.
  const auto batch = [&](const QString& column) {
    return QStringLiteral("%1 BETWEEN %2 AND %3 AND %1 IN (%4)").arg(column).arg(low).arg(high).arg(idList);
  };
  // Old scores go first, because the update further down only reaches samples that have a new one;
  // the others would otherwise keep a score from the former sport.
  c.execute(QStringLiteral("UPDATE training_samples SET effort_score = NULL WHERE %1 AND effort_score IS NOT NULL")
                .arg(batch(QStringLiteral("duckdb_session_id"))));
  // With no new scores, clearing the old ones was all there was to do.
  if (ids.empty()) return;
  const QString staged = QStringLiteral("session_sport_rescored");
  c.execute(QStringLiteral("CREATE OR REPLACE TEMP TABLE %1 (duckdb_session_id INTEGER, timestamp TIMESTAMP, "
                           "effort_score REAL)").arg(staged));
  // The vectors' buffers are passed as raw pointers, so they must stay alive and unchanged during
  // the call and hold ids.size() entries each.
  c.appendColumns(staged,
                  {{QStringLiteral("duckdb_session_id"), duck::DuckColumnType::integer, ids.data()},
                   {QStringLiteral("timestamp"), duck::DuckColumnType::timestamp, times.data()},
                   {QStringLiteral("effort_score"), duck::DuckColumnType::real, efforts.data()}},
                  ids.size());
  // A score finds its sample by session and exact timestamp, so the times staged here must equal
  // the stored ones.
  c.execute(QStringLiteral("UPDATE training_samples SET effort_score = r.effort_score FROM %1 r WHERE "
                           "%2 AND "
                           "training_samples.duckdb_session_id = r.duckdb_session_id AND "
                           "training_samples.timestamp = r.timestamp")
                .arg(staged, batch(QStringLiteral("training_samples.duckdb_session_id"))));
  c.execute(QStringLiteral("DROP TABLE %1").arg(staged));
}

}  // namespace

// Plans and writes the corrected sports once. The relational rows and the waiting list are in
// different stores without a common transaction, so the order of the writes is what makes an
// interrupted run repeatable: list, rows, mark.
StoredSportHealing healStoredSessionSports(db::Database& database, const TrainingServices& services) {
  StoredSportHealing result;
  // Returns without setting a mark, so the step is tried again at a start that has the analytical
  // store.
  if (!services.analytical || !services.analytical->isInitialized()) return result;
  auto connection = services.analytical->getConnection();
  connection->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS training_store_checks (name VARCHAR PRIMARY KEY)"));
  ensureRescoringTable(*connection);
  const duck::DuckValue check{QString::fromLatin1(kHealedCheck)};
  result.ranBefore =
      !connection->query(QStringLiteral("SELECT 1 FROM training_store_checks WHERE name = $1"), {check}).rows.empty();
  if (result.ranBefore) return result;

  std::map<QString, StoredSession> sessions = readStoredSessions(database);
  // The whole plan is made from the old rows before anything is written, since the lap numbers it
  // relies on are replaced by names.
  const HealingPlan plan = planHealing(sessions);
  // First what is to be scored, then the rows that no longer tell it.
  std::vector<duck::DuckRow> rescore;
  for (const auto& [id, bestEfforts] : plan.rescore) rescore.push_back({duck::DuckValue{id}, duck::DuckValue{static_cast<std::int64_t>(bestEfforts)}});
  // A session already on the list keeps its entry, which also lets a repeated run insert the same
  // ids without failing on the primary key.
  connection->appendWithQuery(
      QStringLiteral("INSERT OR IGNORE INTO session_sport_rescoring SELECT col1, col2 FROM appended_data"),
      {duck::DuckColumnType::varchar, duck::DuckColumnType::integer}, rescore);
  writeRelationalRows(database, plan);
  result.sessionsRetyped = plan.retyped;
  result.bestEffortsMoved = static_cast<int>(plan.bestEffortSports.size());
  // The mark comes last: a run cut off earlier finds no mark at the next start and goes through
  // the steps again.
  connection->execute(QStringLiteral("INSERT OR IGNORE INTO training_store_checks VALUES ($1)"), {check});
  result.sessionsToRescore = static_cast<int>(plan.rescore.size());
  if (result.sessionsRetyped + result.bestEffortsMoved + result.sessionsToRescore > 0)
    getLogger().info(QStringLiteral("Stored sessions take their sport from the file's sport field: %1 retyped, %2 "
                                    "with best efforts moved, %3 to score again")
                         .arg(result.sessionsRetyped)
                         .arg(result.bestEffortsMoved)
                         .arg(result.sessionsToRescore));
  return result;
}

// The recorded sessions, a batch at a time: each batch's scores and its leaving the list commit
// together, so a cut-off start goes on where it stopped.
int rescoreRecordedSessions(db::Database& database, const TrainingServices& services, const LoadSettings& settings,
                            const std::atomic<bool>* stop) {
  if (!services.analytical || !services.analytical->isInitialized()) return 0;
  duck::DuckDBService& analytical = *services.analytical;
  auto connection = analytical.getConnection();
  ensureRescoringTable(*connection);
  // The left join keeps sessions that have no analytical id. They cannot have their load written,
  // but they still pass through a batch and leave the list.
  const duck::DuckResult pending = connection->query(QStringLiteral(
      "SELECT r.sqlite_session_id, r.best_efforts, m.duckdb_session_id FROM session_sport_rescoring r "
      "LEFT JOIN session_mapping m ON m.sqlite_session_id = r.sqlite_session_id ORDER BY r.sqlite_session_id"));
  const TrainingLoadService load(services.athleteSettings);
  int done = 0;
  for (std::size_t first = 0; first < pending.rows.size(); first += kRescoreBatch) {
    // Checked between batches only, so a batch that has begun is finished; a null stop means the
    // run goes on to the end.
    if (stop && stop->load()) break;
    QStringList ids;
    std::map<QString, std::pair<bool, std::optional<std::int64_t>>> byId;
    for (std::size_t k = first; k < std::min(pending.rows.size(), first + kRescoreBatch); ++k) {
      const duck::DuckRow& row = pending.rows[k];
      const QString id = duck::toText(row[0]).value_or(QString());
      ids << id;
      // Keeps the best-effort flag and the analytical id at hand by session id, since the loaded
      // sessions are matched by id and not by their position in the list.
      byId[id] = {duck::toInt(row[1]).value_or(0) != 0, duck::toInt(row[2])};
    }
    // Only heart rate, speed and power samples are asked for, which keeps a batch's memory down.
    const std::vector<TrainingSession> read = loadTrainingSessionsByIds(
        database, services, ids, {SampleColumn::hr, SampleColumn::speed, SampleColumn::power});
    std::vector<std::pair<std::int64_t, TrainingSession>> scored;
    std::vector<TrainingSession> withBestEfforts;
    for (const TrainingSession& loaded : read) {
      // A session with a UTC offset is converted first, because its scores are later matched to
      // the stored samples by timestamp.
      TrainingSession stored = loaded.startTimeUtcOffset == 0 ? loaded : toStoredInstants(loaded);
      const auto& [bestEfforts, duckId] = byId[loaded.id];
      // The load has to be scored before the next line, which moves the session away.
      if (duckId) scored.emplace_back(*duckId, load.calculateEffortForSession(stored, settings));
      if (bestEfforts) withBestEfforts.push_back(std::move(stored));
    }
    // The batch's best efforts in one transaction: one commit (and its sync to disk) a batch
    // instead of one a session, which took most of the time.
    if (!withBestEfforts.empty())
      database.transaction([&] {
        // These go to the relational database before the batch leaves the list. If the run ends in
        // between, the batch is still waiting and its best efforts are upserted once more.
        for (const TrainingSession& stored : withBestEfforts) PowerCurveService::upsertSessionBestEfforts(database, stored);
      });
    analytical.executeInTransaction([&](duck::DuckDBConnection& c) {
      writeEffortScores(c, scored);
      std::vector<duck::DuckRow> done;
      // Removes every id of the batch, including sessions that could not be loaded or have no
      // analytical id; they would otherwise come back at each start. This done is a local list of
      // rows, not the counter outside.
      for (const QString& id : ids) done.push_back({duck::DuckValue{id}});
      c.appendWithQuery(QStringLiteral("DELETE FROM session_sport_rescoring WHERE sqlite_session_id IN "
                                       "(SELECT col1 FROM appended_data)"),
                        {duck::DuckColumnType::varchar}, done);
    });
    // Counts the sessions whose load was scored, so the result can be lower than the number taken
    // off the list.
    done += static_cast<int>(scored.size());
  }
  if (done > 0) getLogger().info(QStringLiteral("Scored the load of %1 stored sessions again under their sport").arg(done));
  return done;
}


}  // namespace vadavuv::training
