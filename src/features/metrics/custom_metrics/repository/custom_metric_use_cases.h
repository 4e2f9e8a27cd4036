#pragma once

#include "features/metrics/custom_metrics/custom_metric.h"
#include "utils/result.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace vadavuv::metrics {

class AbstractCustomMetricRepository;

struct CustomMetricFailure {
  QString message;
};
struct SyncResult {
  bool fromCloud = false;
  int metricCount = 0;
};

// One change on the local store, then the same on the cloud store when it is another store.
// Never throw: failures carry "Failed to save metric: " (update, delete alike) and the reason.
class SaveCustomMetricUseCase {
 public:
  SaveCustomMetricUseCase(std::shared_ptr<AbstractCustomMetricRepository> local, std::shared_ptr<AbstractCustomMetricRepository> cloud);
  Result<void, CustomMetricFailure> call(const CustomMetric& metric) const;

 private:
  std::shared_ptr<AbstractCustomMetricRepository> local_, cloud_;
};

class UpdateCustomMetricUseCase {
 public:
  UpdateCustomMetricUseCase(std::shared_ptr<AbstractCustomMetricRepository> local, std::shared_ptr<AbstractCustomMetricRepository> cloud);
  Result<void, CustomMetricFailure> call(const CustomMetric& oldMetric, const CustomMetric& newMetric) const;

 private:
  std::shared_ptr<AbstractCustomMetricRepository> local_, cloud_;
};

class DeleteCustomMetricUseCase {
 public:
  DeleteCustomMetricUseCase(std::shared_ptr<AbstractCustomMetricRepository> local, std::shared_ptr<AbstractCustomMetricRepository> cloud);
  Result<void, CustomMetricFailure> call(const CustomMetric& metric) const;

 private:
  std::shared_ptr<AbstractCustomMetricRepository> local_, cloud_;
};

// Local and cloud merged by version and written to the local store once. With one store in
// both roles there is nothing to merge and nothing is written.
class SyncCustomMetricsUseCase {
 public:
  SyncCustomMetricsUseCase(std::shared_ptr<AbstractCustomMetricRepository> local, std::shared_ptr<AbstractCustomMetricRepository> cloud);
  Result<SyncResult, CustomMetricFailure> call() const;

 private:
  std::shared_ptr<AbstractCustomMetricRepository> local_, cloud_;
};

struct CustomMetricUseCases {
  std::shared_ptr<SaveCustomMetricUseCase> save;
  std::shared_ptr<UpdateCustomMetricUseCase> update;
  std::shared_ptr<DeleteCustomMetricUseCase> remove;
  std::shared_ptr<SyncCustomMetricsUseCase> sync;
};

// The application-wide list of custom metrics: loaded on first read (on a later turn of the
// event loop), refreshed after each change made through it or straight to its store (a script
// saved with its result variables). Changes throw the failure's message.
class CustomMetricsNotifier : public QObject {
  Q_OBJECT

 public:
  CustomMetricsNotifier(std::shared_ptr<AbstractCustomMetricRepository> repository, CustomMetricUseCases useCases = {},
                        QObject* parent = nullptr);
  ~CustomMetricsNotifier() override;

  // The last loaded list; the first read schedules the load.
  std::vector<CustomMetric> customMetrics();
  bool isLoaded() const { return loaded_; }
  // What the store reported about its file (empty when all is well).
  QString problem() const;
  std::shared_ptr<AbstractCustomMetricRepository> repository() const { return repository_; }

  void refreshCustomMetrics();
  void addCustomMetric(const CustomMetric& metric);
  void updateCustomMetric(const CustomMetric& oldMetric, const CustomMetric& newMetric);
  void deleteCustomMetric(const CustomMetric& metric);
  // Loads now (tests and screens that need the list at once).
  void loadNow();

 Q_SIGNALS:
  void changed();

 private:
  void loadLazily();

  std::shared_ptr<AbstractCustomMetricRepository> repository_;
  CustomMetricUseCases useCases_;
  std::vector<CustomMetric> metrics_;
  bool loading_ = false;
  bool loaded_ = false;
  bool scheduled_ = false;
  int subscription_ = 0;
};

}  // namespace vadavuv::metrics
