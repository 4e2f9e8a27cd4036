/*
 * Polls for a missing storage root and, once one is gone, stays in a question until the folder
 * returns or the user quits. A look that finds a folder gone starts ask(), which emits folderGone,
 * runs the dialog in a loop and ends with either quit_ or folderBack. The watch's timer can keep
 * firing while the dialog runs, so asking_ makes those looks return at once and no second question
 * opens.
 */
#include "app_settings/screens/storage_folder_watch.h"

#include <QDir>
#include <QTimer>
#include <QWidget>

#include "l10n/texts/settings_texts.h"
#include "utils/storage_folder.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"

namespace vadavuv::settings {

StorageFolderWatch::StorageFolderWatch(QWidget* context, std::function<void()> quit, QObject* parent)
    : QObject(parent), context_(context), quit_(std::move(quit)), timer_(new QTimer(this)) {
  timer_->setInterval(2000);
  connect(timer_, &QTimer::timeout, this, &StorageFolderWatch::check);
  timer_->start();
}

QString StorageFolderWatch::title() { return l10n::uiText(l10n::SettingsText::storageFolderMissingTitle); }
QString StorageFolderWatch::waitText() { return l10n::uiText(l10n::SettingsText::storageFolderWait); }
QString StorageFolderWatch::quitText() { return l10n::uiText(l10n::SettingsText::storageFolderQuit); }

QString StorageFolderWatch::question(const QString& root) {
  return l10n::uiText(l10n::SettingsText::storageFolderGoneQuestion).arg(QDir::toNativeSeparators(root));
}

void StorageFolderWatch::check() {
  if (asking_) return;
  if (const auto gone = missingStorageRoot()) ask(*gone);
}

void StorageFolderWatch::ask(const QString& root) {
  asking_ = true;
  getLogger().error(QStringLiteral("The storage folder is gone"), storageFolderGoneText(root));
  Q_EMIT folderGone(root);
  // Each pass builds a new dialog; choosing Wait while the folder is still missing asks again.
  for (;;) {
    ui::VadavuvDialogConfig config;
    config.title = title();
    config.message = question(root);
    config.barrierDismissible = false;
    config.maxWidth = 520;
    // Quit first, Wait second.
    config.actions = std::vector<ui::VadavuvDialogButtonSpec>{{quitText(), ui::VadavuvDialogActionStyle::destructive},
                                                              {waitText(), ui::VadavuvDialogActionStyle::primary}};
    ui::VadavuvDialog dialog(context_, nullptr, std::move(config));
    // The question goes by itself once the folder is back (the same folder: one made again under
    // its name is not it). The timer is the dialog's, where a look at the dialog finds it.
    QTimer back(&dialog);
    back.setInterval(1000);
    connect(&back, &QTimer::timeout, &dialog, [&dialog, root] {
      if (!missingStorageRootOf(root)) dialog.reject();
    });
    back.start();
    const int choice = dialog.run();
    back.stop();
    // The choice is the button's index in config.actions, so 0 is Quit; changing the order of the
    // buttons means changing this test.
    if (choice == 0) {
      getLogger().info(QStringLiteral("Quitting: the storage folder is gone: ") + root);
      // Cleared before quit_ runs, so if the application carries on, the next look can ask again.
      asking_ = false;
      if (quit_) quit_();
      return;
    }
    // Reached through Wait and when the dialog closed itself. The folder is looked at afresh, so
    // one that vanished again in between brings the question back.
    if (!missingStorageRootOf(root)) break;
  }
  getLogger().info(QStringLiteral("The storage folder is back: ") + root);
  asking_ = false;
  Q_EMIT folderBack(root);
}

}  // namespace vadavuv::settings

#include "moc_storage_folder_watch.cpp"
