#pragma once

#include "features/metrics/custom_metrics/custom_metric.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QMutex;

namespace vadavuv::metrics {

// The store every user of custom metrics talks to. Changes raise on an invalid name
// (std::invalid_argument) and on file errors; reads never raise.
class AbstractCustomMetricRepository {
 public:
  using Listener = std::function<void(const std::vector<CustomMetric>&)>;
  virtual ~AbstractCustomMetricRepository() = default;

  // Every metric, names prefixed, in stored order.
  virtual std::vector<CustomMetric> getCustomMetrics() = 0;
  // Stores the metric, replacing the one with its id.
  virtual void saveCustomMetric(const CustomMetric& metric) = 0;
  // Replaces the entry of oldMetric (by id, or by name when its id is empty) by newMetric.
  virtual void updateCustomMetric(const CustomMetric& oldMetric, const CustomMetric& newMetric) = 0;
  virtual void deleteCustomMetric(const CustomMetric& metric) = 0;
  // The whole list in one write (a sync's merged list).
  virtual void replaceCustomMetrics(const std::vector<CustomMetric>& metrics) = 0;
  // What went wrong with the stored list, in words for the user; empty when nothing did.
  virtual QString problem() const { return {}; }

  // Listeners get the whole list after every change (no replay), on the changing thread.
  int subscribe(Listener listener);
  void unsubscribe(int id);

 protected:
  void publish(const std::vector<CustomMetric>& metrics);

 private:
  std::map<int, Listener> listeners_;
  int nextListener_ = 0;
};

// "custom_metrics.json" in the settings directory: one compact JSON array, names bare. Every
// change is a read, a change and an atomic replace, one at a time: one lock per file for the
// whole process, so every instance over the same file shares it. A read never writes. A file
// that cannot be read lists as empty and is kept beside the file under a dated name before the
// next write replaces it; problem() says so. Entries read without an id get one derived from the
// entry, the same at every read; the next change stores it and any bare names, keeping the keys
// this version does not know in every entry and the file as it was under a dated name, and says so.
class LocalCustomMetricRepository : public AbstractCustomMetricRepository {
 public:
  explicit LocalCustomMetricRepository(QString directory);
  ~LocalCustomMetricRepository() override;

  static constexpr const char* kFileName = "custom_metrics.json";
  QString filePath() const;

  std::vector<CustomMetric> getCustomMetrics() override;
  void saveCustomMetric(const CustomMetric& metric) override;
  void updateCustomMetric(const CustomMetric& oldMetric, const CustomMetric& newMetric) override;
  void deleteCustomMetric(const CustomMetric& metric) override;
  void replaceCustomMetrics(const std::vector<CustomMetric>& metrics) override;
  QString problem() const override;

 private:
  std::vector<CustomMetric> readLocked();
  void writeLocked(const std::vector<CustomMetric>& metrics, bool cleanNames = false);
  void keepUnreadableLocked();
  void keepBeforeRepairLocked();
  // Stores the metric (after the name check) in place of the entries `replaced` picks.
  void storeReplacing(const CustomMetric& metric, const std::function<bool(const CustomMetric&)>& replaced);

  QString directory_;
  std::shared_ptr<QMutex> mutex_;
  bool unreadable_ = false;
  // From the last read: each entry as stored, by id, and what the next write repairs.
  std::map<QString, Json> stored_;
  int missingIds_ = 0;
  int prefixedNames_ = 0;
  QString problem_;
};

// The store of last resort, used only when start-up failed before the registrations: the same
// JSON array as one text value of the key-value preferences ("beta-custom_metrics"), read and
// written through the two functions given. A text that cannot be read lists as empty; a failed
// write leaves the old text. Ids work as in the file store, so a save never doubles an entry.
class SharedPrefsCustomMetricRepository : public AbstractCustomMetricRepository {
 public:
  using ReadText = std::function<QString()>;
  using WriteText = std::function<void(const QString&)>;
  SharedPrefsCustomMetricRepository(ReadText read, WriteText write);

  std::vector<CustomMetric> getCustomMetrics() override;
  void saveCustomMetric(const CustomMetric& metric) override;
  void updateCustomMetric(const CustomMetric& oldMetric, const CustomMetric& newMetric) override;
  void deleteCustomMetric(const CustomMetric& metric) override;
  void replaceCustomMetrics(const std::vector<CustomMetric>& metrics) override;

 private:
  void writeAndPublish(const std::vector<CustomMetric>& metrics);

  ReadText read_;
  WriteText write_;
};

// The checked name of a metric about to be stored: the name without one leading "custom."
// must be URL-safe; throws std::invalid_argument ("Metric name must contain only ...").
void validateCustomMetricName(const QString& name);

}  // namespace vadavuv::metrics
