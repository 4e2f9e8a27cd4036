#include "vadavuv_app/damaged_database_dialog.h"

#include "data/database/damaged_file.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"

namespace vadavuv::app {

using ui::VadavuvDialog;
using ui::VadavuvDialogAction;
using ui::VadavuvDialogActionStyle;
using ui::VadavuvDialogOptions;

DamagedDatabaseChoice DamagedDatabaseDialogPrompt::ask(const db::DamagedFile& damage, const QString& asidePath) {
  VadavuvDialogOptions<DamagedDatabaseChoice> options;
  options.title = kTitle;
  options.message = damagedDatabaseQuestion(damage, asidePath);
  options.barrierDismissible = false;
  options.actions = std::vector<VadavuvDialogAction<DamagedDatabaseChoice>>{
      {kQuit, DamagedDatabaseChoice::quit, VadavuvDialogActionStyle::cancel},
      {kStartFresh, DamagedDatabaseChoice::startFresh, VadavuvDialogActionStyle::primary}};
  return VadavuvDialog::show<DamagedDatabaseChoice>(context_.data(), nullptr, std::move(options))
      .value_or(DamagedDatabaseChoice::quit);
}

void DamagedDatabaseDialogPrompt::reportSetAsideFailure(const db::DamagedFile& damage, const QString& error) {
  VadavuvDialogOptions<bool> options;
  options.title = kTitle;
  options.message = db::damagedFileMessage(damage.path, damage.reason) +
                    QStringLiteral("\n\nThe file could not be moved aside (%1). Vadavuv will quit; nothing was "
                                   "changed.")
                        .arg(error);
  options.barrierDismissible = false;
  options.actions = std::vector<VadavuvDialogAction<bool>>{{kQuit, true, VadavuvDialogActionStyle::primary}};
  VadavuvDialog::show<bool>(context_.data(), nullptr, std::move(options));
}

}  // namespace vadavuv::app
