/*
 * Applies metric changes to a local store and then to an optional cloud store, merges the two on
 * request, and holds the resulting list for the interface. The use cases turn exceptions into
 * Result values. The notifier turns a failed change back into an exception for its caller but only
 * logs a failed sync. Its list is always replaced as a whole, either by its own load or refresh or
 * by a queued call after the store has published a change.
 */
#include "features/metrics/custom_metrics/repository/custom_metric_use_cases.h"

#include "features/metrics/custom_metrics/repository/custom_metric_repository.h"
#include "utils/versioning/version_merge.h"
#include "vadavuv_logger/log_manager.h"

#include <algorithm>
#include <QPointer>
#include <QTimer>

#include <stdexcept>

namespace vadavuv::metrics {

namespace {

// The local store decides the outcome: if it throws, the cloud store is not touched and the
// failure is returned. The change can run twice, once for each store, so it must not move from
// what it captures.
template <class F>
Result<void, CustomMetricFailure> runCustomMetricChange(const char* useCase, const QString& failedText, const QString& name,
                                                        AbstractCustomMetricRepository& local,
                                                        AbstractCustomMetricRepository* cloud, F&& change) {
  try {
    change(local);
    getLogger().debug(QString::fromLatin1(useCase) + QStringLiteral(": changed metric in local: ") + name);
  } catch (const std::exception& e) {
    getLogger().error(QString::fromLatin1(useCase) + QStringLiteral(": failed for ") + name, QString::fromUtf8(e.what()));
    return Failure{CustomMetricFailure{failedText + QString::fromUtf8(e.what())}};
  }
  // One store in both roles: the change is already there. A second store gets it after the
  // local one, never interleaved with it.
  if (cloud && cloud != &local) {
    // A cloud error is logged and the result stays a success, because the local change is already
    // stored. A later sync compares the two stores again.
    try {
      change(*cloud);
    } catch (const std::exception& e) {
      getLogger().error(QString::fromLatin1(useCase) + QStringLiteral(": Cloud sync failed for ") + name, QString::fromUtf8(e.what()));
    }
  }
  return Success<void>{};
}

}  // namespace

SaveCustomMetricUseCase::SaveCustomMetricUseCase(std::shared_ptr<AbstractCustomMetricRepository> local,
                                                 std::shared_ptr<AbstractCustomMetricRepository> cloud)
    : local_(std::move(local)), cloud_(std::move(cloud)) {}

Result<void, CustomMetricFailure> SaveCustomMetricUseCase::call(const CustomMetric& metric) const {
  return runCustomMetricChange("SaveCustomMetricUseCase", QStringLiteral("Failed to save metric: "), metric.name, *local_, cloud_.get(),
                               [&](AbstractCustomMetricRepository& r) { r.saveCustomMetric(metric); });
}

UpdateCustomMetricUseCase::UpdateCustomMetricUseCase(std::shared_ptr<AbstractCustomMetricRepository> local,
                                                     std::shared_ptr<AbstractCustomMetricRepository> cloud)
    : local_(std::move(local)), cloud_(std::move(cloud)) {}

Result<void, CustomMetricFailure> UpdateCustomMetricUseCase::call(const CustomMetric& oldMetric, const CustomMetric& newMetric) const {
  return runCustomMetricChange("UpdateCustomMetricUseCase", QStringLiteral("Failed to update metric: "), newMetric.name, *local_,
                               cloud_.get(), [&](AbstractCustomMetricRepository& r) { r.updateCustomMetric(oldMetric, newMetric); });
}

DeleteCustomMetricUseCase::DeleteCustomMetricUseCase(std::shared_ptr<AbstractCustomMetricRepository> local,
                                                     std::shared_ptr<AbstractCustomMetricRepository> cloud)
    : local_(std::move(local)), cloud_(std::move(cloud)) {}

Result<void, CustomMetricFailure> DeleteCustomMetricUseCase::call(const CustomMetric& metric) const {
  return runCustomMetricChange("DeleteCustomMetricUseCase", QStringLiteral("Failed to delete metric: "), metric.name, *local_,
                               cloud_.get(), [&](AbstractCustomMetricRepository& r) { r.deleteCustomMetric(metric); });
}

SyncCustomMetricsUseCase::SyncCustomMetricsUseCase(std::shared_ptr<AbstractCustomMetricRepository> local,
                                                   std::shared_ptr<AbstractCustomMetricRepository> cloud)
    : local_(std::move(local)), cloud_(std::move(cloud)) {}

// Reads both stores, merges by id, writes the local store and only then pushes to the cloud. With
// A and B stored locally and a newer A and C in the cloud, the merged list is the cloud's A, then
// B, then C, and B is pushed because the cloud lacks it.
Result<SyncResult, CustomMetricFailure> SyncCustomMetricsUseCase::call() const {
  try {
    const auto local = local_->getCustomMetrics();
    // Here fromCloud is true even though no separate cloud was read; it is false only when reading
    // the cloud store failed.
    if (!cloud_ || cloud_ == local_) return Success{SyncResult{true, static_cast<int>(local.size())}};
    std::vector<CustomMetric> cloud;
    try {
      cloud = cloud_->getCustomMetrics();
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("SyncCustomMetricsUseCase: Cloud sync failed, using local data"), QString::fromUtf8(e.what()));
      // An unreachable cloud is still a success: the local list stands unchanged and is only
      // counted.
      return Success{SyncResult{false, static_cast<int>(local.size())}};
    }
    std::vector<CustomMetric> merged;
    for (const auto& l : local) {
      // Points into local or cloud, which both outlive the loop; the copy is made by the push_back
      // below. A metric the cloud does not have keeps its local version.
      const CustomMetric* winner = &l;
      for (const auto& c : cloud)
        if (c.id == l.id) winner = &selectNewestVersionedItem(l, c, MissingVersionResolution::preferCloudWhenBothVersioned);
      merged.push_back(*winner);
    }
    // Metrics known only to the cloud go after the local ones, so the local order is kept.
    for (const auto& c : cloud) {
      const bool known = std::any_of(local.begin(), local.end(), [&](const CustomMetric& l) { return l.id == c.id; });
      if (!known) merged.push_back(c);
    }
    // Written before any push: if this throws, for example on an invalid name, the sync ends as a
    // failure with the cloud untouched.
    local_->replaceCustomMetrics(merged);
    for (const auto& m : merged) {
      const auto it = std::find_if(cloud.begin(), cloud.end(), [&](const CustomMetric& c) { return c.id == m.id; });
      // Pushes a metric the cloud lacks, or one whose version is newer than the cloud's. If either
      // copy has no file version they cannot be ranked, and the cloud keeps its own.
      const bool push = it == cloud.end() || (m.fileVersion() && it->fileVersion() && isLocalVersionNewerThanCloud(m, *it));
      if (!push) continue;
      // Each push has its own handler, so one rejected metric does not stop the others or turn the
      // sync into a failure.
      try {
        cloud_->saveCustomMetric(m);
      } catch (const std::exception& e) {
        getLogger().error(QStringLiteral("SyncCustomMetricsUseCase: Failed to sync metric ") + m.name + QStringLiteral(" to cloud"),
                          QString::fromUtf8(e.what()));
      }
    }
    return Success{SyncResult{true, static_cast<int>(merged.size())}};
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("SyncCustomMetricsUseCase: Sync failed"), QString::fromUtf8(e.what()));
    return Failure{CustomMetricFailure{QStringLiteral("Sync failed: ") + QString::fromUtf8(e.what())}};
  }
}

CustomMetricsNotifier::CustomMetricsNotifier(std::shared_ptr<AbstractCustomMetricRepository> repository,
                                             CustomMetricUseCases useCases, QObject* parent)
    : QObject(parent), repository_(std::move(repository)), useCases_(std::move(useCases)) {
  // Without a store there is no subscription; subscription_ stays 0 and the destructor skips the
  // unsubscribe.
  if (!repository_) return;
  // The store tells its listeners on the thread that changed it; the list is taken in here.
  QPointer<CustomMetricsNotifier> self(this);
  subscription_ = repository_->subscribe([self](const std::vector<CustomMetric>& metrics) {
    if (!self) return;
    // The list is captured by value because the call runs later, on the notifier's thread. Both
    // self and loaded_ are tested at that point, so a change published during the first load is
    // taken in once the load is done.
    QMetaObject::invokeMethod(self.data(), [self, metrics] {
      if (!self || !self->loaded_) return;  // the first load reads the store anyway
      self->metrics_ = metrics;
      Q_EMIT self->changed();
    }, Qt::QueuedConnection);
  });
}

CustomMetricsNotifier::~CustomMetricsNotifier() {
  // The store is shared and may outlive the notifier, so the listener is removed here.
  if (repository_ && subscription_) repository_->unsubscribe(subscription_);
}

std::vector<CustomMetric> CustomMetricsNotifier::customMetrics() {
  // Returns the current list at once, empty before the first load. Loading inside this getter
  // would emit changed() into the caller that is still reading, so it waits for the event loop.
  // scheduled_ keeps several early reads from starting several timers.
  if (!loaded_ && !loading_ && !scheduled_) {
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
      scheduled_ = false;
      loadLazily();
    });
  }
  return metrics_;
}

QString CustomMetricsNotifier::problem() const { return repository_ ? repository_->problem() : QString(); }

// If a load was already scheduled, its timer later finds loaded_ set and does nothing.
void CustomMetricsNotifier::loadNow() { loadLazily(); }

void CustomMetricsNotifier::loadLazily() {
  if (loading_ || loaded_) return;
  loading_ = true;
  // Announces the start of the load while the list is still the old one. A listener that reads it
  // now schedules nothing, because loading_ is set.
  Q_EMIT changed();
  try {
    if (useCases_.sync) {
      const auto r = useCases_.sync->call();
      if (r.isFailure())
        getLogger().warning(QStringLiteral("CustomMetricsNotifier: Sync failed, will try loading from local: ") + r.error().message);
    }
    // Runs whether or not the sync succeeded, so a failed sync still shows what is stored locally.
    metrics_ = repository_->getCustomMetrics();
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error loading custom metrics lazily"), QString::fromUtf8(e.what()));
    metrics_.clear();
  }
  // Set after a failed read too, so later reads do not retry by themselves; refreshCustomMetrics()
  // does. Both flags change before the signal, so listeners already see isLoaded() as true.
  loaded_ = true;
  loading_ = false;
  Q_EMIT changed();
}

// Unlike the first load, a failed read here keeps the previous list and emits nothing. loaded_ is
// not set, so a first customMetrics() call after it still schedules a load.
void CustomMetricsNotifier::refreshCustomMetrics() {
  try {
    if (useCases_.sync) {
      const auto r = useCases_.sync->call();
      if (r.isFailure()) getLogger().warning(QStringLiteral("CustomMetricsNotifier.refresh: Sync failed: ") + r.error().message);
    }
    metrics_ = repository_->getCustomMetrics();
    Q_EMIT changed();
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error refreshing custom metrics: ") + QString::fromUtf8(e.what()));
  }
}

void CustomMetricsNotifier::addCustomMetric(const CustomMetric& metric) {
  // Without a use case the store's own exceptions reach the caller; with one, the failure message
  // is thrown as std::runtime_error. In both cases an error skips the refresh below.
  if (!useCases_.save) {
    repository_->saveCustomMetric(metric);
  } else if (const auto r = useCases_.save->call(metric); r.isFailure()) {
    getLogger().error(QStringLiteral("Failed to add custom metric: ") + r.error().message);
    throw std::runtime_error(r.error().message.toStdString());
  }
  refreshCustomMetrics();
}

void CustomMetricsNotifier::updateCustomMetric(const CustomMetric& oldMetric, const CustomMetric& newMetric) {
  if (!useCases_.update) {
    repository_->updateCustomMetric(oldMetric, newMetric);
  } else if (const auto r = useCases_.update->call(oldMetric, newMetric); r.isFailure()) {
    getLogger().error(QStringLiteral("Failed to update custom metric: ") + r.error().message);
    throw std::runtime_error(r.error().message.toStdString());
  }
  // The store's own publish also queues an update, so one change can emit changed() more than
  // once.
  refreshCustomMetrics();
}

void CustomMetricsNotifier::deleteCustomMetric(const CustomMetric& metric) {
  if (!useCases_.remove) {
    repository_->deleteCustomMetric(metric);
  } else if (const auto r = useCases_.remove->call(metric); r.isFailure()) {
    getLogger().error(QStringLiteral("Failed to delete custom metric: ") + r.error().message);
    throw std::runtime_error(r.error().message.toStdString());
  }
  refreshCustomMetrics();
}

}  // namespace vadavuv::metrics

#include "moc_custom_metric_use_cases.cpp"
