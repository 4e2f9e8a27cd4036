/*
 * Puts the start-up questions to the user as modal dialogs and returns the answers as plain
 * values; moving files or quitting is left to the code that asks. The questions about damage or a
 * missing folder cannot be dismissed by a click beside them, and one that ends without a choice is
 * answered as quit. The context is held weakly, so a root window that is gone gives the dialogs a
 * null parent, not a dangling one.
 */
#include "vadavuv_app/damaged_database_dialog.h"

#include <QFileDialog>
#include <QFileInfo>

#include "app_settings/screens/storage_folder_watch.h"
#include "data/database/damaged_file.h"
#include "l10n/app_texts.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"

namespace vadavuv::app {

using ui::VadavuvDialog;
using ui::VadavuvDialogAction;
using ui::VadavuvDialogActionStyle;
using ui::VadavuvDialogOptions;

QString DamagedDatabaseDialogPrompt::startFreshText() { return l10n::uiText(l10n::Text::damagedDatabaseStartFresh); }
QString DamagedDatabaseDialogPrompt::quitText() { return l10n::uiText(l10n::Text::damagedDatabaseQuit); }

// Changes nothing on disk: `asidePath` is only shown in the question. The cancel style goes to
// quitting and the primary one to starting afresh.
DamagedDatabaseChoice DamagedDatabaseDialogPrompt::ask(const db::DamagedFile& damage, const QString& asidePath) {
  VadavuvDialogOptions<DamagedDatabaseChoice> options;
  options.title = damagedDatabaseTitle();
  options.message = damagedDatabaseQuestion(damage, asidePath);
  options.barrierDismissible = false;
  options.actions = std::vector<VadavuvDialogAction<DamagedDatabaseChoice>>{
      {quitText(), DamagedDatabaseChoice::quit, VadavuvDialogActionStyle::cancel},
      {startFreshText(), DamagedDatabaseChoice::startFresh, VadavuvDialogActionStyle::primary}};
  // show gives no value when the dialog closes without a button; this must become quit, since
  // startFresh would move the user's file without consent.
  return VadavuvDialog::show<DamagedDatabaseChoice>(context_.data(), nullptr, std::move(options))
      .value_or(DamagedDatabaseChoice::quit);
}

void DamagedDatabaseDialogPrompt::reportSetAsideFailure(const db::DamagedFile& damage, const QString& error) {
  VadavuvDialogOptions<bool> options;
  options.title = damagedDatabaseTitle();
  // arg applies to the second text only, as the call binds before the plus. A "%1" in the damaged
  // file's path is therefore left as it is.
  options.message = damagedFileShown(damage) + QStringLiteral("\n\n") +
                    l10n::uiText(l10n::Text::damagedDatabaseNotMovedAside).arg(error);
  options.barrierDismissible = false;
  options.actions = std::vector<VadavuvDialogAction<bool>>{{quitText(), true, VadavuvDialogActionStyle::primary}};
  // The single button's value is dropped: resolveDamagedFile quits after this call whichever way
  // the dialog closes.
  VadavuvDialog::show<bool>(context_.data(), nullptr, std::move(options));
}

// Waiting is the primary choice, as the folder may come back. Quitting is also the answer when no
// button was pressed, so a closed dialog does not lead to another folder.
MissingStorageFolderChoice DamagedDatabaseDialogPrompt::askAboutMissingFolder(const QString& folder) {
  VadavuvDialogOptions<MissingStorageFolderChoice> options;
  options.title = settings::StorageFolderWatch::title();
  options.message = missingStorageFolderQuestion(folder);
  options.barrierDismissible = false;
  options.maxWidth = 560;
  options.actions = std::vector<VadavuvDialogAction<MissingStorageFolderChoice>>{
      {settings::StorageFolderWatch::quitText(), MissingStorageFolderChoice::quit, VadavuvDialogActionStyle::destructive},
      {missingStorageFolderChoose(), MissingStorageFolderChoice::chooseAgain, VadavuvDialogActionStyle::cancel},
      {settings::StorageFolderWatch::waitText(), MissingStorageFolderChoice::wait, VadavuvDialogActionStyle::primary}};
  return VadavuvDialog::show<MissingStorageFolderChoice>(context_.data(), nullptr, std::move(options))
      .value_or(MissingStorageFolderChoice::quit);
}

std::optional<QString> DamagedDatabaseDialogPrompt::chooseStorageFolder(const QString& missing) {
  QString chosen;
  // A picker set by a test answers in place of the native folder dialog, which would block the
  // test.
  if (const auto picker = storageFolderPickerForTesting()) {
    chosen = picker();
  } else {
    // Starts in the parent of the missing folder, the nearest place that may still exist: for
    // "/media/disk/store" the dialog opens at "/media/disk".
    chosen = QFileDialog::getExistingDirectory(context_.data(), settings::StorageFolderWatch::title(),
                                               QFileInfo(missing).absolutePath());
  }
  // A cancelled dialog gives an empty path; nullopt tells the caller that no folder was chosen.
  if (chosen.isEmpty()) return std::nullopt;
  return chosen;
}

}  // namespace vadavuv::app
