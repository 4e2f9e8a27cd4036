#pragma once

#include "features/home/export/dashboard_file_access.h"
#include "features/home/import/parse_dashboard_json.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QStackedWidget;

namespace vadavuv::l10n {
class AppLocalizations;
}

namespace vadavuv::home {

class PremadeTemplatePicker;
class SegmentedChoice;

// The import dialog's content: "Import JSON" (pasted or loaded from a file) or "Pre-made". On
// success it hands the dashboards to `onDone` (the dialog then closes); errors stay on screen.
class ImportDashboardDialogContent : public QWidget {
  Q_OBJECT

 public:
  ImportDashboardDialogContent(const l10n::AppLocalizations* texts, DashboardFileAccess files, bool phone,
                               std::function<void(const DashboardImport&)> onDone, QWidget* parent = nullptr);

  void setOnDone(std::function<void(const DashboardImport&)> onDone) { onDone_ = std::move(onDone); }
  void selectTab(int index);
  void setPreview(bool preview);
  QString errorText() const;
  QPlainTextEdit* editor() const { return editor_; }
  PremadeTemplatePicker* picker() const { return picker_; }

  void tryImportJson();
  void pickFile();
  void importPremadeDashboard();

 private:
  void setError(const QString& text);
  void refreshPreview();

  const l10n::AppLocalizations* texts_;
  DashboardFileAccess files_;
  std::function<void(const DashboardImport&)> onDone_;
  int tab_ = 0;
  bool preview_ = false;
  QString error_;
  QStackedWidget* tabs_;
  QStackedWidget* editorStack_;
  QPlainTextEdit* editor_;
  QWidget* previewHost_;
  QLabel* jsonError_;
  PremadeTemplatePicker* picker_;
};

class ImportDashboardDialog {
 public:
  // Calls `onImport` with the chosen dashboards (also an empty list); nothing when dismissed.
  static void show(QWidget* parent, std::function<void(const DashboardImport&)> onImport,
                   DashboardFileAccess files = DashboardFileAccess::platform());
};

}  // namespace vadavuv::home
