#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

#include "integrations/history_archives/export_import_job.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace vadavuv {
class ServiceRegistry;
}

namespace vadavuv::app {

enum class AccountExportProvider { garmin, polar };

// What the dialog runs an import with; entry points fill it from the registry.
struct AccountExportImportServices {
  // The run for a provider and a chosen zip or folder; it executes on the job's thread.
  std::function<integrations::history::ExportImportJob::Run(AccountExportProvider, const QString& path)> makeRun;
  // Marks the provider as syncing in the top bar for the length of the import.
  std::function<void(AccountExportProvider)> startSync;
  std::function<void(AccountExportProvider, bool succeeded)> finishSync;
  // The providers offered, in order.
  std::vector<AccountExportProvider> providers{AccountExportProvider::garmin, AccountExportProvider::polar};
};

// File › Import Account Export…: choose Garmin or Polar and a zip or folder; shows files done /
// total with the kind, Cancel, and the report.
class AccountExportImportDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AccountExportImportDialog(AccountExportImportServices services, QWidget* parent = nullptr);
  ~AccountExportImportDialog() override;

  void setPath(const QString& path);
  // Opened from a provider's page: that provider only.
  void fixProvider(AccountExportProvider provider);
  // Starts the import of the chosen path; false when none is chosen or another import runs.
  bool startImport();
  bool isImporting() const;
  integrations::history::ExportImportJob* job() const { return job_; }

 protected:
  void reject() override;

 private:
  void showProgress(const integrations::history::ExportImportProgress& progress);
  void showReport(const integrations::history::ExportImportReport& report);
  void showFailure(const QString& message);
  void setImporting(bool importing);
  AccountExportProvider provider() const;

  AccountExportImportServices services_;
  integrations::history::ExportImportJob* job_;
  QComboBox* providerBox_;
  QLineEdit* pathField_;
  QPushButton* zipButton_;
  QPushButton* folderButton_;
  QPushButton* importButton_;
  QPushButton* cancelButton_;
  QProgressBar* progressBar_;
  QLabel* statusLabel_;
  QPlainTextEdit* reportView_;
  AccountExportProvider running_ = AccountExportProvider::garmin;
  bool fixedProvider_ = false;
};

AccountExportImportServices accountExportImportServicesFrom(ServiceRegistry& registry);
// Opens the dialog over the given window (non-modal, deleted when closed); the dialog.
AccountExportImportDialog* openAccountExportImportDialog(ServiceRegistry& registry, QWidget* parent,
                                                         std::optional<AccountExportProvider> provider = std::nullopt);

}  // namespace vadavuv::app
