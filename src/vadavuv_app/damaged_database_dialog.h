#pragma once

#include <QPointer>
#include <QWidget>

#include "vadavuv_app/damaged_database_startup.h"

namespace vadavuv::app {

// The start-up question about a damaged database file as a modal dialog of the UI kit over the
// root window. Closing it without a choice counts as quitting, which changes nothing.
class DamagedDatabaseDialogPrompt : public DamagedDatabasePrompt {
 public:
  explicit DamagedDatabaseDialogPrompt(QWidget* context) : context_(context) {}

  DamagedDatabaseChoice ask(const db::DamagedFile& damage, const QString& asidePath) override;
  void reportSetAsideFailure(const db::DamagedFile& damage, const QString& error) override;

  static inline const QString kTitle = kDamagedDatabaseTitle;
  static inline const QString kStartFresh = QStringLiteral("Start with a fresh database");
  static inline const QString kQuit = QStringLiteral("Quit");

 private:
  QPointer<QWidget> context_;
};

}  // namespace vadavuv::app
