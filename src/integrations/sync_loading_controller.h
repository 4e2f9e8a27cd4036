#pragma once

#include <QDateTime>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "navigation/contracts/sync_progress_source.h"
#include "integrations/available_integrations.h"

namespace vadavuv::platform {
class PreferencesStore;
}
namespace vadavuv::l10n {
class AppLocalizations;
}

namespace vadavuv::integrations {

using ui::components::SyncDataTypeProgress;
using ui::components::SyncDataTypeStatus;
using ui::components::SyncDomain;

struct SyncStatus {
  QString message;
};

// The state of every synchronisation: which integrations sync, their status texts, their
// progress per domain and their last sync times (kept in the preferences). Lives on the UI
// thread; a run on a worker thread reports through a SyncReporter.
class SyncLoadingController : public ui::components::SyncProgressSource {
  Q_OBJECT

 public:
  SyncLoadingController(std::shared_ptr<platform::PreferencesStore> preferences,
                        std::function<QDateTime()> now = {}, QObject* parent = nullptr);

  // Reads the stored last sync times of the connectable integrations.
  void onInit();

  bool isSyncing() const { return !syncing_.empty(); }
  const std::vector<AvailableIntegration>& syncingIntegrationList() const { return syncing_; }

  void startSync(const AvailableIntegration& integration);
  void setSyncStatus(const QString& name, const QString& text);
  void updateSyncProgress(const QString& name, SyncDomain dataType, int count,
                          std::optional<int> totalCount = std::nullopt,
                          SyncDataTypeStatus status = SyncDataTypeStatus::inProgress);
  // Ends the integration's entry. Only a successful run becomes its last sync time; a failed
  // one is remembered as the last failure.
  void finishSync(const AvailableIntegration& integration, bool succeeded = true);

  std::optional<QDateTime> getLastSyncTimestamp(const AvailableIntegration& integration) const;
  std::optional<QDateTime> getLastFailedSync(const AvailableIntegration& integration) const;
  // "Never synced", "5 minutes ago", or "Last sync failed 2 minutes ago" when the newest finished
  // run failed (Finnish texts with the Finnish localisation).
  QString getLastSyncDisplayText(const AvailableIntegration& integration,
                                 const l10n::AppLocalizations& localizations) const;

  // SyncProgressSource
  bool isBusy() const override { return isSyncing(); }
  QStringList syncingIntegrations() const override;
  QString statusText(const QString& integration) const override;
  std::map<QString, std::vector<SyncDataTypeProgress>> getAllSyncProgress() const override;

  static QString lastSyncKey(const QString& name);

 Q_SIGNALS:
  void lastSyncChanged(const QString& name);

 private:
  void saveLastSyncTimestamp(const QString& name, const QDateTime& time);
  void emitBusy(bool before);

  std::shared_ptr<platform::PreferencesStore> preferences_;
  std::function<QDateTime()> now_;
  std::vector<AvailableIntegration> syncing_;
  std::map<QString, std::optional<QDateTime>> lastSync_;
  std::map<QString, QDateTime> lastFailure_;
  // Inner entries in the order their domains were first reported.
  std::map<QString, std::vector<SyncDataTypeProgress>> progress_;
  std::map<QString, SyncStatus> statuses_;
};

// What a provider run reports, from any thread: each call reaches the controller on its own
// thread, in order. Safe to keep after the controller is gone (calls are then dropped).
class SyncReporter {
 public:
  explicit SyncReporter(SyncLoadingController* controller);

  void startSync(const AvailableIntegration& integration) const;
  void setSyncStatus(const QString& name, const QString& text) const;
  void updateSyncProgress(const QString& name, SyncDomain dataType, int count,
                          std::optional<int> totalCount = std::nullopt,
                          SyncDataTypeStatus status = SyncDataTypeStatus::inProgress) const;
  void finishSync(const AvailableIntegration& integration, bool succeeded) const;

 private:
  void post(std::function<void(SyncLoadingController&)> change) const;
  QPointer<SyncLoadingController> controller_;
};

}  // namespace vadavuv::integrations
