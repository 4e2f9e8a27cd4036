#pragma once

#include "features/training/usecases/manual_import_training_session/import_notices.h"
#include "features/training/usecases/manual_import_training_session/training_file_reader.h"
#include "features/training/usecases/manual_import_training_session/training_session_saver.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace vadavuv::training {

// How one picked file ended.
struct ImportedFileResult {
  enum class Outcome { imported, skipped, failed };
  QString path;
  Outcome outcome = Outcome::skipped;
  QString error;
  double parseMilliseconds = 0.0;
  double saveMilliseconds = 0.0;
  std::optional<TrainingSession> session;  // as parsed, when imported
};

// Imports picked FIT and TCX files one after another: each file is read and parsed on a worker
// thread, then saved on the thread that owns this object. A file that fails gets an error
// notice naming it and stores nothing; the other files go on.
class ManualImportTrainingSession : public QObject {
  Q_OBJECT

 public:
  using FilePicker = std::function<QStringList()>;
  using SessionOpener = std::function<void(const TrainingSession&)>;

  ManualImportTrainingSession(FilePicker picker, std::shared_ptr<TrainingSessionSaver> saver,
                              std::shared_ptr<ImportNotices> notices, SessionOpener openSession,
                              QObject* parent = nullptr);
  ~ManualImportTrainingSession() override;

  // Opens the picker and imports what it returns; returns at once.
  void run();
  // Imports the given files; returns at once (finished() follows).
  void importFiles(const QStringList& paths);
  bool isRunning() const { return running_; }

 Q_SIGNALS:
  void fileHandled(const vadavuv::training::ImportedFileResult& result);
  void finished();

 private:
  void startNext();
  void handleParsed(ParsedTrainingFile parsed);

  FilePicker picker_;
  std::shared_ptr<TrainingSessionSaver> saver_;
  std::shared_ptr<ImportNotices> notices_;
  SessionOpener openSession_;
  QStringList queue_;
  bool running_ = false;
};

// The file picker of the palette entry and the menu item: one ".fit" or ".tcx" file.
QStringList pickTrainingFiles();

// The entry of the palette and the menu: the saver and notices from the service registry.
// Without a registered saver it only logs that storage is not ready.
void manualImportTrainingSession();

}  // namespace vadavuv::training
