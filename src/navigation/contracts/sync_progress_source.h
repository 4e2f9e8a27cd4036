#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>


namespace vadavuv::ui::components {

// skipped: the step's domain is not synchronised by this build yet (neither done nor failed).
enum class SyncDataTypeStatus { inProgress, completed, failed, skipped };
// The data kinds a sync reports (the domains of the data layer).
enum class SyncDomain { training, sleep, activity, sensing, stress };

// Progress of one data kind of one integration's sync.
struct SyncDataTypeProgress {
  SyncDomain dataType = SyncDomain::training;
  int count = 0;
  std::optional<int> totalCount;
  SyncDataTypeStatus status = SyncDataTypeStatus::inProgress;

  // "Syncing training sessions (3/10)", "3 training sessions synced", "training sessions sync failed",
  // "sleep records skipped".
  QString getDisplayText() const;
};

// What the top bar's sync indicator reads of the running synchronisation. The integration
// framework provides it; until then nothing syncs and the indicator stays empty.
class SyncProgressSource : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  virtual bool isBusy() const = 0;
  // Integration names ("garmin") in the order their syncs started.
  virtual QStringList syncingIntegrations() const = 0;
  // The status text of an integration; empty when it has none.
  virtual QString statusText(const QString& integration) const = 0;
  // Per integration with any progress, its entries in order.
  virtual std::map<QString, std::vector<SyncDataTypeProgress>> getAllSyncProgress() const = 0;

 Q_SIGNALS:
  void busyChanged(bool busy);
  // The list, a status text or a progress entry changed.
  void progressChanged();
};

}  // namespace vadavuv::ui::components
