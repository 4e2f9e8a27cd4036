/*
 * Holds which integrations are syncing, their status texts and progress, and when each last
 * succeeded or failed, and signals the changes to the interface. A run goes through startSync,
 * then status and progress updates, then finishSync, which drops the running entries and records
 * the time. The controller takes no locks; SyncReporter is the way in from other threads, as it
 * queues each call on the controller's own thread. Success times go to the preferences, failure
 * times stay in memory.
 */
#include "integrations/sync_loading_controller.h"

#include <QMetaObject>

#include <algorithm>

#include "l10n/app_localizations.h"
#include "l10n/texts/integration_texts.h"
#include "platform/preferences_store.h"
#include "vadavuv_config/storage_names.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

// An empty `now` falls back to the system clock. The same clock stamps finished runs and measures
// the relative times shown.
SyncLoadingController::SyncLoadingController(std::shared_ptr<platform::PreferencesStore> preferences,
                                             std::function<QDateTime()> now, QObject* parent)
    : ui::components::SyncProgressSource(parent),
      preferences_(std::move(preferences)),
      now_(now ? std::move(now) : [] { return QDateTime::currentDateTime(); }) {}

// The key under which times are already stored: with another suffix the old values would no longer
// be found.
QString SyncLoadingController::lastSyncKey(const QString& name) {
  return namespacedStorageName(name + QStringLiteral("_last_sync"));
}

void SyncLoadingController::onInit() {
  try {
    std::vector<AvailableIntegration> known = getAvailableIntegrations();
    // Added by hand so that its time is loaded whatever the list offers.
    known.push_back(AppleHealthIntegration());
    for (const AvailableIntegration& integration : known) {
      std::optional<QDateTime> value;
      // A try of its own for each integration: one that fails is left without a time and the loop
      // goes on, while the outer catch would end it.
      try {
        const IntegrationKind kind = integration.kind();
        const bool stored = kind == IntegrationKind::polar || kind == IntegrationKind::garmin ||
                            kind == IntegrationKind::oura || kind == IntegrationKind::appleHealth;
        if (stored && preferences_) {
          if (auto text = preferences_->getString(lastSyncKey(integration.name()))) {
            // The format must match the one saveLastSyncTimestamp writes. Text that does not parse
            // leaves the value empty, which reads as never synced.
            QDateTime parsed = QDateTime::fromString(*text, Qt::ISODateWithMs);
            if (parsed.isValid()) value = parsed;
          }
        }
      } catch (const std::exception& error) {
        getLogger().warning(QStringLiteral("Failed to get last sync timestamp for %1: %2")
                                .arg(integration.name(), QString::fromUtf8(error.what())));
        value.reset();
      }
      lastSync_[integration.name()] = value;
    }
  } catch (const std::exception& error) {
    getLogger().warning(QStringLiteral("Failed to load last sync timestamps: ") + QString::fromUtf8(error.what()));
  }
}

// `before` is isSyncing() taken ahead of the change, so busyChanged goes out only when the answer
// flips. If a second integration starts while one is running, it is true before and after, and
// only progressChanged is sent.
void SyncLoadingController::emitBusy(bool before) {
  if (before != isSyncing()) Q_EMIT busyChanged(isSyncing());
  Q_EMIT progressChanged();
}

void SyncLoadingController::startSync(const AvailableIntegration& integration) {
  const bool before = isSyncing();
  // Compared by name, so starting an integration that is already listed does not list it twice;
  // its progress and status begin afresh all the same.
  const bool listed = std::any_of(syncing_.begin(), syncing_.end(),
                                  [&](const AvailableIntegration& i) { return i.name() == integration.name(); });
  if (!listed) syncing_.push_back(integration);
  progress_[integration.name()] = {};
  statuses_[integration.name()] = SyncStatus{l10n::uiText(l10n::IntegrationText::syncStarting)};
  emitBusy(before);
}

void SyncLoadingController::setSyncStatus(const QString& name, const QString& text) {
  statuses_[name] = SyncStatus{text};
  Q_EMIT progressChanged();
}

void SyncLoadingController::updateSyncProgress(const QString& name, SyncDomain dataType, int count,
                                               std::optional<int> totalCount, SyncDataTypeStatus status) {
  // The list is created by the first report if there is none yet.
  auto& entries = progress_[name];
  // One entry per data type, replaced whole: counts are totals, not steps. Reports of 10 and then
  // 25 leave 25, and a report without a total drops the total given before.
  const SyncDataTypeProgress entry{dataType, count, totalCount, status};
  auto it = std::find_if(entries.begin(), entries.end(),
                         [dataType](const SyncDataTypeProgress& p) { return p.dataType == dataType; });
  if (it != entries.end()) {
    *it = entry;
  } else {
    entries.push_back(entry);
  }
  Q_EMIT progressChanged();
}

void SyncLoadingController::finishSync(const AvailableIntegration& integration, bool succeeded) {
  const bool before = isSyncing();
  syncing_.erase(std::remove_if(syncing_.begin(), syncing_.end(),
                                [&](const AvailableIntegration& i) { return i.name() == integration.name(); }),
                 syncing_.end());
  // Status and progress go before emitBusy, so that listeners who read them on the signal find
  // nothing left of the finished run.
  statuses_.erase(integration.name());
  progress_.erase(integration.name());
  emitBusy(before);
  const QDateTime now = now_();
  if (succeeded) {
    // Must be cleared on success, because getLastSyncDisplayText puts a recorded failure before
    // any success time.
    lastFailure_.erase(integration.name());
    saveLastSyncTimestamp(integration.name(), now);
  } else {
    // The last success time is kept. The signal is still sent, since the text to display changes.
    lastFailure_[integration.name()] = now;
    Q_EMIT lastSyncChanged(integration.name());
  }
}

void SyncLoadingController::saveLastSyncTimestamp(const QString& name, const QDateTime& time) {
  try {
    // A refused write is turned into an exception to share the warning below. Without a
    // preferences store the write is skipped and the time lasts only as long as this object.
    if (preferences_ && !preferences_->setString(lastSyncKey(name), time.toString(Qt::ISODateWithMs))) {
      throw std::runtime_error("the preferences could not be written");
    }
    // Set only after the write went through, so after a failed one the earlier time stays in place
    // and no signal is sent.
    lastSync_[name] = time;
    Q_EMIT lastSyncChanged(name);
    getLogger().debug(QStringLiteral("Saved last sync timestamp for %1: %2").arg(name, time.toString(Qt::ISODateWithMs)));
  } catch (const std::exception& error) {
    getLogger().warning(
        QStringLiteral("Failed to save last sync timestamp for %1: %2").arg(name, QString::fromUtf8(error.what())));
  }
}

std::optional<QDateTime> SyncLoadingController::getLastSyncTimestamp(const AvailableIntegration& integration) const {
  const auto it = lastSync_.find(integration.name());
  // No entry and an entry without a time give the same answer.
  return it == lastSync_.end() ? std::nullopt : it->second;
}

std::optional<QDateTime> SyncLoadingController::getLastFailedSync(const AvailableIntegration& integration) const {
  const auto it = lastFailure_.find(integration.name());
  if (it == lastFailure_.end()) return std::nullopt;
  return it->second;
}

QString SyncLoadingController::getLastSyncDisplayText(const AvailableIntegration& integration,
                                                      const l10n::AppLocalizations& localizations) const {
  // A failure wins over a success. Success at 9:00 and failure at 10:00 show the failure, counted
  // from 10:00; a success at 11:00 erases it and the text counts from 11:00.
  if (auto failed = getLastFailedSync(integration)) {
    return localizations.text(l10n::IntegrationText::syncLastFailed) +
           l10n::formatPastRelativeTime(localizations, *failed, {}, now_());
  }
  const auto time = getLastSyncTimestamp(integration);
  if (!time) return localizations.text(l10n::IntegrationText::syncNeverSynced);
  return l10n::formatPastRelativeTime(localizations, *time, {}, now_());
}

QStringList SyncLoadingController::syncingIntegrations() const {
  QStringList names;
  for (const auto& integration : syncing_) names << integration.name();
  return names;
}

QString SyncLoadingController::statusText(const QString& integration) const {
  const auto it = statuses_.find(integration);
  return it == statuses_.end() ? QString() : it->second.message;
}

std::map<QString, std::vector<SyncDataTypeProgress>> SyncLoadingController::getAllSyncProgress() const {
  std::map<QString, std::vector<SyncDataTypeProgress>> all;
  for (const auto& [name, entries] : progress_) {
    // startSync puts in an empty list, so an integration shows up here only after its first
    // progress report.
    if (!entries.empty()) all[name] = entries;
  }
  return all;
}

SyncReporter::SyncReporter(SyncLoadingController* controller) : controller_(controller) {}

// Changes are queued even when the caller is on the controller's thread: they run later, from its
// event loop, and those posted by one thread keep their order. With no controller the change is
// dropped.
void SyncReporter::post(std::function<void(SyncLoadingController&)> change) const {
  QPointer<SyncLoadingController> target = controller_;
  if (!target) return;
  QMetaObject::invokeMethod(
      target.data(),
      [target, change = std::move(change)] {
        // Looked at again because time passes between posting and running.
        if (target) change(*target);
      },
      Qt::QueuedConnection);
}

void SyncReporter::startSync(const AvailableIntegration& integration) const {
  // The lambda holds copies, here and in the methods below, because the caller's references may be
  // gone when the change runs.
  post([integration](SyncLoadingController& c) { c.startSync(integration); });
}

void SyncReporter::setSyncStatus(const QString& name, const QString& text) const {
  post([name, text](SyncLoadingController& c) { c.setSyncStatus(name, text); });
}

void SyncReporter::updateSyncProgress(const QString& name, SyncDomain dataType, int count,
                                      std::optional<int> totalCount, SyncDataTypeStatus status) const {
  post([=](SyncLoadingController& c) { c.updateSyncProgress(name, dataType, count, totalCount, status); });
}

void SyncReporter::finishSync(const AvailableIntegration& integration, bool succeeded) const {
  post([integration, succeeded](SyncLoadingController& c) { c.finishSync(integration, succeeded); });
}

}  // namespace vadavuv::integrations

#include "moc_sync_loading_controller.cpp"
