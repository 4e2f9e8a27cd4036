#include "integrations/polar/history_file_parsing/polar_history_data_parse_and_save.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>

#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_service.h"
#include "data/duckdb/generic_period/generic_period_save.h"
#include "data/duckdb/hr/hr_samples.h"
#include "data/duckdb/series_upsert.h"
#include "data/table/database.h"
#include "data/table/sql_value.h"
#include "features/activity/data/polar_activity_table.h"
#include "features/sleep/data/polar_sleep_table.h"
#include "features/sleep/sync/sleep_write_back.h"
#include "features/training/model/session_model.h"
#include "integrations/history_archives/export_json.h"
#include "integrations/history_archives/export_texts.h"
#include "integrations/history_archives/session_group_report.h"
#include "integrations/polar/history_file_parsing/polar_history_day_parsers.h"
#include "integrations/polar/history_file_parsing/polar_history_nightly_recovery_parser.h"
#include "integrations/polar/history_file_parsing/polar_history_sleep_data_parser.h"
#include "integrations/polar/history_file_parsing/polar_history_training_data_parser.h"
#include "l10n/texts/integration_texts.h"
#include "utils/numbers.h"
#include "utils/time_utils.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations::polar {

using history::ExportImportProgress;
using history::ExportImportReport;

namespace {

constexpr int kPolarIntegrationCode = 0;
// Samples that count as one save towards the analytical store's checkpoint (about a session's).
constexpr std::size_t kSamplesPerCheckpointWeight = 5000;

// The days a document names under the keys that date its records ("date", "night",
// "startTime"), widening [first, last].
void collectRecordDays(const Json& value, int depth, std::optional<QDate>& first, std::optional<QDate>& last) {
  constexpr int kMaxDepth = 16;
  if (depth > kMaxDepth) return;
  const auto visit = [&](const std::string* key, const Json& child) {
    if (key && child.is_string() && (*key == "date" || *key == "night" || *key == "startTime")) {
      const std::string& text = child.get_ref<const std::string&>();
      const QDate day = QDate::fromString(QString::fromLatin1(text.substr(0, 10)), Qt::ISODate);
      if (!day.isValid()) return;
      if (!first || day < *first) first = day;
      if (!last || *last < day) last = day;
    } else if (child.is_structured()) {
      collectRecordDays(child, depth + 1, first, last);
    }
  };
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) visit(&it.key(), it.value());
  } else if (value.is_array()) {
    for (const Json& child : value) visit(nullptr, child);
  }
}

struct ListedPolarFile {
  QString path;
  PolarHistoryFileType kind;
};

struct DayHeartRate {
  qint64 average = 0, max = 0, min = 0;
};

struct ParsedPolarFile {
  bool skippedStored = false;
  bool outOfRange = false;
  std::vector<ContinuousHrData> heartRateDays;
  std::vector<history::Refusal> refusedDays;
  std::optional<PolarDailyActivity> activity;
  std::optional<training::TrainingSession> session;
  std::optional<PolarSleepParseResult> nights;
};

// Each sample under its local calendar day. A local conversion asks the C library for the zone
// each time (a file look-up behind one lock), so a day whose first and last samples share a UTC
// offset takes the days from that offset; a day across a change converts each sample.
void polarAddHeartRateByDay(PolarHeartRateByDay& byDay, const std::vector<std::pair<qint64, int>>& samples) {
  const auto [least, most] = std::minmax_element(samples.begin(), samples.end());
  const int offset = QDateTime::fromMSecsSinceEpoch(least->first).offsetFromUtc();
  const bool oneOffset = QDateTime::fromMSecsSinceEpoch(most->first).offsetFromUtc() == offset;
  constexpr qint64 kDayMs = 86400000, kJulianDayOfEpoch = 2440588;
  QDate lastDay;
  std::vector<std::pair<qint64, int>>* into = nullptr;
  for (const auto& [ms, hr] : samples) {
    const qint64 local = ms + qint64(offset) * 1000;
    const QDate day = oneOffset ? QDate::fromJulianDay(kJulianDayOfEpoch + (local >= 0 ? local / kDayMs : (local - kDayMs + 1) / kDayMs))
                                : QDateTime::fromMSecsSinceEpoch(ms).date();
    if (!into || day != lastDay) {
      into = &byDay[day];
      lastDay = day;
    }
    into->emplace_back(ms, hr);
  }
}

// One 24/7 file's days against the store. Two days of a file can hold one instant: two
// devices' days of one date, or a day whose elapsed seconds run past its local end (a watch on
// another zone's clock, across a daylight-saving change here). The instant then takes the value
// of the day it lies in, else of the later day. A sample past its own day's end only fills an
// instant where nothing is stored: the day it lies in may come in a later file, and a rerun must
// find that instant as the later day left it.
struct HeartRateFileSave {
  std::vector<generic_period::GenericPeriodEntity> entities;  // the samples to write
  std::vector<bool> changed;                                  // by day: the write changes one of its instants
  std::vector<std::vector<std::pair<qint64, int>>> settled;   // by day, when kept: its instants as stored after it
};

HeartRateFileSave settleHeartRateDays(const std::vector<ContinuousHrData>& days, const std::unordered_map<qint64, int>& stored,
                                      bool keepSettled) {
  HeartRateFileSave out;
  out.changed.assign(days.size(), false);
  if (keepSettled) out.settled.resize(days.size());
  std::vector<qint64> dayEnds;
  dayEnds.reserve(days.size());
  std::set<QDate> dates;
  bool shared = false;
  for (const ContinuousHrData& day : days) {
    const qint64 end = day.date.date().addDays(1).startOfDay().toMSecsSinceEpoch();
    dayEnds.push_back(end);
    shared = shared || !dates.insert(day.date.date()).second ||
             std::any_of(day.data.begin(), day.data.end(), [end](const auto& s) { return s.first >= end; });
  }
  // Only a file that can hold an instant twice is sorted out sample by sample.
  struct Holder {
    std::size_t day;
    bool inItsDay;
    bool written = false;
  };
  std::unordered_map<qint64, Holder> holders;
  if (shared) {
    for (std::size_t d = 0; d < days.size(); ++d) {
      for (const auto& [ms, hr] : days[d].data) {
        const bool inItsDay = ms < dayEnds[d];
        auto [it, fresh] = holders.try_emplace(ms, Holder{d, inItsDay});
        if (!fresh && (inItsDay || !it->second.inItsDay)) it->second = Holder{d, inItsDay};
      }
    }
  }
  for (std::size_t d = 0; d < days.size(); ++d) {
    for (const auto& [ms, hr] : days[d].data) {
      Holder* holder = nullptr;
      if (shared) {
        holder = &holders.find(ms)->second;
        if (holder->day != d) continue;
      }
      const auto s = stored.find(ms);
      const bool write = s == stored.end() || (ms < dayEnds[d] && s->second != hr);
      if (write) {
        // In UTC: the same instant without a zone look-up on the way in and out.
        out.entities.push_back({QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC), double(hr),
                                generic_period::GenericPeriodType::heartRate, kPolarIntegrationCode});
        out.changed[d] = true;
        if (holder) holder->written = true;
      }
      if (keepSettled) out.settled[d].emplace_back(ms, write ? hr : s->second);
    }
  }
  // A day whose instants another day of the file wrote changed too.
  if (shared) {
    for (std::size_t d = 0; d < days.size(); ++d) {
      out.changed[d] = out.changed[d] || std::any_of(days[d].data.begin(), days[d].data.end(), [&](const auto& s) {
                         return holders.find(s.first)->second.written;
                       });
    }
  }
  return out;
}

int polarPercent(double fraction) { return static_cast<int>(std::lround(fraction * 100.0)); }

QString samplesText(const std::vector<std::pair<QDateTime, qint64>>& samples) {
  Json map = Json::object();
  for (const auto& [t, v] : samples) map[t.toString(Qt::ISODate).toStdString()] = v;
  return QString::fromStdString(map.dump());
}

// The day's row keyed by its date: equal content changes nothing. Runs inside its group's transaction.
bool savePolarActivityDay(db::Database& database, const PolarDailyActivity& day, const std::optional<DayHeartRate>& hr) {
  activity::PolarActivity row;
  row.date = day.date;
  row.created = day.date;
  row.calories = day.caloriesTotal;
  row.activeCalories = 0;
  row.duration = QStringLiteral("PT%1S").arg(day.activeTimeMinutes);
  row.activeSteps = day.steps;
  row.inactivityAlertCount = day.inactivityAlerts;
  row.sedentaryTimeSeconds = day.sedentaryTime;
  row.nonWearTimeSeconds = day.nonWearTime;
  row.lightActivityTimeSeconds = day.lowActivityTime;
  row.moderateActivityTimeSeconds = day.mediumActivityTime;
  row.highActivityTimeSeconds = day.highActivityTime;
  // Cut to a whole number, as the sync does; one past any reading is stored as missing.
  row.averageMetMinutes = importedWhole(day.averageMetMinutes);
  row.equivalentWalkingDistanceMeters = day.equivalentWalkingDistanceMeters;
  if (hr) {
    row.averageHeartRate = hr->average;
    row.maxHeartRate = hr->max;
    row.minHeartRate = hr->min;
  }
  row.stepSamples = samplesText(day.stepSamples);
  row.zoneSamples = QStringLiteral("[]");
  auto stored = database.from<activity::PolarActivity>().where(QStringLiteral("date"), db::DateTime::toSql(day.date)).get();
  if (stored.size() == 1) {
    row.id = stored.front().id;
    row.created = stored.front().created;
    if (stored.front() == row) return false;
  }
  database.from<activity::PolarActivity>().where(QStringLiteral("date"), db::DateTime::toSql(day.date)).remove();
  if (stored.empty()) row.id = 0;
  auto columns = row.toColumns();
  if (stored.empty()) {
    columns.erase(std::remove_if(columns.begin(), columns.end(), [](const auto& c) { return c.column == QLatin1String("id"); }),
                  columns.end());
  }
  database.insert(activity::PolarActivity::table(), columns);
  return true;
}

struct PendingActivityDay {
  PolarDailyActivity day;
  std::optional<DayHeartRate> hr;
  QString file;
};

// The step and MET samples of the days whose rows changed, each day's replacing what the store
// held within that local day, and what they replaced.
struct PolarDaySamples {
  std::vector<duck::SeriesRange> days;
  std::vector<duck::DuckRow> replacedSteps, replacedMet;
};

PolarDaySamples writePolarDaySamples(duck::DuckDBService& analytical, const std::vector<const PolarDailyActivity*>& days) {
  PolarDaySamples out;
  std::vector<duck::SeriesPoint> steps, met;
  const QString polar = QStringLiteral("polar");
  for (const PolarDailyActivity* day : days) {
    out.days.push_back({day->date.toMSecsSinceEpoch(), day->date.date().addDays(1).startOfDay().toMSecsSinceEpoch()});
    for (const auto& [t, v] : day->stepSamples) steps.push_back({polar, t, double(v)});
    for (const auto& [t, v] : day->metSamples) met.push_back({polar, t, v});
  }
  analytical.executeInTransaction([&](duck::DuckDBConnection& c) {
    out.replacedSteps = duck::replaceSeriesRanges(c, duck::SeriesTable::steps, polar, out.days, steps);
    out.replacedMet = duck::replaceSeriesRanges(c, duck::SeriesTable::met, polar, out.days, met);
  });
  return out;
}

// The relational commit failed after the samples committed: the days' samples go back to what
// they were. Should that fail too, the days' rows (not written, or as before) make a rerun write
// the days again.
void restorePolarDaySamples(duck::DuckDBService& analytical, const PolarDaySamples& written) {
  try {
    analytical.executeInTransaction([&](duck::DuckDBConnection& c) {
      duck::restoreSeriesRanges(c, duck::SeriesTable::steps, QStringLiteral("polar"), written.days, written.replacedSteps);
      duck::restoreSeriesRanges(c, duck::SeriesTable::met, QStringLiteral("polar"), written.days, written.replacedMet);
    });
  } catch (const std::exception& e) {
    LogManager::logger().error(
        QStringLiteral("The step and MET samples of %1 days not saved could not be put back; a rerun writes them again")
            .arg(written.days.size()),
        QString::fromUtf8(e.what()));
  }
}

// The days' rows in one transaction; the step and MET samples of the days that changed are
// written in one analytical transaction inside it, last, so that they commit right before the
// rows do. Samples that fail leave the group's rows unwritten; a relational commit that fails
// puts the samples back. Between the two commits (a process stopped there) the samples stand
// whole by day without their row, which a rerun writes as it finds the row missing or
// different. Whether each day was written, in order.
std::vector<bool> savePolarActivityDays(db::Database& database, duck::DuckDBService* analytical,
                                        const std::vector<PendingActivityDay>& days) {
  std::optional<PolarDaySamples> written;
  try {
    return database.transaction([&] {
      std::vector<bool> saved;
      std::vector<const PolarDailyActivity*> changed;
      for (const PendingActivityDay& d : days) {
        saved.push_back(savePolarActivityDay(database, d.day, d.hr));
        // An unchanged day (a re-import) stored its samples with it already.
        if (saved.back()) changed.push_back(&d.day);
      }
      if (!changed.empty() && duck::isInitialized(analytical)) written = writePolarDaySamples(*analytical, changed);
      return saved;
    });
  } catch (...) {
    if (written) restorePolarDaySamples(*analytical, *written);
    throw;
  }
}

}  // namespace

namespace {

// One import of a Polar export, in its stages: discover the export's files, read what is stored
// already, then parse and save the continuous heart rate, the nightly recovery and the sleep
// scores (which complete the nights), and last the days, nights and training sessions.
class PolarHistoryImportRun {
 public:
  PolarHistoryImportRun(const PolarHistoryImportServices& services, const QString& path, const std::vector<PolarHistoryFileType>& fileTypes,
                        const std::optional<QDateTime>& startDate, const std::optional<QDateTime>& endDate, bool shouldOverride,
                        const history::ExportImportProgressCallback& onProgress, const history::ExportImportOptions& options)
      : services(services), path(path), fileTypes(fileTypes), startDate(startDate), endDate(endDate), shouldOverride(shouldOverride),
        onProgress(onProgress), options(options), sleepChosen(asked(PolarHistoryFileType::sleepResult)),
        scratch(QStringLiteral("polar_extract_"), options.limits.scratchParent), checkpoints(services.analytical),
        sessionGroup(options.sessionsPerGroup, options.samplesPerGroup) {
    // Every kind asked for has its line, in the order asked, also when the export holds none.
    // Sleep scores are part of the nights they complete, counted as sleep results.
    for (PolarHistoryFileType kind : fileTypes) {
      if (kind != PolarHistoryFileType::unknown && kind != PolarHistoryFileType::ppiSamples &&
          kind != PolarHistoryFileType::sleepScore)
        report.kind(polarHistoryFileTypeName(kind));
    }
  }

  ExportImportReport run() {
    discoverFiles();
    readStoredKeys();
    importHeartRate();
    if (options.cancelled()) {
      report.cancelled = true;
      return report;
    }
    readNightlyRecovery();
    if (options.cancelled()) {
      reportRecovery();
      report.cancelled = true;
      return report;
    }
    readSleepScores();
    if (options.cancelled()) {
      reportRecovery();
      report.cancelled = true;
      return report;
    }
    importDaysNightsAndSessions();
    saveActivityGroup();
    saveSessionGroup();
    if (options.cancelled()) report.cancelled = true;
    reportRecovery();
    reportHeldDaysWhenNothingWasInRange();
    return report;
  }

 private:
  bool asked(PolarHistoryFileType kind) const { return std::find(fileTypes.begin(), fileTypes.end(), kind) != fileTypes.end(); }
  // Sleep nights are completed from the 24/7 heart rate and the nightly recovery.
  bool chosen(PolarHistoryFileType kind) const {
    if (kind == PolarHistoryFileType::unknown) return false;
    if (sleepChosen && (kind == PolarHistoryFileType::hr247 || kind == PolarHistoryFileType::nightlyRecovery)) return true;
    return asked(kind);
  }
  void step(const QString& kind) {
    ++processed;
    report.filesDone = processed;
    const double p = total > 0 ? double(processed) / double(total) : 1.0;
    if (onProgress) onProgress({p, l10n::uiText(l10n::IntegrationText::historyProcessing).arg(polarPercent(p)), processed, total, kind});
  }
  Json readJson(const QString& file) const { return history::readExportJson(file, options.limits); }

  void discoverFiles() {
    if (onProgress) onProgress({0.0, l10n::uiText(l10n::IntegrationText::historyDiscovering), 0, 0, QString()});
    // Only the files of the kinds the run reads are unpacked.
    const PolarPathDiscoveryResult found =
        discoverJsonFilePaths(path, scratch, options.limits, report.archiveRefusals, options.cancel, [this](const QString& name) {
          return name.endsWith(QLatin1String(".json")) && chosen(getFileType(name));
        });

    // A file left packed is still one of the export's.
    bool anyPolarFile = std::any_of(found.leftPacked.begin(), found.leftPacked.end(), [](const QString& file) {
      const QString name = QFileInfo(file).fileName();
      return name.endsWith(QLatin1String(".json")) && getFileType(name) != PolarHistoryFileType::unknown;
    });
    for (const QString& folder : found.jsonDirectories) {
      for (const QString& file : history::listFiles(folder)) {
        if (!file.endsWith(QLatin1String(".json"))) continue;
        const auto kind = getFileType(QFileInfo(file).fileName());
        anyPolarFile = anyPolarFile || kind != PolarHistoryFileType::unknown;
        if (!chosen(kind)) continue;
        if (kind == PolarHistoryFileType::hr247) heartRateFiles.push_back({file, kind});
        else if (kind == PolarHistoryFileType::nightlyRecovery) recoveryFiles.push_back({file, kind});
        else if (kind == PolarHistoryFileType::sleepScore) scoreFiles.push_back({file, kind});
        else if (kind == PolarHistoryFileType::activity || kind == PolarHistoryFileType::trainingSession ||
                 kind == PolarHistoryFileType::sleepResult) {
          otherFiles.push_back({file, kind});
        }
      }
    }
    // Nothing of an export (an archive of other archives, say): said, not reported as 0 of 0 files.
    if (!anyPolarFile) {
      const bool holdsArchives = std::any_of(found.leftPacked.begin(), found.leftPacked.end(), [](const QString& file) {
        return file.toLower().endsWith(QLatin1String(".zip"));
      });
      if (holdsArchives) refuseArchivesNestedTooDeep(path, scratch, options.limits, options.cancel);
      throw history::ExportImportError(
          history::englishText(l10n::IntegrationText::archiveNoPolarFiles));
    }
    total = static_cast<int>(heartRateFiles.size() + recoveryFiles.size() + scoreFiles.size() + otherFiles.size());
    report.filesTotal = total;
    std::vector<QString> listed;
    for (const auto* list : {&heartRateFiles, &recoveryFiles, &scoreFiles, &otherFiles}) {
      for (const ListedPolarFile& f : *list) listed.push_back(f.path);
    }
    scratch.discardAllBut(listed);
    if (onProgress) onProgress({0.1, l10n::uiText(l10n::IntegrationText::historyProcessingStart), 0, total, QString()});
  }

  // The sessions and nights stored before the run (not to be replaced).
  void readStoredKeys() {
    if (!shouldOverride && chosen(PolarHistoryFileType::trainingSession)) {
      for (const auto& row : services.database->select(QStringLiteral("SELECT id FROM training_sessions"))) {
        storedIds.insert(db::sqlValueToString(row.value(u"id")));
      }
    }
    if (!shouldOverride && sleepChosen) {
      for (const auto& row : services.database->select(QStringLiteral("SELECT date FROM polar_sleeps"))) {
        storedNights.insert(db::sqlValueToString(row.value(u"date")));
      }
    }
  }

  // Phase 1: continuous heart rate; each day's figures are kept for the daily activity, and the
  // samples by day for the sleep nights.
  void importHeartRate() {
    history::parseInOrder<ParsedPolarFile>(
        heartRateFiles.size(), options.parsePool(),
        [&](std::size_t i) {
          ParsedPolarFile parsed;
          parsed.heartRateDays = parseHrData(readJson(heartRateFiles[i].path), startDate, endDate, &parsed.refusedDays);
          return parsed;
        },
        [&](std::size_t i, ParsedPolarFile* parsed, std::exception_ptr error) {
          const QString name = QFileInfo(heartRateFiles[i].path).fileName();
          history::KindReport& kindReport = report.kind(QStringLiteral("hr247"));
          try {
            if (error) std::rethrow_exception(error);
            // Only what differs from the store is written (a re-import writes nothing): one read
            // of the file's span answers it for all its days.
            std::unordered_map<qint64, int> stored;
            if (services.analytical) {
              qint64 first = 0, last = 0;
              bool any = false;
              for (const ContinuousHrData& day : parsed->heartRateDays) {
                for (const auto& [ms, hr] : day.data) {
                  first = any ? std::min(first, ms) : ms;
                  last = any ? std::max(last, ms) : ms;
                  any = true;
                }
              }
              if (any) stored = duck::getStoredHrByInstant(services.analytical, QStringLiteral("polar"), first, last);
            }
            HeartRateFileSave settled = settleHeartRateDays(parsed->heartRateDays, stored, sleepChosen);
            // One write per file: the store's cost is per write far more than per sample.
            std::vector<generic_period::GenericPeriodEntity>& entities = settled.entities;
            int written = 0, unchanged = 0;
            for (std::size_t d = 0; d < parsed->heartRateDays.size(); ++d) {
              const ContinuousHrData& day = parsed->heartRateDays[d];
              if (settled.changed[d]) ++written;
              else ++unchanged;
              qint64 sum = 0, count = 0, max = 0, min = 0;
              for (const auto& [ms, hr] : day.data) {
                if (hr >= 1) {
                  sum += hr;
                  ++count;
                  max = std::max<qint64>(max, hr);
                  min = min == 0 ? hr : std::min<qint64>(min, hr);
                }
              }
              if (count > 0) dailyHr[day.date.date()] = {history::roundHalfAway(double(sum) / double(count)), max, min};
              if (sleepChosen && !settled.settled[d].empty()) polarAddHeartRateByDay(heartRateByDay, settled.settled[d]);
            }
            // The store upserts on (integration, time): what differs replaces what is stored.
            if (!entities.empty()) {
              generic_period::saveGenericPeriod(services.analytical, entities);
              // Weighed by samples: a month of days holds fewer than one training session.
              checkpoints.saved(std::max(1, static_cast<int>(entities.size() / kSamplesPerCheckpointWeight)));
            }
            kindReport.imported += written;
            kindReport.alreadyStored += unchanged;
            for (const history::Refusal& r : parsed->refusedDays)
              kindReport.refused.push_back({name + QStringLiteral(" (") + r.file + QLatin1Char(')'), r.reason});
          } catch (const std::exception& e) {
            log.warning(QStringLiteral("Failed to process HR 24/7 file"), QString::fromUtf8(e.what()));
            kindReport.refused.push_back({name, history::exceptionText(std::current_exception())});
          }
          step(QStringLiteral("hr247"));
        });
  }

  // Recovery and scores are stored only as part of their nights: a file counts as imported once
  // one of its nights is stored by this run, else as already stored when one of its nights was
  // there before; a file whose nights lie outside the chosen dates, or complete no night, counts
  // in neither.
  void reportCompletingFiles(const QString& kind, const std::vector<QStringList>& files) {
    if (files.empty()) return;
    history::KindReport& kindReport = report.kind(kind);
    for (const QStringList& nights : files) {
      const auto any = [&nights](const QSet<QString>& set) {
        return std::any_of(nights.begin(), nights.end(), [&set](const QString& night) { return set.contains(night); });
      };
      if (any(savedNights)) ++kindReport.imported;
      else if (any(storedNights)) ++kindReport.alreadyStored;
    }
  }
  // Chosen dates that left out all of the export: the days it does hold, for the user to choose.
  void reportHeldDaysWhenNothingWasInRange() {
    if (report.cancelled || !(startDate || endDate) || total <= 0 || !report.foundNothing()) return;
    std::optional<QDate> first, last;
    for (const auto* files : {&heartRateFiles, &recoveryFiles, &scoreFiles, &otherFiles}) {
      for (const ListedPolarFile& file : *files) {
        if (options.cancelled()) break;
        try {
          collectRecordDays(readJson(file.path), 0, first, last);
        } catch (const std::exception& e) {
          log.warning(QStringLiteral("Failed to read the days of an export file"), QString::fromUtf8(e.what()));
        }
      }
    }
    report.heldFirst = first;
    report.heldLast = last;
  }
  void reportRecovery() {
    std::vector<QStringList> files;
    for (const std::vector<QDate>& nights : recoveryFileNights) {
      QStringList texts;
      for (const QDate& night : nights) texts << night.toString(QLatin1String(PolarHistorySleepDataParser::dateFormatForId));
      files.push_back(std::move(texts));
    }
    reportCompletingFiles(QStringLiteral("nightlyRecovery"), files);
    recoveryFileNights.clear();
  }

  // Nightly recovery by night; a later file replaces the same night.
  void readNightlyRecovery() {
    history::parseInOrder<PolarNightlyRecoveryMaps>(
        recoveryFiles.size(), options.parsePool(),
        [&](std::size_t i) { return parseNightlyRecovery(readJson(recoveryFiles[i].path), startDate, endDate); },
        [&](std::size_t i, PolarNightlyRecoveryMaps* parsed, std::exception_ptr error) {
          const QString name = QFileInfo(recoveryFiles[i].path).fileName();
          history::KindReport& kindReport = report.kind(QStringLiteral("nightlyRecovery"));
          if (error) {
            log.warning(QStringLiteral("Failed to process Nightly Recovery file"), history::exceptionText(error));
            kindReport.refused.push_back({name, history::exceptionText(error)});
          } else {
            std::vector<QDate> nights;
            for (auto& [night, point] : parsed->recoveryDataPoints) {
              nights.push_back(night);
              recoveryData[night] = std::move(point);
            }
            for (auto& [night, set] : parsed->recoverySamples) {
              nights.push_back(night);
              recoverySamples[night] = std::move(set);
            }
            recoveryFileNights.push_back(std::move(nights));
            for (const history::Refusal& r : parsed->refused) {
              kindReport.refused.push_back({r.file.isEmpty() ? name : name + QStringLiteral(" (") + r.file + QLatin1Char(')'), r.reason});
            }
          }
          step(QStringLiteral("nightlyRecovery"));
        });
  }

  // Phase 2: sleep scores by night text; a later entry replaces the same night.
  void readSleepScores() {
    const bool readScores = sleepChosen && asked(PolarHistoryFileType::sleepScore);
    history::parseInOrder<PolarSleepScores>(
        scoreFiles.size(), options.parsePool(),
        [&](std::size_t i) {
          PolarSleepScores parsed;
          if (!readScores) return parsed;
          const Json document = readJson(scoreFiles[i].path);
          if (!document.is_array()) throw std::invalid_argument("the sleep-score file is not a list");
          for (const Json& entry : document) {
            if (!entry.is_object() || !entry.contains("night") || !entry.contains("sleepScoreResult")) continue;
            const Json& night = entry.at("night");
            if (night.is_string()) parsed[QString::fromStdString(night.get<std::string>())] = entry;
          }
          return parsed;
        },
        [&](std::size_t i, PolarSleepScores* parsed, std::exception_ptr error) {
          if (error) {
            log.warning(QStringLiteral("Failed to process sleep score file"), history::exceptionText(error));
            report.kind(polarHistoryFileTypeName(PolarHistoryFileType::sleepResult))
                .refused.push_back({QFileInfo(scoreFiles[i].path).fileName(), history::exceptionText(error)});
          } else {
            for (auto& [night, entry] : *parsed) scores[night] = std::move(entry);
          }
          step(QStringLiteral("sleepScore"));
        });
  }

  // The days joined since the last group, in one transaction. A group that fails is saved again
  // day by day, so only the day that fails is refused.
  void saveActivityGroup() {
    if (activityGroup.empty()) return;
    history::KindReport& kindReport = report.kind(polarHistoryFileTypeName(PolarHistoryFileType::activity));
    const auto count = [&](const std::vector<bool>& saved) {
      for (bool s : saved) ++(s ? kindReport.imported : kindReport.alreadyStored);
    };
    try {
      count(savePolarActivityDays(*services.database, services.analytical, activityGroup));
    } catch (const std::exception& e) {
      if (activityGroup.size() == 1) {
        log.warning(QStringLiteral("Failed to process file"), QString::fromUtf8(e.what()));
        kindReport.refused.push_back({activityGroup.front().file, history::exceptionText(std::current_exception())});
      } else {
        std::vector<PendingActivityDay> group = std::move(activityGroup);
        for (PendingActivityDay& day : group) {
          activityGroup = {std::move(day)};
          saveActivityGroup();
        }
      }
    }
    activityGroup.clear();
  }

  void saveSessionGroup() {
    history::saveReportedSessionGroup(sessionGroup, services.saveSessions, {shouldOverride, false},
                                      polarHistoryFileTypeName(PolarHistoryFileType::trainingSession), report, checkpoints);
  }

  // Phase 3: daily activity and training sessions in listing order. Days and sessions are saved
  // in groups (one commit of each store per group); a file counts as done once it joined its
  // group, which is saved before the run ends, also when cancelled.
  void importDaysNightsAndSessions() {
    // The stored set is read by the parses while the saves fill `savedNights`.
    PolarSleepContext sleepContext{startDate, endDate, &heartRateByDay, &recoveryData, &recoverySamples,
                                   scores.empty() ? nullptr : &scores, &storedNights};

    history::ParsePoolOptions pool = options.parsePool();
    // A sleep-result file holds up to a year of nights: one is parsed while the one before is saved.
    pool.heavy = [&](std::size_t i) { return otherFiles[i].kind == PolarHistoryFileType::sleepResult; };
    pool.maxHeavyAhead = 2;
    pool.moreAhead = std::min(sessionGroup.maxSessions, training::kSessionFilesParsedAhead);
    // A day's activity file is small: a worker takes several.
    pool.pieces = history::ParsePieces{options.dayFilesPerPiece,
                                       [&](std::size_t i) { return otherFiles[i].kind == PolarHistoryFileType::activity; }};
    history::parseInOrder<ParsedPolarFile>(
        otherFiles.size(), pool,
        [&](std::size_t i) {
          const ListedPolarFile& listed = otherFiles[i];
          // Read once: its unpacked copy goes now, beside the saves, and not after the last one.
          const auto discard = qScopeGuard([&] { scratch.discard(listed.path); });
          ParsedPolarFile parsed;
          if (listed.kind == PolarHistoryFileType::activity) {
            const QStringList pieces = QFileInfo(listed.path).fileName().split(QLatin1Char('-'));
            if (pieces.size() >= 4) {
              const QDate day(pieces[1].toInt(), pieces[2].toInt(), pieces[3].left(2).toInt());
              if (day.isValid() && ((startDate && day < startDate->date()) || (endDate && day > endDate->date()))) {
                parsed.outOfRange = true;
                return parsed;
              }
            }
            parsed.activity = parseActivity(readJson(listed.path));
          } else if (listed.kind == PolarHistoryFileType::sleepResult) {
            parsed.nights = PolarHistorySleepDataParser::parseSleepEntries(readJson(listed.path), sleepContext);
          } else {
            if (storedIds.contains(extractIdFromFilePath(listed.path))) {
              parsed.skippedStored = true;
              return parsed;
            }
            parsed.session = PolarHistoryTrainingDataParser::parseTrainingSessionFile(readJson(listed.path), listed.path,
                                                                                     startDate, endDate);
            if (!parsed.session) parsed.outOfRange = true;
          }
          return parsed;
        },
        [&](std::size_t i, ParsedPolarFile* parsed, std::exception_ptr error) {
          const ListedPolarFile& listed = otherFiles[i];
          const QString label = polarHistoryFileTypeName(listed.kind);
          const QString name = QFileInfo(listed.path).fileName();
          history::KindReport& kindReport = report.kind(label);
          try {
            if (error) std::rethrow_exception(error);
            if (parsed->skippedStored) {
              ++kindReport.alreadyStored;
            } else if (parsed->outOfRange) {
              // Outside the chosen dates: nothing to save.
            } else if (listed.kind == PolarHistoryFileType::activity) {
              if (parsed->activity) {
                // A second file of a day already in the group is saved after it, as one by one.
                const QDate date = parsed->activity->date.date();
                if (std::any_of(activityGroup.begin(), activityGroup.end(),
                                [&](const PendingActivityDay& d) { return d.day.date.date() == date; }))
                  saveActivityGroup();
                const auto hr = dailyHr.find(date);
                activityGroup.push_back({std::move(*parsed->activity),
                                         hr == dailyHr.end() ? std::nullopt : std::optional<DayHeartRate>(hr->second), name});
              }
            } else if (parsed->nights) {
              for (const history::Refusal& r : parsed->nights->refused) {
                log.warning(QStringLiteral("Failed to process sleep night"), r.file + QStringLiteral(": ") + r.reason);
                kindReport.refused.push_back({name + QStringLiteral(" (") + r.file + QLatin1Char(')'), r.reason});
              }
              // The file's new nights in one batch; a night that fails is refused alone.
              kindReport.alreadyStored += parsed->nights->alreadyStored;
              std::vector<sleep::Sleep> fresh;
              QSet<QString> batchDates;
              for (sleep::Sleep& night : parsed->nights->nights) {
                const QString date = sleepDateFormat(night.date);
                if (storedNights.contains(date) || savedNights.contains(date) || batchDates.contains(date)) {
                  ++kindReport.alreadyStored;
                  continue;
                }
                batchDates.insert(date);
                fresh.push_back(std::move(night));
              }
              const auto errors =
                  sleep::saveSleeps(sleep::SleepStores{*services.database, services.analytical}, fresh, shouldOverride);
              if (!fresh.empty()) checkpoints.saved(static_cast<int>(fresh.size()));
              for (std::size_t i = 0; i < fresh.size(); ++i) {
                const QString date = sleepDateFormat(fresh[i].date);
                if (errors[i]) {
                  kindReport.refused.push_back({name + QStringLiteral(" (") + date + QLatin1Char(')'),
                                                history::exceptionText(errors[i])});
                  continue;
                }
                savedNights.insert(date);
                ++kindReport.imported;
              }
            } else if (parsed->session) {
              sessionGroup.add(std::move(*parsed->session), name);
            }
          } catch (const std::exception& e) {
            log.warning(QStringLiteral("Failed to process file"), QString::fromUtf8(e.what()));
            kindReport.refused.push_back({name, history::exceptionText(std::current_exception())});
          }
          step(label);
          if (activityGroup.size() >= std::max<std::size_t>(1, options.activityDaysPerGroup)) saveActivityGroup();
          if (sessionGroup.full()) saveSessionGroup();
        });
  }

  const PolarHistoryImportServices& services;
  const QString& path;
  const std::vector<PolarHistoryFileType>& fileTypes;
  const std::optional<QDateTime>& startDate;
  const std::optional<QDateTime>& endDate;
  const bool shouldOverride;
  const history::ExportImportProgressCallback& onProgress;
  const history::ExportImportOptions& options;
  Logger& log = LogManager::logger();
  ExportImportReport report;
  const bool sleepChosen;
  history::ScratchFolder scratch;
  history::AnalyticalCheckpoints checkpoints;
  std::vector<ListedPolarFile> heartRateFiles, recoveryFiles, scoreFiles, otherFiles;
  int total = 0;
  int processed = 0;
  QSet<QString> storedIds;
  // Nights stored before the run (not to be replaced) and nights this run stored.
  QSet<QString> storedNights, savedNights;
  std::map<QDate, DayHeartRate> dailyHr;
  PolarHeartRateByDay heartRateByDay;
  std::map<QDate, PolarNightlyRecoveryDataPoint> recoveryData;
  std::map<QDate, PolarNightlyRecoverySampleDataPoint> recoverySamples;
  std::vector<std::vector<QDate>> recoveryFileNights;
  PolarSleepScores scores;
  training::TrainingSessionGroup sessionGroup;
  // Activity days read but not yet saved; a file counts as done once its day joined the group.
  std::vector<PendingActivityDay> activityGroup;
};

}  // namespace

ExportImportReport PolarHistoryDataParseAndSave::parseAndSaveHistoryData(
    const PolarHistoryImportServices& services, const QString& path, const std::vector<PolarHistoryFileType>& fileTypes,
    const std::optional<QDateTime>& startDate, const std::optional<QDateTime>& endDate, bool shouldOverride,
    const history::ExportImportProgressCallback& onProgress, const history::ExportImportOptions& options) {
  return PolarHistoryImportRun(services, path, fileTypes, startDate, endDate, shouldOverride, onProgress, options).run();
}

}  // namespace vadavuv::integrations::polar
