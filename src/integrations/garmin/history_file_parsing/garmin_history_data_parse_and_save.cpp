#include "integrations/garmin/history_file_parsing/garmin_history_data_parse_and_save.h"
#include "l10n/texts/integration_texts.h"

#include <QDateTime>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "data/table/database.h"
#include "data/table/sql_value.h"
#include "features/devices/device_service.h"
#include "features/sleep/sync/garmin_sleep_sync.h"
#include "features/sleep/sync/sleep_rollback.h"
#include "features/training/fit/fit_parser/fit_parser.h"
#include "features/training/model/session_model.h"
#include "integrations/history_archives/session_group_report.h"
#include "integrations/garmin/history_file_parsing/garmin_data_merger.h"
#include "integrations/garmin/history_file_parsing/garmin_fit_wellness_converters.h"
#include "integrations/garmin/history_file_parsing/garmin_history_json_parsers.h"
#include "integrations/garmin/history_file_parsing/garmin_history_savers.h"
#include "integrations/garmin/history_file_parsing/garmin_path_discovery.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations::garmin {

using history::ExportImportProgress;
using history::ExportImportReport;

QString garminSessionIdFromFileName(const QString& baseName) {
  QString last = baseName.split(QLatin1Char('_')).last();
  last.remove(QStringLiteral(".fit"));
  return last;
}

namespace {

constexpr std::size_t kGarminDailyActivityBatchDays = 64;

struct ListedGarminFile {
  QString path;
  GarminHistoryFileType kind;
};

// What a worker made of one file.
struct ParsedGarminFile {
  bool skippedStored = false;
  std::optional<training::TrainingSession> session;
  std::vector<Json> records;
  std::optional<GarminHeartRateZonesResult> heartRateZones;
  std::optional<GarminPowerZonesResult> powerZones;
  std::optional<Json> fitSleep;
  std::optional<Json> fitDaily;
  QString noResultReason;
  std::vector<QString> refusedRecords;  // of a file whose other records were read
};

// Per-date records in order of first insertion; a later record replaces the earlier in place.
class DatedRecords {
 public:
  void put(const Json& record) {
    const auto date = record.find("calendarDate");
    if (date == record.end() || !date->is_string()) return;
    const QString key = QString::fromStdString(date->get<std::string>());
    auto it = index_.find(key);
    if (it == index_.end()) {
      index_[key] = order_.size();
      order_.push_back({key, record});
    } else {
      order_[it->second].second = record;
    }
  }
  const Json* get(const QString& date) const {
    auto it = index_.find(date);
    return it == index_.end() ? nullptr : &order_[it->second].second;
  }
  const std::vector<std::pair<QString, Json>>& entries() const { return order_; }

 private:
  std::map<QString, std::size_t> index_;
  std::vector<std::pair<QString, Json>> order_;
};

// The seconds since the epoch a record's night covers, when it says.
std::optional<std::pair<qint64, qint64>> garminNightWindow(const Json& record) {
  const auto start = record.find("startTimeInSeconds");
  if (start == record.end() || !start->is_number()) return std::nullopt;
  // Seconds of a real night: a value past a few thousand years is no time (and would wrap).
  constexpr double kMostSeconds = 1e11;
  const double first = start->get<double>();
  if (!(std::fabs(first) < kMostSeconds)) return std::nullopt;
  const qint64 from = static_cast<qint64>(first);
  const auto duration = record.find("durationInSeconds");
  const double span = duration != record.end() && duration->is_number() ? duration->get<double>() : 0.0;
  const qint64 length = std::fabs(span) < kMostSeconds ? static_cast<qint64>(span) : 0;
  return std::pair<qint64, qint64>{from, from + std::max<qint64>(length, 0)};
}

// Whether two nights' spans meet (a night without a length is its start instant); nights without
// a start are taken to be one, as their dates say.
bool nightsShareTime(const std::optional<std::pair<qint64, qint64>>& a, const std::optional<std::pair<qint64, qint64>>& b) {
  if (!a || !b) return true;
  if (b->second > b->first) return b->first < a->second && a->first < b->second;
  return a->first <= b->first && b->first <= a->second;
}

// A FIT night is dated by the day it starts, the export's JSON nights by the day they end: each
// FIT night joins the JSON night whose window it shares, so one night is one record and its
// series are not merged into the night before.
class GarminNightPairing {
 public:
  explicit GarminNightPairing(const DatedRecords& json) : json_(json) {
    for (const auto& [date, record] : json.entries()) {
      if (const auto window = garminNightWindow(record)) windows_.emplace_back(date, *window);
    }
  }
  // The date the FIT night is stored under: the JSON night's it shares time with; else its own,
  // unless a JSON night of another time holds that date (under the user's zone a night begun
  // after midnight is dated a day later than by UTC): then the first of its start's UTC date and
  // its end's local and UTC dates that no JSON night holds, so neither night is merged into the
  // other and each keeps its readings within its own span.
  QString dateOf(const Json& fitNight, const QString& ownDate) const {
    const auto window = garminNightWindow(fitNight);
    if (!window) return ownDate;
    for (const auto& [jsonDate, other] : windows_) {
      if (nightsShareTime(window, other)) return jsonDate;
    }
    if (!json_.get(ownDate)) return ownDate;
    const QDateTime start = QDateTime::fromSecsSinceEpoch(window->first, Qt::UTC);
    const QDateTime end = QDateTime::fromSecsSinceEpoch(window->second, Qt::UTC);
    for (const QDate day : {start.date(), end.toLocalTime().date(), end.date()}) {
      const QString date = day.toString(Qt::ISODate);
      if (!json_.get(date)) return date;
    }
    return ownDate;
  }

 private:
  const DatedRecords& json_;
  std::vector<std::pair<QString, std::pair<qint64, qint64>>> windows_;
};

// FIT nights are merged with their JSON night and saved in batches while the files are read, so a
// long export never holds more than a batch of converted nights (each some 150 KB). Every JSON
// night is read before the first FIT file. What each date ended as is kept, a few bytes a night:
// a date met again is saved again only when its night differs, and is counted once.
class GarminNightSaver {
 public:
  GarminNightSaver(const GarminHistoryImportServices& services, devices::DeviceService& devices,
                   history::AnalyticalCheckpoints& checkpoints, const DatedRecords& json, std::size_t perBatch)
      : services_(services), devices_(devices), checkpoints_(checkpoints), json_(json),
        perBatch_(std::max<std::size_t>(1, perBatch)) {}

  void addFitNight(const Json& night) {
    const auto date = night.find("calendarDate");
    if (date == night.end() || !date->is_string()) return;
    if (!pairing_) pairing_.emplace(json_);
    Json paired = night;
    const QString key = pairing_->dateOf(night, QString::fromStdString(date->get<std::string>()));
    paired["calendarDate"] = key.toStdString();
    fitNights_.put(paired);
    if (fitNights_.entries().size() >= perBatch_) flushFitNights();
  }

  // Saves the FIT nights held.
  void flushFitNights() {
    for (const auto& [date, fit] : fitNights_.entries()) {
      const std::size_t digest = std::hash<std::string>{}(fit.dump());
      const auto ended = ended_.find(date);
      if (ended != ended_.end() && ended->second.fitDigest == digest) continue;  // the same file again
      const Json* json = json_.get(date);
      auto merged = mergeSleepData(json ? std::optional<Json>(*json) : std::nullopt, fit);
      if (merged) add(date, std::move(*merged), json ? QStringLiteral("json+fit") : QStringLiteral("fit"), digest);
    }
    fitNights_ = DatedRecords();
    saveBatch();
  }

  // The JSON nights no FIT file joined, in batches; `advance` after each.
  void saveJsonOnlyNights(const std::function<bool()>& cancelled, const std::function<void()>& advance) {
    for (const auto& [date, record] : json_.entries()) {
      if (ended_.count(date)) continue;
      if (cancelled()) return;
      add(date, record, QStringLiteral("json"), 0);
      if (batch_.size() >= perBatch_) saveBatch(advance);
    }
    saveBatch(advance);
  }

  int jsonOnlyNights() const {
    int n = 0;
    for (const auto& [date, record] : json_.entries()) n += ended_.count(date) ? 0 : 1;
    return n;
  }
  bool empty() const { return ended_.empty(); }

  // Each night once, as it ended last.
  void report(history::KindReport& kind) const {
    for (const auto& [date, ended] : ended_) {
      if (ended.refusal) kind.refused.push_back({date, *ended.refusal});
      else if (ended.outcome == vadavuv::sleep::GarminSleepSaveOutcome::saved) ++kind.imported;
      else ++kind.alreadyStored;
    }
  }

 private:
  struct Ended {
    std::size_t fitDigest = 0;
    vadavuv::sleep::GarminSleepSaveOutcome outcome = vadavuv::sleep::GarminSleepSaveOutcome::saved;
    std::optional<QString> refusal;
  };
  struct Pending {
    QString date;
    QString sources;
    std::size_t fitDigest;
  };

  void add(const QString& date, Json night, const QString& sources, std::size_t fitDigest) {
    batch_.push_back(std::move(night));
    pending_.push_back({date, sources, fitDigest});
  }

  // One commit of each store per batch, a failed night refused alone.
  void saveBatch(const std::function<void()>& advance = {}) {
    if (batch_.empty()) return;
    auto& log = LogManager::logger();
    std::vector<vadavuv::sleep::GarminSleepNightOutcome> outcomes;
    QString failure;
    try {
      outcomes = vadavuv::sleep::saveGarminSleepNightsSimple(
          vadavuv::sleep::SleepStores{*services_.database, services_.analytical}, batch_, devices_,
          vadavuv::sleep::GarminSleepSeriesKeys::secondsAfterStart);
    } catch (...) {
      failure = history::exceptionText(std::current_exception());
    }
    for (std::size_t i = 0; i < pending_.size(); ++i) {
      Ended& ended = ended_[pending_[i].date];
      ended.fitDigest = pending_[i].fitDigest;
      ended.refusal.reset();
      if (i >= outcomes.size() || outcomes[i].error) {
        const QString why = i < outcomes.size() ? vadavuv::sleep::sleepErrorText(outcomes[i].error) : failure;
        log.warning(QStringLiteral("Failed to save merged sleep record for %1").arg(pending_[i].date), why);
        ended.refusal = why;
        continue;
      }
      ended.outcome = outcomes[i].outcome;
      log.info(QStringLiteral("Saved sleep record for %1 (sources: %2)").arg(pending_[i].date, pending_[i].sources));
      if (advance) advance();
    }
    checkpoints_.saved(static_cast<int>(batch_.size()));
    batch_.clear();
    pending_.clear();
  }

  const GarminHistoryImportServices& services_;
  devices::DeviceService& devices_;
  history::AnalyticalCheckpoints& checkpoints_;
  const DatedRecords& json_;
  std::size_t perBatch_;
  std::optional<GarminNightPairing> pairing_;
  DatedRecords fitNights_;
  std::vector<Json> batch_;
  std::vector<Pending> pending_;
  std::map<QString, Ended> ended_;
};

QString kindLabel(GarminHistoryFileType kind) { return garminHistoryFileTypeName(kind); }

int percent(double fraction) { return static_cast<int>(std::lround(fraction * 100.0)); }

// One import of a Garmin export, in its stages: discover and list the export's files, read the
// stored sessions, parse and consume the files in order (sessions saved in groups, zones, nights
// and days gathered), then merge and save the nights and the days.
class GarminHistoryImportRun {
 public:
  GarminHistoryImportRun(const GarminHistoryImportServices& services, const std::vector<GarminHistoryFileType>& fileTypes,
                         const history::ExportImportProgressCallback& onProgress, bool shouldOverride, const QString& path,
                         const history::ExportImportOptions& options)
      : services(services), fileTypes(fileTypes), onProgress(onProgress), shouldOverride(shouldOverride), path(path), options(options),
        scratch(QStringLiteral("garmin_extract_"), options.limits.scratchParent), checkpoints(services.analytical),
        deviceService(*services.database), nights(services, deviceService, checkpoints, jsonSleep, options.nightsPerBatch),
        sessionGroup(options.sessionsPerGroup, options.samplesPerGroup), everyDay(!options.firstDay && !options.lastDay) {
    // Every kind asked for has its line, in the order asked, also when the export holds none.
    for (GarminHistoryFileType kind : fileTypes) {
      if (kind != GarminHistoryFileType::unknown) report.kind(kindLabel(kind));
    }
  }

  ExportImportReport run() {
    discoverFiles();
    readStoredIds();
    if (!parseAndConsumeFiles()) return report;
    progress(0.7, l10n::uiText(l10n::IntegrationText::historyMergingData), 0, 0, QString());
    mergeAndSaveNights();
    if (report.cancelled) return report;
    mergeAndSaveDays();
    reportHeldDaysWhenNothingWasInRange();
    return report;
  }

 private:
  void progress(double fraction, const QString& text, int done, int total, const QString& kind) const {
    if (onProgress) onProgress(ExportImportProgress{fraction, text, done, total, kind});
  }
  bool chosen(GarminHistoryFileType kind) const {
    return kind != GarminHistoryFileType::unknown &&
           std::find(fileTypes.begin(), fileTypes.end(), kind) != fileTypes.end();
  }

  void discoverFiles() {
    log.info(QStringLiteral("Starting path discovery for: %1").arg(path));
    progress(0.0, l10n::uiText(l10n::IntegrationText::historyDiscovering), 0, 0, QString());
    // Only what the run reads is unpacked: the archives inside, and the files of the kinds chosen.
    GarminPathDiscovery discovery(scratch, options.limits, report.archiveRefusals, options.cancel, [this](const QString& name) {
      return name.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive) || chosen(getFileType(name));
    });
    const GarminPathDiscoveryResult found = discovery.discoverFitFilePaths(path, [&](double v) {
      progress(0.3 * v, l10n::uiText(l10n::IntegrationText::historyExtractingArchive).arg(percent(v)), 0, 0, QString());
    });
    log.info(QStringLiteral("Found %1 directories with FIT files, %2 directories with JSON files")
                 .arg(found.fitDirectories.size())
                 .arg(found.jsonDirectories.size()));
    for (const QString& folder : found.fitDirectories) listFolder(folder, QStringLiteral(".fit"));
    for (const QString& folder : found.jsonDirectories) listFolder(folder, QStringLiteral(".json"));
    // The JSON nights first: each FIT night is then joined with its JSON night and saved as it is read.
    std::stable_partition(files.begin(), files.end(),
                          [](const ListedGarminFile& f) { return f.kind == GarminHistoryFileType::sleepData; });
    report.filesTotal = static_cast<int>(files.size());
    std::vector<QString> listed;
    listed.reserve(files.size());
    for (const ListedGarminFile& f : files) {
      if (f.kind == GarminHistoryFileType::trainingSession) lastSessionFile = listed.size();
      listed.push_back(f.path);
    }
    scratch.discardAllBut(listed);
  }
  void listFolder(const QString& folder, const QString& ending) {
    for (const QString& file : history::listFiles(folder)) {
      if (!file.endsWith(ending)) continue;
      const auto kind = getFileType(QFileInfo(file).fileName());
      if (chosen(kind)) files.push_back({file, kind});
    }
  }

  void readStoredIds() {
    // Stored ids are read once; a stored session is not parsed again unless overriding.
    if (!shouldOverride && chosen(GarminHistoryFileType::trainingSession)) {
      for (const auto& row : services.database->select(QStringLiteral("SELECT id FROM training_sessions"))) {
        storedIds.insert(db::sqlValueToString(row.value(u"id")));
      }
    }
  }

  ParsedGarminFile parseOne(std::size_t index) const {
    const ListedGarminFile& listed = files[index];
    const GarminFile file{listed.path, &options.limits};
    ParsedGarminFile parsed;
    switch (listed.kind) {
      case GarminHistoryFileType::trainingSession: {
        const QString id = garminSessionIdFromFileName(QFileInfo(listed.path).fileName());
        if (storedIds.contains(id)) {
          parsed.skippedStored = true;
          break;
        }
        const QByteArray bytes = file.readAsBytes();
        training::fitparser::FitParseOptions fitOptions;
        fitOptions.idFromIntegration = id;
        fitOptions.integration = QStringLiteral("garmin");
        parsed.session = training::fitparser::parseFit(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                          static_cast<std::size_t>(bytes.size())),
            fitOptions);
        if (!parsed.session) parsed.noResultReason = QStringLiteral("not an activity FIT file");
        break;
      }
      case GarminHistoryFileType::heartRateZones:
        parsed.heartRateZones = parseGarminHeartRateZones(file);
        if (!parsed.heartRateZones) parsed.noResultReason = QStringLiteral("no complete heart-rate zones");
        break;
      case GarminHistoryFileType::powerZones:
        parsed.powerZones = parseGarminPowerZones(file);
        if (!parsed.powerZones) parsed.noResultReason = QStringLiteral("no complete power zones");
        break;
      case GarminHistoryFileType::sleepData:
        if (auto records = parseGarminSleepData(file)) parsed.records = std::move(*records);
        else parsed.noResultReason = QStringLiteral("no sleep records");
        break;
      case GarminHistoryFileType::dailyWellness:
        if (auto records = parseGarminUdsJsonData(file, &parsed.refusedRecords)) parsed.records = std::move(*records);
        else if (parsed.refusedRecords.empty()) parsed.noResultReason = QStringLiteral("no daily summaries");
        break;
      case GarminHistoryFileType::dailyActivity:
        parsed.fitSleep = parseSleepDataFromFit(file);
        if (!parsed.fitSleep) parsed.fitDaily = parseDailyActivityFromFit(file);
        if (!parsed.fitSleep && !parsed.fitDaily) {
          LogManager::logger().debug(QStringLiteral("FIT file %1 did not contain monitoring data.").arg(listed.path));
          parsed.noResultReason = QStringLiteral("no sleep or monitoring data");
        }
        break;
      case GarminHistoryFileType::unknown:
        break;
    }
    return parsed;
  }

  // Sessions are saved in groups: one commit of each store per group, a failed session refused
  // alone. A session file counts as done once it joined its group, which is saved before the run
  // ends, also when cancelled.
  void saveSessionGroup() {
    history::saveReportedSessionGroup(sessionGroup, services.saveSessions, {shouldOverride, false},
                                      kindLabel(GarminHistoryFileType::trainingSession), report, checkpoints);
  }

  static QDate recordDay(const Json& record) {
    const auto date = record.find("calendarDate");
    if (date == record.end() || !date->is_string()) return {};
    return QDate::fromString(QString::fromStdString(date->get<std::string>()), Qt::ISODate);
  }
  // Records of days outside the chosen range are left out before they are counted.
  bool recordChosen(const Json& record) const { return everyDay || options.dayChosen(recordDay(record)); }
  void chosenRecords(std::vector<Json>& records) {
    if (everyDay) return;
    for (const Json& record : records) noteDay(recordDay(record));
    std::erase_if(records, [&](const Json& r) { return !recordChosen(r); });
  }

  // The days the export holds, kept while the chosen dates have left out everything read so far:
  // an export older than the range is then named by its days instead of "no new data".
  void noteDay(const QDate& day) {
    if (everyDay || !day.isValid()) return;
    if (options.dayChosen(day)) anyDayChosen = true;
    if (!heldFirst || day < *heldFirst) heldFirst = day;
    if (!heldLast || day > *heldLast) heldLast = day;
  }
  void reportHeldDaysWhenNothingWasInRange() {
    if (everyDay || anyDayChosen || report.cancelled || !heldFirst) return;
    report.heldFirst = heldFirst;
    report.heldLast = heldLast;
  }

  void consumeOne(std::size_t index, ParsedGarminFile* parsed, std::exception_ptr error) {
    const ListedGarminFile& listed = files[index];
    const QString label = kindLabel(listed.kind);
    const QString name = QFileInfo(listed.path).fileName();
    history::KindReport& kindReport = report.kind(label);
    try {
      if (error) std::rethrow_exception(error);
      switch (listed.kind) {
        case GarminHistoryFileType::trainingSession:
          if (parsed->skippedStored) {
            // Its day is not read: it may be in the range.
            anyDayChosen = true;
            ++kindReport.alreadyStored;
          } else if (parsed->session) {
            const QDate day = parsed->session->startTime.toQDateTime().toLocalTime().date();
            noteDay(day);
            if (!everyDay && !options.dayChosen(day)) break;
            sessionGroup.add(std::move(*parsed->session), name);
            if (sessionGroup.full()) saveSessionGroup();
          } else {
            kindReport.refused.push_back({name, parsed->noResultReason});
          }
          break;
        case GarminHistoryFileType::heartRateZones:
          if (parsed->heartRateZones) {
            const bool stored = !services.updateHeartRateZones ||
                                services.updateHeartRateZones({parsed->heartRateZones->zones, parsed->heartRateZones->maxHeartRateUsed});
            if (!stored) {
              kindReport.refused.push_back({name, QStringLiteral("Failed to update heart rate zones")});
              break;
            }
            ++kindReport.imported;
            log.info(QStringLiteral("Updated heart rate zones: Max HR %1").arg(parsed->heartRateZones->maxHeartRateUsed));
          } else {
            kindReport.refused.push_back({name, parsed->noResultReason});
          }
          break;
        case GarminHistoryFileType::powerZones:
          if (parsed->powerZones) {
            const bool stored = !services.updatePowerZones ||
                                services.updatePowerZones({parsed->powerZones->zonesBySport, parsed->powerZones->ftp});
            if (!stored) {
              kindReport.refused.push_back({name, QStringLiteral("Failed to update power zones")});
              break;
            }
            ++kindReport.imported;
            log.info(QStringLiteral("Updated power zones: FTP %1").arg(parsed->powerZones->ftp));
          } else {
            kindReport.refused.push_back({name, parsed->noResultReason});
          }
          break;
        case GarminHistoryFileType::sleepData:
          if (!parsed->noResultReason.isEmpty()) kindReport.refused.push_back({name, parsed->noResultReason});
          chosenRecords(parsed->records);
          for (const Json& record : parsed->records) jsonSleep.put(record);
          break;
        case GarminHistoryFileType::dailyWellness:
          for (const QString& reason : parsed->refusedRecords) kindReport.refused.push_back({name, reason});
          if (!parsed->noResultReason.isEmpty()) {
            kindReport.refused.push_back({name, parsed->noResultReason});
            break;
          }
          // Counted with the merged days they fill, once per day.
          chosenRecords(parsed->records);
          for (const Json& record : parsed->records) dailySummaries.put(record);
          break;
        case GarminHistoryFileType::dailyActivity:
          if (parsed->fitSleep) {
            noteDay(recordDay(*parsed->fitSleep));
            if (recordChosen(*parsed->fitSleep)) nights.addFitNight(*parsed->fitSleep);
          } else if (parsed->fitDaily) {
            noteDay(recordDay(*parsed->fitDaily));
            if (recordChosen(*parsed->fitDaily)) fitDaily.put(*parsed->fitDaily);
          } else {
            kindReport.refused.push_back({name, parsed->noResultReason});
          }
          break;
        case GarminHistoryFileType::unknown:
          break;
      }
    } catch (const std::exception& e) {
      log.warning(QStringLiteral("Failed to process file: %1").arg(listed.path), QString::fromUtf8(e.what()));
      kindReport.refused.push_back({name, history::exceptionText(std::current_exception())});
    }
    // The sessions' last group is saved once its last file joined it, not held while the
    // wellness files after them are read.
    if (index == lastSessionFile && !sessionGroup.empty()) saveSessionGroup();
    const int k = static_cast<int>(index) + 1;
    report.filesDone = k;
    const double p = 0.3 + 0.4 * double(k) / double(n);
    progress(p, l10n::uiText(l10n::IntegrationText::historyProcessing).arg(percent(p)), k, n, label);
  }

  // False when the run was cancelled (what was read is saved and reported first).
  bool parseAndConsumeFiles() {
    n = static_cast<int>(files.size());
    history::ParsePoolOptions pool = options.parsePool();
    pool.moreAhead = std::min(sessionGroup.maxSessions, training::kSessionFilesParsedAhead);
    // A day's wellness file (a night or a day's monitoring) is small: a worker takes several.
    pool.pieces = history::ParsePieces{options.dayFilesPerPiece,
                                       [this](std::size_t i) { return files[i].kind == GarminHistoryFileType::dailyActivity; }};
    history::parseInOrder<ParsedGarminFile>(
        files.size(), pool,
        [this](std::size_t index) {
          // Read once: its unpacked copy goes now, beside the saves, and not after the last one.
          const auto discard = qScopeGuard([&] { scratch.discard(files[index].path); });
          return parseOne(index);
        },
        [this](std::size_t index, ParsedGarminFile* parsed, std::exception_ptr error) { consumeOne(index, parsed, error); });
    saveSessionGroup();
    // The nights of the files read are saved, also when cancelled, as their sessions are.
    nights.flushFitNights();
    if (options.cancelled()) {
      report.cancelled = true;
      if (!nights.empty()) nights.report(report.kind(sleepKind));
      return false;
    }
    return true;
  }

  void mergeAndSaveNights() {
    if (!jsonSleep.entries().empty() || !nights.empty()) {
      history::KindReport& sleepReport = report.kind(sleepKind);
      const int m = nights.jsonOnlyNights();
      int c = 0;
      const QString text = l10n::uiText(l10n::IntegrationText::syncMergingSleep);
      nights.saveJsonOnlyNights([&] { return options.cancelled(); },
                                [&] {
                                  ++c;
                                  if (c % 5 == 0 || c == m) {
                                    progress(0.7 + 0.15 * double(c) / double(m), text.arg(percent(double(c) / m)), c, m, sleepKind);
                                  }
                                });
      nights.report(sleepReport);
      if (options.cancelled()) report.cancelled = true;
    }
  }

  void mergeAndSaveDays() {
    if (!dailySummaries.entries().empty() || !fitDaily.entries().empty()) {
      mergeAndSave(dailySummaries, fitDaily, QStringLiteral("dailyActivity"), 0.85,
                   l10n::uiText(l10n::IntegrationText::syncMergingActivity));
    }
  }

  void mergeAndSave(const DatedRecords& primary, const DatedRecords& secondary, const QString& kind, double base, const QString& text) {
    std::vector<QString> dates;
    for (const auto& [date, record] : primary.entries()) dates.push_back(date);
    for (const auto& [date, record] : secondary.entries()) {
      if (!primary.get(date)) dates.push_back(date);
    }
    const int m = static_cast<int>(dates.size());
    int c = 0;
    history::KindReport& kindReport = report.kind(kind);
    // A day's daily summary ends as its merged day does, counted once per day on its own line.
    history::KindReport* summaries =
        primary.entries().empty() ? nullptr : &report.kind(kindLabel(GarminHistoryFileType::dailyWellness));
    auto advance = [&] {
      ++c;
      if (c % 5 == 0 || c == m) {
        progress(base + 0.15 * double(c) / double(m), text.arg(percent(double(c) / m)), c, m, kind);
      }
    };
    // Days go in groups: one commit per group, a failed day refused alone.
    std::vector<Json> group;
    std::vector<QString> groupDates;
    auto flushDays = [&] {
      if (group.empty()) return;
      const auto results = saveGarminDailyActivityRecords(*services.database, deviceService, group);
      for (std::size_t i = 0; i < results.size(); ++i) {
        if (!results[i].outcome) {
          log.warning(QStringLiteral("Failed to save merged daily activity record for %1").arg(groupDates[i]),
                      results[i].error);
          kindReport.refused.push_back({groupDates[i], results[i].error});
          if (summaries && primary.get(groupDates[i])) summaries->refused.push_back({groupDates[i], results[i].error});
          continue;
        }
        const bool saved = *results[i].outcome == RowSaveOutcome::saved;
        (saved ? kindReport.imported : kindReport.alreadyStored) += 1;
        if (summaries && primary.get(groupDates[i])) (saved ? summaries->imported : summaries->alreadyStored) += 1;
        advance();
      }
      group.clear();
      groupDates.clear();
    };
    for (const QString& date : dates) {
      if (options.cancelled()) {
        report.cancelled = true;
        return;
      }
      const Json* a = primary.get(date);
      const Json* b = secondary.get(date);
      auto merged = mergeDailyActivityData(a ? std::optional<Json>(*a) : std::nullopt,
                                           b ? std::optional<Json>(*b) : std::nullopt);
      if (!merged) continue;
      group.push_back(std::move(*merged));
      groupDates.push_back(date);
      if (group.size() >= kGarminDailyActivityBatchDays) flushDays();
    }
    flushDays();
  }

  const GarminHistoryImportServices& services;
  const std::vector<GarminHistoryFileType>& fileTypes;
  const history::ExportImportProgressCallback& onProgress;
  const bool shouldOverride;
  const QString& path;
  const history::ExportImportOptions& options;
  Logger& log = LogManager::logger();
  ExportImportReport report;
  // Everything unpacked lives here and goes on every way out.
  history::ScratchFolder scratch;
  history::AnalyticalCheckpoints checkpoints;
  std::vector<ListedGarminFile> files;
  QSet<QString> storedIds;
  DatedRecords jsonSleep, dailySummaries, fitDaily;
  devices::DeviceService deviceService;
  GarminNightSaver nights;
  int n = 0;
  std::size_t lastSessionFile = std::numeric_limits<std::size_t>::max();
  training::TrainingSessionGroup sessionGroup;
  const bool everyDay;
  bool anyDayChosen = false;
  std::optional<QDate> heldFirst, heldLast;
  const QString sleepKind = QStringLiteral("sleepData");
};

}  // namespace

ExportImportReport GarminHistoryDataParseAndSave::parseAndSaveHistoryData(
    const GarminHistoryImportServices& services, const std::vector<GarminHistoryFileType>& fileTypes,
    const history::ExportImportProgressCallback& onProgress, bool shouldOverride, const QString& path,
    const history::ExportImportOptions& options) {
  return GarminHistoryImportRun(services, fileTypes, onProgress, shouldOverride, path, options).run();
}

}  // namespace vadavuv::integrations::garmin
