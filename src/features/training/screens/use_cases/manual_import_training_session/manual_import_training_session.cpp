/*
 * Takes picked training files through two background steps, a parse and a save, and reports the
 * outcome as notices. advance() is the hub: importFiles() and the handlers of both steps call it,
 * and it alone starts the next step or ends the run. handleResult() updates the counts of the run,
 * showProgress() and showRunSummary() read them, and endRun() clears them. No lock guards the
 * members, so the public methods belong on the object's own thread; the workers get copies or
 * moved values instead of the object.
 */
#include "features/training/screens/use_cases/manual_import_training_session/manual_import_training_session.h"

#include "features/training/screens/use_cases/manual_import_training_session/snackbar_import_notices.h"
#include "utils/work_pool.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/dialog/file_dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include "l10n/made_texts.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/import_texts.h"

namespace vadavuv::training {

ManualImportTrainingSession::ManualImportTrainingSession(FilePicker picker, SaveTrainingSessionFunction save,
                                                         std::shared_ptr<ImportNotices> notices,
                                                         SessionOpener openSession, QObject* parent)
    : QObject(parent),
      picker_(std::move(picker)),
      save_(std::move(save)),
      notices_(std::move(notices)),
      openSession_(std::move(openSession)) {}

// The watchers are children and die with the object, so no handler is left to call advance(). The
// workers hold no pointer to it and can finish after it is gone.
ManualImportTrainingSession::~ManualImportTrainingSession() = default;

void ManualImportTrainingSession::run() {
  const QStringList paths = picker_ ? picker_() : QStringList();
  if (paths.isEmpty()) return;  // cancelled
  importFiles(paths);
}

void ManualImportTrainingSession::importFiles(const QStringList& paths) {
  if (paths.isEmpty()) {
    Q_EMIT finished();
    return;
  }
  const bool first = !running_;
  queue_ += paths;
  // Counts the files of the whole run, not of this call. One file joined by two more makes 3, and
  // if the first is not handled yet its outcome then goes to the summary instead of a notice of
  // its own.
  runFiles_ += static_cast<int>(paths.size());
  if (notices_) {
    if (first) {
      notices_->showProgress(l10n::uiText(l10n::ImportText::importImporting),
                             paths.size() == 1 ? l10n::uiText(l10n::ImportText::importImportingOne)
                                               : l10n::uiText(l10n::ImportText::importImportingMany).arg(paths.size()));
    } else {
      showProgress();  // the run under way takes the new files too
    }
  }
  // No second chain of steps is started: the handler of the step under way calls advance(), which
  // takes the new files from the queue.
  if (running_) return;
  running_ = true;
  advance();
}

// For two files: the first is parsed, then its save starts and the second is parsed beside it. If
// the second is ready early it waits in parsed_, and a third would not be parsed until the
// second's save begins. The end of the first save starts the second, and the call after that one
// finds nothing left and ends the run.
void ManualImportTrainingSession::advance() {
  // The save of a parsed file starts first, so that the next parse runs beside it.
  if (!saving_ && parsed_) {
    ParsedTrainingFile next = std::move(*parsed_);
    parsed_.reset();
    startSave(std::move(next));
  }
  if (!parsing_ && !parsed_ && !queue_.isEmpty()) startParse(queue_.takeFirst());
  if (!parsing_ && !saving_ && !parsed_ && queue_.isEmpty()) endRun();
}

void ManualImportTrainingSession::startParse(const QString& path) {
  parsing_ = true;
  auto* watcher = new QFutureWatcher<ParsedTrainingFile>(this);
  // Connected before setFuture(), so that a parse that ends at once is still noticed.
  connect(watcher, &QFutureWatcher<ParsedTrainingFile>::finished, this, [this, watcher] {
    // Taken, not copied: a long ride's samples are megabytes.
    parsed_ = watcher->future().takeResult();
    watcher->deleteLater();
    parsing_ = false;
    advance();
  });
  watcher->setFuture(QtConcurrent::run(workPool(), [path] { return readTrainingFile(path); }));
}

void ManualImportTrainingSession::startSave(ParsedTrainingFile parsed) {
  saving_ = true;
  auto* watcher = new QFutureWatcher<ImportedFileResult>(this);
  connect(watcher, &QFutureWatcher<ImportedFileResult>::finished, this, [this, watcher] {
    ImportedFileResult result = watcher->future().takeResult();
    watcher->deleteLater();
    saving_ = false;
    // Counted before advance(), which may end the run and show the summary from these counts.
    // Files that a slot of fileHandled() adds join this run too, as running_ is still true.
    handleResult(std::move(result));
    advance();
  });
  // Held, not copied, into the worker: a long ride's samples are megabytes.
  auto held = std::make_shared<ParsedTrainingFile>(std::move(parsed));
  watcher->setFuture(QtConcurrent::run(workPool(), [held, save = save_, isStored = isStored_] {
    return saveParsedTrainingFile(std::move(*held), save, isStored);
  }));
}

// Tests in order for a parse error, a missing session and a session stored already, and only then
// saves. The import runs its saves one at a time, so when one run holds the same id twice, the
// second is checked after the save of the first has returned.
ImportedFileResult saveParsedTrainingFile(ParsedTrainingFile parsed, const SaveTrainingSessionFunction& save,
                                          const ManualImportTrainingSession::StoredCheck& isStored) {
  ImportedFileResult result;
  result.path = parsed.path;
  result.parseMilliseconds = parsed.parseMilliseconds;
  if (!parsed.error.isEmpty()) {
    result.outcome = ImportedFileResult::Outcome::failed;
    result.error = parsed.error;
    return result;
  }
  if (!parsed.session) return result;  // skipped
  try {
    // A check that throws refuses the file instead of going on to the save, where a FIT file would
    // override a session that may be stored.
    if (isStored && isStored(parsed.session->id)) {
      // Imported before: saving it again would only put back what is there (and drop edits).
      result.outcome = ImportedFileResult::Outcome::alreadyStored;
      return result;
    }
  } catch (const std::exception& e) {
    result.outcome = ImportedFileResult::Outcome::failed;
    result.error = QStringLiteral("could not be saved: %1").arg(QString::fromUtf8(e.what()));
    return result;
  }
  QElapsedTimer timer;
  timer.start();
  try {
    if (!save) throw std::runtime_error("session storage is not available");
    SaveTrainingSessionOptions options;
    // A FIT id comes from the file, so importing it again replaces the stored session.
    options.shouldOverride = parsed.kind == TrainingFileKind::fit;
    save(*parsed.session, options);
    // Outcome and session are set only once the save has returned: handleResult() reads the
    // session without a test whenever the outcome is imported.
    result.outcome = ImportedFileResult::Outcome::imported;
    result.session = std::move(parsed.session);
  } catch (const std::exception& e) {
    result.outcome = ImportedFileResult::Outcome::failed;
    result.error = QStringLiteral("could not be saved: %1").arg(QString::fromUtf8(e.what()));
  } catch (...) {
    result.outcome = ImportedFileResult::Outcome::failed;
    result.error = QStringLiteral("could not be saved: unknown error");
  }
  result.saveMilliseconds = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  return result;
}

void ManualImportTrainingSession::handleResult(ImportedFileResult result) {
  ++runHandled_;
  const QString fileName = QFileInfo(result.path).fileName();
  const bool ownNotice = runFiles_ <= 1;
  if (result.outcome == ImportedFileResult::Outcome::failed) {
    getLogger().error(QStringLiteral("Training file import failed: %1").arg(result.path), result.error);
    // The log keeps the English reason; the notice shows it in the language in effect.
    runRefused_ << QStringLiteral("%1: %2").arg(fileName, l10n::shownTrainingFileText(result.error));
    if (notices_ && ownNotice) notices_->showError(l10n::uiText(l10n::CommonText::errorTitle), runRefused_.back());
  } else if (result.outcome == ImportedFileResult::Outcome::imported) {
    ++runImported_;
    lastImported_ = *result.session;
  } else if (result.outcome == ImportedFileResult::Outcome::alreadyStored) {
    ++runStored_;
    if (notices_ && ownNotice)
      notices_->showInfo(l10n::uiText(l10n::ImportText::importAlreadyStoredTitle), l10n::uiText(l10n::ImportText::importAlreadyStoredOne));
  }
  if (result.outcome == ImportedFileResult::Outcome::imported && notices_ && ownNotice) {
    // "View Session" only where something can open the session.
    std::function<void()> view;
    if (openSession_) {
      // Copies, not references or members: the button can be clicked after the result and this
      // object are gone.
      const TrainingSession session = *result.session;
      SessionOpener open = openSession_;
      view = [open, session] { open(session); };
    }
    notices_->showSuccess(l10n::uiText(l10n::ImportText::importImported), l10n::uiText(l10n::ImportText::importSessionImported),
                          l10n::uiText(l10n::ImportText::importViewSession), std::move(view));
  }
  // The last file of a run needs no new count, because endRun() takes the progress notice down
  // next.
  if (!ownNotice && (runHandled_ < runFiles_ || !queue_.isEmpty())) showProgress();
  Q_EMIT fileHandled(result);
}

// runHandled_ includes skipped, stored and refused files. With 5 files, 3 handled, 1 of those
// stored and none refused, the second line joins the done part (3 and 5) with the stored part (1).
void ManualImportTrainingSession::showProgress() {
  if (!notices_ || runFiles_ <= 1) return;
  QStringList parts{l10n::uiText(l10n::ImportText::importProgressDone).arg(runHandled_).arg(runFiles_)};
  if (runStored_ > 0) parts << l10n::uiText(l10n::ImportText::importAlreadyStoredMany).arg(runStored_);
  if (!runRefused_.isEmpty()) parts << l10n::uiText(l10n::ImportText::importProgressRefused).arg(runRefused_.size());
  notices_->updateProgress(l10n::uiText(l10n::ImportText::importImporting),
                           l10n::uiText(l10n::ImportText::importImportingMany).arg(runFiles_) + QLatin1Char('\n') +
                               parts.join(QStringLiteral(", ")));
}

// The summary reads the counts, so it comes before they are cleared. The state is reset before
// finished(), so that a slot which imports more files starts a fresh run.
void ManualImportTrainingSession::endRun() {
  if (notices_) notices_->endProgress();
  if (runFiles_ > 1) showRunSummary();
  runFiles_ = runHandled_ = runImported_ = runStored_ = 0;
  runRefused_.clear();
  lastImported_.reset();
  running_ = false;
  Q_EMIT finished();
}

void ManualImportTrainingSession::showRunSummary() {
  if (!notices_) return;
  // Every file skipped (courses, settings, other kinds): nothing went in and nothing was there.
  if (runImported_ == 0 && runStored_ == 0 && runRefused_.isEmpty()) {
    notices_->showInfo(l10n::uiText(l10n::ImportText::importNothingTitle),
                       l10n::uiText(l10n::ImportText::importNoActivityMany).arg(runFiles_));
    return;
  }
  // With 2 imported, 1 stored and 1 refused, the parts carry the 2, the 1 and the single refusal,
  // under importSomeFailedTitle. With 0 imported and 3 stored, importNothingNew carries the 3 and
  // no count of imports appears.
  QStringList parts;
  if (runImported_ == 0 && runStored_ > 0) {
    parts << l10n::uiText(l10n::ImportText::importNothingNew).arg(runStored_);
  } else {
    parts << (runImported_ == 1 ? l10n::uiText(l10n::ImportText::importImportedOne)
                                : l10n::uiText(l10n::ImportText::importImportedMany).arg(runImported_));
    if (runStored_ > 0) parts << l10n::uiText(l10n::ImportText::importAlreadyStoredMany).arg(runStored_);
  }
  if (runRefused_.isEmpty()) {
    // Nothing refused and nothing imported means that some were stored, as a run of skipped files
    // has returned above.
    if (runImported_ == 0) {
      notices_->showInfo(l10n::uiText(l10n::ImportText::importAlreadyStoredTitle), parts.join(QStringLiteral(", ")));
      return;
    }
    std::function<void()> view;
    if (openSession_ && lastImported_) {
      SessionOpener open = openSession_;
      view = [open, session = *lastImported_] { open(session); };
    }
    notices_->showSuccess(l10n::uiText(l10n::ImportText::importImported), parts.join(QStringLiteral(", ")),
                          l10n::uiText(l10n::ImportText::importViewSession), std::move(view));
    return;
  }
  parts << (runRefused_.size() == 1 ? l10n::uiText(l10n::ImportText::importRefusedOne)
                                    : l10n::uiText(l10n::ImportText::importRefusedMany).arg(runRefused_.size()));
  // Titled by the outcome: some files went in (or were there already), or none did.
  const bool allRefused = runImported_ == 0 && runStored_ == 0;
  notices_->showError(l10n::uiText(allRefused ? l10n::ImportText::importAllFailedTitle : l10n::ImportText::importSomeFailedTitle),
                      parts.join(QStringLiteral(", ")) + QStringLiteral(":\n") + runRefused_.join(QLatin1Char('\n')));
}

QStringList pickTrainingFiles() {
  // Every file chosen is imported, each with its own outcome.
  // Sized to the screen: on a small one the picker's buttons stay reachable.
  return ui::pickOpenFileNames(QApplication::activeWindow(), QString(),
                               l10n::uiText(l10n::ImportText::importTrainingFiles));
}

void manualImportTrainingSession(ManualImportServices services) {
  if (!services.save) {
    getLogger().warning(QStringLiteral("Training file import: the database is not registered"));
    return;
  }
  if (!services.notices) services.notices = std::make_shared<SnackbarImportNotices>();
  // The run ends with its window: on quit no file is started after the teardown began.
  QObject* owner = services.owner ? services.owner() : nullptr;
  ManualImportTrainingSession::FilePicker picker =
      services.picker ? std::move(services.picker) : ManualImportTrainingSession::FilePicker(pickTrainingFiles);
  auto* useCase = new ManualImportTrainingSession(std::move(picker), std::move(services.save), std::move(services.notices),
                                                  std::move(services.openSession), owner ? owner : qApp);
  // Set before run(), as each save takes its own copy of the check when it starts.
  useCase->setStoredCheck(std::move(services.isStored));
  // deleteLater() and not a plain delete, because finished() is sent from inside the object's own
  // endRun().
  QObject::connect(useCase, &ManualImportTrainingSession::finished, useCase, &QObject::deleteLater);
  useCase->run();
  // No run is under way here after a cancelled picker, which sends no finished(); otherwise that
  // signal deletes the object.
  if (!useCase->isRunning()) useCase->deleteLater();
}

}  // namespace vadavuv::training

#include "moc_manual_import_training_session.cpp"
