#pragma once

#include <QString>

#include "app_settings/storage_transition/storage_switch_prompts.h"

class QWidget;

namespace vadavuv::settings {

// Shows the comparison before storage moves to iCloud Drive and answers the user's choice:
// a dialog on the desktop, an action sheet below 850 px. Closing without a choice is decideLater.
class StorageTransitionDialog {
 public:
  static StorageTransitionAction show(const StorageTransitionAnalysis& analysis, QWidget* context);

  // The texts it shows, in Finnish when `finnish`.
  static QString databaseSummary(const StorageTransitionAnalysis& analysis, bool finnish);
  static QString backupSummary(const StorageTransitionAnalysis& analysis, bool finnish);
  static QString conflictSummary(const StorageTransitionAnalysis& analysis, bool finnish);
  static QString typeLabel(StorageTransitionConfigType type, bool finnish);
  // Both databases in megabytes with one decimal: "11.0".
  static QString sizeInMegabytes(const TransitionDatabaseMetadata& metadata);
};

}  // namespace vadavuv::settings
