#pragma once

#include <QPointer>
#include <QWidget>

#include "vadavuv_app/damaged_database_startup.h"
#include "vadavuv_app/storage_folder_startup.h"

namespace vadavuv::app {

// The start-up questions (a damaged database file, a missing storage folder) as modal dialogs of
// the UI kit over the root window. Closing one without a choice counts as quitting, which changes
// nothing.
class DamagedDatabaseDialogPrompt : public DamagedDatabasePrompt, public MissingStorageFolderPrompt {
 public:
  explicit DamagedDatabaseDialogPrompt(QWidget* context) : context_(context) {}

  DamagedDatabaseChoice ask(const db::DamagedFile& damage, const QString& asidePath) override;
  void reportSetAsideFailure(const db::DamagedFile& damage, const QString& error) override;
  MissingStorageFolderChoice askAboutMissingFolder(const QString& folder) override;
  std::optional<QString> chooseStorageFolder(const QString& missing) override;

  // The damaged-file dialog's buttons, in the language in effect.
  static QString startFreshText();
  static QString quitText();

 private:
  QPointer<QWidget> context_;
};

}  // namespace vadavuv::app
