/*
 * Runs one Garmin sync: it lists the files on the backend, sorts them by name into types, and
 * passes them to the sleep, stress, daily-activity and FIT steps in that order. FIT files are
 * downloaded and parsed on the calling thread while the group before them saves on another, and a
 * group's results are collected before a file counts as processed. Only processed FIT files are
 * deleted from the backend, after all groups have finished. The steps share the run context for
 * stops and progress, and gather refused names in one list that is told at the end.
 */
#include "integrations/garmin/garmin_sync.h"
#include "l10n/texts/integration_texts.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QUrl>

#include <future>

#include "data/table/database.h"
#include "features/activity/sync/daily_activity_sync.h"
#include "features/devices/device_service.h"
#include "features/stress/sync/stress_sync.h"
#include "features/sleep/sync/garmin_sleep_sync.h"
#include "features/training/fit/fit_parser/fit_parser.h"
#include "features/training/model/session_model.h"
#include "http/api_error.h"
#include "utils/stored_file_writer.h"
#include "http/backend_client.h"
#include "http/garmin_data_path.h"
#include "http/http_client_error.h"
#include "platform/preferences_store.h"
#include "vadavuv_config/storage_names.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

namespace {

// The provider name passed to the reporter's status and progress calls below, so that the steps
// report under one provider.
const QString kGarminName = QStringLiteral("garmin");

// Downloads and deletes both build their path here, so a file is deleted under the same path it
// was fetched from.
QString garminFilePath(const QString& filename) { return http::garminDataPath(filename); }

// The sleep step: true when every sleep file's night was stored.
bool syncGarminSleepFiles(const std::vector<GarminVadavuvFileInfo>& files, const GarminSyncServices& services,
                          ProviderRunContext& context, std::vector<QString>& refused) {
  // HRV files are only input for the nights: they go to the sleep sync beside the sleep files but
  // are not part of the total. With 3 sleep and 2 HRV files the progress runs to 3.
  std::vector<QString> sleepFiles;
  std::vector<QString> hrvFiles;
  for (const auto& file : files) {
    if (file.fileType == GarminFileType::sleep) sleepFiles.push_back(file.filename);
    if (file.fileType == GarminFileType::hrv) hrvFiles.push_back(file.filename);
  }
  const int total = static_cast<int>(sleepFiles.size());
  db::Database* database = services.stores.database.get();
  if (!database) {
    getLogger().error(QStringLiteral("Garmin sleep was not synced: the database is not open"));
    context.reporter.updateSyncProgress(kGarminName, SyncDomain::sleep, 0, total, SyncDataTypeStatus::failed);
    return false;
  }
  context.reporter.updateSyncProgress(kGarminName, SyncDomain::sleep, 0, total);
  devices::DeviceService devices(*database);
  const sleep::SleepStores stores{*database, services.stores.samples.get()};
  const sleep::GarminSleepSyncResult result =
      sleep::syncGarminSleepData(*services.backend, stores, devices, sleepFiles, hrvFiles, context.stopRequested);
  // A stop ends the step here, before the counts of a sync that was cut short are reported as its
  // outcome.
  context.checkStop();
  const bool ok = result.failed == 0;
  context.reportFailedSaves(result.failed);
  refused.insert(refused.end(), result.refused.begin(), result.refused.end());
  context.reporter.updateSyncProgress(kGarminName, SyncDomain::sleep, static_cast<int>(result.stored.size()), total,
                                      ok ? SyncDataTypeStatus::completed : SyncDataTypeStatus::failed);
  return ok;
}

// The stress files (every name holding "stress"), then the daily summaries; both stay on the
// backend and are read again on the next run. A failing file is counted and the others go on.
bool syncGarminWellnessFiles(const std::vector<GarminVadavuvFileInfo>& files, const GarminSyncServices& services,
                             ProviderRunContext& context, std::vector<QString>& refused) {
  std::vector<QString> stressFiles;
  std::vector<QString> dailyFiles;
  for (const auto& file : files) {
    // Stress files are chosen by name and not by type, because getGarminFileType returns only the
    // first rule that matches. A name holding both "sleep" and "stress" has the type sleep, and
    // still lands in this list.
    if (file.filename.contains(QStringLiteral("stress"))) stressFiles.push_back(file.filename);
    if (file.fileType == GarminFileType::dailies) dailyFiles.push_back(file.filename);
  }
  db::Database* database = services.stores.database.get();
  if (!database) {
    getLogger().error(QStringLiteral("Garmin stress and daily activity were not synced: the database is not open"));
    // This step reports under two domains, so both must be marked failed; there is no total
    // because no file was looked at.
    for (SyncDomain domain : {SyncDomain::stress, SyncDomain::activity}) {
      context.reporter.updateSyncProgress(kGarminName, domain, 0, std::nullopt, SyncDataTypeStatus::failed);
    }
    return false;
  }
  devices::DeviceService devices(*database);
  context.checkStop();
  const int stressTotal = static_cast<int>(stressFiles.size());
  context.reporter.updateSyncProgress(kGarminName, SyncDomain::stress, 0, stressTotal);
  // The stress sync adds its refused names straight to the caller's list, while the daily sync
  // below returns its own, which are appended at the end of this function.
  const SyncStepResult stressed =
      stress::syncGarminStressData(*services.backend, *database, devices, stressFiles, context.stopRequested, &refused);
  context.checkStop();
  context.reporter.updateSyncProgress(kGarminName, SyncDomain::stress, stressed.saved, stressTotal,
                                      stressed.ok() ? SyncDataTypeStatus::completed : SyncDataTypeStatus::failed);
  context.checkStop();
  const int dailyTotal = static_cast<int>(dailyFiles.size());
  context.reporter.updateSyncProgress(kGarminName, SyncDomain::activity, 0, dailyTotal);
  const activity::ActivityStores stores{*database, services.stores.samples.get()};
  const activity::GarminDailySyncResult daily =
      activity::syncGarminDailyActivities(*services.backend, stores, devices, dailyFiles, context.stopRequested);
  context.checkStop();
  context.reporter.updateSyncProgress(kGarminName, SyncDomain::activity, daily.step.saved, dailyTotal,
                                      daily.step.ok() ? SyncDataTypeStatus::completed : SyncDataTypeStatus::failed);
  // Failures of both halves are reported as one sum: 2 failed stress files and 1 failed daily file
  // give 3.
  context.reportFailedSaves(stressed.failed + daily.step.failed);
  refused.insert(refused.end(), daily.refused.begin(), daily.refused.end());
  return stressed.ok() && daily.step.ok();
}

const QString kGarminRefusedKey = QStringLiteral("garmin_refused_files");
// Once more names than this are known the oldest are dropped, and a dropped name that is refused
// again counts as new and is told again.
constexpr int kGarminRefusedRemembered = 500;

// The refused names not told before, remembered from now on (the newest few hundred).
QStringList garminNewRefusals(const std::vector<QString>& refused, const GarminSyncServices& services) {
  QStringList told;
  const QString key = namespacedStorageName(kGarminRefusedKey);
  if (services.preferences) {
    if (const auto stored = services.preferences->getString(key)) {
      // Parsing with exceptions turned off yields a discarded value for broken text. That is no
      // array, so a damaged entry counts as nothing told yet instead of ending the sync.
      const auto list = Json::parse(stored->toStdString(), nullptr, false);
      if (list.is_array()) {
        for (const Json& name : list) {
          if (name.is_string()) told << QString::fromStdString(name.get<std::string>());
        }
      }
    }
  }
  QStringList fresh;
  for (const QString& name : refused) {
    // The second test drops a name refused twice in the same run. With "a" told before and a, b, b
    // refused now, only b is returned.
    if (!told.contains(name) && !fresh.contains(name)) fresh << name;
  }
  if (services.preferences && !fresh.isEmpty()) {
    // New names go to the end, so the list stays ordered from oldest to newest and trimming from
    // the front removes the oldest. With 498 names told and 5 fresh ones, the first 3 go.
    told << fresh;
    while (told.size() > kGarminRefusedRemembered) told.removeFirst();
    Json list = Json::array();
    for (const QString& name : told) list.push_back(name.toStdString());
    // A failed write does not change the result: the names are still told in this run, and are
    // told again in the next one because they were not remembered.
    if (!services.preferences->setString(key, QString::fromStdString(list.dump()))) {
      getLogger().warning(QStringLiteral("Could not remember the refused Garmin files"));
    }
  }
  return fresh;
}

}  // namespace

// Shows at most five names and counts the rest: seven names give the first five followed by " and
// 2 more". The counts are filled in on their own pieces of text before joining, so a "%1" inside a
// file name is never taken for a placeholder. An empty list would read "0 Garmin files", so the
// caller checks for that first.
QString garminRefusedFilesNotice(const QStringList& names) {
  constexpr int kShown = 5;
  QString text = (names.size() == 1 ? QStringLiteral("A Garmin file cannot be stored and was left out: ")
                                    : QStringLiteral("%1 Garmin files cannot be stored and were left out: ").arg(names.size())) +
                 names.mid(0, kShown).join(QStringLiteral(", "));
  if (names.size() > kShown) text += QStringLiteral(" and %1 more").arg(names.size() - kShown);
  return text;
}

QString garminSkippedEntriesNotice(int count) {
  return count == 1 ? QStringLiteral("1 entry of the Garmin file list could not be read and was skipped")
                    : QStringLiteral("%1 entries of the Garmin file list could not be read and were skipped").arg(count);
}

QString garminFileTypeText(GarminFileType type) {
  // Indexed by the enum's value, so the order and number of these texts must match GarminFileType.
  // A type added to the enum needs its text at the same position here.
  static const char* names[] = {"activityDetails", "activityFit", "activitySummary", "sleep", "stress",
                                "epochs",          "dailies",     "hrv",             "unknown"};
  return QStringLiteral("GarminFileType.") + QString::fromLatin1(names[static_cast<int>(type)]);
}

GarminFileType getGarminFileType(const QString& filename) {
  // The first matching rule wins, so the order matters: the activity rules come before the short
  // words. "activity-details-sleep.json" is activityDetails and not sleep. Matching is
  // case-sensitive and finds the text anywhere in the name.
  static const std::vector<std::pair<const char*, GarminFileType>> rules = {
      {"activity-details", GarminFileType::activityDetails}, {"-file.fit", GarminFileType::activityFit},
      {"activity-summary", GarminFileType::activitySummary}, {"sleep", GarminFileType::sleep},
      {"stress", GarminFileType::stress},                     {"epochs", GarminFileType::epochs},
      {"dailies", GarminFileType::dailies},                   {"hrv", GarminFileType::hrv}};
  for (const auto& [text, type] : rules) {
    if (filename.contains(QLatin1String(text), Qt::CaseSensitive)) return type;
  }
  return GarminFileType::unknown;
}

bool isSafeGarminFileName(const QString& filename) { return http::isSafeGarminFileName(filename); }

// Does not let http or standard exceptions out: they are logged and returned in the list. Each
// failing path sets `failure` and `error` together, and garminBaseSync relies on that when it
// tests the first and rethrows the second.
GarminFileList listGarminFiles(const http::BackendClient& client) {
  GarminFileList list;
  try {
    const http::HttpResponse answer = client.send(http::HttpRequest::get(QStringLiteral("/api/garmin/data")));
    if (answer.status != 200) {
      const http::ApiError error = http::parseApiError(answer);
      getLogger().error(QStringLiteral("Failed to list Garmin files: ") + QString::fromStdString(error.toJson().dump()));
      list.failure = http::getUserFriendlyMessage(error.errorCode(), QStringLiteral("Garmin"));
      list.error = std::make_exception_ptr(error);
      return list;
    }
    const auto body = answer.jsonBody();
    const Json* data = nullptr;
    if (body && body->is_object()) {
      // `data` points into `body`, which has to stay alive until the loop below is done.
      if (auto it = body->find("data"); it != body->end() && it->is_array()) data = &*it;
    }
    // Caught by the last handler of this function, so an answer of 200 without a "data" array
    // becomes a failed list and not an empty one. An empty array is a valid list with no files.
    if (!data) throw std::runtime_error("the file list has no data");
    for (const Json& entry : *data) {
      // An entry that is no object gets placeholder iterators. They are never compared or read,
      // because `usable` tests is_object() first and stops there.
      const auto name = entry.is_object() ? entry.find("filename") : Json::const_iterator();
      const auto modified = entry.is_object() ? entry.find("lastModified") : Json::const_iterator();
      // The date only decides whether the entry is usable; its value is not kept.
      const bool usable = entry.is_object() && name != entry.end() && name->is_string() && modified != entry.end() &&
                          modified->is_string() &&
                          QDateTime::fromString(QString::fromStdString(modified->get<std::string>()), Qt::ISODateWithMs)
                              .isValid();
      if (!usable) {
        getLogger().warning(QStringLiteral("Skipped a Garmin file entry that could not be read"));
        ++list.skipped;
        continue;
      }
      const QString filename = QString::fromStdString(name->get<std::string>());
      list.files.push_back({filename, getGarminFileType(filename)});
    }
  } catch (const http::HttpClientError& error) {
    const http::ApiError parsed = http::parseApiError(error);
    getLogger().error(QStringLiteral("Failed to list Garmin files: ") + QString::fromStdString(parsed.toJson().dump()));
    list.failure = http::getUserFriendlyMessage(parsed.errorCode(), QStringLiteral("Garmin"));
    list.error = std::current_exception();
  } catch (const std::exception& error) {
    getLogger().error(QStringLiteral("Failed to list Garmin files"), QString::fromUtf8(error.what()));
    list.failure = QStringLiteral("Failed to list Garmin data files, please try again later");
    list.error = std::current_exception();
  }
  return list;
}

QString storedCopyName(const QString& fileName) {
  // Most file systems take 255 bytes a name; a margin leaves room for the saving file's suffix.
  constexpr qsizetype kMaxBytes = 200;
  // The limit is in UTF-8 bytes and not in characters: 120 two-byte letters make 240 bytes and are
  // shortened, though the name has only 120 characters.
  if (fileName.toUtf8().size() <= kMaxBytes) return fileName;
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  // Only a short ending counts as an extension, 16 characters with its dot at most. A dot at the
  // very start does not count either, so the name is then cut without keeping an ending.
  const QString extension = dot > 0 && fileName.size() - dot <= 16 ? fileName.mid(dot) : QString();
  // The full name's hash keeps two long names with one beginning apart.
  const QString tag = QLatin1Char('-') + QString::fromLatin1(QCryptographicHash::hash(fileName.toUtf8(), QCryptographicHash::Sha256)
                                                             .toHex()
                                                             .left(16));
  // The stem gives way until everything fits. For a 300-character ASCII name ending in ".fit", the
  // tag takes 17 bytes and the extension 4, which leaves 179 for the stem and 200 in all.
  QString stem = fileName.left(fileName.size() - extension.size());
  while (!stem.isEmpty() && (stem + tag + extension).toUtf8().size() > kMaxBytes) stem.chop(1);
  // Chopping goes by UTF-16 unit and can split a surrogate pair; the lone first half is dropped so
  // that the name stays valid text.
  if (!stem.isEmpty() && stem.back().isHighSurrogate()) stem.chop(1);
  return stem + tag + extension;
}

void saveVadavuvFile(const QString& appDirectory, const QString& fileName, const QByteArray& bytes,
                     const QString& folder) {
  // Both parts are checked before a path is built, since a separator or ".." in either one could
  // lead out of the files folder.
  if (!isSafeGarminFileName(fileName) || !isSafeGarminFileName(folder)) {
    throw std::invalid_argument("refused file name");
  }
  QDir dir(QDir(appDirectory).filePath(QStringLiteral("files/") + folder));
  if (!dir.mkpath(QStringLiteral("."))) throw std::runtime_error("could not create " + dir.path().toStdString());
  const QString path = dir.filePath(storedCopyName(fileName));
  // A failed write is turned into an exception, which finishSavingFits counts as a failure of that
  // one file.
  if (const auto written = writeStoredFile(path, bytes); written.isFailure())
    throw std::runtime_error("could not write " + path.toStdString() + ": " + written.error().toStdString());
}

void deleteGarminFile(const http::BackendClient& client, const QString& filename) {
  const http::HttpResponse answer = client.send(http::HttpRequest::del(garminFilePath(filename)));
  // The status and the first 200 bytes of the answer go into the message; the run's own handler
  // logs it.
  if (answer.status != 200) {
    throw std::runtime_error(QStringLiteral("Failed to delete file, status code: %1, message: %2")
                                 .arg(answer.status)
                                 .arg(QString::fromUtf8(answer.body.left(200)))
                                 .toStdString());
  }
}

namespace {

// Downloaded entries whose sessions are saved together: a store's commit and its save journal
// cost as much for one session as for ten, and each commit syncs the disk. Entries stored
// already wait in line too, so the result keeps the list's order. Bounded by files and by
// bytes, as the parsed samples are held.
constexpr std::size_t kFitSaveGroupFiles = 10;
// Checked after a file is added, so a group may pass this limit by its last file: three files of 3
// MiB are saved together as 9 MiB.
constexpr qsizetype kFitSaveGroupBytes = 8 * 1024 * 1024;

// One FIT entry waiting for its group. The bytes are held until the session is saved, because the
// kept copy is written only then.
struct DownloadedFit {
  GarminVadavuvFileInfo file;
  QByteArray bytes;
  std::optional<training::TrainingSession> session;  // none: stored already
  QString folder;                                    // of the kept copy: the session's local day
};

// A group whose sessions save on a thread of its own while the next group downloads and
// parses: the two took turns, each waiting for the other.
struct SavingFits {
  std::vector<DownloadedFit> fits;
  std::future<std::vector<std::exception_ptr>> errors;  // one per session, in the fits' order
};

// Moves the sessions out to the saving thread and keeps the files and bytes for finishSavingFits.
// The folder must be worked out first, as it needs the session's date. A moved-from optional still
// holds a value, so `fit.session` goes on telling new entries from those stored already.
SavingFits startSavingFits(std::vector<DownloadedFit> pending, const GarminSyncServices& services) {
  SavingFits saving;
  std::vector<training::TrainingSession> sessions;
  for (DownloadedFit& fit : pending) {
    if (!fit.session) continue;
    fit.folder = fit.session->date.toLocal().toQDateTime().toString(QStringLiteral("yyyy-MM-dd"));
    sessions.push_back(std::move(*fit.session));
  }
  saving.fits = std::move(pending);
  // The task refers to `services`, which must outlive the future. A future from std::async waits
  // in its destructor, so leaving syncGarminFitFiles early cannot leave the thread running behind
  // it. An exception from the save itself comes out at errors.get().
  saving.errors = std::async(std::launch::async, [&services, sessions = std::move(sessions)] {
    return saveSessionsTogether(services.saveSessions, sessions);
  });
  return saving;
}

// The group's outcome once saved; the kept copies are written here, on the caller's thread,
// while the next group saves.
void finishSavingFits(SavingFits& saving, const GarminSyncServices& services, GarminFitResult& result) {
  const std::vector<std::exception_ptr> errors = saving.errors.get();
  // Counts sessions and not entries, since stored entries have no result. For new, stored, new
  // there are two errors: the first entry takes errors[0], the third errors[1].
  std::size_t k = 0;
  for (DownloadedFit& fit : saving.fits) {
    if (!fit.session) {
      ++result.alreadyStored;
      result.processed.push_back(fit.file);
      continue;
    }
    const std::exception_ptr error = errors[k++];
    try {
      if (error) std::rethrow_exception(error);
      ++result.saved;
      if (services.appDirectory) saveVadavuvFile(services.appDirectory(), fit.file.filename, fit.bytes, fit.folder);
      // Reached only when the session was saved and its copy, where a folder is given, was
      // written. A failure before this line keeps the file out of `processed`, so this run does
      // not delete it.
      result.processed.push_back(fit.file);
    } catch (...) {
      getLogger().error(QStringLiteral("Failed to process Garmin FIT file: ") + fit.file.filename,
                        syncErrorText(std::current_exception()));
      ++result.failed;
    }
  }
  saving.fits.clear();
}

}  // namespace

// Returns the outcome only when the whole list was worked through. When it throws, the result is
// lost with it, so the caller deletes nothing from the backend in that run.
GarminFitResult syncGarminFitFiles(const std::vector<GarminVadavuvFileInfo>& files, const GarminSyncServices& services,
                                   ProviderRunContext& context, int total) {
  GarminFitResult result;
  std::vector<DownloadedFit> pending;
  qsizetype pendingBytes = 0;
  // One group saves at a time; the one before is finished once the next has started.
  std::optional<SavingFits> saving;
  const auto finish = [&](SavingFits& group) {
    finishSavingFits(group, services, result);
    context.reporter.updateSyncProgress(kGarminName, SyncDomain::training, static_cast<int>(result.processed.size()),
                                        total);
  };
  const auto savePending = [&] {
    std::optional<SavingFits> saved = std::move(saving);
    // Waits for the group before to finish saving, so that two groups never write at once. Its
    // results are collected only after the next group has started, which lets the copies be
    // written while that one saves.
    if (saved) saved->errors.wait();
    saving = startSavingFits(std::move(pending), services);
    pending.clear();
    pendingBytes = 0;
    if (saved) finish(*saved);
  };
  try {
    for (const GarminVadavuvFileInfo& file : files) {
      if (file.fileType != GarminFileType::activityFit) continue;
      context.checkStop();
      // The name becomes part of a request path and later of a path on disk, so it is checked
      // before the download.
      if (!isSafeGarminFileName(file.filename)) {
        getLogger().warning(QStringLiteral("Refused a Garmin file name that is not a plain name"));
        continue;
      }
      context.pause(100);
      try {
        http::HttpRequest request = http::HttpRequest::get(garminFilePath(file.filename));
        const http::HttpResponse answer = services.backend->send(request);
        if (answer.status == 200) {
          const auto* begin = reinterpret_cast<const std::uint8_t*>(answer.body.constData());
          std::optional<training::TrainingSession> session;
          try {
            session = training::fitparser::parseFit(
                std::span<const std::uint8_t>(begin, static_cast<std::size_t>(answer.body.size())));
          } catch (const std::exception& error) {
            // Bytes that are no FIT activity stay what they are: the next run cannot store them either.
            getLogger().error(QStringLiteral("Refused Garmin FIT file that cannot be read: ") + file.filename,
                              QString::fromUtf8(error.what()));
            result.refused.push_back(file.filename);
          }
          if (session) {
            // A stored session keeps its notes, tags and trims: it is not saved again.
            if (services.isStored && services.isStored(session->id)) {
              // No bytes are kept, as no copy is written for a stored session. The entry still
              // waits in the group and ends up in `processed`, so its backend file is deleted too.
              pending.push_back({file, {}, std::nullopt, {}});
            } else {
              pendingBytes += answer.body.size();
              pending.push_back({file, answer.body, std::move(session), {}});
            }
          }
        }
      } catch (const SyncStoppedError&) {
        // A stop has to leave the loop at once and not pass for the failure of a single file.
        throw;
      } catch (const http::HttpClientError&) {
        getLogger().error(QStringLiteral("Failed to process Garmin FIT file ") + file.filename + QStringLiteral(": ") +
                          http::errorTextForLog(std::current_exception()));
      } catch (const std::exception& error) {
        getLogger().error(QStringLiteral("Failed to process Garmin FIT file: ") + file.filename,
                          QString::fromUtf8(error.what()));
        ++result.failed;
      }
      // Stored entries count towards the ten files but add no bytes, so a group can be full
      // without holding a single session to save.
      if (pending.size() >= kFitSaveGroupFiles || pendingBytes >= kFitSaveGroupBytes) savePending();
    }
    // The last group is usually not full. Starting it finishes the group before, and the next line
    // then waits for this one.
    if (!pending.empty()) savePending();
    if (saving) finish(*saving);
  } catch (...) {
    // A stop (or an error) while a group saves: its sessions are stored, so their kept copies are
    // written before the run ends, or a rerun would find them stored and delete them from the
    // backend with no copy kept.
    if (saving && saving->errors.valid()) {
      try {
        finishSavingFits(*saving, services, result);
      } catch (...) {
        getLogger().error(QStringLiteral("Failed to finish a Garmin FIT group"), http::errorTextForLog(std::current_exception()));
      }
    }
    throw;
  }
  return result;
}

ProviderSync garminBaseSync(GarminSyncServices services) {
  // The services are captured by copy, so the returned function can outlive the caller's object.
  // The date range is not used: each run works through the whole list.
  return [services](const DateTimeRange&, ProviderRunContext& context) {
    const GarminIntegration garmin;
    getLogger().debug(QStringLiteral("Starting Garmin sync"));
    context.reporter.startSync(garmin);
    try {
      // Thrown inside the try so that a missing client also ends in finishSync below, like other
      // failures.
      if (!services.backend) throw std::runtime_error("The backend client is not available");
      context.reporter.setSyncStatus(kGarminName, l10n::uiText(l10n::IntegrationText::syncFetchingFileList));
      const GarminFileList list = listGarminFiles(*services.backend);
      if (list.failure) {
        context.reporter.setSyncStatus(kGarminName, l10n::uiText(l10n::IntegrationText::syncCouldNotListGarminFiles));
        // Goes to the handler at the end, which marks the training step failed, finishes the run
        // and passes the error on.
        std::rethrow_exception(list.error);
      }
      if (list.skipped > 0) context.reportNotice(garminSkippedEntriesNotice(list.skipped));
      std::vector<QString> refused;
      const bool sleepStored = syncGarminSleepFiles(list.files, services, context, refused);
      const bool wellnessStored = syncGarminWellnessFiles(list.files, services, context, refused);
      std::vector<GarminVadavuvFileInfo> fit;
      for (const auto& file : list.files) {
        if (file.fileType == GarminFileType::activityFit) fit.push_back(file);
      }
      if (fit.empty()) {
        context.reporter.setSyncStatus(kGarminName, l10n::uiText(l10n::IntegrationText::syncNoNewFitFiles));
      } else {
        const int total = static_cast<int>(fit.size());
        context.reporter.setSyncStatus(kGarminName, l10n::uiText(l10n::IntegrationText::syncProcessingFitFiles));
        context.reporter.updateSyncProgress(kGarminName, SyncDomain::training, 0, total);
        const GarminFitResult result = syncGarminFitFiles(fit, services, context, total);
        context.reportFailedSaves(result.failed);
        refused.insert(refused.end(), result.refused.begin(), result.refused.end());
        context.reporter.setSyncStatus(kGarminName, l10n::uiText(l10n::IntegrationText::syncCleaningUp));
        // Deleting comes last, when the sessions are stored. A delete that fails throws and ends
        // the run; the files left over are listed again next time, and those whose sessions
        // isStored finds are then only deleted.
        for (const auto& file : result.processed) deleteGarminFile(*services.backend, file.filename);
        context.reporter.updateSyncProgress(kGarminName, SyncDomain::training, static_cast<int>(result.processed.size()),
                                            total, SyncDataTypeStatus::completed);
      }
      // The call also remembers the names it returns, so it may be made only once a run; a second
      // call would find nothing new wherever the names could be stored.
      if (const QStringList fresh = garminNewRefusals(refused, services); !fresh.isEmpty()) {
        context.reportNotice(garminRefusedFilesNotice(fresh));
      }
      // The flag covers the sleep and wellness steps. Failed FIT saves were handed to
      // reportFailedSaves above.
      context.reporter.finishSync(garmin, sleepStored && wellnessStored);
    } catch (const std::exception& error) {
      getLogger().error(QStringLiteral("Garmin sync failed"), QString::fromUtf8(error.what()));
      context.reporter.updateSyncProgress(kGarminName, SyncDomain::training, 0, std::nullopt,
                                          SyncDataTypeStatus::failed);
      context.reporter.finishSync(garmin, false);
      // Passed on after the reporter was closed, so the caller learns of the failure as well.
      throw;
    }
  };
}

}  // namespace vadavuv::integrations
