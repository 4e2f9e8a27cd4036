#pragma once

#include "features/training/data/save_session.h"
#include "features/training/use_cases/manual_import_training_session/import_notices.h"
#include "features/training/use_cases/manual_import_training_session/training_file_reader.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace vadavuv::training {

// How one picked file ended.
struct ImportedFileResult {
  // alreadyStored: a session of that id is stored already and was left as it is.
  enum class Outcome { imported, skipped, failed, alreadyStored };
  QString path;
  Outcome outcome = Outcome::skipped;
  QString error;
  double parseMilliseconds = 0.0;
  double saveMilliseconds = 0.0;
  std::optional<TrainingSession> session;  // as parsed, when imported
};

// Imports picked FIT and TCX files one after another, off the thread that owns this object: a
// worker reads and parses the next file while another saves the one before, and this thread only
// takes the results (a save takes tens of milliseconds, a folder of years of files minutes). A
// file that fails stores nothing; the other files go on. A session already stored is left alone,
// so a second import of the same files changes nothing. The "Importing" notice lasts for the run
// and counts the files done, those already stored and those refused. One file gets its own
// notice; a run of several ends with one notice that counts the new sessions and those already
// stored and names each refused file with its reason, titled by how the run went. Destroyed
// during a run, it starts no further file; the save under way ends whole.
class ManualImportTrainingSession : public QObject {
  Q_OBJECT

 public:
  using FilePicker = std::function<QStringList()>;
  using SessionOpener = std::function<void(const TrainingSession&)>;
  // Whether a session of this id is stored; empty: every parsed session is saved.
  using StoredCheck = std::function<bool(const QString& sessionId)>;

  ManualImportTrainingSession(FilePicker picker, SaveTrainingSessionFunction save,
                              std::shared_ptr<ImportNotices> notices, SessionOpener openSession,
                              QObject* parent = nullptr);
  ~ManualImportTrainingSession() override;

  // Opens the picker and imports what it returns; returns at once.
  void run();
  // Imports the given files; returns at once (finished() follows).
  void importFiles(const QStringList& paths);
  bool isRunning() const { return running_; }
  void setStoredCheck(StoredCheck isStored) { isStored_ = std::move(isStored); }

 Q_SIGNALS:
  void fileHandled(const vadavuv::training::ImportedFileResult& result);
  void finished();

 private:
  // Starts what the run can start now: the next parse, the save of a parsed file; ends the run
  // when nothing is left.
  void advance();
  void startParse(const QString& path);
  void startSave(ParsedTrainingFile parsed);
  void handleResult(ImportedFileResult result);
  void showProgress();
  void endRun();
  void showRunSummary();

  FilePicker picker_;
  SaveTrainingSessionFunction save_;
  std::shared_ptr<ImportNotices> notices_;
  SessionOpener openSession_;
  StoredCheck isStored_;
  QStringList queue_;
  bool running_ = false;
  // At most one file is parsed and one saved at a time; a parsed file waits here for the save.
  bool parsing_ = false;
  bool saving_ = false;
  std::optional<ParsedTrainingFile> parsed_;
  // The run under way: its files, the imported ones (the last kept for "View Session") and the
  // refusals as "file: reason".
  int runFiles_ = 0;
  int runHandled_ = 0;
  int runImported_ = 0;
  int runStored_ = 0;
  std::optional<TrainingSession> lastImported_;
  QStringList runRefused_;
};

// The file picker of the palette entry and the menu item: any number of ".fit" and ".tcx" files.
QStringList pickTrainingFiles();

// Handles one parsed file as the import does: refused when it failed, left alone when stored
// already, else saved. Runs on a worker; never throws.
ImportedFileResult saveParsedTrainingFile(ParsedTrainingFile parsed, const SaveTrainingSessionFunction& save,
                                          const ManualImportTrainingSession::StoredCheck& isStored);

// What the palette's and the menu's import works with, gathered by the application when run.
struct ManualImportServices {
  // The save into the training storage; empty without a database.
  SaveTrainingSessionFunction save;
  // Empty: the snackbar notices.
  std::shared_ptr<ImportNotices> notices;
  // What "View Session" opens; empty: the notice offers no action.
  ManualImportTrainingSession::SessionOpener openSession;
  // Whether a session is stored already; empty without a database.
  ManualImportTrainingSession::StoredCheck isStored;
  // The object a run belongs to (the application's window): a run ends with it, starting no
  // further file. Empty or null: the application.
  std::function<QObject*()> owner;
  // The picker; empty: pickTrainingFiles.
  ManualImportTrainingSession::FilePicker picker;
};

// The entry of the palette and the menu: picks the files and imports them. Without a save it
// only logs.
void manualImportTrainingSession(ManualImportServices services);

}  // namespace vadavuv::training
