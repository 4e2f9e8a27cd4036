#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "integrations/base_sync.h"
#include "integrations/sleep_sync_stores.h"

namespace vadavuv::http {
class BackendClient;
}
namespace vadavuv::platform {
class PreferencesStore;
}
namespace vadavuv::training {
struct TrainingSession;
}

namespace vadavuv::integrations {

enum class GarminFileType { activityDetails, activityFit, activitySummary, sleep, stress, epochs, dailies, hrv, unknown };
QString garminFileTypeText(GarminFileType type);
GarminFileType getGarminFileType(const QString& filename);

struct GarminVadavuvFileInfo {
  QString filename;
  GarminFileType fileType = GarminFileType::unknown;
};

// The backend's list of the user's Garmin files: entries without a usable name or
// "lastModified" are skipped alone. `failed` with the reason when the list itself could not be
// had.
struct GarminFileList {
  std::vector<GarminVadavuvFileInfo> files;
  // Entries skipped because they could not be read.
  int skipped = 0;
  std::optional<QString> failure;
  std::exception_ptr error;
};
GarminFileList listGarminFiles(const http::BackendClient& client);

// A backend file name the sync will fetch and keep: not empty, no "/", "\", ".." or control
// characters.
bool isSafeGarminFileName(const QString& filename);

// What the Garmin run needs besides the backend client.
struct GarminSyncServices {
  std::shared_ptr<http::BackendClient> backend;
  // Whether a session with this id is stored with its samples (it is then not saved again; one
  // stored without samples is imported again).
  std::function<bool(const QString& sessionId)> isStored;
  // A few downloaded files' sessions at a time.
  SaveSessionsTogether saveSessions;
  // The application data folder; FIT copies go to files/yyyy-MM-dd/ below it.
  std::function<QString()> appDirectory;
  // Where the nights go; without a database the sleep step fails and the run goes on.
  ProviderStores stores;
  // Remembers the names of files refused for good: they stay on the backend and come on every
  // run, but the user is told of each once. Null: told on every run.
  std::shared_ptr<platform::PreferencesStore> preferences;
};

// The FIT entries downloaded and stored (or found stored already), in order.
struct GarminFitResult {
  std::vector<GarminVadavuvFileInfo> processed;
  int saved = 0;
  int alreadyStored = 0;
  // Files that came but could not be saved (they stay on the backend, the next run tries again).
  int failed = 0;
  // Files that can never become a session (not a FIT file that decodes); they stay on the
  // backend and are told by name.
  std::vector<QString> refused;
};
GarminFitResult syncGarminFitFiles(const std::vector<GarminVadavuvFileInfo>& files, const GarminSyncServices& services,
                                   ProviderRunContext& context, int total);

// DELETE "/api/garmin/data/<name>"; throws unless the answer is 200.
void deleteGarminFile(const http::BackendClient& client, const QString& filename);

// The name of the stored copy: the file's own name, or when that is too long for a file system a
// shortened one that keeps its extension and ends in a hash of the whole name.
QString storedCopyName(const QString& fileName);

// Writes the bytes to <app folder>/files/<folder>/<storedCopyName(name)>, creating the folders;
// throws when the name is unsafe or the file cannot be written.
void saveVadavuvFile(const QString& appDirectory, const QString& fileName, const QByteArray& bytes,
                     const QString& folder);

// The Garmin provider run: lists the files, stores the nights of the sleep files (with the HRV
// files of their dates; both stay on the backend), imports the activity FIT files and deletes
// them on the backend. Stress and daily-summary files are stored after the nights (a failing
// file is counted, the others go on) and stay on the backend. Files that can never be stored
// and skipped list entries are no failed saves: the run tells them (each refused name once).
QString garminRefusedFilesNotice(const QStringList& names);
QString garminSkippedEntriesNotice(int count);
ProviderSync garminBaseSync(GarminSyncServices services);

}  // namespace vadavuv::integrations
