#pragma once

// The health-data source and HealthKit bridge of machines without HealthKit: a folder that an
// exporter on the phone fills (docs/apple_health_exchange.md).
//   <folder>/health_points.jsonl      one health data point per line
//   <folder>/healthkit/<uuid>.json    the bridge's replies for one workout, by method name
#include <QDateTime>
#include <QHash>
#include <QString>

#include <mutex>
#include <optional>
#include <vector>

#include "integrations/apple_health/health_platform.h"

namespace vadavuv::integrations {

// One line of health_points.jsonl read as a point; throws std::invalid_argument when the line
// is no point (missing id, type or times, or a time that is not ISO-8601).
health::HealthDataPoint healthDataPointFromJson(const Json& json);
Json healthDataPointToJson(const health::HealthDataPoint& point);

class HealthExchangeFolder : public HealthDataSource, public HealthKitBridge {
 public:
  // `maxDocumentBytes`: the longest line and the largest reply file read (the stored-document limit).
  explicit HealthExchangeFolder(QString folder, qint64 maxDocumentBytes = kMaxExchangeDocumentBytes);
  static constexpr qint64 kMaxExchangeDocumentBytes = 64LL * 1024 * 1024;

  const QString& folder() const { return folder_; }
  // Whether the folder holds a points file (else there is nothing to import from).
  bool isAvailable() const;

  // Reads the lines of the asked types and span. Lines that are no point, or longer than the
  // document limit, are logged by number and skipped (a long one is passed over, never held); the file is indexed once (type, start, place) and read again only when it changed.
  std::vector<health::HealthDataPoint> read(const QStringList& types, const QDateTime& start,
                                            const QDateTime& end) override;
  // The workout's reply file: a missing file or method answers null; an "errors" entry for the
  // method throws HealthKitBridgeError; a workout id with path characters, or a file past the
  // document limit, too deep or not a JSON object throws HealthKitReplyRefused, naming it.
  Json call(const QString& method, const QString& workoutUuid) override;

 private:
  struct Entry {
    qint64 fromMs;
    qint64 offset;
    qint64 length;
  };
  void indexLocked(const QString& path);

  QString folder_;
  qint64 maxDocumentBytes_;
  std::mutex mutex_;
  std::optional<QDateTime> indexedModified_;
  qint64 indexedSize_ = -1;
  QHash<QString, std::vector<Entry>> index_;  // by type, sorted by start
};

}  // namespace vadavuv::integrations
