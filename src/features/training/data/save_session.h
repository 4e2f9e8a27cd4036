#pragma once

#include "features/training/data/training_services.h"

#include <QString>

#include <cstddef>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::training {

struct TrainingSession;

struct SaveTrainingSessionOptions {
  bool shouldOverride = false;        // INSERT OR REPLACE instead of INSERT OR IGNORE
  bool requireDuckDbSamples = false;  // the samples must reach the analytical store
};

using SaveTrainingSessionFunction = std::function<void(const TrainingSession&, SaveTrainingSessionOptions)>;
// Each session's error, null when it was stored.
using SaveTrainingSessionsFunction =
    std::function<std::vector<std::exception_ptr>(const std::vector<TrainingSession>&, SaveTrainingSessionOptions)>;

// Saves a session as relational rows plus analytical samples; a second save of the same id
// replaces it. One outcome: either the session and its samples are stored, or the save raises
// and the version stored before stays as it was (a failed sample write included). Without an
// initialized analytical store (and samples not required) only the rows are written.
SaveTrainingSessionFunction saveTrainingSession(db::Database& database, const TrainingServices& services);
// The same for many sessions with one relational transaction (a savepoint per session), one
// analytical transaction and one commit of each store for them all, in that order (samples
// first, then rows). Each session is stored whole or not at all, and one that fails is refused
// alone: the others of the group are stored (after a failed sample write, by saving them again
// one by one). A failure between the two commits fails the whole group, as one save's would.
// The hooks run for each session as in a single save.
SaveTrainingSessionsFunction saveTrainingSessions(db::Database& database, const TrainingServices& services);

// Sessions an import gathers for one saveTrainingSessions call, each with the file it came from.
// Full at kSessionGroupSessions sessions or kSessionGroupSamples sample times: the parsed
// samples of a group are held in memory until it is saved. A group of that size is appended in
// row groups written straight to the database file, which the later checkpoint then need not
// write; 24 sessions a group cost an import of ten years a fifth more time at the same memory.
inline constexpr std::size_t kSessionGroupSessions = 100;
inline constexpr std::size_t kSessionGroupSamples = 500000;
// Session files an import parses ahead while a group saves: bounded apart from the group, as a
// file's samples are only known once it is parsed. A group's worth, so that the next group is
// parsed while one saves rather than after it (with fewer the save of a group waited some
// 150 ms for the rest of the next one).
inline constexpr std::size_t kSessionFilesParsedAhead = 100;
struct TrainingSessionGroup {
  std::vector<TrainingSession> sessions;
  std::vector<QString> files;
  std::size_t sampleTimes = 0;
  std::size_t maxSessions = kSessionGroupSessions;
  std::size_t maxSampleTimes = kSessionGroupSamples;

  TrainingSessionGroup() = default;
  // Zero keeps the default size.
  TrainingSessionGroup(std::size_t sessionsPerGroup, std::size_t samplesPerGroup);

  void add(TrainingSession session, const QString& file);
  bool full() const;
  bool empty() const;
  // Saves the group (a save that raises fails every session), clears it and returns each
  // session's file and error, null when stored.
  std::vector<std::pair<QString, std::exception_ptr>> save(const SaveTrainingSessionsFunction& saveSessions,
                                                           SaveTrainingSessionOptions options);
};

// Gives the session, its sub-sessions and laps new ids and saves the copy.
std::function<void(const TrainingSession&, const QString& newId)> saveTrainingSessionWithId(
    db::Database& database, const TrainingServices& services, SaveTrainingSessionOptions options = {});
// Deletes the session's rows with everything that refers to it (samples, route matches, section
// efforts, tag links, session links) in one relational transaction; the samples after it.
std::function<void(const QString& sessionId)> deleteTrainingSession(db::Database& database, const TrainingServices& services);

}  // namespace vadavuv::training
